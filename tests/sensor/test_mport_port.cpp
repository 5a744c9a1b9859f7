/*
 * Checks the serial port driver against a fake line and a fake port lister: opening and its error
 * codes, retries, control lines, byte transfer, log format and the global wait function. Tests
 * built on the fixture make a driver call and compare its result with LastError, the log and the
 * calls the fake line recorded. A fault set with failStep stays in force until it is set again
 * with error 0. takeLog empties the log, so each later check sees new lines. The fixture records
 * waits instead of sleeping; the last test uses real time and the global ScanAbort.
 */
#include "tests/sensor/portfixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Step = serial::FakeSerialLine::Step;

TEST(MPortOpen, OpensWithTheSensorsLineSettings) {
    PortFixture f;
    // StreamState gives -1 while the port is closed, 0 when it is open and idle, and 1 when it is
    // open with Mode 79.
    EXPECT_EQ(f.port->StreamState(), -1);
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    EXPECT_EQ(f.takeLog(), (QStringList{"ttyS1 Com Ok", "ttyS1 Open Ok 0"}));
    EXPECT_EQ(f.stamps.size(), 2);
    // The stamp is 13 characters long with its trailing space, for example "12:34:56:789 ".
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d $").match(f.stamps[0]).hasMatch())
        << f.stamps[0].toStdString();
    EXPECT_EQ(f.line->openedPath(), "/dev/ttyS1");
    EXPECT_EQ(f.line->settings(), serial::LineSettings{});
    EXPECT_EQ(f.port->Timeouts.intervalMs, 30);
    EXPECT_EQ(f.port->IsOpen, 1);
    EXPECT_STREQ(f.port->OpenName.c_str(), "ttyS1");
    EXPECT_EQ(f.port->Dtr, 1);
    EXPECT_EQ(f.port->Rts, 1);
    EXPECT_TRUE(f.line->dtr() && f.line->rts());
    // The measuring instance publishes the name it holds here and clears it in Close; a probe
    // leaves it alone.
    EXPECT_EQ(f.inUse.get(), "ttyS1");
    EXPECT_EQ(f.port->StreamState(), 0);
    EXPECT_EQ(f.port->LastError, 0);

    f.port->Close();
    EXPECT_EQ(f.takeLog(), QStringList{"ttyS1 Close"});
    EXPECT_EQ(f.port->IsOpen, 0);
    // An emptied text returns a null pointer from c_str(), not "", so callers must check before
    // building a string from it.
    EXPECT_EQ(f.port->OpenName.c_str(), nullptr);
    EXPECT_EQ(f.port->Dtr, 0);
    EXPECT_EQ(f.inUse.get(), "");
    EXPECT_EQ(f.port->StreamState(), -1);
}

// Steps 2 and 5 are logged but do not stop the opening, so their code stays in LastError. The
// other steps undo the open, and the final Open_ line replaces their code with 91: a SetTimeouts
// fault logs Error=6 twice, yet LastError ends at 91. A line that is no character device is closed
// before its error is logged, which is why "Close" comes first there.
TEST(MPortOpen, EachFailingStepHasItsCodeAndLogOrder) {
    struct Case {
        Step step;
        int code;
        bool opened;
        QStringList log;
    };
    const Case cases[] = {
        {Step::Open, 888, false, {"ttyS1 ComCreateFile Error=888", "ttyS1 Open_ Error=91"}},
        {Step::CharacterDevice,
         1,
         false,
         {"ttyS1 Close", "ttyS1 GetFileType Error=1", "ttyS1 Open_ Error=91"}},
        {Step::QueueSizes, 2, true, {"ttyS1 Com Ok", "ttyS1 SetupComm Error=2", "ttyS1 Open Ok 0"}},
        {Step::GetSettings,
         3,
         false,
         {"ttyS1 Com Ok", "ttyS1 GetCommState Error=3", "ttyS1 Close Error=3",
          "ttyS1 Open_ Error=91"}},
        {Step::SetSettings,
         4,
         false,
         {"ttyS1 Com Ok", "ttyS1 SetComState DCB Error=4", "ttyS1 Close Error=4",
          "ttyS1 Open_ Error=91"}},
        {Step::GetTimeouts,
         5,
         true,
         {"ttyS1 Com Ok", "ttyS1 GetCommTimeouts Error=5", "ttyS1 Open Ok 0"}},
        {Step::SetTimeouts,
         6,
         false,
         {"ttyS1 Com Ok", "ttyS1 SetCommTimeouts Error=6", "ttyS1 Close Error=6",
          "ttyS1 Open_ Error=91"}},
    };
    for (const auto& c : cases) {
        PortFixture f;
        f.line->failStep(c.step, EIO);
        EXPECT_EQ(f.port->TryOpen("ttyS1"), c.opened ? 1 : 0) << c.code;
        EXPECT_EQ(f.takeLog(), c.log) << c.code;
        EXPECT_EQ(f.port->IsOpen, c.opened ? 1 : 0) << c.code;
        EXPECT_EQ(f.line->isOpen(), c.opened) << c.code;
        EXPECT_EQ(f.port->LastError, c.opened ? c.code : 91) << c.code;
    }
}

// An empty name sets 111 and logs nothing, while a blank one logs "Port name error". Both are
// turned down before the line is touched, as the open count of 0 shows.
TEST(MPortOpen, NamesThatCannotBeOpened) {
    PortFixture f;
    EXPECT_EQ(f.port->TryOpen(""), 0);
    EXPECT_EQ(f.port->LastError, 111);
    EXPECT_TRUE(f.log.isEmpty());
    EXPECT_EQ(f.port->OpenPort(" ", 9600, 8, serial::Parity::None, serial::StopBits::One), 0);
    EXPECT_EQ(f.takeLog(), QStringList{"Port name error"});
    EXPECT_EQ(f.line->openCount(), 0);
}

// Open makes up to three attempts for a port that the lister reports, and one attempt for a port
// it does not. The abort flag is 1 during each 300 ms wait and must be back at 0 afterwards, or
// the driver's own reads would be refused.
TEST(MPortOpen, MeasuringInstanceRetriesWhileThePortIsListed) {
    PortFixture f;
    f.line->failStep(Step::Open, EBUSY);
    EXPECT_EQ(f.port->Open("ttyS1"), 0);
    EXPECT_EQ(f.callCount("open"), 3);
    // A wait follows every failed attempt, with the probe told to let go meanwhile.
    EXPECT_EQ(f.timing.waits, (std::vector<double>{300, 300, 300}));
    EXPECT_EQ(f.timing.abortDuringWait, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(f.abort.load(), 0);
    EXPECT_EQ(f.port->LastError, 91);

    PortFixture unlisted;
    unlisted.line->failStep(Step::Open, ENOENT);
    EXPECT_EQ(unlisted.port->Open("ttyUSB7"), 0);
    EXPECT_EQ(unlisted.callCount("open"), 1);
    EXPECT_TRUE(unlisted.timing.waits.empty());

    // The port is held on the first try and free on the second.
    PortFixture later;
    later.line->failStep(Step::Open, EBUSY);
    // The hook runs inside the wait after the first attempt, so the fault is gone before the
    // second one and a single wait is recorded.
    later.timing.hook = [&] { later.line->failStep(Step::Open, 0); };
    EXPECT_EQ(later.port->Open("ttyS10"), 1);
    EXPECT_EQ(later.callCount("open"), 2);
    EXPECT_EQ(later.timing.waits.size(), 1u);
    EXPECT_EQ(later.abort.load(), 0);
}

// Foreground 0 turns the driver into a probe: a busy port is not retried although it is listed,
// and a raised abort flag makes Open return 0 without reaching the line.
TEST(MPortOpen, ProbeTriesOnceAndStopsOnAbort) {
    PortFixture f;
    f.port->Foreground = 0;
    f.line->failStep(Step::Open, EBUSY);
    EXPECT_EQ(f.port->Open("ttyS1"), 0);
    EXPECT_EQ(f.callCount("open"), 1);
    EXPECT_TRUE(f.timing.waits.empty());
    EXPECT_EQ(f.inUse.get(), "") << "the probe never claims a port";

    f.line->failStep(Step::Open, 0);
    f.abort = 1;
    EXPECT_EQ(f.port->Open("ttyS1"), 0);
    EXPECT_EQ(f.callCount("open"), 1);
    f.abort = 0;
    EXPECT_EQ(f.port->Open("ttyS1"), 1);
    EXPECT_EQ(f.inUse.get(), "");
}

// Opening the name already held returns 1 without any traffic or log line. The two names share a
// prefix, so a comparison that stopped at the shorter length would keep ttyS10 open when ttyS1 is
// asked for.
TEST(MPortOpen, SameNameStaysOpenAnotherNameClosesFirst) {
    PortFixture f;
    ASSERT_EQ(f.port->Open("ttyS10"), 1);
    f.takeLog();
    EXPECT_EQ(f.port->Open("ttyS10"), 1);
    EXPECT_EQ(f.callCount("close"), 0);
    EXPECT_TRUE(f.log.isEmpty());
    EXPECT_EQ(f.port->Open("ttyS1"), 1);
    EXPECT_EQ(f.takeLog(), (QStringList{"ttyS10 Close", "ttyS1 Com Ok", "ttyS1 Open Ok 0"}));
    EXPECT_EQ(f.line->openedPath(), "/dev/ttyS1");
}

TEST(MPortPorts, PresenceComparesWholeEntries) {
    PortFixture f;
    EXPECT_EQ(f.port->PortPresent(), 0) << "no name yet";
    f.port->PortName = "ttyS1";
    EXPECT_EQ(f.port->PortPresent(), 1);
    EXPECT_STREQ(f.port->PortList.c_str(), "ttyS1;ttyS10;");
    // PortPresent reads the list afresh on each call, so the change counts at once. The entry
    // "ttyS10" contains "ttyS1" but must not pass for it.
    f.lister->setPorts({"ttyS10"});
    EXPECT_EQ(f.port->PortPresent(), 0);
    f.lister->setPorts({"/dev/pts/4", "ttyS1"});
    EXPECT_EQ(f.port->PortPresent(), 1);
    // A lister failure clears the old list rather than leaving stale names in it, so the port then
    // counts as absent.
    f.lister->setFailing(true);
    EXPECT_EQ(f.port->ReadPortList(), 0);
    EXPECT_EQ(f.port->PortList.c_str(), nullptr);
    EXPECT_EQ(f.port->PortPresent(), 0);
}

// While closed, SetLines records DTR but makes no call on the line and leaves RTS at 0. Once the
// port is open, dropping DTR takes RTS down with it and ends streaming: Mode goes from 79 to 0,
// DataStop is renewed and "Stop data" is logged. SetRts moves RTS alone.
TEST(MPortLines, LinesFollowTheDriver) {
    PortFixture f;
    f.port->SetLines(1);
    EXPECT_EQ(f.port->Dtr, 1) << "recorded even while closed";
    EXPECT_EQ(f.port->Rts, 0);
    EXPECT_TRUE(f.line->calls().empty());
    f.port->SetLines(0);
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.takeLog();
    const double before = f.port->DataStop;
    f.port->Mode = 79;
    EXPECT_EQ(f.port->StreamState(), 1);
    f.port->SetDtr(0);
    EXPECT_EQ(f.port->Dtr, 0);
    EXPECT_EQ(f.port->Rts, 0) << "RTS follows DTR";
    EXPECT_FALSE(f.line->dtr() || f.line->rts());
    EXPECT_EQ(f.port->Mode, 0);
    EXPECT_GE(f.port->DataStop, before);
    EXPECT_EQ(f.takeLog(), QStringList{"Stop data"});
    f.port->SetRts(1);
    EXPECT_EQ(f.port->Rts, 1);
    EXPECT_EQ(f.port->Dtr, 0);

    // Closing while streaming says so before the close line.
    f.port->SetLines(1);
    f.port->Mode = 79;
    f.port->Close();
    EXPECT_EQ(f.takeLog(), (QStringList{"Stop data", "ttyS1 Close"}));
}

TEST(MPortIo, WriteByteAndItsFailure) {
    PortFixture f;
    EXPECT_EQ(f.port->WriteByte('x'), 0);
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.takeLog();
    f.line->clearCalls();
    EXPECT_EQ(f.port->WriteByte('x'), 1);
    // Output still queued is purged before the byte goes out, and the drain then waits until it
    // has left.
    EXPECT_EQ(f.line->calls(), (std::vector<std::string>{"purge out", "write", "drain"}));
    EXPECT_EQ(f.line->writtenText(), "x");
    f.line->failStep(Step::Write, EIO);
    EXPECT_EQ(f.port->WriteByte('y'), 0);
    EXPECT_EQ(f.takeLog(),
              QStringList{QString("Write: Error %1 - %2").arg(EIO).arg(std::strerror(EIO))});
}

TEST(MPortIo, ReadTakesWhatIsQueued) {
    PortFixture f;
    f.line->feed("abc");
    EXPECT_EQ(f.port->Read(), 0) << "closed";
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    f.port->PurgeInput();
    EXPECT_EQ(f.line->pendingInput(), 0u);
    // The explicit length keeps the zero byte, which would otherwise end the literal after three
    // characters. AsText shows that byte as a blank.
    f.line->feed(std::string("VEZ\0x", 5));
    EXPECT_EQ(f.port->Read(), 5);
    EXPECT_EQ(f.port->Bytes.AsText(), "VEZ x");
    EXPECT_TRUE(f.port->PresenceTimer->isActive());
    EXPECT_EQ(f.port->Read(), 0) << "nothing queued";

    f.line->feed("more");
    // With the abort flag up, Read returns 0 although four bytes are waiting.
    f.abort = 1;
    EXPECT_EQ(f.port->Read(), 0);
    f.abort = 0;
    // A queue count the line cannot give reads as nothing queued.
    f.line->failStep(Step::Queue, EIO);
    EXPECT_EQ(f.port->Read(), 0);
    f.line->failStep(Step::Queue, 0);
    f.line->failStep(Step::Read, EIO);
    // The earlier successful read left the timer running, so it is stopped here; otherwise its
    // being active would prove nothing about the failed read.
    f.port->PresenceTimer->stop();
    EXPECT_EQ(f.port->Read(), 0);
    EXPECT_TRUE(f.port->PresenceTimer->isActive()) << "a failed read watches for the port";
}

// With more than 2048 bytes queued, Read takes 2047, reports that number and then purges
// everything, the bytes just read included. The result can therefore be 2047 while Bytes holds
// nothing.
TEST(MPortIo, BacklogIsReadInPartAndDropped) {
    PortFixture f;
    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    std::vector<std::uint8_t> backlog(5000);
    for (std::size_t i = 0; i < backlog.size(); ++i)
        backlog[i] = static_cast<std::uint8_t>('a' + i % 26);
    f.line->feed(backlog);
    EXPECT_EQ(f.port->Read(), 2047);
    EXPECT_EQ(f.line->pendingInput(), 0u);
    EXPECT_EQ(f.port->Bytes.Count(), 0) << "dropping the backlog purges the input";

    // Exactly 2048 queued fit the buffer.
    f.line->feed(std::vector<std::uint8_t>(2048, 'z'));
    // All 2048 bytes are read and reported, but the ring holds 2000, so the oldest 48 fall out.
    EXPECT_EQ(f.port->Read(), 2048);
    EXPECT_EQ(f.port->Bytes.Count(), 2000) << "the ring keeps the newest 2000";
}

TEST(MPortLog, LineFormatAndLimits) {
    PortFixture f;
    f.port->OnLog = nullptr;
    EXPECT_EQ(f.port->Log("x %i", 1), 0);
    QString last;
    f.port->OnLog = [&](const QString& s) { last = s; };
    EXPECT_EQ(f.port->Log("%s Open Ok %i", "ttyS1", 12), 1);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d ttyS1 Open Ok 12$")
                    .match(last)
                    .hasMatch())
        << last.toStdString();
    // The text is cut at 5135 characters, not counting the 13 of the stamp, so 6000 characters
    // lose their last 865.
    const std::string longText(6000, 'q');
    f.port->Log("%s", longText.c_str());
    EXPECT_EQ(last.size(), 13 + 5135);
}

TEST(MPortWait, ZeroReturnsAtOnceMainThreadPumpsOtherThreadAborts) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(WaitMs(0), 1);
    EXPECT_FALSE(ran) << "a zero wait processes nothing";
    QElapsedTimer clock;
    clock.start();
    WaitMs(30);
    EXPECT_TRUE(ran) << "a wait on the main thread runs the event loop";
    EXPECT_GE(clock.elapsed(), 29);
    const double mark = ElapsedMs(-1);
    EXPECT_GE(mark, 0.0);
    EXPECT_GE(ElapsedMs(mark), 0.0);

    // Off the main thread the wait sleeps and ends early on ScanAbort.
    ScanAbort = 0;
    std::atomic<double> took{-1};
    std::atomic<bool> abortRaised{false};
    std::atomic<bool> endedAfterAbort{false};
    std::thread waiter([&] {
        QElapsedTimer c;
        c.start();
        WaitMs(5000);
        took = double(c.elapsed());
        endedAfterAbort = abortRaised.load();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // This must be set before ScanAbort. In the other order the waiter could wake and copy the
    // flag while it is still false, and the test would fail by chance.
    abortRaised = true;
    ScanAbort = 1;
    waiter.join();
    ScanAbort = 0;
    EXPECT_TRUE(endedAfterAbort.load()) << "the wait lasted until the abort";
    EXPECT_LT(took.load(), 4000.0) << "well before the 5 s it was asked to wait";
}

} // namespace
