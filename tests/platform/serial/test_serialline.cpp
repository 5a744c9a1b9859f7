/*
 * Checks the system serial line against real descriptors, then its in-memory fake and the port
 * listers. For real traffic a test holds the controlling end of a pseudo-terminal and opens the
 * other end by its path through the line, so bytes, queue counts and error codes can be checked
 * from both sides. Plain files, missing paths and /dev/null supply the refusals. The fake needs no
 * device: a peer object plays the far side, and failures are scripted step by step.
 */
#include "platform/serial/fakeserialline.h"
#include "platform/serial/portlister.h"
#include "platform/serial/serialline.h"

#include "tests/support/tempdir.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The controlling end of a pseudo-terminal; the line under test opens the other end.
struct PtyPair {
    int master = -1;
    std::string path;
    PtyPair() {
        // Non-blocking, so readAll can poll an empty terminal instead of hanging on it. O_NOCTTY
        // keeps it from becoming the test process's controlling terminal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // The other end cannot be opened until it has been granted and unlocked. If a step fails
        // the path stays empty, which is what the tests assert on before using the pair.
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = ::ptsname(master);
    }
    ~PtyPair() { closeMaster(); }
    void closeMaster() {
        if (master >= 0) ::close(master);
        // Back to -1, so the destructor does not close the same number again after a test has hung
        // up early; by then it could belong to another descriptor.
        master = -1;
    }
    // Waits for the first byte through at most 50 empty reads of 2 ms each, about 100 ms, then
    // collects until a read brings nothing. A pause in the middle of a text therefore ends it, so
    // call it after everything has been written and drained.
    std::string readAll() {
        std::string out;
        char buf[256];
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, static_cast<std::size_t>(n));
            else if (!out.empty())
                break;
            else
                ::usleep(2000);
        }
        return out;
    }
};

TEST(SerialLine, DevicePathKeepsAbsoluteNames) {
    EXPECT_EQ(serial::devicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(serial::devicePath("/dev/pts/7"), "/dev/pts/7");
    // A leading slash decides, not a slash anywhere: "pts/2" still gets the /dev/ prefix.
    EXPECT_EQ(serial::devicePath("pts/2"), "/dev/pts/2");
}

TEST(SerialLine, OpenFailuresCarryTheSystemCode) {
    TestDir dir;
    const std::string file = dir.path("plain.txt").toStdString();
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    auto line = serial::makeSystemSerialLine();
    EXPECT_FALSE(line->open(dir.path("missing").toStdString()));
    EXPECT_EQ(line->lastError(), ENOENT);
    EXPECT_FALSE(line->errorText(ENOENT).empty());
    EXPECT_FALSE(line->isOpen());

    // An ordinary file opens without an error, so a successful open alone does not prove a port;
    // isCharacterDevice tells the two apart.
    ASSERT_TRUE(line->open(file));
    EXPECT_FALSE(line->isCharacterDevice());
    line->close();
    EXPECT_FALSE(line->isOpen());
}

TEST(SerialLine, CharacterDeviceWithoutLineSettings) {
    // /dev/null is a character device, but not a terminal (the test holds a lock on it).
    auto line = serial::makeSystemSerialLine();
    ASSERT_TRUE(line->open("/dev/null"));
    EXPECT_TRUE(line->isCharacterDevice());
    serial::LineSettings s;
    EXPECT_FALSE(line->getSettings(s));
    EXPECT_EQ(line->lastError(), ENOTTY);
}

TEST(SerialLine, PseudoTerminalCarriesBytesBothWays) {
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    auto line = serial::makeSystemSerialLine();
    ASSERT_TRUE(line->open(pty.path));
    EXPECT_TRUE(line->isCharacterDevice());
    EXPECT_TRUE(line->setQueueSizes(2048, 2048));

    serial::LineSettings wanted; // 9600 8N1, no flow control
    ASSERT_TRUE(line->setSettings(wanted));
    // Starts with values that differ from the wanted ones throughout, so equality afterwards shows
    // that they were really read back.
    serial::LineSettings got{1200, 7, serial::Parity::Odd, serial::StopBits::Two, true, true};
    ASSERT_TRUE(line->getSettings(got));
    EXPECT_EQ(got, wanted);
    serial::ReadTimeouts t;
    EXPECT_TRUE(line->setTimeouts(t));
    EXPECT_TRUE(line->getTimeouts(t));
    EXPECT_EQ(t.intervalMs, 0);

    // No modem lines on a pseudo-terminal: switching them is not a failure.
    EXPECT_TRUE(line->setDtr(true));
    EXPECT_TRUE(line->setRts(false));

    const std::uint8_t out[] = {'I', 'n', 'f', 0x00, 0xFF};
    EXPECT_EQ(line->write(out, sizeof out), 5);
    EXPECT_TRUE(line->drain());
    // The length is given because the text holds a zero byte; without it the expected string would
    // end after "Inf".
    EXPECT_EQ(pty.readAll(), std::string("Inf\0\xFF", 5));

    ASSERT_EQ(::write(pty.master, "VEZ\r\n", 5), 5);
    // Bytes from the far end may take a moment to show up in the queue, so this waits up to about
    // 100 ms before the count is checked.
    for (int i = 0; i < 100 && line->queuedInput() < 5; ++i)
        ::usleep(1000);
    EXPECT_EQ(line->queuedInput(), 5u);
    std::uint8_t in[8] = {};
    // Takes three of the five bytes and leaves the CR and LF, so the purge below has something to
    // discard.
    EXPECT_EQ(line->read(in, 3), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(in), 3), "VEZ");
    EXPECT_TRUE(line->purgeInput());
    EXPECT_EQ(line->queuedInput(), 0u);
    EXPECT_EQ(line->read(in, sizeof in), 0); // nothing waiting: no wait, no failure
    EXPECT_TRUE(line->purgeOutput());
}

TEST(SerialLine, PurgingOutputNeverTakesBackWrittenBytes) {
    // A pseudo-terminal hands each written byte to the other end at once; a byte the other
    // end has not read yet was sent all the same, as it is on a port whose writes are
    // drained. Purging before the next write must not take it back.
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    auto line = serial::makeSystemSerialLine();
    ASSERT_TRUE(line->open(pty.path));
    ASSERT_TRUE(line->setSettings(serial::LineSettings{}));
    const std::string text = "5*Put;+Put";
    for (char c : text) {
        EXPECT_TRUE(line->purgeOutput());
        const auto b = static_cast<std::uint8_t>(c);
        ASSERT_EQ(line->write(&b, 1), 1);
        EXPECT_TRUE(line->drain());
    }
    // Nothing is read from the far end until here, so the earlier bytes were still unread at each
    // purge. All ten must arrive, in order.
    EXPECT_EQ(pty.readAll(), text);
}

TEST(SerialLine, OnlyOneHolderAtATime) {
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    auto first = serial::makeSystemSerialLine();
    auto second = serial::makeSystemSerialLine();
    ASSERT_TRUE(first->open(pty.path));
    EXPECT_FALSE(second->open(pty.path));
    // The second open fails at once with the code of a lock that would have to wait; closing the
    // first line releases the lock.
    EXPECT_EQ(second->lastError(), EWOULDBLOCK);
    first->close();
    EXPECT_TRUE(second->open(pty.path));
}

TEST(SerialLine, FarEndGoneReadsAsNothingQueued) {
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    auto line = serial::makeSystemSerialLine();
    ASSERT_TRUE(line->open(pty.path));
    ASSERT_EQ(::write(pty.master, "abc", 3), 3);
    pty.closeMaster();
    // Three unread bytes were waiting, yet after the hang-up the count is zero and not an error.
    // The loss shows in the write that follows, as -1 with EIO.
    EXPECT_EQ(line->queuedInput(), 0u);
    const std::uint8_t b = 'x';
    EXPECT_EQ(line->write(&b, 1), -1);
    EXPECT_EQ(line->lastError(), EIO);
}

TEST(PortLister, ExtraPortsListedWhileTheyExistAsDevices) {
    TestDir dir;
    const std::string file = dir.path("plain").toStdString();
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    PtyPair pty;
    ASSERT_FALSE(pty.path.empty());
    const std::string variable = "PULSE_TEST_EXTRA_PORTS_LISTER";
    // Five entries split by colons: a missing path, the terminal, an empty one, a plain file and
    // the terminal again. Just one survives, since duplicates are merged and whatever is not an
    // existing device is dropped.
    const std::string value = "/no/such/port:" + pty.path + "::" + file + ":" + pty.path;
    ::setenv(variable.c_str(), value.c_str(), 1);

    serial::SystemPortLister lister(variable);
    auto ports = lister.listPorts();
    ASSERT_TRUE(ports.has_value());
    EXPECT_EQ(std::count(ports->begin(), ports->end(), pty.path), 1);
    EXPECT_EQ(std::count(ports->begin(), ports->end(), file), 0);
    EXPECT_EQ(std::count(ports->begin(), ports->end(), "/no/such/port"), 0);
    EXPECT_EQ(ports->back(), pty.path) << "extra ports follow the machine's own";

    // A device that goes away drops out of the list. It goes through a link of its own:
    // a closed pseudo-terminal's number is soon taken by the next one opened (by another
    // test running alongside), which would bring its path back.
    const std::string link = dir.path("port").toStdString();
    ASSERT_EQ(::symlink(pty.path.c_str(), link.c_str()), 0);
    ::setenv(variable.c_str(), link.c_str(), 1);
    // The same lister sees the new value, so the variable is read on each call and not once at
    // construction.
    ports = lister.listPorts();
    ASSERT_TRUE(ports.has_value());
    // The entry is listed under the link's own name, not the path it points to.
    EXPECT_EQ(std::count(ports->begin(), ports->end(), link), 1);
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ports = lister.listPorts();
    ASSERT_TRUE(ports.has_value());
    EXPECT_EQ(std::count(ports->begin(), ports->end(), link), 0);
    ::unsetenv(variable.c_str());
}

TEST(PortLister, FixedListCanChangeAndFail) {
    serial::FixedPortLister lister({"ttyS1", "ttyS10"});
    EXPECT_EQ(*lister.listPorts(), (std::vector<std::string>{"ttyS1", "ttyS10"}));
    lister.setPorts({"ttyS10"});
    EXPECT_EQ(*lister.listPorts(), std::vector<std::string>{"ttyS10"});
    lister.setFailing(true);
    // A failed listing is an empty optional, which differs from a list with no ports in it.
    EXPECT_FALSE(lister.listPorts().has_value());
}

// Writes line events into one string so their order can be compared: a capital D or R is a raised
// line, a small letter a lowered one.
struct RecordingPeer : serial::FakeSerialPeer {
    std::string seen;
    std::string lines;
    int pumps = 0;
    void onOpen(serial::FakeSerialLine&) override { lines += "open;"; }
    void onClose(serial::FakeSerialLine&) override { lines += "close;"; }
    void onLines(serial::FakeSerialLine&, bool dtr, bool rts) override {
        lines += std::string(dtr ? "D" : "d") + (rts ? "R" : "r") + ";";
    }
    void onWrite(serial::FakeSerialLine&, std::uint8_t b) override { seen.push_back(char(b)); }
    void pump(serial::FakeSerialLine& line) override {
        // Feeds once only; a peer that fed on every pump would make the queue counts depend on how
        // often it was pumped.
        if (pumps++ == 0) line.feed("hello");
    }
};

TEST(FakeSerialLine, PeerSeesLinesAndBytesAndDelivers) {
    serial::FakeSerialLine line;
    RecordingPeer peer;
    line.setPeer(&peer);
    // Refused while closed, and the peer is not told: its record below begins with "open;".
    EXPECT_FALSE(line.setDtr(true)) << "closed";
    ASSERT_TRUE(line.open("/dev/fake0"));
    EXPECT_EQ(line.openedPath(), "/dev/fake0");
    line.setDtr(true);
    line.setRts(true);
    const std::uint8_t cmd[] = {'R', 'u', 'n'};
    EXPECT_EQ(line.write(cmd, 3), 3);
    EXPECT_EQ(peer.seen, "Run");
    EXPECT_EQ(line.writtenText(), "Run");
    EXPECT_EQ(line.queuedInput(), 5u);
    std::uint8_t buf[8];
    EXPECT_EQ(line.read(buf, 2), 2);
    EXPECT_EQ(line.pendingInput(), 3u);
    line.close();
    // Each switch reports both lines together: DTR alone gives "Dr;", then RTS gives "DR;".
    // Closing lowers DTR without a further line event.
    EXPECT_EQ(peer.lines, "open;Dr;DR;close;");
    EXPECT_FALSE(line.dtr());
}

TEST(FakeSerialLine, ScriptedFailures) {
    using Step = serial::FakeSerialLine::Step;
    serial::FakeSerialLine line;
    line.failStep(Step::Open, EBUSY);
    EXPECT_FALSE(line.open("/dev/x"));
    EXPECT_EQ(line.lastError(), EBUSY);
    // A code of zero lifts the scripted failure, so the same path now opens.
    line.failStep(Step::Open, 0);
    ASSERT_TRUE(line.open("/dev/x"));
    line.failStep(Step::Queue, EIO);
    line.feed("abc");
    // Three bytes were fed, but a failing queue query reads as zero, as on a real line whose far
    // end is gone.
    EXPECT_EQ(line.queuedInput(), 0u);
    line.failStep(Step::Write, EIO);
    const std::uint8_t b = 1;
    EXPECT_EQ(line.write(&b, 1), -1);
    EXPECT_EQ(line.errorText(EIO), std::string(std::strerror(EIO)));
}

} // namespace
