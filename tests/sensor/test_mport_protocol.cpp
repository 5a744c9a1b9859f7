/*
 * Checks the driver's dialogue with the sensor: identification with "Inf", reading options with
 * "Get" and writing them in "Put" groups. Most tests use a simulated sensor whose clock is the
 * fixture's virtual time, so delayed replies arrive as the driver waits; others use a peer with
 * one fixed answer or the bare fake line. Connect opens the port, identifies the sensor through
 * SensorInfo and then reads its options, which fill Info. Identification faults end in codes 101
 * to 103 and option faults in 401 to 404, both left in LastError. The level argument decides
 * whether a failure is also logged.
 */
#include "tests/sensor/portfixture.h"
#include "tools/sensorsim/fakedevice.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using Step = serial::FakeSerialLine::Step;
using sensorsim::Script;

// An empty CHARx can return null from c_str(), and a std::string must not be built from null.
auto text = [](const CHARx& c) { return std::string(c.c_str() ? c.c_str() : ""); };

// The driver against the simulated sensor, in virtual time.
struct SimFixture : PortFixture {
    sensorsim::Simulator sim;
    sensorsim::FakeDevice device;
    // The device keeps a reference to sim and reads timing.now as its clock, so sim has to be
    // declared ahead of it.
    explicit SimFixture(Script script = {})
        : sim({}, script), device(sim, [this] { return timing.now; }) {
        line->setPeer(&device);
    }
    // Members of the base class outlive those of the derived class. Without this reset the port
    // would be destroyed after sim and device, and closing it could reach a peer that no longer
    // exists.
    ~SimFixture() { port.reset(); } // the driver closes the line while the device exists
    double totalWaits() const {
        return std::accumulate(timing.waits.begin(), timing.waits.end(), 0.0);
    }
};

TEST(MPortProtocol, ConnectIdentifiesTheSensorAndReadsItsOptions) {
    SimFixture f;
    ASSERT_EQ(f.port->Connect("ttyS1"), 1);
    EXPECT_EQ(text(f.port->Reply), "VEZ V3.207D4 - 01234 - 1.0 SRS");
    EXPECT_EQ(text(f.port->Info.Serial), "01234");
    EXPECT_EQ(text(f.port->Info.SensorId), "VEZ V3.207D4-01234");
    // The type and version come from the "Get" reply, not from the V3.207D4 of the identification.
    EXPECT_EQ(text(f.port->Info.Type), "V1.2");
    EXPECT_DOUBLE_EQ(f.port->Info.Version, 1.2);
    EXPECT_EQ(text(f.port->Info.Options), sensorsim::Identity{}.options);
    EXPECT_EQ(f.takeLog(),
              (QStringList{"ttyS1 Com Ok", "ttyS1 Open Ok 0", "ttyS1 Close", "ttyS1 Com Ok",
                           "ttyS1 Open Ok 0", "Sensor V1.2", "Sensor option Ok"}));
    EXPECT_EQ(f.line->writtenText(), "InfGet");
    EXPECT_EQ(f.port->LastError, 0);
    EXPECT_EQ(f.port->IsOpen, 1);
    EXPECT_EQ(f.port->Mode, 0);
    EXPECT_EQ(f.port->Dtr, 1);
    EXPECT_EQ(f.port->Rts, 1);
    EXPECT_TRUE(f.port->ReadTimer->isActive());

    // "Get" went out with the lines down, and they came up again.
    const auto& calls = f.line->calls();
    // "Inf" accounts for three writes, so the fourth is the "G" of "Get". The loop stops there
    // with lastDtr holding the latest DTR change before it.
    int writes = 0;
    std::string lastDtr;
    for (const auto& c : calls) {
        if (c.rfind("dtr", 0) == 0) lastDtr = c;
        if (c == "write" && ++writes == 4) break;
    }
    EXPECT_EQ(lastDtr, "dtr 0");
    EXPECT_TRUE(f.line->dtr());
}

TEST(MPortProtocol, IdentificationTiming) {
    // A whole reply ends the polling at the first poll, however short: its carriage return
    // tells that nothing more comes.
    struct Case {
        Script::Reply reply;
        double waited;
    };
    for (const Case c :
         {Case{Script::Reply::Normal, 150 + 700}, Case{Script::Reply::Short, 150 + 700}}) {
        Script script;
        script.inf = c.reply;
        SimFixture f(script);
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        EXPECT_EQ(f.port->SensorInfo(-1), 1);
        // The 150 ms are the pauses of 50 ms after each of the three letters of "Inf"; the other
        // 700 ms pass before the first poll.
        EXPECT_DOUBLE_EQ(f.totalWaits(), c.waited);
        EXPECT_EQ(f.line->writtenText(), "Inf") << "level -1 reads no options";
    }
}

// A reply with a cut serial number is still accepted, noise around a reply is removed, and the two
// parts of a split reply are joined. No reply gives 102 and a foreign one gives 103; both leave
// Reply empty.
TEST(MPortProtocol, RepliesAcceptedAndRefused) {
    struct Case {
        Script::Reply reply;
        int result;
        int error;
        const char* reply_text;
        double splitDelayMs = 800;
    };
    const Case cases[] = {
        {Script::Reply::Normal, 1, 0, "VEZ V3.207D4 - 01234 - 1.0 SRS"},
        {Script::Reply::Short, 1, 0, "VEZ V3.207D4 - 01"},
        {Script::Reply::Noisy, 1, 0, "VEZ V3.207D4 - 01234 - 1.0 SRS"},
        {Script::Reply::Split, 1, 0, "VEZ V3.207D4 - 01234 - 1.0 SRS"},
        // The rest of the reply long after its head (a slow line): still one whole entry.
        {Script::Reply::Split, 1, 0, "VEZ V3.207D4 - 01234 - 1.0 SRS", 3000},
        {Script::Reply::Silent, 0, 102, ""},
        {Script::Reply::WrongDevice, 0, 103, ""},
    };
    for (const auto& c : cases) {
        Script script;
        script.inf = c.reply;
        script.splitDelayMs = c.splitDelayMs;
        SimFixture f(script);
        EXPECT_EQ(f.port->Connect("ttyS1"), c.result) << c.reply_text;
        EXPECT_EQ(f.port->LastError, c.error) << c.reply_text;
        EXPECT_EQ(text(f.port->Reply), c.reply_text);
        const QStringList log = f.takeLog();
        if (c.result) {
            EXPECT_EQ(text(f.port->Info.IdText), c.reply_text);
            EXPECT_EQ(f.port->IsOpen, 1);
        } else {
            // A failed connect leaves the port closed.
            EXPECT_EQ(f.port->IsOpen, 0);
            EXPECT_TRUE(log.contains(QString("ttyS1 SensorInfo Error=%1").arg(c.error)));
            // The closing line repeats the identification code, so the reason for the failure is
            // the last thing in the log.
            EXPECT_EQ(log.last(), QString("ttyS1 Close Error=%1").arg(c.error));
        }
    }
}

// Level 0 silences the error line, while -1 and 1 both log it. LastError is set at every one of
// these levels.
TEST(MPortProtocol, ErrorLinesFollowTheLevel) {
    for (int level : {-1, 0, 1}) {
        Script script;
        script.inf = Script::Reply::Silent;
        SimFixture f(script);
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        f.takeLog();
        EXPECT_EQ(f.port->SensorInfo(level), 0);
        EXPECT_EQ(f.port->LastError, 102);
        EXPECT_EQ(f.takeLog().contains("ttyS1 SensorInfo Error=102"), level != 0) << level;
    }
}

// Blank and null commands are refused before any pause, so the three recorded waits belong to
// "Inf" alone. A probe with the abort flag raised sends nothing either.
TEST(MPortProtocol, SendCommandWritesOneByteEvery50Ms) {
    SimFixture f;
    EXPECT_EQ(f.port->SendCommand("Inf"), 0) << "closed";
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    EXPECT_EQ(f.port->SendCommand(" \n"), 0);
    EXPECT_EQ(f.port->SendCommand(nullptr), 0);
    EXPECT_EQ(f.port->SendCommand("Inf"), 1);
    EXPECT_EQ(f.timing.waits, (std::vector<double>{50, 50, 50}));
    EXPECT_EQ(f.line->writtenText(), "Inf");

    f.port->Foreground = 0;
    f.abort = 1;
    EXPECT_EQ(f.port->SendCommand("Get"), 0);
    EXPECT_EQ(f.line->writtenText(), "Inf");
    f.abort = 0;
    f.port->Foreground = 1;
    f.line->failStep(Step::Write, EIO);
    EXPECT_EQ(f.port->SendCommand("Run"), 0);
    EXPECT_EQ(f.timing.waits.size(), 3u) << "the first failed byte ends the command";
}

// The command is tried three times, and each try ends at its first failed byte, which gives three
// write errors rather than nine. ReadTimer has to be running after this failure too.
TEST(MPortProtocol, InfThatCannotBeSent) {
    SimFixture f;
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.line->failStep(Step::Write, EIO);
    f.takeLog();
    EXPECT_EQ(f.port->SensorInfo(1), 0);
    EXPECT_EQ(f.port->LastError, 101);
    const QStringList log = f.takeLog();
    EXPECT_EQ(log.filter("Write: Error").size(), 3) << "three tries";
    EXPECT_EQ(log.last(), "ttyS1 SensorInfo Error=101");
    EXPECT_TRUE(f.port->ReadTimer->isActive());
}

TEST(MPortProtocol, NestedIdentificationIsRefused) {
    SimFixture f;
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    int nested = -1;
    int nestedConnect = -1;
    bool busyInside = false;
    std::size_t callsBefore = 0;
    std::size_t callsAfter = 0;
    int errorInside = -1;
    // The hook runs inside a wait of the outer SensorInfo, just where an event handler could call
    // the driver again. The check on nested lets the body run once; later waits of the same
    // identification pass straight through.
    f.timing.hook = [&] {
        if (nested != -1) return;
        busyInside = f.port->Busy();
        // The value 55 is a marker: a refused call must leave LastError alone, since it belongs to
        // the identification still in progress. It is put back to 0 before the outer call goes on.
        f.port->LastError = 55;
        callsBefore = f.line->calls().size();
        nested = f.port->SensorInfo(1);
        nestedConnect = f.port->Connect("ttyS10");
        callsAfter = f.line->calls().size();
        errorInside = f.port->LastError;
        f.port->LastError = 0;
    };
    f.takeLog();
    EXPECT_EQ(f.port->SensorInfo(1), 1);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(nestedConnect, 0);
    EXPECT_EQ(callsAfter, callsBefore) << "the port is not touched";
    EXPECT_EQ(errorInside, 55);
    const QStringList log = f.takeLog();
    EXPECT_EQ(log.filter("Sensor busy"), (QStringList{"ttyS1 Sensor busy", "ttyS10 Sensor busy"}));
    EXPECT_FALSE(f.port->Busy());
}

// Answers "Get" with a fixed text and notes the DTR line at that moment.
struct GetPeer : serial::FakeSerialPeer {
    std::string reply;
    std::string recent;
    int dtrAtGet = -1;
    void onWrite(serial::FakeSerialLine& line, std::uint8_t b) override {
        recent.push_back(char(b));
        // Comparing the last three bytes lets other traffic come first. The size check keeps
        // size() - 3 from wrapping below zero.
        if (recent.size() >= 3 && recent.compare(recent.size() - 3, 3, "Get") == 0) {
            dtrAtGet = line.dtr();
            line.feed(reply);
        }
    }
};

// Options are the text between the brackets, cut to 100 characters: a body of 150 sevens yields
// 100. Without a recognised head, type and version fall back to "V1.0 SRS" and 1.0, and a decimal
// comma counts as a point, so "V1,5" gives 1.5. No reply is 402, a blank one 403, and missing,
// empty or separator-only options are 404, where type and version are still taken over.
TEST(MPortProtocol, OptionReplies) {
    const std::string longBody(150, '7');
    struct Case {
        std::string reply;
        int result;
        int error;
        const char* type;
        double version;
        std::string options;
        QStringList log;
    };
    const Case cases[] = {
        {"VEZ V1.2 SRS;[a;b]\r", 1, 0, "V1.2", 1.2, "a;b", {"Sensor V1.2", "Sensor option Ok"}},
        {"xx VEZ V1,5 SRS;[ 4; 5]\r",
         1,
         0,
         "V1,5",
         1.5,
         " 4; 5",
         {"Sensor V1,5", "Sensor option Ok"}},
        {"[opts]", 1, 0, "V1.0 SRS", 1.0, "opts", {"Sensor V1.0 SRS", "Sensor option Ok"}},
        {"VEZ V1.2 SRS;[" + longBody + "]",
         1,
         0,
         "V1.2",
         1.2,
         longBody.substr(0, 100),
         {"Sensor V1.2", "Sensor option Ok"}},
        {"VEZ V2.0 SRS;no bracket]\r",
         0,
         404,
         "V2.0",
         2.0,
         "",
         {"Sensor V2.0", "ttyS1 Sensor Option not found"}},
        {"VEZ V1.2 SRS;[]\r",
         0,
         404,
         "V1.2",
         1.2,
         "",
         {"Sensor V1.2", "ttyS1 Sensor Option not found"}},
        {"VEZ V1.2 SRS;[;;;]\r",
         0,
         404,
         "V1.2",
         1.2,
         "",
         {"Sensor V1.2", "ttyS1 Sensor Option not found"}},
        {" \n ", 0, 403, "V1.0 SRS", 1.0, "", {"ttyS1 Sensor Option not found Error=403"}},
        {"", 0, 402, "V1.0 SRS", 1.0, "", {"ttyS1 Sensor Option not found Error=402"}},
    };
    for (const auto& c : cases) {
        PortFixture f;
        GetPeer peer;
        peer.reply = c.reply;
        f.line->setPeer(&peer);
        // The peer is declared after the fixture and so is destroyed first. This guard goes before
        // both, even when an ASSERT leaves the test early, and detaches the peer so that closing
        // the port cannot reach it.
        struct Unhook {
            PortFixture& f;
            ~Unhook() { f.line->setPeer(nullptr); }
        } unhook{f};
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        // The old text shows that options are cleared even when the reply brings none.
        f.port->Info.Options.SetText("stale");
        f.takeLog();
        EXPECT_EQ(f.port->GetOptions(1), c.result) << c.reply;
        EXPECT_EQ(f.port->LastError, c.error) << c.reply;
        EXPECT_EQ(text(f.port->Info.Type), c.type) << c.reply;
        EXPECT_DOUBLE_EQ(f.port->Info.Version, c.version) << c.reply;
        EXPECT_EQ(text(f.port->Info.Options), c.options) << c.reply;
        EXPECT_EQ(f.takeLog(), c.log) << c.reply;
        EXPECT_EQ(peer.dtrAtGet, 0) << c.reply;
        EXPECT_EQ(f.port->Dtr, 1) << c.reply;
        EXPECT_TRUE(f.line->dtr()) << c.reply;
    }
}

// Info.Options is reset before the check for an open port, so a failed request never leaves
// options from an earlier sensor behind.
TEST(MPortProtocol, OptionsThatCannotBeAsked) {
    PortFixture f;
    f.port->Info.Options.SetText("stale");
    EXPECT_EQ(f.port->GetOptions(1), 0) << "closed";
    EXPECT_EQ(text(f.port->Info.Options), "") << "the reset comes first";
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.line->failStep(Step::Write, EIO);
    f.takeLog();
    EXPECT_EQ(f.port->GetOptions(0), 0);
    EXPECT_EQ(f.port->LastError, 401);
    EXPECT_TRUE(f.takeLog().filter("Option").isEmpty()) << "level 0 logs no failure";
    EXPECT_EQ(f.port->GetOptions(1), 0);
    EXPECT_EQ(f.takeLog().last(), "ttyS1 Sensor Option not found Error=401");
}

TEST(MPortProtocol, WriteOptionsReachesTheSensor) {
    SimFixture f;
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.port->Info.Version = 1.0;
    // Blanks and line ends are trimmed at both ends but kept inside, leaving 10 characters. At
    // version 1.0 each costs 7 pauses of 50 ms, 3500 ms in all.
    EXPECT_EQ(f.port->WriteOptions("  7;  0;1.5;\r\n"), 1);
    EXPECT_EQ(f.sim.options(), "7;  0;1.5;");
    EXPECT_DOUBLE_EQ(f.totalWaits(), 10 * 7 * 50.0) << "7 pauses of 50 ms per character";
    EXPECT_EQ(f.port->Dtr, 1);

    f.timing.waits.clear();
    f.port->Info.Version = 1.2;
    EXPECT_EQ(f.port->WriteOptions("12;"), 1);
    // At version 1.2 the pause drops to 10 ms, so three characters take 210 ms. Info.Version must
    // therefore be right before options are written.
    EXPECT_DOUBLE_EQ(f.totalWaits(), 3 * 7 * 10.0);
    EXPECT_EQ(f.port->GetOptions(1), 1);
    EXPECT_EQ(text(f.port->Info.Options), "12;");
}

// Each character travels as five bytes: the character, a counter that starts at 42, and "Put". The
// counter wraps as a byte: index 213 sends 255 and index 214 sends 0, which is why the text is 300
// characters long. A closed port, a null or empty text and a streaming sensor are refused before
// anything is written.
TEST(MPortProtocol, WriteOptionsFramingAndPreconditions) {
    PortFixture f;
    EXPECT_EQ(f.port->WriteOptions("1;"), 0) << "closed";
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    EXPECT_EQ(f.port->WriteOptions(nullptr), 0);
    EXPECT_EQ(f.port->WriteOptions(""), 0);
    f.port->Mode = 79;
    EXPECT_EQ(f.port->WriteOptions("1;"), 0) << "streaming";
    f.port->Mode = 0;
    EXPECT_TRUE(f.line->written().empty());

    const std::string longText(300, 'x');
    EXPECT_EQ(f.port->WriteOptions(longText.c_str()), 1);
    const auto& w = f.line->written();
    ASSERT_EQ(w.size(), 5 * longText.size());
    for (std::size_t i = 0; i < longText.size(); ++i) {
        ASSERT_EQ(w[5 * i], 'x');
        ASSERT_EQ(w[5 * i + 1], static_cast<std::uint8_t>((42 + i) % 256)) << i;
        ASSERT_EQ(std::string(w.begin() + 5 * i + 2, w.begin() + 5 * i + 5), "Put");
    }
    // Write failures do not stop the framing.
    f.line->failStep(Step::Write, EIO);
    // The result 1 means that the text was sent group by group, not that the sensor stored it;
    // reading the options back tells that.
    EXPECT_EQ(f.port->WriteOptions("ab"), 1);
}

} // namespace
