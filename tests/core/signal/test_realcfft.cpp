/*
 * Checks a bank of detectors from set-up through sample-by-sample processing to the sums and the
 * dominant detector read afterwards. Set-up either steps the frequency evenly with one window
 * length for the whole bank, or scans upwards and keeps a frequency when its window gets shorter.
 * Each sample then goes through Process, and the bank's results describe the state after that
 * sample. The tests also pin down what a refused set-up leaves behind, and that copied or reused
 * banks give exactly the same results as their counterparts.
 */
#include "core/signal/realcfft.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

// The phase uses t + 1 because a detector's table ends on a full turn instead of starting on one.
// At 10 Hz and 250 samples a second one cycle takes 25 samples.
double tone(int t, double amplitude = 3.0, double f = 10.0, double fs = 250.0) {
    return amplitude * std::cos(2.0 * std::numbers::pi * f * (t + 1) / fs);
}

std::vector<double> frequencies(const TRealCFFT& b) {
    std::vector<double> f;
    for (int i = 0; i < b.Count(); ++i)
        f.push_back(b.Detector(i).Frequency());
    return f;
}

TEST(RealCfft, FixedStepBank) {
    // The step sets the shared window: 250 / 0.5 = 500 samples. Ten steps from 1.0 end at 1.0 + 9
    // * 0.5 = 5.5 Hz.
    TRealCFFT b(1.0, 0.5, 10.0, 250.0, 1);
    ASSERT_EQ(b.Count(), 10);
    EXPECT_DOUBLE_EQ(b.Gain(), 250.0);
    EXPECT_DOUBLE_EQ(b.HighestFrequency(), 5.5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b.Detector(i).WindowLength(), 500);
        EXPECT_DOUBLE_EQ(b.Detector(i).Frequency(), 1.0 + 0.5 * i);
    }
    EXPECT_EQ(b.Setup(1.0, 0.5, 10.7, 250.0, 3), 10); // the count is truncated
}

// A scanned frequency takes the whole part of fs / f as its window and is dropped unless that is
// shorter than the last one kept. 13 Hz gives 7 samples, and 14 Hz gives 7 again and is skipped.
// The kept detector is retuned to fs / window, here 100 / 7, so a hundred candidates leave just
// the nine windows from 10 down to 2.
TEST(RealCfft, ScanBankKeepsStrictlyShorterWindows) {
    const double expected[] = {10, 100.0 / 9, 12.5, 100.0 / 7, 100.0 / 6, 20, 25, 100.0 / 3, 50};
    for (int mode : {0, -1, -2}) {
        TRealCFFT b;
        ASSERT_EQ(b.Setup(10.0, 1.0, 100.0, 100.0, mode), 9) << mode;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(b.Detector(i).WindowLength(), 10 - i) << mode;
            EXPECT_NEAR(b.Detector(i).Frequency(), expected[i], 1e-12) << mode;
            EXPECT_EQ(b.Detector(i).UnitGain(), mode < -1 ? 1 : 0);
        }
        EXPECT_DOUBLE_EQ(b.Gain(), mode < -1 ? 0.4 : 1.0) << mode;
        EXPECT_DOUBLE_EQ(b.HighestFrequency(), 50.0);
    }
    // A unit-gain table reaches 1.0 (cos of a full turn at the last slot).
    TRealCFFT unit(10.0, 1.0, 100.0, 100.0, -2);
    EXPECT_NEAR(unit.Detector(0).CosTable(9), 1.0, 1e-12);
}

TEST(RealCfft, ScanWithoutPositiveStartHasNoBound) {
    TRealCFFT b;
    ASSERT_EQ(b.Setup(0.0, 10.0, 100.0, 100.0, 0), 4);
    // The candidates 10, 20, 30 and 40 Hz give windows of 10, 5, 3 and 2 samples, so 30 becomes
    // 100 / 3 and 40 becomes 50. The candidate at 50 gives 2 again and adds nothing.
    EXPECT_EQ(frequencies(b), (std::vector<double>{10, 20, 100.0 / 3, 50}));
    ASSERT_EQ(b.Setup(-20.0, 10.0, 100.0, 100.0, 0), 4); // -20, -10 and 0 find no window
    EXPECT_EQ(b.Detector(0).WindowLength(), 10);
    EXPECT_GT(b.Setup(-1e12, 1.0, 1e18, 100.0, 0), 10); // walks the gap in one stride
    EXPECT_LE(b.Detector(0).WindowLength(), 100);
}

TEST(RealCfft, SetupRangeCutsAfterTheFirstAtOrAboveTheTop) {
    TRealCFFT b;
    // From 0 the five detectors end at 4 Hz, below the top, while from 2 the bank includes 5 and
    // stops there. A caller can't take it for granted that the bank reaches the requested top.
    EXPECT_EQ(b.SetupRange(0.0, 1.0, 5.0, 100.0, 1), 5);
    EXPECT_EQ(frequencies(b), (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(b.SetupRange(2.0, 1.0, 5.0, 100.0, 1), 4);
    EXPECT_EQ(frequencies(b), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(b.HighestFrequency(), 5.0);
    // A step of zero or below fails and leaves the bank as it was, whatever the top.
    for (double fmax : {5.0, 0.0, -5.0}) {
        EXPECT_EQ(b.SetupRange(1.0, 0.0, fmax, 100.0, 1), 0);
        EXPECT_EQ(b.SetupRange(1.0, -1.0, fmax, 100.0, 1), 0);
        // The old four detectors survive, unlike after a refused Setup, which empties the bank. A
        // return of 0 therefore doesn't tell by itself whether the bank is empty.
        EXPECT_EQ(b.Count(), 4);
    }
}

TEST(RealCfft, SensorPanelDefaultBank) {
    TRealCFFT b;
    const int n = b.SetupRange(0.5, 0.1, 27.0, 372.0, -2);
    EXPECT_GT(n, 80);
    EXPECT_LT(n, 110);
    EXPECT_GE(b.HighestFrequency(), 27.0);
    // The last detector but one is still below 27 Hz, so exactly one detector lies at or above the
    // top. The first window is 372 / 0.5 = 744 samples.
    EXPECT_LT(b.Detector(n - 2).Frequency(), 27.0);
    EXPECT_EQ(b.Detector(0).WindowLength(), 744);
}

TEST(RealCfft, RefusedSetupsGiveAnEmptyPassThroughBank) {
    struct Case {
        double f0, df, count, fs;
        int mode;
    };
    const Case cases[] = {
        {1, 1, 10, 0, 1},
        {1, 1, 10, 0.5, 0},
        {1, 1, 0, 250, 1},
        {1, 1, 0.5, 250, -2},
        {1, 0, 10, 250, 1},
        {1, -1, 10, 250, 0},
        {1, 0.001, 1000, 372, 1},   // 12 GB of windows
        {1, 1, 1e12, 250, 1},       // a trillion detectors
        {1e-6, 1e-6, 1e9, 372, -2}, // huge windows again
        {std::nan(""), 1, 10, 250, 1},
    };
    for (const auto& c : cases) {
        // Starting from a working bank of ten shows that a refusal removes the old detectors and
        // doesn't just fail to add new ones.
        TRealCFFT b(1.0, 0.5, 10.0, 250.0, 1);
        ASSERT_EQ(b.Count(), 10);
        EXPECT_EQ(b.Setup(c.f0, c.df, c.count, c.fs, c.mode), 0) << c.df << " " << c.fs;
        EXPECT_EQ(b.Count(), 0);
        EXPECT_DOUBLE_EQ(b.HighestFrequency(), 0.0);
        EXPECT_DOUBLE_EQ(b.Process(4.5), 4.5);
        EXPECT_DOUBLE_EQ(b.Input(), 0.0); // sums untouched
        EXPECT_EQ(b.SetSmoothing(3.0), 0);
    }
}

TEST(RealCfft, ToneFindsItsDetector) {
    // Detectors at 9, 10 and 11 Hz share a window of 250 samples, in which each fits a whole
    // number of cycles. Once the window is full, a 10 Hz tone cancels out in the two neighbours,
    // so the bank's sums equal the middle detector's values.
    TRealCFFT b(9.0, 1.0, 3.0, 250.0, 1);
    ASSERT_EQ(b.Count(), 3);
    b.outputMode = 1;
    for (int t = 0; t < 250; ++t)
        b.Process(tone(t));
    for (int t = 250; t < 400; ++t) {
        const double x = tone(t);
        const double out = b.Process(x);
        ASSERT_EQ(b.DominantIndex(), 1);
        ASSERT_NEAR(out, x, 1e-9);
        ASSERT_NEAR(b.OutputSum(), x, 1e-9);
        ASSERT_NEAR(b.CosPartSum() + b.SinPartSum(), x, 1e-9);
    }
    EXPECT_DOUBLE_EQ(b.DominantFrequency(), 10.0);
    // The energy matches (3 * 10 / 1000)² and its root 0.03. The mean amplitude is 1.0 because the
    // tone's 3.0 is spread over three detectors, two of them at zero.
    EXPECT_NEAR(b.DominantEnergy(), 9e-4, 1e-12);
    EXPECT_NEAR(b.EnergySum(), 9e-4, 1e-12);
    EXPECT_NEAR(b.EnergyRoot(), 0.03, 1e-9);
    EXPECT_NEAR(b.MeanAmplitude(), 1.0, 1e-9);
    EXPECT_NEAR(b.PowerSum(), 9e-6, 1e-15);

    b.outputMode = 0;
    EXPECT_DOUBLE_EQ(b.Process(1.75), 1.75);
    // The derivative is returned even though outputMode is still 0, which by itself passes the
    // input through.
    b.derivativeOutput = 1;
    b.order = 1;
    const double d = b.Process(tone(401));
    EXPECT_DOUBLE_EQ(d, b.DerivativeSum());
    EXPECT_NE(d, 0.0);
}

TEST(RealCfft, SilenceHasNoDominant) {
    TRealCFFT b(1.0, 0.5, 10.0, 250.0, 1);
    for (int t = 0; t < 10; ++t)
        b.Process(0.0);
    // With no energy anywhere the index is -1, so it must be checked before it is used to fetch a
    // detector.
    EXPECT_EQ(b.DominantIndex(), -1);
    EXPECT_DOUBLE_EQ(b.DominantEnergy(), 0.0);
    EXPECT_DOUBLE_EQ(b.DominantFrequency(), 0.0);
    EXPECT_DOUBLE_EQ(b.EnergyRoot(), 0.0);
}

TEST(RealCfft, DominantChangeFollowsTheDominant) {
    TRealCFFT b(9.0, 1.0, 3.0, 250.0, 1);
    int t = 0;
    for (; t < 500; ++t)
        b.Process(tone(t, 3.0, 10.0));
    EXPECT_DOUBLE_EQ(b.DominantFrequency(), 10.0);
    bool moved = false;
    for (; t < 1000; ++t) {
        b.Process(tone(t, 3.0, 11.0));
        // The change is the new dominant frequency minus the old one, 11 - 10 = 1. It falls back
        // to 0 once the dominant stays put, so the move has to be caught inside the loop.
        if (b.DominantFrequency() == 11.0 && b.DominantChange() == 1.0) moved = true;
    }
    EXPECT_TRUE(moved);
    EXPECT_DOUBLE_EQ(b.DominantChange(), 0.0);
}

TEST(RealCfft, AssignCopiesAndContinuesIdentically) {
    TRealCFFT a(1.0, 0.5, 8.0, 250.0, 1);
    a.outputMode = 1;
    a.userGain = 2.0;
    a.SetSmoothing(3.0);
    // The copy is taken with 77 of the window's 500 samples filled. The 523 samples that follow
    // push all the copied ones out again, so a wrong history or ring position would show.
    for (int t = 0; t < 77; ++t)
        a.Process(tone(t, 1.0, 2.5));
    TRealCFFT b;
    ASSERT_EQ(b.Assign(&a), 1);
    EXPECT_EQ(b.Count(), 8);
    EXPECT_DOUBLE_EQ(b.Gain(), a.Gain());
    EXPECT_EQ(b.outputMode, 1);
    for (int t = 77; t < 600; ++t) {
        const double x = tone(t, 1.0, 2.5);
        ASSERT_EQ(a.Process(x), b.Process(x));
        ASSERT_EQ(a.MeanAmplitude(), b.MeanAmplitude());
    }
    EXPECT_EQ(b.Assign(&b), 1);
    // A null or empty source returns 0 and empties the target, whereas assigning a bank to itself
    // succeeds and keeps it.
    EXPECT_EQ(b.Assign(nullptr), 0);
    EXPECT_EQ(b.Count(), 0);
    TRealCFFT empty;
    EXPECT_EQ(a.Assign(&empty), 0);
    EXPECT_EQ(a.Count(), 0);
}

TEST(RealCfft, ForgettingSwitchReachesEveryDetector) {
    TRealCFFT b(1.0, 0.5, 4.0, 250.0, 1);
    b.SetAcAsData(1);
    EXPECT_EQ(b.AcAsData(), 1);
    for (int i = 0; i < b.Count(); ++i)
        EXPECT_EQ(b.Detector(i).AcAsData(), 1);
    b.SetAcAsData(0);
    for (int i = 0; i < b.Count(); ++i)
        EXPECT_EQ(b.Detector(i).AcAsData(), 0);
    EXPECT_EQ(b.SetSmoothing(5.0), 1);
    EXPECT_DOUBLE_EQ(b.Detector(3).Smoothing(), 5.0);
}

// A bank set up again, after it ran with other settings and other switches, works exactly
// as a new bank with the same settings, in every mode.
TEST(RealCfft, SetupAgainWorksAsANewBank) {
    struct Case {
        double f0, df, count;
        int mode;
    };
    const Case cases[] = {{1.0, 0.5, 8.0, 1}, {0.5, 0.1, 40.0, 1}, {2.0, 0.5, 30.0, 0},
                          {2.0, 0.5, 30.0, -2}};
    for (const Case& c : cases) {
        TRealCFFT fresh(c.f0, c.df, c.count, 250.0, c.mode);
        TRealCFFT reused(c.f0, c.df, c.count, 250.0, c.mode);
        // The switch and the smoothing are set so that leftovers would show: Setup has to bring
        // both back to a new bank's values.
        reused.SetAcAsData(1);
        reused.SetSmoothing(4.0);
        for (int t = 0; t < 300; ++t)
            reused.Process(tone(t, 2.0, 7.0));
        // Fewer, then other detectors, then the first settings again.
        reused.Setup(c.f0, c.df, c.count / 2, 250.0, c.mode);
        reused.Setup(c.f0 + 0.25, c.df * 2, c.count, 250.0, c.mode);
        ASSERT_EQ(reused.Setup(c.f0, c.df, c.count, 250.0, c.mode), fresh.Count());
        for (int i = 0; i < fresh.Count(); ++i) {
            EXPECT_EQ(reused.Detector(i).Frequency(), fresh.Detector(i).Frequency());
            EXPECT_EQ(reused.Detector(i).AcAsData(), 0) << c.mode;
            EXPECT_EQ(reused.Detector(i).Smoothing(), fresh.Detector(i).Smoothing()) << c.mode;
        }
        EXPECT_EQ(reused.Gain(), fresh.Gain());
        // 700 samples run past the 500-sample window of the first case, but fill only part of the
        // second case's 250 / 0.1 = 2500 samples.
        for (int t = 0; t < 700; ++t) {
            const double x = tone(t, 1.5, 3.0 + 0.01 * (t % 7));
            // Exact equality is meant, since a tolerance could hide a small remainder of the
            // earlier run in the sums.
            ASSERT_EQ(reused.Process(x), fresh.Process(x)) << c.mode << " @" << t;
            ASSERT_EQ(reused.EnergySum(), fresh.EnergySum()) << c.mode << " @" << t;
            ASSERT_EQ(reused.DominantIndex(), fresh.DominantIndex()) << c.mode << " @" << t;
        }
    }
}

} // namespace
