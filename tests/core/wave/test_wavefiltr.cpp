/*
 * Checks the moving average, the slope and the leaky filter of TWAVE_FILTR against hand-worked
 * numbers and, for the slope, against a direct sum. A new length acts differently on the two
 * windows: the average starts again from zeros, while the slope keeps the newest values that still
 * fit. The leaky filter is static and keeps its state in the LHFilterStage passed to it, so its
 * tests need no filter object.
 */
#include "core/wave/wavefiltr.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Straightforward least-squares slope over a newest-first history, centred on (n - 1) / 2.
double referenceSlope(const std::deque<double>& newestFirst) {
    // Needs at least one value, since n = 0 would divide by zero. Index 0 is the newest and has
    // the most negative weight, so the negative scale makes rising input positive: 3, 2, 1
    // weighted by -1, 0, 1 sum to -2, and -2 * (-100 / 60) = 10 / 3.
    const double n = double(newestFirst.size());
    const double centre = (n - 1.0) / 2.0;
    double s = 0.0;
    for (std::size_t j = 0; j < newestFirst.size(); ++j)
        s += (double(j) - centre) * newestFirst[j];
    return s * (-100.0 / ((n + 1.0) * n * (n + 2.0)));
}

TEST(MovingAverage, RampsFromZerosAndAgainAfterReset) {
    TWAVE_FILTR f;
    // The four slots start at zero, so the first result is 8 / 4 = 2; the fifth call replaces an 8
    // with an 8 and stays level.
    const double expected[] = {2, 4, 6, 8, 8};
    for (double e : expected)
        EXPECT_DOUBLE_EQ(f.MovingAverage(8.0, 4), e);
    EXPECT_EQ(f.Window(), 4);
    f.Reset();
    EXPECT_DOUBLE_EQ(f.MovingAverage(8.0, 4), 2.0);
    EXPECT_DOUBLE_EQ(f.MovingAverage(8.0, 4), 4.0);
}

TEST(MovingAverage, WindowSlotsHoldTheLastValuesInTurn) {
    TWAVE_FILTR f;
    EXPECT_DOUBLE_EQ(f.WindowValue(0), 0.0); // no window yet
    for (double x : {1.0, 2.0, 3.0, 4.0, 5.0})
        f.MovingAverage(x, 4);
    // Slot 0 was overwritten by the fifth value; outside the window reads 0.
    const double expected[] = {5, 2, 3, 4, 0, 0};
    // Index 4 lies just past the window, and 5 stands for -1, just before it.
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(f.WindowValue(i == 5 ? -1 : i), expected[i]) << i;
}

TEST(MovingAverage, LengthChangeRestartsAndKeepWindowBelowOne) {
    TWAVE_FILTR f;
    for (int i = 0; i < 4; ++i)
        f.MovingAverage(8.0, 4);
    EXPECT_DOUBLE_EQ(f.MovingAverage(6.0, 2), 3.0); // restarted from zeros
    EXPECT_DOUBLE_EQ(f.MovingAverage(2.0, 0), 4.0); // N < 1: the window of 2 stays
    EXPECT_EQ(f.Window(), 2);
}

TEST(MovingAverage, WindowOfOnePassesThrough) {
    TWAVE_FILTR f;
    for (double x : {3.0, -1.5, 7.25, 7.25})
        EXPECT_DOUBLE_EQ(f.MovingAverage(x, 1), x);
    // Passing through records nothing, so four calls leave the sample count at 0.
    EXPECT_EQ(f.Samples(), 0);
    // A filter constructed with window 1 passes through for N < 2 as well.
    TWAVE_FILTR one(1);
    EXPECT_DOUBLE_EQ(one.MovingAverage(5.0, 0), 5.0);
    // Below one at construction means two.
    EXPECT_EQ(TWAVE_FILTR(0).Window(), 2);
    EXPECT_EQ(TWAVE_FILTR(-4).Window(), 2);
}

TEST(MovingAverage, HugeLengthIsBounded) {
    TWAVE_FILTR f;
    f.MovingAverage(1.0, 2'000'000'000);
    EXPECT_EQ(f.Window(), kMaxFilterLength);
    EXPECT_EQ(TWAVE_FILTR(1'000'000'000).Window(), kMaxFilterLength);
}

TEST(Slope, RisingValuesGivePositiveSlope) {
    TWAVE_FILTR f;
    f.Slope(1.0, 3);
    f.Slope(2.0, 3);
    EXPECT_NEAR(f.Slope(3.0, 3), 10.0 / 3.0, 1e-12);
    EXPECT_DOUBLE_EQ(TWAVE_FILTR().Slope(42.0, 5), 0.0); // a single value
}

TEST(Slope, ConstantInputHasZeroSlopeForEveryLength) {
    for (int n = 2; n <= 9; ++n) {
        TWAVE_FILTR f;
        for (int i = 0; i < 3 * n; ++i) {
            const double s = f.Slope(12.5, n);
            EXPECT_NEAR(s, 0.0, 1e-12) << "n=" << n << " sample " << i;
        }
    }
}

TEST(Slope, LengthOneCountsAsTwo) {
    TWAVE_FILTR f;
    for (int i = 0; i < 10; ++i)
        f.Slope(double(i), 1);
    EXPECT_EQ(f.HistoryCount(), 2);
    EXPECT_EQ(f.Window(), 2);
    // Two values one apart: S = -0.5 * 9 + 0.5 * 8 = -0.5; scale -100 / 24.
    EXPECT_NEAR(f.Slope(10.0, 1), 0.5 * 100.0 / 24.0, 1e-12);
}

TEST(Slope, MatchesDirectSumOverLongRunsAndLengthChanges) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 50.0);
    TWAVE_FILTR f;
    std::deque<double> hist;
    // Lengths grow and shrink; the long stretches cross many exact rebuilds of the sums.
    const std::pair<int, int> plan[] = {{5, 40},      {64, 900}, {7, 30},   {3, 10},
                                        {1000, 5000}, {2, 5},    {17, 300}, {0, 50}};
    int window = 8;
    for (const auto& [n, steps] : plan) {
        // Mirrors the filter's own length rule: a length of 1 counts as 2, and the final 0 keeps
        // the 17 before it.
        if (n >= 1) window = std::max(n, 2);
        for (int i = 0; i < steps; ++i) {
            const double x = 1000.0 + noise(rng) + 0.01 * i;
            hist.push_front(x);
            // Going from 64 to 7 drops 58 values in one step, hence a loop and not a single pop.
            while (int(hist.size()) > window)
                hist.pop_back();
            const double got = f.Slope(x, n);
            ASSERT_NEAR(got, referenceSlope(hist), 1e-7) << "n=" << n << " step " << i;
        }
    }
}

TEST(Slope, ResetEmptiesTheHistory) {
    TWAVE_FILTR f;
    for (int i = 0; i < 5; ++i)
        f.Slope(double(i * i), 4);
    f.Reset();
    EXPECT_EQ(f.HistoryCount(), 0);
    EXPECT_DOUBLE_EQ(f.Slope(3.0, 4), 0.0);
}

TEST(Leaky, SettlesAtScaledInputAndCountSaturates) {
    struct Case {
        double x, L, gain;
    };
    const Case cases[] = {{2.0, 250.0, 1.0}, {-3.0, 4.0, 0.5}, {1.0, 380.0, 2.0}};
    for (const auto& c : cases) {
        LHFilterStage st;
        double out = 0.0;
        for (int i = 0; i < 20000; ++i)
            out = TWAVE_FILTR::InitLeaky(st, c.x, c.L, c.gain);
        // At rest the decay by L / (L + 1) takes away just what x * gain adds, so the accumulator
        // peaks at x * gain * (L + 1) and the output is that over L. For -3, 4 and 0.5 this gives
        // -1.5 * 5 / 4 = -1.875.
        EXPECT_NEAR(out, c.x * c.gain * (c.L + 1.0) / c.L, 1e-9) << c.L;
        EXPECT_DOUBLE_EQ(st.count, c.L);
        EXPECT_DOUBLE_EQ(st.output, out);
    }
}

TEST(Leaky, StageDefaultsAndReset) {
    LHFilterStage st;
    EXPECT_DOUBLE_EQ(st.length, 250.0);
    EXPECT_DOUBLE_EQ(st.gain, 1.0);
    EXPECT_DOUBLE_EQ(st.count + st.accumulator + st.offset + st.output, 0.0);
    // First step: accumulator x*gain, output accumulator / L.
    EXPECT_DOUBLE_EQ(TWAVE_FILTR::InitLeaky(st, 10.0, 4.0, 2.0), 5.0);
    // The decay comes after the output: 20 / 4 = 5 is returned first, then 20 shrinks to 16.
    EXPECT_DOUBLE_EQ(st.accumulator, 20.0 * 4.0 / 5.0);
    st.offset = 1.0;
    st.Reset();
    EXPECT_DOUBLE_EQ(st.accumulator, 0.0);
    EXPECT_DOUBLE_EQ(st.offset, 0.0);
    EXPECT_DOUBLE_EQ(st.length, 4.0);
    EXPECT_DOUBLE_EQ(st.gain, 2.0);
    // The count still reads 1 after Reset, not the 0 of a new stage.
    EXPECT_DOUBLE_EQ(st.count, 1.0);
    // Leaky alone keeps whatever length and gain the stage has.
    EXPECT_DOUBLE_EQ(TWAVE_FILTR::Leaky(st, 1.0), 0.5);
}

} // namespace
