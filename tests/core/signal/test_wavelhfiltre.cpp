/*
 * Checks the input filter that each sample passes through in Apply: inversion first, then either
 * bypass or the switched-on stages, then the gain. Switches and lengths are plain fields that take
 * effect at the next Apply, while the stages keep their own state between calls. The tests compare
 * the output with hand-worked values or with simple reference stages, and cover short and huge
 * lengths, switching a stage off, and Reset.
 */
#include "core/signal/wavelhfiltre.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TEST(InputFilter, OutputRulesTable) {
    struct Case {
        const char* name;
        int invert;
        std::uint8_t bypass, filterOn, kuOn;
        double ku;
        double in, out;
    };
    // Bypass skips the gain but not the inversion: the first row ignores Ku = 5. In the last row 3
    // becomes -3 and then -6 through the gain of 2.
    const Case cases[] = {
        {"bypass", 0, 1, 1, 1, 5.0, 3.0, 3.0},
        {"bypass inverted", 1, 1, 0, 0, 0.0, 3.0, -3.0},
        {"unfiltered with gain", 0, 0, 0, 1, 2.0, 3.0, 6.0},
        {"unfiltered inverted, gain off", 1, 0, 0, 0, 2.0, 3.0, -3.0},
        {"filtered, no stage", 1, 0, 1, 1, 2.0, 3.0, -6.0},
    };
    for (const auto& c : cases) {
        TWaveLHFiltre f;
        f.Invert = c.invert;
        f.Bypass = c.bypass;
        f.FilterOn = c.filterOn;
        f.KuOn = c.kuOn;
        f.Ku = c.ku;
        EXPECT_DOUBLE_EQ(f.Apply(c.in), c.out) << c.name;
        EXPECT_DOUBLE_EQ(f.Output, c.out) << c.name;
        EXPECT_DOUBLE_EQ(f.Input, c.invert ? -c.in : c.in) << c.name;
    }
}

// A new filter bypasses everything, so both switches have to be changed before a stage can run.
// The gain stays off.
TWaveLHFiltre filtering() {
    TWaveLHFiltre f;
    f.Bypass = 0;
    f.FilterOn = 1;
    return f;
}

TEST(InputFilter, ShortStagesAreInertAndMovingAverageRamps) {
    TWaveLHFiltre f = filtering();
    // Lengths of 1 or less, negative ones included, make a switched-on stage pass its input
    // unchanged.
    f.S0On = f.S1On = f.S2On = f.Hf1On = f.Lf2On = 1;
    f.S0 = 1;
    f.S1 = 0;
    f.S2 = -7;
    f.Hf1 = 1;
    f.Lf2 = 1;
    EXPECT_DOUBLE_EQ(f.Apply(8.0), 8.0);
    EXPECT_EQ(f.Stage0.count, 0.0); // never fed

    TWaveLHFiltre g = filtering();
    g.Lf1On = 1;
    g.Lf1 = 4;
    // The average divides by the full length while it fills: 8 / 4 = 2, then 16 / 4 = 4, up to 8.
    for (double e : {2.0, 4.0, 6.0, 8.0, 8.0})
        EXPECT_DOUBLE_EQ(g.Apply(8.0), e);
}

TEST(InputFilter, LevelRemovalDecaysTowardsMinusLevelOverLength) {
    TWaveLHFiltre f = filtering();
    f.S0On = 1;
    f.S0 = 250;
    const double x = 10.0;
    const double first = f.Apply(x);
    EXPECT_NEAR(first, x - x / 250.0, 1e-12);
    double out = first;
    for (int i = 0; i < 20000; ++i) {
        const double next = f.Apply(x);
        ASSERT_LE(next, out + 1e-12);
        out = next;
    }
    // The tracked level settles at x * (L + 1) / L = 10 * 251 / 250 = 10.04, a little above the
    // input, so subtracting it leaves -0.04 and not zero.
    EXPECT_NEAR(out, -x / 250.0, 1e-9);
}

TEST(InputFilter, GainsOfTheLeakyStages) {
    TWaveLHFiltre f = filtering();
    f.S1On = f.S2On = 1;
    f.S1 = 4;
    f.S1u = 2.0;
    f.S2 = 9;
    f.S2u = 0.5;
    double out = 0.0;
    for (int i = 0; i < 5000; ++i)
        out = f.Apply(1.0);
    // Each stage settles at x * gain * (L + 1) / L.
    EXPECT_NEAR(out, (1.0 * 2.0 * 5.0 / 4.0) * 0.5 * 10.0 / 9.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.Stage1.length, 4.0);
    EXPECT_DOUBLE_EQ(f.Stage2.gain, 0.5);
}

// Plain reference stages, written from their definitions.
struct RefAverage {
    int n;
    std::deque<double> window;
    double operator()(double x) {
        if (window.empty()) window.assign(std::size_t(n), 0.0);
        window.push_front(x);
        window.pop_back();
        double s = 0.0;
        for (double v : window)
            s += v;
        return s / n;
    }
};
struct RefSlope {
    int n;
    std::deque<double> hist;
    double operator()(double x) {
        hist.push_front(x);
        if (int(hist.size()) > n) hist.pop_back();
        const double m = double(hist.size());
        double s = 0.0;
        for (std::size_t j = 0; j < hist.size(); ++j)
            s += (double(j) - (m - 1.0) / 2.0) * hist[j];
        // The newest sample is at index 0, so the factor is negative to make a rising input
        // positive. For 1, 2, 3 the weighted sum is -3 + 1 = -2, and -2 * -100 / 60 is about 3.33.
        // A single sample gives 0.
        return s * (-100.0 / ((m + 1.0) * m * (m + 2.0)));
    }
};

TEST(InputFilter, StagesRunInTheirFixedOrderWhileFilling) {
    TWaveLHFiltre f = filtering();
    f.Hf1On = f.Lf1On = f.Hf2On = f.Lf2On = f.Hf3On = f.Lf3On = 1;
    f.Hf1 = 3;
    f.Lf1 = 4;
    f.Hf2 = 5;
    f.Lf2 = 2;
    f.Hf3 = 6;
    f.Lf3 = 3;
    RefSlope h1{3, {}}, h2{5, {}}, h3{6, {}};
    RefAverage l1{4, {}}, l2{2, {}}, l3{3, {}};
    // The same stages with the averages first: equal once full, different while filling.
    RefSlope oh1{3, {}}, oh2{5, {}}, oh3{6, {}};
    RefAverage ol1{4, {}}, ol2{2, {}}, ol3{3, {}};
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    bool orderVisible = false;
    for (int i = 0; i < 40; ++i) {
        const double x = u(rng) + 0.3 * i;
        const double expected = l3(h3(l2(h2(l1(h1(x))))));
        const double otherOrder = oh3(ol3(oh2(ol2(oh1(ol1(x))))));
        ASSERT_NEAR(f.Apply(x), expected, 1e-9) << "sample " << i;
        if (std::abs(otherOrder - expected) > 1e-6) orderVisible = true;
    }
    // Without this check the test could pass on input for which the order makes no difference.
    EXPECT_TRUE(orderVisible);
}

TEST(InputFilter, StageSwitchedOffKeepsItsState) {
    TWaveLHFiltre f = filtering();
    f.Lf1On = 1;
    f.Lf1 = 4;
    f.Apply(8.0);
    f.Apply(8.0); // window: 8, 8, 0, 0
    f.Lf1On = 0;
    EXPECT_DOUBLE_EQ(f.Apply(100.0), 100.0);
    f.Lf1On = 1;
    // The 100 went past the stage. Had it entered the window, the average would be (8 + 100 + 8 +
    // 8) / 4 = 31.
    EXPECT_DOUBLE_EQ(f.Apply(8.0), 6.0); // continues: 8, 8, 8, 0
}

TEST(InputFilter, HugeLengthsAreBounded) {
    TWaveLHFiltre f = filtering();
    f.Lf1On = f.Hf1On = f.S0On = 1;
    f.Lf1 = 2'000'000'000;
    f.Hf1 = 2'000'000'000;
    f.S0 = 2'000'000'000;
    for (int i = 0; i < 10; ++i)
        f.Apply(1.0);
    // The limit is applied when the stage runs. Without it each window would need two billion
    // values.
    EXPECT_EQ(f.LfFilter1.Window(), kMaxFilterLength);
    EXPECT_EQ(f.HfFilter1.Window(), kMaxFilterLength);
    EXPECT_DOUBLE_EQ(f.Stage0.length, double(kMaxFilterLength));
}

TEST(InputFilter, ResetRestoresDefaults) {
    TWaveLHFiltre f = filtering();
    f.Lf1On = 1;
    f.Lf1 = 4;
    f.Ku = 3.0;
    f.Apply(8.0);
    f.Reset();
    EXPECT_EQ(f.Bypass, 1);
    EXPECT_EQ(f.FilterOn, 0);
    EXPECT_EQ(f.Lf1, 0);
    EXPECT_EQ(f.Lf1On, 0);
    EXPECT_DOUBLE_EQ(f.Ku, 0.0);
    EXPECT_DOUBLE_EQ(f.Stage0.length, 250.0);
    f.Bypass = 0;
    f.FilterOn = 1;
    f.Lf1On = 1;
    f.Lf1 = 4;
    // One leftover 8 in the window would give 4 here.
    EXPECT_DOUBLE_EQ(f.Apply(8.0), 2.0); // the average starts from zeros again
}

} // namespace
