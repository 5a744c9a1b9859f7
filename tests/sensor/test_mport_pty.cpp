// The driver against the simulated sensor on a real pseudo-terminal, in real time.

#include "sensor/mport.h"
#include "support/eventwait.h"
#include "tools/sensorsim/ptydevice.h"

#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using sensorsim::Script;

// Turns the null that an empty CHARx can return into an empty string.
auto text = [](const CHARx& c) { return std::string(c.c_str() ? c.c_str() : ""); };

struct PtyFixture {
    sensorsim::PtyDevice device;
    QStringList log;
    std::unique_ptr<TMPort> port;
    // The lister reports just the pseudo-terminal of this device, so the driver sees that port as
    // present whatever the machine has. Log lines are kept without their 13-character time stamp.
    explicit PtyFixture(Script script = {}, sensorsim::Identity identity = {})
        : device(identity, script) {
        port = std::make_unique<TMPort>(
            serial::makeSystemSerialLine(),
            std::make_shared<serial::FixedPortLister>(std::vector<std::string>{device.path()}));
        port->OnLog = [this](const QString& s) { log << s.mid(13); };
    }
    // Closes the driver while the log its callback writes to and the device at the other end still
    // exist.
    ~PtyFixture() { port.reset(); }
};

TEST(MPortPty, ConnectIdentifiesAndOptionsRoundTrip) {
    sensorsim::Identity identity;
    identity.serial = "98765";
    PtyFixture f({}, identity);
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    ASSERT_EQ(f.port->Connect(f.device.path()), 1) << f.log.join('\n').toStdString();
    EXPECT_EQ(text(f.port->Info.Serial), "98765");
    EXPECT_EQ(text(f.port->Info.SensorId), "VEZ V3.207D4-98765");
    EXPECT_EQ(text(f.port->Info.Options), identity.options);
    EXPECT_TRUE(f.log.contains("Sensor option Ok"));
    EXPECT_TRUE(f.device.hostOpen());

    // The outer blanks are trimmed, so the sensor ends up with "5;6;".
    EXPECT_EQ(f.port->WriteOptions(" 5;6; "), 1);
    std::string stored;
    // The sensor takes the last group when its thread next runs, which on a busy machine
    // can be after the write has returned.
    waitFor([&] {
        // The options are copied out inside the callback, so the comparison works on a local
        // string and not on the simulator's own.
        f.device.inspect([&](sensorsim::Simulator& sim) { stored = sim.options(); });
        return stored == "5;6;";
    });
    // The result of waitFor is not looked at; if it runs out of time, the wrong text shows up
    // here.
    EXPECT_EQ(stored, "5;6;");
    EXPECT_EQ(f.port->GetOptions(1), 1);
    EXPECT_EQ(text(f.port->Info.Options), "5;6;");
    f.port->Close();
    EXPECT_FALSE(f.port->IsOpen);
}

// The parameters are the simulated reply, the expected result of Connect and the expected
// LastError.
class MPortPtyReplies : public ::testing::TestWithParam<std::tuple<Script::Reply, int, int>> {};

TEST_P(MPortPtyReplies, EachFaultHasItsOutcome) {
    const auto [reply, result, error] = GetParam();
    Script script;
    script.inf = reply;
    PtyFixture f(script);
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    EXPECT_EQ(f.port->Connect(f.device.path()), result) << f.log.join('\n').toStdString();
    EXPECT_EQ(f.port->LastError, error);
    // The name is compared because it is whole in each accepted reply, even the short one, whose
    // serial number is cut.
    if (result)
        EXPECT_EQ(text(f.port->Info.Name), "VEZ V3.207D4");
    else
        EXPECT_EQ(f.port->IsOpen, 0);
}

// The value of the enum is the index into the names, so their order must follow Script::Reply, and
// a new reply needs an entry here. "Normal" holds its place although it is not among the
// parameters.
std::string replyName(const ::testing::TestParamInfo<MPortPtyReplies::ParamType>& info) {
    static const char* const names[] = {"Normal", "Short",  "Noisy",
                                        "Split",  "Silent", "WrongDevice"};
    return names[static_cast<int>(std::get<0>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Faults, MPortPtyReplies,
                         ::testing::Values(std::make_tuple(Script::Reply::Short, 1, 0),
                                           std::make_tuple(Script::Reply::Noisy, 1, 0),
                                           std::make_tuple(Script::Reply::Split, 1, 0),
                                           std::make_tuple(Script::Reply::Silent, 0, 102),
                                           std::make_tuple(Script::Reply::WrongDevice, 0, 103)),
                         replyName);

TEST(MPortPty, VanishedPortDropsOutOfTheList) {
    PtyFixture f;
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    const char* variable = "PULSE_TEST_PORTS_VANISH";
    ::setenv(variable, f.device.path().c_str(), 1);
    f.port->setPortLister(std::make_shared<serial::SystemPortLister>(variable));
    ASSERT_EQ(f.port->Open(f.device.path()), 1);
    EXPECT_EQ(f.port->PortPresent(), 1);
    // The environment variable still holds the path after this, so PortPresent can turn to 0 only
    // because the lister leaves out a path that is gone.
    f.device.vanish();
    EXPECT_EQ(f.port->PortPresent(), 0);
    EXPECT_EQ(f.port->Read(), 0) << "a dead line reads nothing and throws nothing";
    ::unsetenv(variable);
}

// The first driver keeps the terminal open throughout, so the second fails at the open step itself
// with 888 and ends at 91, just as for a missing node. TryOpen makes a single attempt, which keeps
// the log to two lines.
TEST(MPortPty, HeldPortCannotBeOpenedTwice) {
    PtyFixture f;
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    ASSERT_EQ(f.port->TryOpen(f.device.path()), 1);
    TMPort other(serial::makeSystemSerialLine(),
                 std::make_shared<serial::FixedPortLister>(std::vector<std::string>{}));
    other.Foreground = 0; // a probe: it must not take the measuring port's name
    QStringList log;
    other.OnLog = [&](const QString& s) { log << s.mid(13); };
    const QString name = QString::fromStdString(f.device.path());
    EXPECT_EQ(other.TryOpen(f.device.path()), 0);
    EXPECT_EQ(log, (QStringList{name + " ComCreateFile Error=888", name + " Open_ Error=91"}));
    EXPECT_EQ(other.LastError, 91);
}

} // namespace
