#include "core/signal/wavesplit.h"
#include "tests/support/pulsestream.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double kRate = 372.0;

// The sensor panel's default split set-up: about 40 detectors per bank.
void defaultSetup(TWaveSplit& s) {
    s.enabled = 1;
    s.SetupBanksRange(0.5, 0.25, 12.0, kRate, -2);
}

// The same range built as a fixed-step bank (one 4 s window for every detector).
void fixedStepSetup(TWaveSplit& s) {
    s.enabled = 1;
    s.SetupBanksRange(0.5, 0.25, 12.0, kRate, 1);
}

void panelCollector(TWaveSplit& s, int seriesLength) {
    TWAVE_FRAME panel;
    panel.sampleRate = kRate;
    panel.setSeriesLength(seriesLength);
    s.CopyFrameSettings(&panel);
}

std::vector<double> pulse72(int seconds, double startPhase = 0.3) {
    testpulse::PulseStream p;
    p.sampleRate = kRate;
    p.beatsPerSecond = 1.2;
    p.amplitude = 100.0;
    p.startPhase = startPhase;
    return p.generate(static_cast<int>(seconds * kRate));
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double peak(const TEDATA& w) {
    double m = 0.0;
    for (double v : w.values())
        m = std::max(m, std::fabs(v));
    return m;
}

TEST(TWaveSplit, DisabledDoesNothing) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    defaultSetup(s);
    s.enabled = 0;
    for (double x : pulse72(5))
        EXPECT_EQ(s.Update(x), 0);
    EXPECT_EQ(s.inputHistory().PushCount(), 0);
    EXPECT_EQ(s.sineHistory(0).PushCount(), 0);
    EXPECT_EQ(s.collector().sampleCounter, 0);
    EXPECT_EQ(s.bank(0).Input(), 0.0);
}

TEST(TWaveSplit, EmptyBanksPassZerosAndCloseNoBeat) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    s.enabled = 1;
    panelCollector(s, 3);
    const auto xs = pulse72(10);
    int beats = 0;
    for (double x : xs)
        beats += s.Update(x);
    EXPECT_EQ(beats, 0);
    EXPECT_EQ(s.detectorCount(), 0);
    EXPECT_EQ(s.inputHistory().LastValue(), xs.back());
    EXPECT_EQ(s.inputHistory().PushCount(), static_cast<int>(xs.size()));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(s.sineHistory(k).PushCount(), static_cast<int>(xs.size()));
        for (int i = 0; i < TWaveSplit::kHistoryLength; ++i) {
            ASSERT_EQ(s.sineHistory(k).ValueAt(i), 0.0) << k;
            ASSERT_EQ(s.cosineHistory(k).ValueAt(i), 0.0) << k;
            if (k < 6) {
                ASSERT_EQ(s.outputHistory(k).ValueAt(i), 0.0) << k;
            }
        }
    }
    EXPECT_EQ(s.collector().historyAt(0), 0.0);
    EXPECT_EQ(s.pulseRate(), 0.0);
    EXPECT_EQ(s.updated(), 0);
    EXPECT_EQ(s.channelWave(0).count(), 0);
}

TEST(TWaveSplit, SetupCopiesBankZeroIntoEveryBank) {
    struct Case {
        const char* name;
        bool range;
        double f0, df, countOrMax;
        int mode;
    };
    const Case cases[] = {
        {"default range, mode -2", true, 0.5, 0.25, 12.0, -2},
        {"range, mode 1", true, 0.5, 0.25, 12.0, 1},
        {"count, mode 1", false, 1.0, 0.5, 10.0, 1},
        {"count, mode 0", false, 1.0, 0.5, 30.0, 0},
    };
    for (const Case& c : cases) {
        TaskQueuePoster poster;
        TWaveSplit s(poster);
        const int r = c.range ? s.SetupBanksRange(c.f0, c.df, c.countOrMax, kRate, c.mode)
                              : s.SetupBanks(c.f0, c.df, c.countOrMax, kRate, c.mode);
        EXPECT_EQ(r, 1) << c.name;
        TRealCFFT alone;
        const int n = c.range ? alone.SetupRange(c.f0, c.df, c.countOrMax, kRate, c.mode)
                              : alone.Setup(c.f0, c.df, c.countOrMax, kRate, c.mode);
        ASSERT_GT(n, 0) << c.name;
        EXPECT_EQ(s.detectorCount(), n) << c.name;
        for (int k = 0; k < TWaveSplit::kBankCount; ++k) {
            const TRealCFFT& b = s.bank(k);
            ASSERT_EQ(b.Count(), n) << c.name << " bank " << k;
            EXPECT_EQ(b.Gain(), alone.Gain()) << c.name << " bank " << k;
            EXPECT_EQ(b.SampleRate(), kRate);
            EXPECT_EQ(b.HighestFrequency(), alone.HighestFrequency());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(b.Detector(i).Frequency(), alone.Detector(i).Frequency());
                // No amplitude smoothing in the splitter.
                EXPECT_EQ(b.Detector(i).Smoothing(), 0.0);
            }
        }
    }
    // The default set-up gives about 40 detectors per bank.
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    defaultSetup(s);
    EXPECT_GE(s.detectorCount(), 30);
    EXPECT_LE(s.detectorCount(), 50);

    // An impossible set-up leaves every bank empty (and passing through).
    s.SetupBanks(1.0, 0.0, 10.0, kRate, 1);
    EXPECT_EQ(s.detectorCount(), 0);
    for (int k = 0; k < TWaveSplit::kBankCount; ++k)
        EXPECT_EQ(s.bank(k).Count(), 0);
}

TEST(TWaveSplit, AcAsDataReachesEveryDetectorOfEveryBank) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    defaultSetup(s);
    s.SetAcAsData(1);
    for (int k = 0; k < TWaveSplit::kBankCount; ++k) {
        EXPECT_EQ(s.bank(k).AcAsData(), 1);
        for (int i = 0; i < s.bank(k).Count(); ++i)
            ASSERT_EQ(s.bank(k).Detector(i).AcAsData(), 1);
    }
    s.SetAcAsData(0);
    for (int k = 0; k < TWaveSplit::kBankCount; ++k)
        EXPECT_EQ(s.bank(k).Detector(0).AcAsData(), 0);
}

TEST(TWaveSplit, CopyFrameSettingsTakesThePanelsCollector) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    TWAVE_FRAME panel;
    panel.mode = 0;
    panel.sampleRate = 377.0;
    panel.correlationThreshold = 80;
    panel.setSeriesLength(7);
    s.CopyFrameSettings(&panel);
    EXPECT_EQ(s.collector().mode, 0);
    EXPECT_EQ(s.collector().sampleRate, 377.0);
    EXPECT_EQ(s.collector().correlationThreshold, 80);
    EXPECT_EQ(s.collector().seriesLength(), 7);

    s.CopyFrameSettings(nullptr);
    EXPECT_EQ(s.collector().sampleRate, 377.0);
    EXPECT_EQ(s.collector().seriesLength(), 7);
}

// Bank k feeds banks 2k+1 and 2k+2 with twice its sine and cosine parts of the same sample;
// leaves 8..13 fill the channel histories, leaves 7 and 14 the seventh entries, and the
// collector watches leaf 9.
TEST(TWaveSplit, TreeOrderAndLeafHistories) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    defaultSetup(s);
    const auto xs = pulse72(3);
    for (double x : xs) {
        s.Update(x);
        for (int k = 0; k < TWaveSplit::kFirstLeaf; ++k) {
            ASSERT_EQ(s.bank(2 * k + 1).Input(), 2.0 * s.bank(k).SinPartSum()) << k;
            ASSERT_EQ(s.bank(2 * k + 2).Input(), 2.0 * s.bank(k).CosPartSum()) << k;
        }
    }
    EXPECT_EQ(s.bank(0).Input(), xs.back());
    for (int k = 0; k < 6; ++k) {
        const TRealCFFT& leaf = s.bank(8 + k);
        EXPECT_EQ(s.outputHistory(k).LastValue(), leaf.OutputSum() * 0.002) << k;
        EXPECT_EQ(s.sineHistory(k).LastValue(), leaf.SinPartSum() * 2 * 0.002) << k;
        EXPECT_EQ(s.cosineHistory(k).LastValue(), leaf.CosPartSum() * 2 * 0.002) << k;
    }
    EXPECT_EQ(s.sineHistory(6).LastValue(), s.bank(7).SinPartSum() * 0.002);
    EXPECT_EQ(s.cosineHistory(6).LastValue(), s.bank(14).CosPartSum() * 0.002);
    EXPECT_EQ(s.collector().historyAt(0), s.outputHistory(1).LastValue() * 50);
    EXPECT_NE(s.sineHistory(0).LastValue(), 0.0);
    EXPECT_NE(s.cosineHistory(5).LastValue(), 0.0);
}

struct BeatLog {
    std::vector<double> rates; // of the intervals the collector reported
    int period = 0;            // the splitter's period after the last accepted beat
    int lastLength = 0;
    std::vector<int> runIntervals; // the one-beat intervals of the current run
    int completions = 0;
};

// Feeds the stream and checks at every accepted beat what the splitter must hold then.
BeatLog runAndCheckBeats(TWaveSplit& s, const std::vector<double>& xs) {
    BeatLog log;
    const int capacity = s.collector().seriesLength();
    int previousAveraged = 0;
    for (double x : xs) {
        const int r = s.Update(x);
        EXPECT_EQ(r, s.updated());
        if (!r) continue;
        const int start = s.beatStart(), length = s.beatLength();
        EXPECT_EQ(start, s.collector().beatStart);
        EXPECT_EQ(length, s.collector().beatLength);
        EXPECT_GT(length, 0);
        log.rates.push_back(60.0 * kRate / length);
        // Only an interval within a third of the one before it in the same run is one beat
        // long (two beats against one never is); the period is the middle one of the
        // run's last five such intervals (of the last three while there are three or
        // four, the last while there are fewer).
        const double ratio = log.lastLength > 0 ? double(length) / log.lastLength : 0.0;
        const bool sameRun = s.averagedBeatCount() >= 2;
        if (!sameRun) log.runIntervals.clear();
        if (sameRun && ratio >= 1.0 / (4.0 / 3.0) && ratio <= 4.0 / 3.0) {
            log.runIntervals.push_back(length);
            const std::ptrdiff_t n = log.runIntervals.size(), used = std::min<std::ptrdiff_t>(5, n % 2 ? n : n - 1);
            std::vector<int> last(log.runIntervals.end() - used, log.runIntervals.end());
            std::sort(last.begin(), last.end());
            EXPECT_EQ(s.trigramPeriod(), last[std::size_t(used / 2)]);
        } else {
            EXPECT_EQ(s.trigramPeriod(), log.period);
        }
        log.period = s.trigramPeriod();
        log.lastLength = length;
        if (log.period > 0) {
            EXPECT_DOUBLE_EQ(s.pulseRate(), 60.0 * kRate / log.period);
        }

        // The windows cover the collector's beat: the same distance back in both
        // histories, oldest first here and newest first in the collector.
        TWaveStack leaf9 = s.outputHistory(1);
        const double* window = leaf9.CopyLast(start, length);
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(s.collector().historyAt(start + i), window[length - 1 - i] * 50) << i;

        // A run of one beat starts the averages: each channel is its beat window
        // resampled to 128 samples.
        const int averaged = s.averagedBeatCount();
        EXPECT_EQ(averaged, s.channelWave(11).accumulateCount());
        if (averaged == 1) {
            for (int k : {0, 5}) {
                TWaveStack sine = s.sineHistory(k);
                TEDATA expected;
                expected.SetData(sine.CopyLast(start, length), length);
                expected.ResampleTo(128);
                EXPECT_EQ(s.channelWave(k).count(), 128);
                for (int i = 0; i < std::min(128, s.channelWave(k).count()); ++i)
                    EXPECT_EQ(s.channelWave(k).values()[i], expected.values()[i]) << k << " " << i;
            }
        } else {
            EXPECT_EQ(averaged, previousAveraged + 1);
        }
        EXPECT_LE(averaged, capacity);
        if (averaged == capacity) {
            ++log.completions;
            EXPECT_EQ(s.completedBeats(), capacity);
            EXPECT_EQ(s.collector().acceptedRun, 0);
        } else {
            EXPECT_EQ(s.collector().acceptedRun, averaged);
        }
        previousAveraged = averaged;
    }
    return log;
}

TEST(TWaveSplit, PulseAt72GivesItsRateAndTwelveWaves) {
    for (double phase : {0.0, 0.3, 0.7}) {
        TaskQueuePoster poster;
        TWaveSplit s(poster);
        fixedStepSetup(s);
        panelCollector(s, 4);
        const BeatLog log = runAndCheckBeats(s, pulse72(40, phase));
        ASSERT_GE(log.rates.size(), 15u) << phase;
        // This set-up's leaf has small lobes whose tops mostly end long before the downward
        // crossing, so most intervals run between points a fixed distance before two
        // crossings; they add up to the beats', but more of them fall short than long.
        EXPECT_NEAR(median(log.rates), 72.0, 2.5) << phase;
        EXPECT_GE(log.completions, 1) << phase;
        EXPECT_EQ(s.completedBeats(), 4);
        for (int k = 0; k < TWaveSplit::kChannelCount; ++k) {
            EXPECT_EQ(s.trigramWave(k).count(), 128) << k;
            EXPECT_GT(peak(s.trigramWave(k)), 1e-3) << k;
        }
        EXPECT_EQ(s.channelWave(12).count(), 0);
        ASSERT_GT(s.trigramPeriod(), 0) << phase;
        // One beat, never two: this set-up's leaf moves a beat's maximum between its
        // humps, so single intervals stray by up to a fifth, and the period is an interval
        // that agreed within a third with the one before it.
        const double beats = s.trigramPeriod() * 1.2 / kRate;
        EXPECT_GE(beats, 0.74) << phase;
        EXPECT_LE(beats, 1.34) << phase;
    }
}

// The panel's default set-up leaks between the tree's branches far more, so single beats
// stray; their rate still centres on the pulse.
TEST(TWaveSplit, DefaultSetupCentresOnThePulse) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    defaultSetup(s);
    panelCollector(s, 4);
    const BeatLog log = runAndCheckBeats(s, pulse72(40));
    ASSERT_GE(log.rates.size(), 15u);
    EXPECT_NEAR(median(log.rates), 72.0, 7.0);
    for (int k = 0; k < TWaveSplit::kChannelCount; ++k)
        EXPECT_GT(peak(s.trigramWave(k)), 1e-3) << k;
}

// In mode 0 the collector accepts beats without cutting them from its history, so it
// sets no beat start or length: empty windows and rate 0.
TEST(TWaveSplit, CollectorModeZeroGivesNoWindowsAndRateZero) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    fixedStepSetup(s);
    TWAVE_FRAME panel;
    panel.mode = 0;
    panel.sampleRate = kRate;
    panel.setSeriesLength(4);
    s.CopyFrameSettings(&panel);
    int beats = 0;
    for (double x : pulse72(20)) {
        if (!s.Update(x)) continue;
        ++beats;
        EXPECT_EQ(s.beatLength(), 0);
        EXPECT_EQ(s.pulseRate(), 0.0);
        EXPECT_EQ(s.channelWave(0).count(), 0);
        EXPECT_EQ(s.averagedBeatCount(), 0);
    }
    EXPECT_GT(beats, 0);
}

TEST(TWaveSplit, PipelineRolesAndTheirResets) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    fixedStepSetup(s);
    panelCollector(s, 3);
    bool sawCompletion = false;
    for (double x : pulse72(40)) {
        s.Update(x);
        EXPECT_EQ(s.channelsUpdated(), s.updated() == 1);
        if (s.resultCount() > 0) {
            sawCompletion = true;
            break;
        }
    }
    ASSERT_TRUE(sawCompletion);
    // A completed series: the waves hold all its beats until the next accepted beat.
    EXPECT_TRUE(s.channelsUpdated());
    EXPECT_EQ(s.resultCount(), 3);
    EXPECT_EQ(s.averagedBeatCount(), 3);
    EXPECT_EQ(s.collector().beatCount(), 0);

    s.clearChannelsUpdated();
    EXPECT_FALSE(s.channelsUpdated());
    s.clearResultCount();
    EXPECT_EQ(s.resultCount(), 0);
    EXPECT_EQ(s.trigramWave(3).count(), 128);

    s.restartAverages();
    EXPECT_EQ(s.averagedBeatCount(), 0);
    for (int k = 0; k < TWaveSplit::kChannelCount; ++k)
        EXPECT_EQ(s.trigramWave(k).count(), 0);

    // Run on until the next completion, then pause: everything of the trigram goes.
    while (s.resultCount() == 0) {
        for (double x : pulse72(1))
            s.Update(x);
    }
    s.clearTrigram();
    EXPECT_FALSE(s.channelsUpdated());
    EXPECT_EQ(s.resultCount(), 0);
    EXPECT_EQ(s.averagedBeatCount(), 0);
    EXPECT_EQ(s.trigramWave(0).count(), 0);
}

// A series length shortened below the beats already averaged restarts the averages at
// the next accepted beat.
TEST(TWaveSplit, ShorterSeriesThanAveragedRestarts) {
    TaskQueuePoster poster;
    TWaveSplit s(poster);
    fixedStepSetup(s);
    panelCollector(s, 6);
    const auto xs = pulse72(60);
    std::size_t i = 0;
    for (; i < xs.size() && s.averagedBeatCount() < 3; ++i)
        s.Update(xs[i]);
    ASSERT_EQ(s.averagedBeatCount(), 3);
    s.collector().setSeriesLength(2);
    for (; i < xs.size(); ++i)
        if (s.Update(xs[i])) break;
    ASSERT_LT(i, xs.size());
    EXPECT_EQ(s.averagedBeatCount(), 1);
    // Restarted by the splitter, not by a run the collector broke itself.
    EXPECT_EQ(s.collector().acceptedRun, 0);
}

} // namespace

namespace {

// Qi off: the channel waves are still averaged, the analyser is never touched.
TEST(TWaveSplitQi, OffLeavesTheAnalyserAlone) {
    InlinePoster poster;
    TWaveSplit s(poster);
    fixedStepSetup(s);
    panelCollector(s, 4);
    int beats = 0;
    for (double x : pulse72(20))
        beats += s.Update(x);
    EXPECT_GT(beats, 5);
    EXPECT_EQ(s.trigramWave(0).count(), 128);
    for (int k = 0; k < TMatrixCi::kChannelCount; ++k) {
        const TVectorCi& c = s.matrix().channel(k);
        EXPECT_EQ(c.pointCount(), 0) << k;
        EXPECT_EQ(c.progress(), 0) << k;
        EXPECT_EQ(c.state(), TVectorCi::kStateIdle) << k;
    }
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(s.qiValue(i, j), 0.0);
    EXPECT_EQ(s.index1(), 0.0);
    EXPECT_EQ(s.stability(), 0.0);
}

struct QiSnapshot {
    std::vector<double> values;
    double index1 = 0, stability = 0, index3 = 0, index4 = 0;
    int beats = 0;
};

QiSnapshot snapshot(const TWaveSplit& s, int beats) {
    QiSnapshot q;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            q.values.push_back(s.qiValue(i, j));
    q.index1 = s.index1();
    q.stability = s.stability();
    q.index3 = s.index3();
    q.index4 = s.index4();
    q.beats = beats;
    return q;
}

bool anyWorkerRunning(const TWaveSplit& s) {
    for (int k = 0; k < TMatrixCi::kChannelCount; ++k)
        if (s.matrix().channel(k).workerRunning()) return true;
    return false;
}

// With the workers run inline, or on threads whose ends are drained before the next beat,
// every beat reads the results of the beat before: the same values either way.
TEST(TWaveSplitQi, DrainedOrInlineGiveTheSameValues) {
    const auto xs = pulse72(30);
    auto run = [&xs](bool threaded) {
        InlinePoster inlinePoster;
        TaskQueuePoster queue;
        MainThreadPoster& poster = threaded ? static_cast<MainThreadPoster&>(queue)
                                            : static_cast<MainThreadPoster&>(inlinePoster);
        TWaveSplit s(poster);
        fixedStepSetup(s);
        panelCollector(s, 4);
        s.qiOn = 1;
        int beats = 0;
        for (double x : xs) {
            if (!s.Update(x)) continue;
            ++beats;
            while (threaded && anyWorkerRunning(s))
                queue.runOne(5000);
            // Every channel got this beat's window.
            for (int k = 0; k < TMatrixCi::kChannelCount; ++k)
                EXPECT_EQ(s.matrix().channel(k).pointCount(), TVectorCi::kResampleCount);
        }
        return snapshot(s, beats);
    };
    const QiSnapshot inlineRun = run(false);
    const QiSnapshot threadedRun = run(true);
    ASSERT_GT(inlineRun.beats, 5);
    EXPECT_EQ(threadedRun.beats, inlineRun.beats);
    EXPECT_EQ(threadedRun.values, inlineRun.values);
    EXPECT_EQ(threadedRun.index1, inlineRun.index1);
    EXPECT_EQ(threadedRun.stability, inlineRun.stability);
    EXPECT_EQ(threadedRun.index3, inlineRun.index3);
    EXPECT_EQ(threadedRun.index4, inlineRun.index4);
    // Real results, not the empty analyser's.
    EXPECT_GT(*std::max_element(inlineRun.values.begin(), inlineRun.values.end(),
                                [](double a, double b) { return std::fabs(a) < std::fabs(b); }),
              0.0);
    EXPECT_NE(inlineRun.values[6 * 7 + 6], 0.0);
    EXPECT_LT(inlineRun.stability, 100.0);
}

// Workers whose ends have not come back keep their channels: later beats neither read
// nor restart them, and the splitter can go while their ends are still queued.
TEST(TWaveSplitQi, BusyChannelsKeepTheirWindows) {
    TaskQueuePoster queue;
    std::vector<double> firstPoints;
    {
        TWaveSplit s(queue);
        fixedStepSetup(s);
        panelCollector(s, 4);
        s.qiOn = 1;
        int beats = 0;
        for (double x : pulse72(30)) {
            if (!s.Update(x)) continue;
            if (++beats == 1) {
                const TVectorCi& c = s.matrix().channel(3);
                firstPoints.assign(c.points(), c.points() + c.pointCount());
            }
        }
        ASSERT_GT(beats, 3);
        EXPECT_TRUE(anyWorkerRunning(s));
        const TVectorCi& c = s.matrix().channel(3);
        EXPECT_EQ(std::vector<double>(c.points(), c.points() + c.pointCount()), firstPoints);
        // Only the first beat read the analyser, which then held no results yet.
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                EXPECT_EQ(s.qiValue(i, j), 0.0);
        EXPECT_EQ(s.index1(), 100.0);
        EXPECT_EQ(s.stability(), 100.0);
    }
    queue.drain();
    EXPECT_EQ(firstPoints.size(), static_cast<std::size_t>(TVectorCi::kResampleCount));
}

} // namespace
