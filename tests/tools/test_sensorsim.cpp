/*
 * Checks the simulated sensor on two levels. Most tests hand a Simulator its bytes and line states
 * together with a time in milliseconds and ask transmit for what is due by then, so seconds of
 * streaming are checked without waiting; these times must run forward. The pseudo-terminal tests
 * use a real PtyDevice, where waitFor polls until the device has followed the host.
 */
#include "sensor/vezframe.h"
#include "tools/sensorsim/ptydevice.h"
#include "tools/sensorsim/simcore.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using sensorsim::PulseSource;
using sensorsim::Script;
using sensorsim::Simulator;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Sends a command the way the driver does: one byte every 50 ms.
double send(Simulator& sim, const std::string& cmd, double t) {
    for (char c : cmd) {
        sim.receive(static_cast<std::uint8_t>(c), t);
        t += 50;
    }
    // This is one interval past the last byte: "Inf" sent from 0 arrives at 0, 50 and 100, and 150
    // comes back.
    return t;
}

// What the driver's decoder makes of a frame (inverted, descrambled).
int decode(std::uint8_t first, std::uint8_t second) {
    // The xor undoes the scrambling and the mask of 63 drops the two marker bits, leaving six bits
    // of the value from each byte.
    const int high = ((first ^ vezframe::HighMask) & 63) << 6;
    const int v = (high + ((second ^ vezframe::LowMask) & 63)) & 4095;
    // Negation modulo 4096 undoes the inversion: 1 gives 4095, and 0 gives 4096, which the mask
    // brings back to 0.
    return (4096 - v) & 4095;
}

TEST(SensorSim, FramesCarryTheirMarkersAndEveryValue) {
    for (int value = 0; value < 4096; ++value) {
        const auto f = sensorsim::encodeFrame(value);
        ASSERT_EQ(f[0] & 0xC0, 0x80) << value;
        ASSERT_EQ(f[1] & 0xC0, 0x40) << value;
        ASSERT_EQ(decode(f[0], f[1]), value);
    }
}

TEST(SensorSim, RepliesToCommandsFoundInAnyByteStream) {
    Simulator sim;
    sim.setLines(true, true, 0);
    // An unfinished command brings no answer but is not forgotten: the "f" sent after this poll
    // completes it.
    double t = send(sim, "xxIn", 0);
    EXPECT_TRUE(text(sim.transmit(t)).empty());
    t = send(sim, "f", t);
    EXPECT_EQ(text(sim.transmit(t + 100)), "VEZ V3.207D4 - 01234 - 1.0 SRS\r");
    t = send(sim, "Get", t + 100);
    EXPECT_EQ(text(sim.transmit(t + 200)),
              "VEZ V1.2 SRS;[" + sensorsim::Identity{}.options + "]\r");
}

TEST(SensorSim, PutGroupsReplaceTheOptionText) {
    Simulator sim;
    sim.setLines(false, false, 0);
    const std::string options = "  7;  0;";
    double t = 0;
    // Each group is the character, its position counted up from '*', and "Put": the 7 at index 2
    // goes out as "7,Put".
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::string group{options[i], char('*' + i), 'P', 'u', 't'};
        t = send(sim, group, t);
    }
    EXPECT_EQ(sim.options(), options);
    t = send(sim, "Get", t);
    EXPECT_EQ(text(sim.transmit(t + 200)), "VEZ V1.2 SRS;[" + options + "]\r");
}

TEST(SensorSim, AFramedPutIsStoredWithoutItsFrame) {
    Simulator sim;
    sim.setLines(false, false, 0);
    const std::string body = " 10;  0;";
    const std::string written = "[" + body + "]";
    double t = 0;
    // The brackets take positions too, so the ten characters run from '*' to '3'. The Get reply
    // adds brackets of its own; stored ones would appear twice.
    for (std::size_t i = 0; i < written.size(); ++i) {
        std::string group{written[i], char('*' + i), 'P', 'u', 't'};
        t = send(sim, group, t);
    }
    EXPECT_EQ(sim.options(), body);
    t = send(sim, "Get", t);
    EXPECT_EQ(text(sim.transmit(t + 200)), "VEZ V1.2 SRS;[" + body + "]\r");
}

TEST(SensorSim, StreamStartsOnceAndKeepsThePace) {
    Simulator sim;
    sim.setLines(true, true, 0);
    double t = send(sim, "RunRunRun", 0);
    std::string all = text(sim.transmit(t));
    ASSERT_EQ(all.rfind("ADC Start\r\n", 0), 0u) << "the text comes first";
    EXPECT_EQ(all.find("ADC Start", 1), std::string::npos) << "and only once";
    // One second later: 377 samples a second, two bytes each, well under 960 bytes/s.
    const std::size_t before = sim.samplesQueued();
    auto bytes = sim.transmit(t + 1000);
    EXPECT_NEAR(double(sim.samplesQueued() - before), 377.0, 1.0);
    EXPECT_LE(bytes.size(), 960u);
    // The frames carry the waveform in order.
    std::size_t i = 0;
    // A poll may begin with the second byte of a frame, so the search moves on to a first byte,
    // marked by the top bits 10.
    while (i < bytes.size() && (bytes[i] & 0xC0) != 0x80)
        ++i;
    // A new source with the same model plays the same samples from the start. At most 1450 ms have
    // passed, about 547 samples at 377 a second, so 1000 cover the stream.
    PulseSource played(sim.model());
    std::vector<int> expected;
    for (int n = 0; n < 1000; ++n)
        expected.push_back(played.next());
    const int first = decode(bytes[i], bytes[i + 1]);
    bool found = false;
    // Two neighbouring values must match, since a single one could turn up by chance.
    for (std::size_t n = 0; n + 1 < expected.size() && !found; ++n)
        found = expected[n] == first && expected[n + 1] == decode(bytes[i + 2], bytes[i + 3]);
    EXPECT_TRUE(found);
    // Lowering DTR stops the stream; nothing more arrives.
    sim.setLines(false, false, t + 1000);
    EXPECT_TRUE(sim.transmit(t + 3000).empty());
    EXPECT_FALSE(sim.streaming());
}

TEST(SensorSim, ScriptedInfReplies) {
    struct Case {
        Script::Reply reply;
        const char* name;
    };
    const Case cases[] = {
        {Script::Reply::Short, "short"},       {Script::Reply::Noisy, "noisy"},
        {Script::Reply::Split, "split"},       {Script::Reply::Silent, "silent"},
        {Script::Reply::WrongDevice, "wrong"},
    };
    for (const auto& c : cases) {
        Script script;
        script.inf = c.reply;
        Simulator sim({}, script);
        const double t = send(sim, "Inf", 0);
        // Two polls tell a late reply from a missing one: the split reply must lack its carriage
        // return at 600 ms and be whole at 2000 ms.
        const std::string soon = text(sim.transmit(t + 600));
        const std::string later = text(sim.transmit(t + 2000));
        const std::string all = soon + later;
        switch (c.reply) {
        case Script::Reply::Short:
            // In the full reply the carriage return stands 30 characters after the start of "VEZ".
            // If it is missing, find gives npos and the distance is far too large; a missing "VEZ"
            // is caught by the next check.
            EXPECT_LT(all.find('\r') - all.find("VEZ"), 28u) << c.name;
            EXPECT_NE(all.find("VEZ V3.207D4"), std::string::npos) << c.name;
            break;
        case Script::Reply::Noisy:
            EXPECT_GT(all.find("VEZ V3.207D4 - 01234"), 0u) << c.name;
            break;
        case Script::Reply::Split:
            EXPECT_EQ(soon.find('\r'), std::string::npos) << c.name;
            EXPECT_EQ(all, sim.infReply()) << c.name;
            break;
        case Script::Reply::Silent:
            EXPECT_TRUE(all.empty()) << c.name;
            break;
        case Script::Reply::WrongDevice:
            EXPECT_EQ(all.find("VEZ"), std::string::npos) << c.name;
            EXPECT_FALSE(all.empty()) << c.name;
            break;
        default:
            break;
        }
    }
}

TEST(SensorSim, StreamFaults) {
    {
        Script script;
        script.sendAdcStart = false;
        script.stopAfterMs = 500;
        Simulator sim({}, script);
        sim.setLines(true, true, 0);
        const double t = send(sim, "Run", 0);
        const std::string all = text(sim.transmit(t + 2000));
        EXPECT_EQ(all.find("ADC Start"), std::string::npos);
        // "ADC Stop\r\n" is 10 characters long, so finding it at the size less 10 means that
        // nothing follows it.
        EXPECT_EQ(all.size() - 10, all.find("ADC Stop\r\n")) << "the stop text ends the stream";
        EXPECT_FALSE(sim.streaming());
    }
    {
        Script script;
        script.dropEveryNthByte = 10;
        script.garbageEveryNthFrame = 50;
        Simulator sim({}, script);
        sim.setLines(true, true, 0);
        // The start text must be out before counting: its blank and line end have the top bits 00,
        // by which garbage is told below.
        sim.transmit(send(sim, "Run", 0) + 20); // "ADC Start" and the first frames
        const long long before = sim.samplesQueued();
        const auto bytes = sim.transmit(1200);
        const std::size_t frames = static_cast<std::size_t>(sim.samplesQueued() - before);
        std::size_t garbage = 0;
        for (auto b : bytes)
            garbage += (b & 0xC0) == 0;
        // From 170 to 1200 ms about 388 frames are due: some 8 garbage bytes at one per 50 frames,
        // and about 699 frame bytes once every tenth is dropped.
        EXPECT_NEAR(double(garbage), frames / 50.0, 1.0);
        EXPECT_NEAR(double(bytes.size() - garbage), frames * 2 * 0.9, 2.0);
    }
    {
        Script script;
        script.vanishAfterMs = 100;
        Simulator sim({}, script);
        EXPECT_FALSE(sim.vanished(1000)) << "the clock starts with the host";
        sim.hostOpened(1000);
        // The limit itself counts: opened at 1000 with 100 ms to live, the device is there at 1099
        // and gone at 1100.
        EXPECT_FALSE(sim.vanished(1099));
        EXPECT_TRUE(sim.vanished(1100));
    }
}

// The host side of the pseudo-terminal, as a program would open it.
int openHost(const std::string& path) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // makes a read without data return at once, so that polling can time out.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        // Raw mode matters: a terminal's usual settings may echo, hold input back until a line
        // ends and turn the reply's '\r' into '\n'.
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

template <class Pred> bool waitFor(Pred pred, int ms = 2000) {
    // Sleeps 2 ms between tries, so the default makes 1000 tries over at least two seconds, and
    // one last try follows. The predicate may have side effects; it is not called again once true.
    for (int i = 0; i < ms / 2; ++i) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

TEST(SensorSimPty, HostOpenAndCloseAreTheLines) {
    sensorsim::PtyDevice device;
    ASSERT_TRUE(device.ok()) << device.error();
    EXPECT_FALSE(device.hostOpen());
    const int fd = openHost(device.path());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(waitFor([&] { return device.hostOpen(); }));
    for (char c : std::string("Inf")) {
        ASSERT_EQ(::write(fd, &c, 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string reply;
    // The reply may come in pieces, so each try appends what it read. A read that finds nothing
    // returns -1 and is passed over; the carriage return ends the wait.
    EXPECT_TRUE(waitFor([&] {
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) reply.append(buf, static_cast<std::size_t>(n));
        return !reply.empty() && reply.back() == '\r';
    }));
    EXPECT_EQ(reply, "VEZ V3.207D4 - 01234 - 1.0 SRS\r");
    ::close(fd);
    EXPECT_TRUE(waitFor([&] { return !device.hostOpen(); }));
}

TEST(SensorSimPty, VanishingRemovesTheDevice) {
    sensorsim::PtyDevice device;
    ASSERT_TRUE(device.ok()) << device.error();
    struct stat st {};
    // Taken while the device still exists, because its change time is what tells it from a later
    // device under the same path.
    ASSERT_EQ(::stat(device.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    device.vanish();
    // Gone, or its number already taken by a pseudo-terminal another test opened meanwhile:
    // then it is another device, made after this one.
    struct stat after {};
    if (::stat(device.path().c_str(), &after) == 0) {
        EXPECT_TRUE(after.st_ctim.tv_sec != st.st_ctim.tv_sec ||
                    after.st_ctim.tv_nsec != st.st_ctim.tv_nsec)
            << device.path() << " is still the simulator's device";
    }
}

} // namespace
