/*
 * Checks a single-frequency detector and the ring of recent values used beside it. Setup fixes the
 * window and the cosine and sine tables, then each Process call updates two sums over the window,
 * from which amplitude, energy, output and derivative follow. A second mode lets old samples fade
 * by a factor that depends on the global KtRealF, so tests that change it restore it afterwards.
 * The ring tests cover reading by position, copying stretches that reach outside the stored
 * values, and lengths too small for a ring.
 */
#include "core/signal/realf.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// x_t = 3 cos(2π·10·(t + 1) / 250): the 10 Hz tone in phase with the detector's tables.
double tone(int t, double amplitude = 3.0, double f = 10.0, double fs = 250.0) {
    return amplitude * std::cos(2.0 * kPi * f * (t + 1) / fs);
}

// Restores the global factor whatever a test does with it.
struct KtGuard {
    // The factor is shared by all detectors in the process. Restoring it in the destructor also
    // works when a failed ASSERT leaves the test early.
    double saved = KtRealF;
    ~KtGuard() { KtRealF = saved; }
};

TEST(RealF, SetupTable) {
    struct Case {
        double f, fs, df;
        int ok, window, mode;
        double frequency, band;
    };
    // A positive df sets the window to fs / df cut to a whole number: 100 / 45 gives 2 samples and
    // a band of 100 / 2 = 50. With df at zero or below, the window is one period: 250 / 3 gives 83
    // samples, and the frequency moves to 250 / 83. For 130 Hz, 250 / 130 is cut to 1, which is
    // too short, so Setup refuses.
    const Case cases[] = {
        {10.0, 250.0, 1.0, 1, 250, 0, 10.0, 1.0},
        {20.0, 100.0, 45.0, 1, 2, 0, 20.0, 50.0},
        {0.0, 250.0, 1.0, 1, 250, 0, 0.0, 1.0},
        {3.0, 250.0, -1.0, 1, 83, 1, 250.0 / 83.0, 0.0},
        {3.0, 250.0, 0.0, 1, 83, 1, 250.0 / 83.0, 0.0},
        {130.0, 250.0, -1.0, 0, 0, -1, 0, 0},  // above fs / 2: no window of two
        {1.0, 250.0, 250.0, 0, 0, -1, 0, 0},   // fs <= df
        {-1.0, 250.0, 1.0, 0, 0, -1, 0, 0},    // negative frequency
        {0.0, 250.0, -1.0, 0, 0, -1, 0, 0},    // by frequency needs f > 0
        {1.0, 1e300, 1e-300, 0, 0, -1, 0, 0},  // window beyond any int
        {1e-300, 250.0, -1.0, 0, 0, -1, 0, 0}, // one period beyond any int
        {1.0, 1e9, 1.0, 0, 0, -1, 0, 0},       // window too large to hold
        {std::nan(""), 250.0, 1.0, 0, 0, -1, 0, 0},
        {1.0, std::nan(""), -1.0, 0, 0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        TReal_F d;
        ASSERT_EQ(d.Setup(c.f, c.fs, c.df), c.ok) << c.f << " " << c.fs << " " << c.df;
        EXPECT_EQ(d.WindowLength(), c.window) << c.f << " " << c.fs << " " << c.df;
        if (c.ok) {
            EXPECT_EQ(d.SetupMode(), c.mode);
            EXPECT_NEAR(d.Frequency(), c.frequency, 1e-12);
            // The band column is compared in mode 0 alone, and for refused rows the mode,
            // frequency and band columns aren't compared at all.
            if (c.mode == 0) {
                EXPECT_NEAR(d.BandWidth(), c.band, 1e-12);
            }
        } else {
            // A detector without a window returns 0, whereas an empty bank of detectors returns
            // its input.
            EXPECT_DOUBLE_EQ(d.Process(5.0), 0.0);
        }
    }
    TReal_F d;
    d.Setup(3.0, 250.0, -1.0);
    EXPECT_NEAR(d.Frequency(), 3.0120, 1e-4);
}

TEST(RealF, SteadyToneAtTheDetectorFrequency) {
    TReal_F d;
    ASSERT_EQ(d.Setup(10.0, 250.0, 1.0), 1);
    for (int t = 0; t < 250; ++t)
        d.Process(tone(t));
    EXPECT_NEAR(d.Amplitude(), 3.0, 1e-9);
    EXPECT_NEAR(d.RawAmplitude(), 3.0, 1e-9);
    EXPECT_NEAR(d.Energy(), 9e-4, 1e-12);
    // The tone is in phase with the cosine table, so the sine sum cancels over the ten whole
    // cycles in the window.
    EXPECT_NEAR(d.SumSin(), 0.0, 1e-9);
    for (int t = 250; t < 600; ++t) {
        const double x = tone(t);
        // The output is one term of the window sum, scaled by 2 / N, so it is the tone itself
        // times 2 / 250. A bank has to multiply by N / 2 to get the tone back.
        ASSERT_NEAR(d.Process(x), 2.0 / 250.0 * x, 1e-9) << t;
        ASSERT_NEAR(d.Output(), d.PartCos() + d.PartSin(), 1e-15);
    }
    EXPECT_NEAR(d.PhaseStep(), 360.0 * 10.0 / 250.0, 1e-9);
}

// The number of cycles in the window is k = f * N / fs, here 0.5 * 250 / 250 = 0.5. Tables for k
// below 1 are built with k = 1, so both detectors weigh their samples alike.
TEST(RealF, BelowOneCycleTheTableHoldsOneCycle) {
    TReal_F half, one;
    half.Setup(0.5, 250.0, 1.0); // k = 0.5
    one.Setup(1.0, 250.0, 1.0);  // k = 1
    ASSERT_EQ(half.WindowLength(), one.WindowLength());
    for (int i = 0; i < half.WindowLength(); ++i) {
        ASSERT_DOUBLE_EQ(half.CosTable(i), one.CosTable(i));
        ASSERT_DOUBLE_EQ(half.SinTable(i), one.SinTable(i));
    }
    // At 0 Hz the detector still works but has no energy.
    TReal_F zero;
    ASSERT_EQ(zero.Setup(0.0, 250.0, 1.0), 1);
    for (int t = 0; t < 300; ++t)
        zero.Process(tone(t, 1.0, 1.0));
    EXPECT_GT(zero.Amplitude(), 0.5);
    EXPECT_DOUBLE_EQ(zero.Energy(), 0.0);
}

TEST(RealF, DerivativeSignsRepeatEveryFourOrders) {
    TReal_F d;
    d.Setup(10.0, 250.0, 1.0);
    for (int t = 0; t < 300; ++t)
        d.Process(tone(t) + 0.7 * std::sin(2 * kPi * 10 * t / 250.0));
    for (int order = 1; order <= 9; ++order) {
        // Each order works on its own copy, so all nine start from the same sums and ring
        // position.
        TReal_F probe = d;
        probe.SetOrder(order);
        // The slot must be read before Process, which uses it for the new sample and then moves
        // on.
        const int i = probe.RingIndex();
        probe.Process(1.25);
        const double C = probe.SumCos(), S = probe.SumSin();
        const double c = probe.CosTable(i), s = probe.SinTable(i);
        double expected = 0.0;
        // The output is C * c + S * s, and each derivative turns it by a quarter cycle. Order 1
        // gives -C * s + S * c, order 2 the negated output, and order 4 is back at the start.
        switch (order % 4) {
        case 1:
            expected = -C * s + S * c;
            break;
        case 2:
            expected = -(C * c + S * s);
            break;
        case 3:
            expected = C * s - S * c;
            break;
        case 0:
            expected = C * c + S * s;
            break;
        }
        // The scale uses the plain frequency without 2π: at 10 Hz, order 2 gives 0.01 * 100 = 1.
        // Values grow tenfold per order, so the tolerance below is relative.
        expected *= 0.01 * std::pow(probe.Frequency(), order);
        EXPECT_NEAR(probe.Derivative(), expected, 1e-9 * std::abs(expected) + 1e-15) << order;
    }
    TReal_F none = d;
    none.SetOrder(-2);
    none.Process(1.0);
    EXPECT_DOUBLE_EQ(none.Derivative(), 0.0);
}

TEST(RealF, AssignContinuesIdentically) {
    TReal_F a;
    a.Setup(7.0, 250.0, 0.5);
    a.SetSmoothing(4.0);
    // The copy is made with 123 of 500 samples in the window, and the run then continues long
    // enough to replace them all.
    for (int t = 0; t < 123; ++t)
        a.Process(tone(t, 2.0, 7.0));
    TReal_F b;
    b.Assign(a);
    for (int t = 123; t < 800; ++t) {
        const double x = tone(t, 2.0, 7.0) + 0.1 * (t % 7);
        ASSERT_EQ(a.Process(x), b.Process(x));
        ASSERT_EQ(a.Amplitude(), b.Amplitude());
    }
}

TEST(RealF, ResetIsBoundedByTheWindow) {
    TReal_F d;
    d.Setup(10.0, 250.0, 1.0);
    for (int t = 0; t < 250; ++t)
        d.Process(tone(t));
    // The argument may exceed the window: a million against 250 slots clears those slots and stops
    // there.
    d.Reset(1'000'000);
    EXPECT_DOUBLE_EQ(d.SumCos(), 0.0);
    EXPECT_DOUBLE_EQ(d.Amplitude(), 0.0);
    EXPECT_EQ(d.RingIndex(), 0);
    // With the histories cleared the window refills to the full amplitude.
    for (int t = 0; t < 250; ++t)
        d.Process(tone(t));
    EXPECT_NEAR(d.Amplitude(), 3.0, 1e-9);
    TReal_F empty;
    empty.Reset(5); // no window: nothing to clear
}

TEST(RealF, SmoothingAveragesTheAmplitude) {
    TReal_F raw, smooth, almost;
    for (TReal_F* d : {&raw, &smooth, &almost})
        d->Setup(10.0, 250.0, 1.0);
    smooth.SetSmoothing(4.0);
    almost.SetSmoothing(1.9); // trunc gives 1: the amplitude itself
    double last[4] = {0, 0, 0, 0};
    for (int t = 0; t < 40; ++t) {
        const double x = tone(t);
        raw.Process(x);
        smooth.Process(x);
        almost.Process(x);
        for (int k = 3; k > 0; --k)
            last[k] = last[k - 1];
        last[0] = raw.Amplitude();
        // The divisor is 4 from the first sample on, with zeros standing for amplitudes not yet
        // seen. The smoothed value therefore starts at a quarter of the raw one.
        ASSERT_NEAR(smooth.Amplitude(), (last[0] + last[1] + last[2] + last[3]) / 4.0, 1e-12);
        ASSERT_DOUBLE_EQ(smooth.RawAmplitude(), raw.Amplitude());
        ASSERT_DOUBLE_EQ(almost.Amplitude(), raw.Amplitude());
    }
}

TEST(RealF, ForgettingModeConvergesAndNegativeFactorStaysBounded) {
    KtGuard guard;
    TReal_F d;
    d.Setup(10.0, 250.0, 1.0);
    d.SetAcAsData(1);
    KtRealF = 1.0;
    // After 40 windows the start from zero has faded by (250 / 251)^10000, about e^-40, so what is
    // left is the settled value and its ripple.
    for (int t = 0; t < 250 * 40; ++t)
        d.Process(tone(t));
    // With λ = N / (N + 1) the memory is about one window: the amplitude settles near the
    // tone's, with a ripple at twice its frequency.
    const double settled = d.Amplitude();
    EXPECT_NEAR(settled, 3.0, 0.1);
    for (int t = 250 * 40; t < 250 * 41; ++t)
        d.Process(tone(t));
    EXPECT_NEAR(d.Amplitude(), settled, 0.05 * settled);

    // Negative factors and NaN all have to end up as no memory, because a decay factor of the
    // wrong size or sign could make the sums grow without limit. One sample of 3.0 then gives at
    // most 3 * 2 / 250 = 0.024.
    for (double kt : {-0.5, -1.0, -3.0, std::nan("")}) {
        KtRealF = kt;
        TReal_F n;
        n.Setup(10.0, 250.0, 1.0);
        n.SetAcAsData(1);
        for (int t = 0; t < 5000; ++t)
            n.Process(tone(t));
        // Without memory the sums are the current sample's products only.
        EXPECT_LE(n.Amplitude(), 3.0 * 2.0 / 250.0 + 1e-12) << kt;
        EXPECT_TRUE(std::isfinite(n.Output())) << kt;
    }
}

TEST(RealF, BackToSlidingWindowGivesTheWindowSumAgain) {
    KtGuard guard;
    KtRealF = 1.0;
    TReal_F d;
    d.Setup(10.0, 250.0, 1.0);
    int t = 0;
    for (; t < 300; ++t)
        d.Process(tone(t));
    d.SetAcAsData(1);
    for (; t < 1000; ++t)
        d.Process(tone(t, 5.0));
    d.SetAcAsData(0);
    // One full window after switching back, nothing of the 3.0 and 5.0 tones or of the faded sums
    // may remain. The counter t runs on through all three loops, so the phase is unbroken.
    for (int i = 0; i < 250; ++i, ++t)
        d.Process(tone(t, 2.0));
    EXPECT_NEAR(d.Amplitude(), 2.0, 1e-9);
}

TEST(WaveStack, CopyLastTable) {
    TWaveStack st(20);
    for (int i = 1; i <= 30; ++i)
        st.Push(i); // holds 11..30
    EXPECT_EQ(st.PushCount(), 30);
    EXPECT_DOUBLE_EQ(st.LastValue(), 30.0);
    EXPECT_DOUBLE_EQ(st.ValueAt(0), 11.0);
    EXPECT_DOUBLE_EQ(st.ValueAt(19), 30.0);
    EXPECT_DOUBLE_EQ(st.ValueAt(20), 0.0);
    EXPECT_DOUBLE_EQ(st.ValueAt(-1), 0.0);

    struct Case {
        int skip, n;
        std::vector<double> expected;
    };
    // CopyLast returns n values, oldest first, ending skip places before the newest. Skipping 12
    // from 30 ends at 18, hence 16, 17, 18. Places outside the ring read as 0, both for values
    // already overwritten and, with a negative skip, for ones not yet pushed.
    const Case cases[] = {
        {0, 3, {28, 29, 30}},    {12, 3, {16, 17, 18}},
        {18, 4, {0, 0, 11, 12}}, // reaches back beyond the ring
        {-2, 3, {30, 0, 0}},     {0, 22, {}},
    };
    for (const auto& c : cases) {
        const double* out = st.CopyLast(c.skip, c.n);
        ASSERT_NE(out, nullptr);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_DOUBLE_EQ(out[i], c.expected[i]) << c.skip << "/" << c.n << " @" << i;
    }
    const double* wide = st.CopyLast(0, 22);
    EXPECT_DOUBLE_EQ(wide[0], 0.0);
    EXPECT_DOUBLE_EQ(wide[2], 11.0);
    EXPECT_DOUBLE_EQ(wide[21], 30.0);
    EXPECT_EQ(st.CopyLast(0, 0), nullptr);
}

TEST(WaveStack, NoRingBelowTwo) {
    // A length of 1 gives no ring at all, so pushes are dropped and not counted.
    TWaveStack st(1);
    EXPECT_EQ(st.Length(), 0);
    st.Push(3.0);
    EXPECT_EQ(st.PushCount(), 0);
    EXPECT_DOUBLE_EQ(st.ValueAt(0), 0.0);
    EXPECT_EQ(st.SetLength(0), 0);
    EXPECT_EQ(st.SetLength(4), 1);
    st.Push(3.0);
    // After a single push the value is at the last position, so the newest is at Length() - 1 even
    // while the ring is filling.
    EXPECT_DOUBLE_EQ(st.ValueAt(3), 3.0);
    st.Clear();
    // Clear removes the ring itself, not just its values. CopyLast still returns a readable block
    // of zeros afterwards.
    EXPECT_EQ(st.Length(), 0);
    EXPECT_DOUBLE_EQ(st.CopyLast(0, 2)[1], 0.0);
}

} // namespace
