// The recording window's sample pipeline: the queue, the derived series, the averaged wave,
// the gauge, the positions filled beat by beat and the trigram completion.

#include "core/signal/realcfft.h"
#include "pipeline_fixture.h"

#include "core/text/numtext.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The archive's save entry, noting the sensor state at the moment it is called.
struct StateNotingArchive : FakeArchiveLink {
    // Not owned, and to be set before the first save, because SaveRecording reads through it
    // without a check.
    TMPort* port = nullptr;
    std::vector<int> statesAtSave;
    using FakeArchiveLink::FakeArchiveLink;
    // The state is noted before the call is passed on, so it is the state at the moment of saving.
    // The result is the base fake's own.
    SaveRecordingResult SaveRecording(const TPulsWavePacket& p, int ID, double c,
                                      const QString& fio) override {
        statesAtSave.push_back(port->StreamState());
        return FakeArchiveLink::SaveRecording(p, ID, c, fio);
    }
};

// Copies the samples into a plain vector, so that two waves can be compared whole with one
// EXPECT_EQ.
std::vector<double> values(const TEDATA& w) {
    return {w.values().begin(), w.values().end()};
}

} // namespace

TEST(RecordingPipeline, QueueTakesBatchesAtOnceAndDropsThemWhilePaused) {
    RecordingFixture f;
    ASSERT_TRUE(f.startStreaming());
    int enables = 0;
    auto hooks = RecordingController::WindowHooks{};
    // Adds 1 for a switch on and nothing for a switch off, so the sum counts the times processing
    // was asked for.
    hooks.setProcessing = [&](bool on) { enables += on; };
    f.rec->setHooks(hooks);
    // A tick takes at most 20 samples, so 45 of them make ticks of 20, 20 and 5, and a fourth that
    // finds nothing.
    std::vector<double> batch(45);
    for (int i = 0; i < 45; ++i)
        batch[static_cast<std::size_t>(i)] = i + 1;
    f.port().Samples = batch.data();
    f.port().SampleCount = 45;

    // The pause is judged when a batch arrives. What comes in during it is gone for good, and
    // ending the pause brings nothing back.
    f.rec->SetPause(1);
    f.rec->AcceptSampleBlock(&f.port());
    EXPECT_EQ(f.rec->SampleQueue.Count(), 0);
    EXPECT_EQ(enables, 0);
    f.rec->SetPause(0);
    EXPECT_EQ(f.rec->SampleQueue.Count(), 0) << "a dropped batch is not replayed";

    f.rec->AcceptSampleBlock(&f.port());
    EXPECT_EQ(enables, 1);
    // Overwriting the source after the hand-in proves that the queue took copies: the first tick
    // must still read 1 and not -7.
    batch.assign(45, -7.0); // the driver's next read refills its buffer
    std::vector<int> ticks;
    for (int t = 0; t < 4; ++t) {
        f.rec->ProcessSampleTick();
        ticks.push_back(f.rec->TickCount);
        if (t == 0) {
            EXPECT_DOUBLE_EQ(f.rec->TickSignal[0], 1.0);
        }
    }
    EXPECT_EQ(ticks, (std::vector<int>{20, 20, 5, 0}));
    // The empty fourth tick left the arrays as they were, so index 4 still holds the last sample
    // of the third tick, the 45th.
    EXPECT_DOUBLE_EQ(f.rec->TickSignal[4], 45.0);

    // A full queue keeps the newest 2,000.
    std::vector<double> many(2100);
    // The values are 0 to 2099. With room for 2000 the oldest 100 are pushed out, and the next
    // sample taken is 100.
    for (int i = 0; i < 2100; ++i)
        many[static_cast<std::size_t>(i)] = i;
    f.rec->SampleQueue.PushBlock(many.data(), 2100);
    EXPECT_EQ(f.rec->SampleQueue.Count(), 2000);
    f.rec->ProcessSampleTick();
    EXPECT_DOUBLE_EQ(f.rec->TickSignal[0], 100.0);
}

TEST(RecordingPipeline, SampleStepFromTheDriverRate) {
    RecordingFixture f;
    const double one = 1.0;
    // Rates of 0, 0.5 and NaN are no usable rates and give way to 377, while 400 is taken as it
    // is. The NaN row matters because comparisons with NaN are false, so a check written the other
    // way round would let it through.
    for (auto [rate, step] : {std::pair{0.0, 1.0 / 377}, std::pair{0.5, 1.0 / 377},
                              std::pair{400.0, 1.0 / 400}, std::pair{double(NAN), 1.0 / 377}}) {
        f.port().SampleRate = rate;
        // The step is worked out within a tick, so one sample is queued to give the tick something
        // to do.
        f.rec->SampleQueue.PushBlock(&one, 1);
        f.rec->ProcessSampleTick();
        EXPECT_DOUBLE_EQ(f.rec->SampleStep, step) << rate;
    }
}

TEST(RecordingPipeline, DerivedSeriesFromTheBank) {
    // One detector: its frequency is the dominant one.
    for (auto [hz, period] : {std::pair{0.05, 10.0}, std::pair{2.0, 0.5}}) {
        RecordingFixture f;
        // With a single detector index 0 is dominant whatever the signal, which fixes the expected
        // frequency. The period is its inverse with a ceiling of 10: 0.05 Hz would give 20 s and
        // is held at 10, 2 Hz gives 0.5 s.
        ASSERT_EQ(f.panel.cftBank.Setup(hz, 0.5, 1, 377.0, 1), 1);
        std::vector<double> xs(20);
        for (int i = 0; i < 20; ++i)
            xs[static_cast<std::size_t>(i)] = 50.0 * std::sin(0.3 * i);
        f.rec->SampleQueue.PushBlock(xs.data(), 20);
        f.rec->ProcessSampleTick();
        ASSERT_EQ(f.rec->TickCount, 20);
        const TRealCFFT& bank = f.panel.cftBank;
        ASSERT_EQ(bank.DominantIndex(), 0);
        // The last index of the tick is compared, because the bank's present state is the one
        // after the 20th sample. Earlier entries were taken from states the bank no longer has.
        EXPECT_DOUBLE_EQ(f.rec->TickFrequency[19], hz);
        EXPECT_DOUBLE_EQ(f.rec->TickPeriod[19], period);
        EXPECT_DOUBLE_EQ(f.rec->TickAmplitude[19], 0.01 * bank.Detector(0).RawAmplitude());
        EXPECT_DOUBLE_EQ(f.rec->TickEnergy[19], bank.EnergyRoot() / 30000.0);
    }
    // An empty bank has no dominant detector: amplitude 0, period 10.
    RecordingFixture f;
    // This fixture's bank is never set up, so the tick has to cope with a dominant index of -1 and
    // still pass the signal through.
    const std::vector<double> xs(20, 3.0);
    f.rec->SampleQueue.PushBlock(xs.data(), 20);
    f.rec->ProcessSampleTick();
    EXPECT_EQ(f.panel.cftBank.DominantIndex(), -1);
    EXPECT_DOUBLE_EQ(f.rec->TickAmplitude[0], 0.0);
    EXPECT_DOUBLE_EQ(f.rec->TickPeriod[0], 10.0);
    EXPECT_DOUBLE_EQ(f.rec->TickSignal[0], 3.0);
}

TEST(RecordingPipeline, SmoothedEnergySettlesThroughFourStages) {
    RecordingFixture f;
    // The stages carry their accumulators from tick to tick: run them on a constant.
    const double e = 0.02;
    double out = 0.0;
    // 40000 rounds are about 105 times the filter length of 380, long enough for what is left of
    // the zero start to fall below the tolerance.
    for (int i = 0; i < 40000; ++i) {
        // Each stage takes the output of the one before, so the value has to start again from the
        // constant in every round.
        out = e;
        for (LHFilterStage& s : f.rec->EnergyStages)
            out = TWAVE_FILTR::InitLeaky(s, out, 380, 1.0);
    }
    // A stage settles at 381/380 of its input and not at the input itself. Four in a row raise
    // 0.02 by about 1.06 percent, to 0.020211.
    const double settled = e * std::pow(381.0 / 380.0, 4);
    EXPECT_NEAR(out, settled, 1e-9);
    // A tick goes on from there: with a zero bank energy the first output falls below.
    const double one = 1.0;
    f.rec->SampleQueue.PushBlock(&one, 1);
    f.rec->ProcessSampleTick();
    // The two bounds belong together: the output must move down at once, yet by less than one
    // percent. Stages that started anew with the tick would fall far below the lower bound.
    EXPECT_LT(f.rec->TickSmoothedEnergy[0], settled);
    EXPECT_GT(f.rec->TickSmoothedEnergy[0], 0.99 * settled);
}

TEST(RecordingPipeline, RecorderSweepAndCursor) {
    RecordingFixture f;
    ASSERT_EQ(f.rec->Series1->count(), 2200);
    // One tick takes 20 of the 30 samples. Index 19 is therefore the last point drawn, and index
    // 20 must still be 0.
    const std::vector<double> xs(30, 4.0);
    f.rec->SampleQueue.PushBlock(xs.data(), 30);
    f.rec->ProcessSampleTick();
    EXPECT_DOUBLE_EQ(f.rec->Series1->y(19), 4.0);
    EXPECT_DOUBLE_EQ(f.rec->Series1->y(20), 0.0);
    ASSERT_EQ(f.rec->Series2->count(), 1);
    // The cursor stands at the index the next sample will take, 20 after twenty samples, and is
    // one unit high, from -100 to -101.
    const ChartPoint& arrow = f.rec->Series2->point(0);
    EXPECT_DOUBLE_EQ(arrow.x, 20.0);
    EXPECT_DOUBLE_EQ(arrow.y, -100.0);
    EXPECT_DOUBLE_EQ(arrow.y2, -101.0);
    EXPECT_TRUE(arrow.label.isEmpty());
}

TEST(RecordingPipeline, AverageWaveWithItsRates) {
    // German writes a decimal comma, so a label made through the default locale would read 60,0
    // and fail the comparison below.
    QLocale::setDefault(QLocale(QLocale::German)); // numbers never follow the locale
    struct Case {
        double interval;
        bool flat;
        int points;
    };
    // At 377 samples the period lasts 1000 ms and one point is 7.8125 ms wide, so 153 points reach
    // 1195.3125 ms. At 600 samples it lasts about 1591.5 ms and the points are wider, so 138 are
    // drawn. The flat wave has the first row's length but no phase to mark.
    for (const Case c : {Case{377, false, 153}, Case{600, false, 138}, Case{377, true, 153}}) {
        RecordingFixture f;
        TWAVE_FRAME& frame = f.panel.collector;
        P5 beat;
        std::vector<double> w(128, 2.5);
        if (!c.flat)
            for (int i = 0; i < 128; ++i)
                w[static_cast<std::size_t>(i)] = 40.0 * testpulse::beatShape(i / 128.0);
        beat.wave.SetData(w.data(), 128);
        beat.waveCount = 128;
        beat.interval = c.interval;
        frame.beatTemplate.AddToAverage(&beat);
        // No tick has run in this fixture, so the step that turns samples into milliseconds is set
        // by hand.
        f.rec->SampleStep = 1.0 / 377;
        f.rec->ShowAverageWave();
        EXPECT_EQ(f.rec->AverageWave, &frame.displayWave);
        EXPECT_DOUBLE_EQ(f.rec->AveragePeriod, c.interval);
        const double Tms = c.interval / 377 * 1000;
        const double dx = Tms / 128;
        ASSERT_EQ(f.rec->Series3->count(), c.points) << c.interval;
        EXPECT_DOUBLE_EQ(f.rec->Series3->x(10), 10 * dx);
        // The drawn height loses its fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12.
        EXPECT_DOUBLE_EQ(f.rec->Series3->y(10), std::trunc(frame.displayWave.values()[10]));
        EXPECT_DOUBLE_EQ(f.rec->Series3->y(c.points - 1), 0.0);
        EXPECT_DOUBLE_EQ(f.rec->Chart2.axis(AxisId::Bottom).maximum, c.points * dx);
        const int arrows = f.rec->Series4->count();
        ASSERT_GE(arrows, 1);
        // The wave has 128 points, so 128 * dx is the end of the period and the first arrow marks
        // it.
        EXPECT_DOUBLE_EQ(f.rec->Series4->point(0).x, 128 * dx);
        EXPECT_DOUBLE_EQ(f.rec->Series4->point(0).y2, 0.0);
        // This length gives exact numbers: 60000 / 1000 ms is 60.0, padded to six characters in
        // front of the unit.
        if (c.interval == 377) {
            EXPECT_DOUBLE_EQ(f.rec->Chart2.axis(AxisId::Bottom).maximum, 1195.3125);
            EXPECT_EQ(f.rec->Series4->point(0).label, QStringLiteral("  60.0 bpm"));
        }
        // The second arrow stands at the phase's share of the period, and its rate is 30000
        // divided by that time: 400 ms would read 75.0. Without a positive phase there is no
        // second arrow.
        const double x2 = frame.phaseRatio * Tms;
        if (c.flat) {
            EXPECT_LE(frame.phaseRatio, 0.0);
            EXPECT_EQ(arrows, 1);
        } else if (x2 > 0) {
            ASSERT_EQ(arrows, 2);
            EXPECT_DOUBLE_EQ(f.rec->Series4->point(1).x, x2);
            EXPECT_EQ(f.rec->Series4->point(1).color, QColor(Qt::white));
            EXPECT_EQ(f.rec->Series4->point(1).label,
                      QString::fromStdString(numtext::formatFixedWidth(30000 / x2, 6, 1)) +
                          QStringLiteral(" bpm"));
        }
    }
    // The default locale belongs to the whole process, so it is put back for the tests that run
    // after this one.
    QLocale::setDefault(QLocale::c());

    // A period of 0 draws nothing and still takes the wave.
    RecordingFixture f;
    P5 beat;
    std::vector<double> w(128, 1.0);
    w[3] = 9.0;
    beat.wave.SetData(w.data(), 128);
    // A period of 0 has no width per point and no rate, so the chart must keep what it had. The
    // wave and the period are still taken over.
    beat.interval = 0;
    f.panel.collector.beatTemplate.AddToAverage(&beat);
    const int before = f.rec->Series3->count();
    f.rec->ShowAverageWave();
    EXPECT_EQ(f.rec->Series3->count(), before);
    EXPECT_EQ(f.rec->Series4->count(), 0);
    EXPECT_NE(f.rec->AverageWave, nullptr);
    EXPECT_DOUBLE_EQ(f.rec->AveragePeriod, 0.0);
}

TEST(RecordingPipeline, GaugeTable) {
    struct Case {
        int length;
        int beats;
        bool manual;
        int current; // the set's current position (selected is 0)
        int gauge;
        bool visible;
        int beatsAfter;
    };
    const Case cases[] = {
        {6, 3, true, -1, 50, true, 3},
        {1, 3, true, -1, 0, false, 0},
        {6, 3, false, 0, 17, false, 3}, // automatic, current = selected: kept
        {6, 3, false, -1, 50, true, 3},
    };
    // Every row gets a fresh fixture, so a beat count or gauge left by one row cannot reach the
    // next.
    for (const Case& c : cases) {
        RecordingFixture f;
        f.main.state.autoTag = c.manual ? 1 : 0;
        f.panel.collector.setSeriesLength(c.length);
        f.panel.collector.setBeatCount(c.beats);
        f.rec->Positions.selected = 0;
        f.rec->Positions.current = c.current;
        // Neither 17 nor a hidden gauge would come out of 3 beats of 6, so finding both afterwards
        // proves that the update left the gauge alone.
        f.rec->gaugeValue = 17;
        f.rec->gaugeVisible = false;
        f.rec->UpdateGauge();
        // The gauge is the share of the series in percent: 3 of 6 beats give 50. A series of one
        // has no progress to show, so it ends at 0 and hidden.
        EXPECT_EQ(f.rec->gaugeValue, c.gauge) << c.length << c.manual;
        EXPECT_EQ(f.rec->gaugeVisible, c.visible) << c.length << c.manual;
        // The series of one also loses its beat count, from 3 to 0. The longer ones keep theirs,
        // or they would never fill up.
        EXPECT_EQ(f.panel.collector.beatCount(), c.beatsAfter) << c.length << c.manual;
    }
}

TEST(RecordingPipeline, TrigramGaugeForgetsProgressWithoutAnAcceptedBeat) {
    PipelineFixture f;
    f.useTrigram(8);
    // While the count stands at 3 the callback keeps emptying the queue, so no further beat
    // completes and the count stays there for the checks below.
    f.feed(PipelineFixture::pulse(6), [&] {
        if (f.panel.splitter.averagedBeatCount() == 3) f.rec->SampleQueue.Clear();
    });
    TWaveSplit& s = f.panel.splitter;
    ASSERT_EQ(s.averagedBeatCount(), 3);
    // The 2 merely says that some beats were accepted. The gauge goes by the three averaged beats:
    // 3 of 8 is 37.5, cut to 37, where 2 of 8 would have shown 25.
    s.collector().setBeatCount(2);
    f.rec->UpdateGauge();
    EXPECT_EQ(f.rec->gaugeValue, 37);
    EXPECT_TRUE(f.rec->gaugeVisible);
    // With no accepted beat in the collector the update drops the averaged beats as well, so the
    // progress starts again from 0.
    s.collector().setBeatCount(0);
    f.rec->UpdateGauge();
    EXPECT_EQ(s.averagedBeatCount(), 0);
    EXPECT_EQ(f.rec->gaugeValue, 0);
}

TEST(RecordingPipeline, SeriesOfOneFillsEveryPositionInTurnAndSavesOnce) {
    PipelineFixture f(1);
    StateNotingArchive archive(&f.calls);
    archive.port = &f.port();
    archive.patient = ArchivePatient{5, 45000.5, QStringLiteral("Петров П.П."), 0, 20000.0};
    archive.saveResult.outcome = SaveOutcome::Saved;
    // The controller is given its archive when it is built, so it is made anew around this one.
    // Hooks belong to a controller and have to be set again.
    f.rec = std::make_unique<RecordingController>(f.panel, f.main, &archive);
    int closes = 0;
    auto hooks = RecordingController::WindowHooks{};
    hooks.closeWindow = [&] { ++closes; };
    f.rec->setHooks(hooks);
    f.rec->finishCreation();
    f.rec->autoRegDown = true;
    ASSERT_TRUE(f.startStreaming());
    // Clears what the start left in the log, so that the comparison below sees the calls of the
    // recording alone.
    f.calls.clear();
    std::vector<int> order;
    f.feed(PipelineFixture::pulse(30), [&] {
        const int c = f.rec->Positions.current;
        // Notes a position when it changes, not at every call, and leaves out -1, which means that
        // no position is current.
        if (c >= 0 && (order.empty() || order.back() != c)) order.push_back(c);
        // Once stored, a position keeps its wave.
        for (int p : order)
            EXPECT_TRUE(f.rec->Positions.filled[static_cast<std::size_t>(p)]);
    });
    EXPECT_EQ(f.handOffs, 1);
    // The callback sees positions 0 to 10. The last one fills together with the hand-off, so it is
    // added here and vouched for by the AllFilled check.
    order.push_back(11);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(f.rec->Positions.AllFilled(), 1);
    // One entry means one save, and -1 means that the stream was already stopped when it was made.
    EXPECT_EQ(archive.statesAtSave, std::vector<int>{-1}) << "stopped before the save";
    EXPECT_EQ(f.calls.filter("archive.").join(','),
              "archive.SaveRecording 5,archive.OpenAnalysisBtnClick");
    EXPECT_EQ(archive.openThreeMatrices, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(f.rec->handingOver());
    EXPECT_FALSE(f.rec->autoRegDown);
    // Nothing runs after the hand-off.
    const int queued = f.rec->SampleQueue.Count();
    f.rec->TimerVievDataTimer();
    EXPECT_EQ(f.rec->SampleQueue.Count(), queued);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(f.rec->Positions.waves[static_cast<std::size_t>(i)].count(), 128) << i;
        // The pulse runs at 72 beats a minute, or 1.2 a second, so one period is about 0.833 s.
        EXPECT_NEAR(f.rec->Positions.period[static_cast<std::size_t>(i)],
                    1 / 1.2, 0.01) << i;
    }
}

// The driver names the samples of a batch that follow a loss; each such sample, and no
// other, is taken from the queue as one after a gap.
TEST(RecordingPipeline, EachGapMarkLandsOnTheSampleAfterItsLoss) {
    PipelineFixture f(1);
    ASSERT_TRUE(f.startStreaming());
    // Samples left over from the start would shift the count, and k must be the index within the
    // batches handed in below.
    while (f.rec->SampleQueue.Count() > 0)
        f.rec->SampleQueue.Pop();
    TMPort& port = f.port();
    std::vector<double> batch(10);
    for (std::size_t k = 0; k < batch.size(); ++k)
        batch[k] = double(k);
    port.Samples = batch.data();
    port.SampleCount = int(batch.size());
    // The marks are indexes within the batch. These cover its first sample, one in the middle and
    // its last.
    port.GapsBefore = {0, 4, 9};
    f.rec->AcceptSampleBlock(&port);
    // The second batch carries no marks, so entries 10 to 19 must come out clean. It also shows
    // that the marks already queued stay with their own samples.
    port.GapsBefore.clear();
    f.rec->AcceptSampleBlock(&port);
    std::vector<int> marked;
    for (int k = 0; f.rec->SampleQueue.Count() > 0; ++k) {
        // Pop reports the mark through its argument, so the flag starts as false for each sample.
        bool afterGap = false;
        f.rec->SampleQueue.Pop(&afterGap);
        if (afterGap) marked.push_back(k);
    }
    EXPECT_EQ(marked, (std::vector<int>{0, 4, 9}));
}

// The stream loses samples now and then (bytes lost on the wire, a stalled machine's
// backlog), and the window drops the batches that arrive while it is paused. Every position
// still stores one whole period.
TEST(RecordingPipeline, StreamGapsJoinNoBeatIntoAPosition) {
    PipelineFixture f(1);
    ASSERT_TRUE(f.startStreaming());
    f.rec->autoRegDown = true;
    const auto xs = PipelineFixture::pulse(60);
    // The loss is 0.3 s against a period of 0.833 s. A beat joined across it would miss the
    // expected length by far more than the 0.01 allowed at the end.
    const auto lost = static_cast<std::size_t>(0.3 * PipelineFixture::kRate);
    TMPort& port = f.port();
    std::vector<double> batch;
    std::size_t at = 0;
    int batches = 0, gaps = 0;
    // The room for a batch and a loss is checked together, because a batch with a loss reads up to
    // 38 + lost samples ahead.
    while (at + 38 + lost < xs.size() && !f.rec->Positions.AllFilled()) {
        ++batches;
        const auto from = xs.begin() + std::ptrdiff_t(at);
        batch.assign(from, from + 38);
        // The port keeps its marks from batch to batch, so the old ones must go before this batch
        // gets its own.
        port.GapsBefore.clear();
        if (batches % 23 == 0) {
            // Within this batch 0.3 s of the stream never arrives (bytes lost on the wire, a
            // purged backlog): the sample after the loss carries the mark.
            const int keptBefore = batches % 38;
            // The samples before the loss stay, and the rest is refilled from behind it. In batch
            // 23 the first 23 samples are kept and the other 15 come from lost samples further on,
            // so the batch is still 38 long.
            std::copy(from + keptBefore + std::ptrdiff_t(lost), from + 38 + std::ptrdiff_t(lost),
                      batch.begin() + keptBefore);
            // The mark goes on the first sample after the loss, which has the index keptBefore. As
            // that index is the batch number modulo 38, the losses fall at different places: 23,
            // 8, 31.
            port.GapsBefore.push_back(keptBefore);
            at += lost;
            ++gaps;
        }
        at += 38;
        port.Samples = batch.data();
        port.SampleCount = int(batch.size());
        // Every 31st batch arrives during a pause and is dropped whole. The port marks no loss for
        // it, so the controller has to notice this gap by itself.
        const bool pauseNow = batches % 31 == 0;
        if (pauseNow) f.rec->SetPause(1);
        f.rec->AcceptSampleBlock(&port);
        if (pauseNow) f.rec->SetPause(0);
        while (f.rec->SampleQueue.Count() > 0 && !f.rec->Positions.AllFilled())
            if (f.rec->ProcessSampleTick()) break;
    }
    // Makes sure that the set did not fill before enough losses had occurred; the fifth comes with
    // batch 115.
    EXPECT_GE(gaps, 5);
    ASSERT_TRUE(f.rec->Positions.AllFilled());
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(f.rec->Positions.period[static_cast<std::size_t>(i)], 1 / 1.2, 0.01) << i;
}

TEST(RecordingPipeline, SeriesOfThreeStoresEveryThirdBeatWithTheGauge) {
    PipelineFixture f(3);
    f.main.state.autoTag = 1; // manual with automatic positions
    std::vector<int> gauges;
    int stored = 0;
    f.feed(PipelineFixture::pulse(12), [&] {
        // Only changes are kept, so the list shows the steps of the gauge and not how long each
        // one lasted.
        if (gauges.empty() || gauges.back() != f.rec->gaugeValue) gauges.push_back(f.rec->gaugeValue);
        // Counted afresh at each call, so the value left after the feed is the number of positions
        // filled at the end.
        stored = 0;
        for (int i = 0; i < 12; ++i)
            stored += f.rec->Positions.filled[static_cast<std::size_t>(i)];
    });
    // 12 s of 72 a minute: 14 beats, so four series.
    EXPECT_GE(stored, 3);
    EXPECT_LE(stored, 5);
    // One and two beats of three are 33 and 66 with the fraction cut off. Two full rounds are
    // looked for anywhere in the list, since the gauge may show other values before the first
    // series.
    const std::vector<int> cycle{33, 66, 100, 33, 66, 100};
    auto it = std::search(gauges.begin(), gauges.end(), cycle.begin(), cycle.end());
    EXPECT_NE(it, gauges.end()) << ::testing::PrintToString(gauges);
    EXPECT_EQ(f.port().StreamState(), -1) << "the manual mode stopped nothing";
}

TEST(RecordingPipeline, ManualModeWithoutAutoPositionsAndAManualFullSet) {
    PipelineFixture f(1);
    f.main.state.autoTag = 1;
    // Without automatic positions nothing moves on: the beats go to the selected position 4, no
    // position becomes current and position 0 stays empty.
    f.rec->autoRegDown = false;
    f.rec->Positions.SelectChannel(4);
    f.feed(PipelineFixture::pulse(5));
    EXPECT_EQ(f.rec->Positions.current, -1);
    EXPECT_EQ(f.rec->Positions.selected, 4);
    EXPECT_TRUE(f.rec->Positions.filled[4]);
    EXPECT_FALSE(f.rec->Positions.filled[0]);

    // A manual full set with automatic positions: the sensor keeps streaming.
    PipelineFixture g(1);
    g.main.state.autoTag = 1;
    ASSERT_TRUE(g.startStreaming());
    g.rec->autoRegDown = true;
    g.feed(PipelineFixture::pulse(20));
    EXPECT_EQ(g.rec->Positions.AllFilled(), 1);
    // In manual mode a full set is not handed over: the stream goes on and nothing is saved.
    EXPECT_EQ(g.handOffs, 0);
    EXPECT_EQ(g.port().StreamState(), 1);
    EXPECT_EQ(g.calls.filter("archive.SaveRecording").size(), 0);
}

TEST(RecordingPipeline, TrigramCompletionFillsThePositionsAndKeepsTheRestOfTheTick) {
    PipelineFixture f;
    f.main.state.autoTag = 1; // manual: completions stop nothing
    f.useTrigram(4);
    // A second collector with the same settings is given the samples directly. Both are reset
    // first, so any later difference comes from samples the pipeline lost or took twice.
    TWAVE_FRAME reference;
    reference.CopySettings(&f.panel.collector);
    reference.Reset();
    f.panel.collector.Reset();
    const std::vector<double> xs = PipelineFixture::pulse(20);
    int completions = 0;
    bool checked = false;
    f.feed(xs, [&] {
        TWaveSplit& s = f.panel.splitter;
        // Compared once, at the first call with unsaved positions and a full wave of 128. Position
        // i takes the trigram wave named by kTrigramOrder[i], not the wave of the same index, and
        // the values must be equal exactly.
        if (f.rec->Positions.unsaved && !checked && s.trigramWave(0).count() == 128) {
            checked = true;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(values(f.rec->Positions.waves[static_cast<std::size_t>(i)]),
                          values(s.trigramWave(RecordingController::kTrigramOrder[i])))
                    << i;
        }
        completions += s.resultCount() == 0 && s.averagedBeatCount() == 0;
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.handOffs, 0);
    EXPECT_EQ(f.rec->Positions.AllFilled(), 1);
    // Every sample reached the panel's collector, also those after a completion.
    for (double x : xs)
        reference.AddSample(x);
    // The history shows that the latest samples agree, and the counter below that none was left
    // out earlier on.
    for (int i = 0; i < 400; ++i)
        ASSERT_DOUBLE_EQ(f.panel.collector.historyAt(i), reference.historyAt(i)) << i;
    EXPECT_EQ(f.panel.collector.sampleCounter, reference.sampleCounter);
}

TEST(RecordingPipeline, TrigramKeepsNoPositionBeforeItHasOneBeatsLength) {
    PipelineFixture f;
    f.main.state.autoTag = 1; // manual: the positions stay as the beats leave them
    f.useTrigram(8);
    int withoutPeriod = 0;
    int withPeriod = 0;
    f.feed(PipelineFixture::pulse(20), [&] {
        // Averaged beats can come before their common length is known. During that time no
        // position may be marked as filled or be given a period.
        if (!f.rec->Positions.unsaved && f.panel.splitter.averagedBeatCount() > 0 &&
            f.panel.splitter.trigramPeriod() <= 0) {
            ++withoutPeriod;
            EXPECT_EQ(f.rec->Positions.AllFilled(), 0);
            EXPECT_EQ(f.rec->Positions.period[0], 0.0);
        }
        const int T = f.panel.splitter.trigramPeriod();
        // Once the length T is known, in samples, all twelve positions share it as a time: 314
        // samples at 377 a second would be 0.833 s.
        if (f.rec->Positions.unsaved && T > 0) {
            ++withPeriod;
            for (int i = 0; i < 12; ++i)
                ASSERT_DOUBLE_EQ(f.rec->Positions.period[static_cast<std::size_t>(i)],
                                 T / f.rec->Positions.samplingFrequency)
                    << i;
        }
    });
    // The checks inside the callback run under conditions. These two counts prove that both cases
    // did occur, so the test cannot pass without having checked anything.
    EXPECT_GT(withoutPeriod, 0) << "the first averaged beats come before a period";
    EXPECT_GT(withPeriod, 0);
}

TEST(RecordingPipeline, TrigramSeriesInAutomaticModeStopsAndSaves) {
    PipelineFixture f;
    f.archive.patient = ArchivePatient{3, 45000.5, QStringLiteral("Ан А.А."), 1, 20000.0};
    f.archive.saveResult.outcome = SaveOutcome::Saved;
    f.useTrigram(4);
    ASSERT_TRUE(f.startStreaming());
    f.calls.clear();
    int zeroResults = 0;
    f.feed(PipelineFixture::pulse(30), [&] {
        // Counts the calls where the positions already hold something unsaved while the series has
        // no result yet. With a single hand-off at the end, none of these moments may have set one
        // off.
        zeroResults += f.rec->Positions.unsaved && f.panel.splitter.resultCount() == 0;
    });
    EXPECT_GT(zeroResults, 0) << "beats before the series is complete stop nothing";
    ASSERT_EQ(f.handOffs, 1);
    // The hand-off leaves the splitter without results and the collector without beats, so nothing
    // of the finished series can count towards a next one.
    EXPECT_EQ(f.panel.splitter.resultCount(), 0);
    EXPECT_EQ(f.panel.splitter.collector().beatCount(), 0);
    EXPECT_EQ(f.port().StreamState(), -1);
    EXPECT_EQ(f.calls.filter("archive.SaveRecording").size(), 1);
    EXPECT_EQ(f.rec->Recording.Type, QStringLiteral("Trigram 1-16"));
}
