/*
 * Feeds bytes into the fixture's fake line, calls Read or OnReadTimer by hand, and compares the
 * decoded millivolts, loss marks, mode and log with what the bytes should give. The later stream
 * tests connect a simulated sensor to that line and advance a virtual clock, so no real time has
 * to pass. Within a test the port keeps state between reads, such as a half frame or a pending
 * loss mark, so the order of the reads matters. The last tests drive the rate estimator TVEZSpeed
 * alone, with batch sizes and the same kind of clock.
 */
#include "tests/sensor/portfixture.h"
#include "tools/sensorsim/fakedevice.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using sensorsim::Script;
using Bytes = std::vector<std::uint8_t>;

// Equals 3300 / 4096, so the 4096 raw values centred on 2048 span -1650 mV to 1649.19 mV. It is
// also 825 / 1024, which a double holds exactly, as it does the product with a 12-bit value; that
// is why decoded millivolts may be compared for equality.
constexpr double MvPerStep = 0.8056640625;

// A frame carrying the raw 12-bit value (before any inversion).
Bytes rawFrame(int raw) {
    // Splits the value into two six-bit halves: 1000 gives high 15 and low 40, as 15 * 64 + 40 =
    // 1000. The masking also wraps larger values, so 4100 yields the frame of 4.
    const int high = (raw >> 6) & 63;
    const int low = raw & 63;
    // Bit 7 marks the first byte and bit 6 the second. The & 63 after each XOR keeps the mask from
    // touching these two marker bits.
    return {static_cast<std::uint8_t>(0x80 | ((high ^ vezframe::HighMask) & 63)),
            static_cast<std::uint8_t>(0x40 | ((low ^ vezframe::LowMask) & 63))};
}

Bytes frames(int count, int raw = 1000) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        const auto f = rawFrame(raw + i);
        out.insert(out.end(), f.begin(), f.end());
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies the batch, since Samples belongs to the port and a later read that brings data replaces
// its contents. With SampleCount 0 the result is empty.
std::vector<double> samples(const TMPort& port) {
    return std::vector<double>(port.Samples, port.Samples + port.SampleCount);
}

// An open driver that streams (Mode 79, decoding on) without having sent anything.
struct StreamFixture : PortFixture {
    // Sets Mode and DecodeOn by hand after Open, which skips the Run command and the start
    // detection. takeLog then empties the log, so a test that compares the whole log sees just the
    // lines of its own steps.
    StreamFixture() {
        port->Open("ttyS1");
        port->Mode = 79;
        port->DecodeOn = 1;
        takeLog();
    }
    // The result counts bytes taken from the line, not samples: 100 frames give 200.
    int feedAndRead(const Bytes& b) {
        line->feed(b);
        return port->Read();
    }
};

TEST(MPortDecode, FrameValues) {
    struct Case {
        int raw;
        int invert;
        double mv;
    };
    // Inversion maps raw to (4096 - raw) mod 4096: 1 becomes 4095, which is 2047 steps above the
    // centre or 1649.19 mV, and 4095 becomes 1. The values 0 and 2048 map to themselves, so both
    // Invert settings must agree on them; a plain 4095 - raw would fail here.
    const Case cases[] = {
        {2048, 1, 0.0},
        {2048, 0, 0.0},
        {0, 0, -1650.0},
        {0, 1, -1650.0},
        {1, 1, 1649.1943359375},
        {4095, 0, 1649.1943359375},
        {4095, 1, -1649.1943359375},
    };
    for (const auto& c : cases) {
        StreamFixture f;
        f.port->Invert = c.invert;
        EXPECT_EQ(f.feedAndRead(rawFrame(c.raw)), 2);
        ASSERT_EQ(f.port->SampleCount, 1) << c.raw;
        EXPECT_DOUBLE_EQ(f.port->Samples[0], c.mv) << c.raw << " invert " << c.invert;
    }
}

TEST(MPortDecode, EveryValueRoundTripsThroughTheSimulatorsEncoder) {
    StreamFixture f;
    Bytes all;
    for (int value = 0; value < 4096; ++value) {
        const auto fr = sensorsim::encodeFrame(value);
        all.insert(all.end(), fr.begin(), fr.end());
    }
    std::vector<double> got;
    // The 8192 bytes go in as eight reads of 1024, below the 2047 bytes that one read takes before
    // the rest is dropped. The even size also keeps both bytes of a frame in the same read.
    for (std::size_t at = 0; at < all.size(); at += 1024) {
        f.feedAndRead(Bytes(all.begin() + at, all.begin() + std::min(all.size(), at + 1024)));
        const auto s = samples(*f.port);
        got.insert(got.end(), s.begin(), s.end());
    }
    ASSERT_EQ(got.size(), 4096u);
    for (int value = 0; value < 4096; ++value)
        ASSERT_DOUBLE_EQ(got[value], (value - 2048) * MvPerStep) << value;
}

TEST(MPortDecode, FramingRules) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<int> raws; // decoded raw values, in order
    };
    const Bytes a = rawFrame(100), b = rawFrame(200), c = rawFrame(300);
    const Case cases[] = {
        {"clean", a + b + c, {100, 200, 300}},
        // An invalid byte between the halves: the first half keeps waiting.
        {"invalid inside", Bytes{a[0], 0x25, a[1]} + b, {100, 200}},
        // Bits 7 and 6 both set: a second byte while a first one waits...
        {"both bits as second", Bytes{a[0], std::uint8_t(a[1] | 0x80)} + b, {100, 200}},
        // ...and a first byte when none waits.
        {"lost first byte", Bytes{a[1]} + b + c, {200, 300}},
        // A lost second byte: the first byte after it replaces the stale one, so no
        // value pairs halves of two frames.
        {"lost second byte", Bytes{a[0]} + b + c, {200, 300}},
        {"half a frame at the end", a + Bytes{b[0]}, {100}},
    };
    for (const auto& cs : cases) {
        StreamFixture f;
        f.port->Invert = 0;
        f.feedAndRead(cs.bytes);
        std::vector<int> got;
        // Undoes the scaling to get the raw value back; the extra 0.5 turns the truncating cast
        // into rounding. For raw 100 the sample lies at -1948 steps, and -1948 + 2048.5 = 100.5 is
        // cut to 100.
        for (double mv : samples(*f.port))
            got.push_back(static_cast<int>(mv / MvPerStep + 2048.5));
        EXPECT_EQ(got, cs.raws) << cs.name;
        EXPECT_EQ(f.port->IsOpen, 1) << cs.name;
    }
}

// Where the stream lost samples, the first sample after the loss carries the mark, and no
// other sample does: a split read, or garbage that hides no sample, is no loss.
TEST(MPortStream, LossesMarkTheFirstSampleAfterThem) {
    struct Case {
        const char* name;
        std::vector<Bytes> reads;
        std::vector<int> raws;  // decoded raw values of all reads, in order
        std::vector<int> marks; // their indices that follow a loss
    };
    const Bytes a = rawFrame(100), b = rawFrame(200), c = rawFrame(300), d = rawFrame(400);
    const Bytes text = {'A', 'D', 'C', ' ', 'I', 'n', 'f', 'o', '\r', '\n'};
    const auto firstByteOf = [](int high) {
        return std::uint8_t(0x80 | ((high ^ vezframe::HighMask) & 63));
    };
    const Case cases[] = {
        {"a frame split between reads is joined",
         {a + Bytes{b[0]}, Bytes{b[1]} + c},
         {100, 200, 300},
         {}},
        {"garbage between frames hides no sample", {a + Bytes{0x25, 0x25} + b}, {100, 200}, {}},
        {"lost first byte", {a + Bytes{b[1]} + c}, {100, 300}, {1}},
        {"lost second byte", {a + Bytes{b[0]} + c + d}, {100, 300, 400}, {1}},
        // Garbage that looks like a first byte cannot be told from one whose second byte
        // was lost.
        {"garbage that looks like a first byte",
         {a + Bytes{firstByteOf(5)} + b + c},
         {100, 200, 300},
         {1}},
        {"a loss at the end of a read marks the next read", {a + Bytes{b[1]}, c}, {100, 300}, {1}},
        {"a loss in a read without samples", {a, Bytes{b[1]}, Bytes{}, c}, {100, 300}, {1}},
        {"two losses before one sample are one mark",
         {a + Bytes{b[1]} + Bytes{c[1]} + d},
         {100, 400},
         {1}},
        {"a sensor text while streaming drops its read", {a, text + b, c}, {100, 300}, {1}},
    };
    for (const auto& cs : cases) {
        StreamFixture f;
        f.port->Invert = 0;
        std::vector<int> raws, marks;
        for (const Bytes& read : cs.reads) {
            // A read of nothing leaves the last batch in place, as the timer sees it.
            if (f.feedAndRead(read) <= 0) continue;
            // GapsBefore holds indices within this batch. Adding raws.size() turns them into
            // indices over all reads, which works because the batch's samples are appended after
            // this loop. For a loss at the end of read one, read two reports 0, and with one
            // sample already stored the mark becomes 1.
            for (int g : f.port->GapsBefore)
                marks.push_back(int(raws.size()) + g);
            for (double mv : samples(*f.port))
                raws.push_back(static_cast<int>(mv / MvPerStep + 2048.5));
        }
        EXPECT_EQ(raws, cs.raws) << cs.name;
        EXPECT_EQ(marks, cs.marks) << cs.name;
        // StreamGaps is a running total and has to agree with the marks handed out, so two losses
        // before one sample raise it by one.
        EXPECT_EQ(f.port->StreamGaps, cs.marks.size()) << cs.name;
    }
}

// The loss lies behind the samples of the batch that was cut short, so its mark must wait for the
// next sample, even when the cut read held no sample at all.
TEST(MPortStream, ADroppedBacklogMarksTheNextSampleRead) {
    for (const bool backlogHasSamples : {true, false}) {
        StreamFixture f;
        int batches = 0;
        f.port->OnData = [&] { ++batches; };
        // Both variants queue 3000 bytes, more than the 2047 one read takes, so a rest is dropped.
        // 0x25 has neither bit 7 nor bit 6 set and so is no part of a frame; that variant loses
        // bytes without raising OnData.
        f.line->feed(backlogHasSamples ? frames(1500) : Bytes(3000, 0x25));
        f.port->OnReadTimer();
        EXPECT_EQ(f.port->GapsBefore, std::vector<int>{}) << "the loss follows the batch";
        EXPECT_EQ(batches, backlogHasSamples ? 1 : 0);
        f.line->feed(frames(3));
        f.port->OnReadTimer();
        EXPECT_EQ(f.port->GapsBefore, std::vector<int>{0}) << backlogHasSamples;
        f.line->feed(frames(3));
        f.port->OnReadTimer();
        EXPECT_EQ(f.port->GapsBefore, std::vector<int>{}) << backlogHasSamples;
        EXPECT_EQ(f.port->StreamGaps, 1u);
    }
}

TEST(MPortDecode, AutoStartAfterMoreThanFiveValidFrames) {
    struct Case {
        const char* name;
        std::vector<Bytes> batches;
        bool started;
    };
    const Case cases[] = {
        {"five", {frames(5)}, false},
        {"six", {frames(6)}, true},
        {"invalid byte restarts the count", {frames(3) + Bytes{0x25} + frames(3)}, false},
        {"count runs across batches", {frames(3), frames(3)}, true},
    };
    for (const auto& cs : cases) {
        // Goes through Run from a plain PortFixture, since StreamFixture would already be in Mode
        // 79. In Mode 1 valid frames are counted, and the sixth in a row switches the mode: 3 + 3
        // over two batches is enough, 3 + 3 with an invalid byte between them is not.
        PortFixture f;
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        ASSERT_EQ(f.port->Run(), 1);
        EXPECT_EQ(f.port->Mode, 1);
        EXPECT_EQ(f.line->writtenText(), "RunRunRun");
        f.takeLog();
        for (const auto& batch : cs.batches) {
            f.line->feed(batch);
            EXPECT_GT(f.port->Read(), 0);
            EXPECT_EQ(f.port->SampleCount, 0) << cs.name << ": values before the start are dropped";
        }
        EXPECT_EQ(f.port->Mode, cs.started ? 79 : 1) << cs.name;
        EXPECT_EQ(f.port->StreamState(), cs.started ? 1 : 0) << cs.name;
        EXPECT_EQ(f.takeLog(), cs.started ? QStringList{"Auto Start data"} : QStringList{})
            << cs.name;
        if (cs.started) {
            f.line->feed(frames(4));
            f.port->Read();
            EXPECT_EQ(f.port->SampleCount, 4) << cs.name;
        }
    }
}

TEST(MPortDecode, SensorTexts) {
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    {
        // After Run: "ADC Start" starts streaming; that batch's frames are dropped.
        PortFixture f;
        f.port->Open("ttyS1");
        f.port->Run();
        f.takeLog();
        f.line->feed(text("ADC Start\r\n") + frames(10));
        EXPECT_EQ(f.port->Read(), 11 + 20);
        EXPECT_EQ(f.port->SampleCount, 0);
        EXPECT_EQ(f.port->Mode, 79);
        EXPECT_EQ(f.takeLog(), QStringList{"Start data"});
        f.line->feed(frames(3));
        f.port->Read();
        EXPECT_EQ(f.port->SampleCount, 3);
        EXPECT_LE(f.port->Bytes.Count(), TMPort::StreamTextTail)
            << "streaming keeps only the newest batch's last bytes";

        // "ADC Stop" while streaming closes the port.
        f.line->feed(frames(2) + text("ADC Stop\r\n"));
        f.port->Read();
        EXPECT_EQ(f.takeLog(), (QStringList{"Data stop: DTR false", "Stop data", "ttyS1 Close"}));
        EXPECT_EQ(f.port->IsOpen, 0);
        EXPECT_EQ(f.port->SampleCount, 0);
    }
    {
        // Before Run the text still switches the mode, but nothing is stored.
        PortFixture f;
        f.port->Open("ttyS1");
        f.takeLog();
        f.line->feed(text("ADC Start\r\n") + frames(10));
        f.port->Read();
        EXPECT_EQ(f.port->Mode, 79);
        EXPECT_EQ(f.takeLog(), QStringList{"Start data"});
        // Mode 79 alone does not produce samples; decoding has to be on as well, which is why
        // StreamFixture sets DecodeOn beside Mode.
        f.line->feed(frames(10));
        f.port->Read();
        EXPECT_EQ(f.port->SampleCount, 0);
    }
    {
        // "ADC Stop" while idle only purges.
        PortFixture f;
        f.port->Open("ttyS1");
        f.takeLog();
        f.line->feed(text("xx ADC Stop\r\n"));
        EXPECT_EQ(f.port->Read(), 13);
        EXPECT_EQ(f.port->IsOpen, 1);
        EXPECT_EQ(f.port->Bytes.Count(), 0);
        EXPECT_TRUE(f.log.isEmpty());
    }
}

TEST(MPortDecode, StopTextSplitBetweenTwoReadsIsSeen) {
    const std::string stop = "ADC Stop\r\n";
    // Cuts 1 to 7 leave "ADC Stop" incomplete, while 8 and 9 fall behind its last letter. For the
    // first group the port has to keep the end of one read and search it together with the next.
    for (std::size_t cut = 1; cut < stop.size(); ++cut) {
        StreamFixture f;
        const Bytes head(stop.begin(), stop.begin() + static_cast<long>(cut));
        const Bytes tail(stop.begin() + static_cast<long>(cut), stop.end());
        f.feedAndRead(frames(20) + head);
        // Cut inside "ADC Stop": not yet a stop; cut in the line end: already one.
        EXPECT_EQ(f.port->IsOpen, cut < 8 ? 1 : 0) << "cut " << cut;
        if (f.port->IsOpen) f.feedAndRead(tail + frames(5));
        EXPECT_EQ(f.port->IsOpen, 0) << "cut " << cut;
        EXPECT_TRUE(f.takeLog().contains("Data stop: DTR false")) << "cut " << cut;
    }
    // Frames alone, however many reads, never add up to a stop.
    StreamFixture f;
    // The start value moves by 100 per read to vary the bytes and wraps past 4095 in rawFrame.
    // Every byte built there has bit 7 or bit 6 set, so the space inside the stop text cannot come
    // from frames.
    for (int i = 0; i < 50; ++i)
        f.feedAndRead(frames(7, 100 * i));
    EXPECT_EQ(f.port->IsOpen, 1);
    EXPECT_EQ(f.port->Mode, 79);
}

TEST(MPortStream, ReadTimerRaisesDataOnlyForKeptSamples) {
    StreamFixture f;
    int calls = 0;
    f.port->OnData = [&] { ++calls; };
    f.port->OnReadTimer();
    EXPECT_EQ(calls, 0) << "nothing read";
    // These bytes are read but decode to nothing, so OnData has to depend on the samples kept and
    // not on the bytes taken.
    f.line->feed(Bytes{0x25, 0x25});
    f.port->OnReadTimer();
    EXPECT_EQ(calls, 0) << "no samples";
    f.line->feed(frames(3));
    f.port->OnReadTimer();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.port->SampleCount, 3);
    f.port->Dtr = 0;
    f.line->feed(frames(3));
    f.port->OnReadTimer();
    EXPECT_EQ(calls, 1) << "DTR off";
    f.port->Dtr = 1;
    f.port->OnData = nullptr;
    f.line->feed(frames(3));
    f.port->OnReadTimer(); // no closure: nothing to call
}

TEST(MPortStream, ADroppedBacklogIsCountedAsAGapOnlyWhileStreaming) {
    StreamFixture f;
    EXPECT_EQ(f.feedAndRead(frames(100)), 200);
    EXPECT_EQ(f.port->StreamGaps, 0u) << "a read of everything queued leaves no gap";
    // Of the 3000 bytes queued, one read takes 2047 and throws the other 953 away, which leaves
    // pendingInput at 0. As 2047 is odd, the batch ends on a lone first byte; this half frame and
    // the dropped rest together still count as one gap.
    EXPECT_EQ(f.feedAndRead(frames(1500)), 2047);
    EXPECT_EQ(f.port->StreamGaps, 1u);
    EXPECT_EQ(f.line->pendingInput(), 0u);
    EXPECT_EQ(f.feedAndRead(frames(10)), 20);
    EXPECT_EQ(f.port->StreamGaps, 1u);

    // Before the stream starts, dropped bytes are no gap in it.
    f.port->Mode = 1;
    f.line->feed(Bytes(5000, 0x25));
    f.port->Read();
    EXPECT_EQ(f.port->StreamGaps, 1u);
}

TEST(MPortStream, ExceptionInTheReadTimerClosesThePort) {
    StreamFixture f;
    f.port->OnData = [] { throw std::runtime_error("handler failed"); };
    f.line->feed(frames(3));
    // OnReadTimer catches what the handler throws and answers by closing the port. The log lacks
    // the "Data stop: DTR false" line that a stop text produces, and the scan's abort flag stays
    // 0.
    EXPECT_NO_THROW(f.port->OnReadTimer());
    EXPECT_EQ(f.port->IsOpen, 0);
    EXPECT_EQ(f.abort.load(), 0);
    EXPECT_EQ(f.takeLog(), (QStringList{"Stop data", "ttyS1 Close"}));
}

TEST(MPortStream, LostPortIsClosedBeforeOnLost) {
    StreamFixture f;
    int lost = 0;
    // Starts at -1 for "not called yet". The callback stores IsOpen as it finds it, so a 0 proves
    // that the port was closed before OnLost ran and not after.
    int openWhenLost = -1;
    f.port->OnLost = [&] {
        ++lost;
        openWhenLost = f.port->IsOpen;
    };
    f.port->OnPresenceTimer();
    EXPECT_EQ(lost, 0);
    // The remaining name begins with "ttyS1", so the presence check must compare whole names to
    // notice that the port is gone.
    f.lister->setPorts({"ttyS10"});
    f.port->OnPresenceTimer();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(openWhenLost, 0);
    EXPECT_FALSE(f.port->PresenceTimer->isActive());
    f.port->OnPresenceTimer();
    EXPECT_EQ(lost, 1) << "a closed port is not lost again";
}

TEST(MPortStream, ScanAbortStopsEveryRead) {
    StreamFixture f;
    f.line->feed(frames(3));
    f.abort = 1;
    // The aborted read takes nothing off the line: the three frames are still there for the next
    // read, which returns their 6 bytes.
    EXPECT_EQ(f.port->Read(), 0);
    f.abort = 0;
    EXPECT_EQ(f.port->Read(), 6);
}

TEST(MPortStream, SimulatedStreamInVirtualTime) {
    PortFixture f;
    sensorsim::Simulator sim({}, {}, sensorsim::narrowGaussianModel());
    sensorsim::FakeDevice device(sim, [&] { return f.timing.now; });
    f.line->setPeer(&device);
    // Locals die in reverse order, so device and sim would go before f and leave the port to close
    // on a line whose peer is gone. Unhook is declared after them, and its destructor resets the
    // port while both still live.
    struct Unhook {
        PortFixture& f;
        ~Unhook() { f.port.reset(); }
    } unhook{f};

    ASSERT_EQ(f.port->Open("ttyS1"), 1);
    ASSERT_EQ(f.port->Run(), 1);
    std::vector<double> got;
    int batches = 0;
    f.port->OnData = [&] {
        ++batches;
        got.insert(got.end(), f.port->Samples, f.port->Samples + f.port->SampleCount);
    };
    for (int i = 0; i < 50; ++i) {
        f.timing.now += 100;
        f.port->OnReadTimer();
    }
    EXPECT_EQ(f.port->Mode, 79);
    EXPECT_TRUE(f.log.contains("Start data"));
    ASSERT_GT(got.size(), 1700u);
    // Aligned on the first kept sample, the values are the simulator's waveform.
    long long first = -1;
    // The batch that holds the start text is dropped, so the first kept sample is not sample 0 of
    // the waveform. The search tries offsets 0 to 199 and accepts one where 20 samples in a row
    // agree; first stays -1 if none does, which the assertion below catches.
    for (long long n = 0; n < 200 && first < 0; ++n) {
        bool match = true;
        for (int k = 0; k < 20 && match; ++k)
            match = got[k] == (sensorsim::Simulator::sampleValue(n + k) - 2048) * MvPerStep;
        if (match) first = n;
    }
    ASSERT_GE(first, 0);
    for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_DOUBLE_EQ(got[k], (sensorsim::Simulator::sampleValue(first + k) - 2048) * MvPerStep)
            << k;
    EXPECT_NEAR(f.port->Speed.Rate, 376.0, 2.0);
}

TEST(MPortStream, SimulatedStreamFaults) {
    struct Case {
        const char* name;
        Script script;
        bool open;           // still open after five seconds
        const char* logLine; // a line the log must hold
        int minSamples;
    };
    Script noStart;
    noStart.sendAdcStart = false;
    Script stop;
    stop.stopAfterMs = 2000;
    Script loss;
    // Successive drops lie an odd 101 bytes apart, so they take turns in hitting the first and the
    // second byte of a frame.
    loss.dropEveryNthByte = 101;
    Script garbage;
    garbage.garbageEveryNthFrame = 40;
    const Case cases[] = {
        {"no ADC Start", noStart, true, "Auto Start data", 1700},
        {"ADC Stop", stop, false, "Data stop: DTR false", 500},
        {"byte loss", loss, true, "Start data", 1650},
        {"garbage", garbage, true, "Start data", 1700},
    };
    for (const auto& c : cases) {
        PortFixture f;
        sensorsim::Simulator sim({}, c.script);
        sensorsim::FakeDevice device(sim, [&] { return f.timing.now; });
        f.line->setPeer(&device);
        struct Unhook {
            PortFixture& f;
            ~Unhook() { f.port.reset(); }
        } unhook{f};
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        ASSERT_EQ(f.port->Run(), 1);
        int got = 0;
        f.port->OnData = [&] { got += f.port->SampleCount; };
        // The ticks go on after the stop case has closed the port, so a timer call on a closed
        // port is covered too.
        for (int i = 0; i < 50; ++i) {
            f.timing.now += 100;
            f.port->OnReadTimer();
        }
        EXPECT_EQ(f.port->IsOpen, c.open ? 1 : 0) << c.name;
        EXPECT_TRUE(f.log.contains(c.logLine)) << c.name;
        EXPECT_GE(got, c.minSamples) << c.name;
        EXPECT_LE(got, 1900) << c.name;
    }
}

// The simulator plays a ramp, so every lost sample shows as a jump: over seconds of a
// stream with bytes dropped on the wire, garbage between frames or a stall that drops a
// backlog, every jump carries a mark and every mark sits on a jump.
TEST(MPortStream, SimulatedLossesAreMarkedExactly) {
    struct Case {
        const char* name;
        Script script;
        bool stall;
        bool losses;
    };
    Script loss;
    loss.dropEveryNthByte = 101;
    Script garbage;
    garbage.garbageEveryNthFrame = 40;
    const Case cases[] = {
        {"byte loss", loss, false, true},
        {"garbage", garbage, false, false},
        {"stall", Script{}, true, true},
        {"stall with byte loss", loss, true, true},
    };
    sensorsim::PulseModel ramp;
    ramp.shape = sensorsim::PulseModel::Shape::File;
    for (int v = 0; v < 4096; ++v)
        ramp.samples.push_back(v);
    for (const auto& c : cases) {
        PortFixture f;
        sensorsim::Simulator sim({}, c.script, ramp);
        sensorsim::FakeDevice device(sim, [&] { return f.timing.now; });
        f.line->setPeer(&device);
        struct Unhook {
            PortFixture& f;
            ~Unhook() { f.port.reset(); }
        } unhook{f};
        ASSERT_EQ(f.port->Open("ttyS1"), 1);
        ASSERT_EQ(f.port->Run(), 1);
        std::vector<int> raws;
        std::vector<bool> marked;
        f.port->OnData = [&] {
            const std::size_t first = raws.size();
            for (double mv : samples(*f.port)) {
                raws.push_back(static_cast<int>(mv / MvPerStep + 2048.5));
                marked.push_back(false);
            }
            for (int g : f.port->GapsBefore)
                marked[first + std::size_t(g)] = true;
        };
        for (int i = 0; i < 80; ++i) {
            // Ticks 24, 49 and 74 jump three seconds. At about 376 samples a second some 1128
            // frames or 2256 bytes are then waiting, more than the 2047 one read takes, so the
            // rest is dropped.
            f.timing.now += (c.stall && i % 25 == 24) ? 3000 : 100;
            f.port->OnReadTimer();
        }
        ASSERT_GT(raws.size(), 1000u) << c.name;
        int jumps = 0;
        for (std::size_t k = 1; k < raws.size(); ++k) {
            // One step up or down the ramp (the sensor's inversion may turn it) is no jump.
            const int step = (raws[k] - raws[k - 1] + 4096) % 4096;
            // The modulo keeps the ramp's own wrap from counting as a jump: 4095 followed by 0
            // gives (0 - 4095 + 4096) % 4096 = 1. One missing sample gives 2 on a rising ramp and
            // 4094 on a falling one.
            const bool jump = step != 1 && step != 4095;
            jumps += jump;
            EXPECT_EQ(marked[k], jump)
                << c.name << " at sample " << k << ": " << raws[k - 1] << " then " << raws[k];
        }
        // Keeps the test from passing on nothing: a case meant to lose samples must show a jump,
        // and garbage alone must show none.
        EXPECT_EQ(jumps > 0, c.losses) << c.name;
    }
}

TEST(VezSpeed, SteadyBatchesSettleAt380) {
    HookTiming clock;
    TVEZSpeed speed(&clock);
    EXPECT_EQ(speed.Update(38), 0.0) << "the first batch only sets the clock";
    int firstAt380 = 0;
    for (int batch = 2; batch <= 200; ++batch) {
        // 38 samples every 100 ms are 380 a second. The estimate starts at 375, may not pass 380,
        // and once it reports 380 it has to stay there.
        clock.now += 100;
        const double rate = speed.Update(38);
        if (batch == 2) {
            EXPECT_EQ(rate, 375.0);
        }
        if (rate == 380 && !firstAt380) firstAt380 = batch;
        if (firstAt380) {
            EXPECT_EQ(rate, 380.0) << batch;
        }
        EXPECT_LE(rate, 380.0);
        if (batch >= 120) {
            EXPECT_EQ(rate, 380.0) << batch;
            EXPECT_EQ(speed.Stable, 1) << batch;
        }
    }
    EXPECT_GE(firstAt380, 60);
    EXPECT_LE(firstAt380, 100);
    EXPECT_GT(speed.AvgQuality, 99.0);
}

TEST(VezSpeed, RestartPrimesFromTheLastStream) {
    // After an early-returning batch (empty, or the warm-up one) MsSum holds one interval;
    // a restart must still prime from the averages of the whole last stream.
    for (int lastBatch : {0, 38}) {
        HookTiming clock;
        TVEZSpeed speed(&clock);
        for (int i = 0; i < 200; ++i) {
            clock.now += 100;
            speed.Update(38);
        }
        ASSERT_EQ(speed.Rate, 380.0);
        if (lastBatch == 38) speed.Reset(); // the next Update is a warm-up batch
        clock.now += 100;
        speed.Update(lastBatch);
        speed.Reset();
        for (int i = 0; i < 150; ++i) {
            clock.now += 100;
            const double rate = speed.Update(38);
            // The first batch after a Reset only sets the clock, so its result is skipped. From
            // the second on the rate must be near 380; an estimator without history would begin at
            // 375, outside the tolerance of 1.
            if (i > 0) {
                ASSERT_NEAR(rate, 380.0, 1.0) << i;
            }
        }
    }
    // Two batches on one tick do not disturb the estimate.
    HookTiming clock;
    TVEZSpeed speed(&clock);
    for (int i = 0; i < 150; ++i) {
        clock.now += 100;
        speed.Update(38);
    }
    const double before = speed.Rate;
    // The clock has not moved since the last batch, so the interval is 0 ms and no rate can be
    // derived from it.
    speed.Update(38);
    EXPECT_EQ(speed.Rate, before);
}

} // namespace
