/*
 * Checks the figures that tell how well a herb's vector corrects a target vector. SetTarget takes
 * the target first; Solve then scales the herb, adds it to the target and derives the results from
 * what remains. They keep full precision until RoundResults brings them to two decimals. The
 * working length depends on VectorLength, which all objects share, so tests that rely on a length
 * set it before creating an object.
 */
#include "core/herbs/herbfit.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Every test leaves the class-wide length as it found it.
class HerbFit : public ::testing::Test {
protected:
    void SetUp() override { saved_ = TRResource::VectorLength; }
    void TearDown() override { TRResource::VectorLength = saved_; }

private:
    int saved_ = 0;
};

std::vector<double> target72() {
    std::vector<double> t(72);
    for (int i = 0; i < 72; ++i)
        t[i] = ((i * 37) % 19) - 9.0 + 0.25 * (i % 4);
    return t;
}

TEST_F(HerbFit, HerbEqualToTheTargetWorsensEverything) {
    TRResource::VectorLength = 72;
    TRResource r;
    const auto t = target72();
    ASSERT_EQ(r.SetTarget(t.data(), 72), 1);
    const double fr = r.Solve(t.data(), 72);
    // The scale is negative because this herb would have to be reversed to help, but its absolute
    // value is applied. So the residual is t + 1 * t = 2t, not 0, and Fdr is 200 percent.
    EXPECT_NEAR(r.As, -1, 1e-12);
    EXPECT_NEAR(r.AbsScale, 1, 1e-12);
    EXPECT_NEAR(r.Fdr, 200, 1e-9);
    EXPECT_NEAR(r.Em, 100, 1e-9);
    EXPECT_EQ(r.Ep, 0);
    EXPECT_EQ(r.E, 0);
    EXPECT_NEAR(r.Kr, -100, 1e-9);
    EXPECT_NEAR(r.Fr, r.Norm, 1e-9);
    EXPECT_EQ(fr, r.Fr);
    EXPECT_EQ(r.Fd, r.Fr);
    for (int i = 0; i < 72; ++i)
        EXPECT_NEAR(r.ResidualVector[i], 2 * t[i], 1e-12);
}

TEST_F(HerbFit, HerbOpposingTheTargetCorrectsEverything) {
    TRResource::VectorLength = 72;
    TRResource r;
    const auto t = target72();
    std::vector<double> h(72);
    for (int i = 0; i < 72; ++i)
        h[i] = -t[i];
    r.SetTarget(t.data(), 72);
    r.Solve(h.data(), 72);
    EXPECT_NEAR(r.As, 1, 1e-12);
    EXPECT_NEAR(r.Fdr, 0, 1e-9);
    EXPECT_NEAR(r.Kr, 100, 1e-9);
    EXPECT_NEAR(r.Fr, r.Norm, 1e-9);
    // Fully corrected positions count as improved.
    EXPECT_NEAR(r.Ep, 100, 1e-9);
    EXPECT_NEAR(r.E, 100, 1e-9);
    EXPECT_EQ(r.Em, 0);
}

TEST_F(HerbFit, HandFixture) {
    TRResource::VectorLength = 3;
    TRResource r;
    // Minus the dot product of t and h is 1.5 and that of h with itself 0.75, so As is 2. The
    // scaled herb {-1, 1, 1} leaves {0, -1, 1}, which is 2 of the target's 3 (Fdr). Two positions
    // improve by 1 each (Ep) and the third worsens by 1 (Em).
    const double t[] = {1, -2, 0}, h[] = {-0.5, 0.5, 0.5};
    r.SetTarget(t);
    r.Solve(h);
    EXPECT_NEAR(r.As, 2, 1e-12);
    EXPECT_NEAR(r.Fr, 3, 1e-12);
    EXPECT_NEAR(r.Norm, 3, 1e-12);
    // This is the correlation of t and h with its sign turned, in percent: (4/3) / sqrt(42/9 *
    // 6/9) = 0.75593.
    EXPECT_NEAR(r.Kr, 75.593, 1e-3);
    EXPECT_NEAR(r.Fdr, 200.0 / 3, 1e-9);
    EXPECT_NEAR(r.Ep, 200.0 / 3, 1e-9);
    EXPECT_NEAR(r.Em, 100.0 / 3, 1e-9);
    EXPECT_NEAR(r.E, 50, 1e-9);
    EXPECT_NE(r.Kr, 75.59) << "full precision until rounded";
    r.RoundResults();
    EXPECT_EQ(r.Kr, 75.59);
    EXPECT_EQ(r.Fdr, 66.67);
    EXPECT_EQ(r.Em, 33.33);
}

TEST_F(HerbFit, ZeroHerbAndZeroTarget) {
    TRResource::VectorLength = 12;
    TRResource r;
    std::vector<double> t(12), zero(12, 0.0), constant(12, 2.0);
    for (int i = 0; i < 12; ++i)
        t[i] = i - 5.5;
    r.SetTarget(t.data());
    r.Solve(zero.data());
    EXPECT_EQ(r.As, 0);
    EXPECT_EQ(r.Fr, 0);
    EXPECT_EQ(r.Fd, 0);
    // Without an effect the whole target remains, hence 100. The zero target below gives 100 too,
    // although its norm of 0 can't serve as a divisor.
    EXPECT_EQ(r.Fdr, 100);
    EXPECT_EQ(r.E, 0);
    EXPECT_EQ(r.Ep, 0);
    EXPECT_EQ(r.Em, 0);
    EXPECT_EQ(r.Kr, 0);
    EXPECT_EQ(r.Norm, 36);

    r.SetTarget(zero.data());
    r.Solve(t.data());
    EXPECT_EQ(r.Norm, 0);
    EXPECT_EQ(r.As, 0);
    EXPECT_EQ(r.Fdr, 100);
    EXPECT_EQ(r.E, 0);
    EXPECT_EQ(r.Kr, 0);

    r.SetTarget(t.data());
    r.Solve(constant.data());
    EXPECT_EQ(r.Kr, 0) << "a constant effect does not correlate";
}

TEST_F(HerbFit, NullInputsAndReset) {
    TRResource r;
    const std::vector<double> t(12, 1.0);
    EXPECT_EQ(r.SetTarget(nullptr), 0);
    EXPECT_EQ(r.SetEffect(nullptr), 0);
    r.SetTarget(t.data());
    r.Solve(t.data());
    ASSERT_NE(r.Fr, 0);
    // A null herb also clears the results of the call before. The cleared state of Fdr is 100, not
    // 0.
    EXPECT_EQ(r.Solve(nullptr), 0);
    EXPECT_EQ(r.Fdr, 100);
    EXPECT_EQ(r.Norm, 0);
}

TEST_F(HerbFit, LengthsNeverOverrun) {
    TRResource::VectorLength = 12;
    TRResource twelve;
    const auto t = target72();
    twelve.SetTarget(t.data(), 72);
    twelve.Solve(t.data(), 72);
    double norm12 = 0;
    for (int i = 0; i < 12; ++i)
        norm12 += std::fabs(t[i]);
    EXPECT_NEAR(twelve.Norm, norm12, 1e-12) << "the default length uses 12 values";

    TRResource::VectorLength = 72;
    // The working length is limited by both the arrays and the shared value: raising the latter to
    // 72 leaves 12 here, and lowering it to 0 further down gives 0.
    EXPECT_EQ(twelve.length(), 12) << "not reallocated: still 12";
    twelve.Solve(t.data(), 72);
    EXPECT_NEAR(twelve.Norm, norm12, 1e-12);

    TRResource r;
    r.SetTarget(t.data(), 72);
    // A herb of 71 values: the missing one counts as 0 and is never read.
    auto* herb = new double[71];
    for (int i = 0; i < 71; ++i)
        herb[i] = -t[i];
    r.Solve(herb, 71);
    EXPECT_NEAR(r.As, 1, 0.05);
    EXPECT_EQ(r.EffectVector[71], 0.0);
    delete[] herb;

    TRResource::VectorLength = 0;
    EXPECT_EQ(r.Allocate(), 0);
    EXPECT_EQ(r.TargetVector.size(), 72u) << "old arrays stay";
    EXPECT_EQ(r.length(), 0);
    r.Solve(t.data(), 72);
    EXPECT_EQ(r.Fr, 0);

    TRResource::VectorLength = 72;
    r.FreeVectors();
    EXPECT_TRUE(r.TargetVector.empty());
    EXPECT_EQ(r.Solve(t.data(), 72), 0);
}

TEST_F(HerbFit, RoundingAsPrintfFormats) {
    TRResource r;
    // The stored binary value decides: 1.005 and 2.675 lie just below the tie and go down, -0.005
    // lies just past it and becomes -0.01. 0.125 is an exact tie and goes to the even digit.
    struct Case {
        double in, out;
    } cases[] = {{1.005, 1.00},    {2.675, 2.67},      {-0.005, -0.01}, {0.125, 0.12},
                 {99.999, 100.00}, {-75.5949, -75.59}, {1e-9, 0.0}};
    auto check = [&] {
        for (const auto& c : cases) {
            r.E = r.Ep = r.Em = r.Fr = r.Norm = r.Fd = r.Fdr = r.Kr = r.AbsScale = r.As = c.in;
            r.RoundResults();
            for (double v : {r.E, r.Ep, r.Em, r.Fr, r.Norm, r.Fd, r.Fdr, r.Kr, r.AbsScale, r.As})
                EXPECT_EQ(v, c.out) << c.in;
        }
    };
    check();
    // This locale uses a decimal comma, which must not alter the results. Where it is not
    // installed, setlocale returns null and the second check is skipped.
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") || std::setlocale(LC_NUMERIC, "ru_RU.utf8")) {
        check();
    }
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

// The rounding takes a short cut past the text; it must agree with printf everywhere,
// ties included.
TEST_F(HerbFit, RoundingAgreesWithPrintf) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> wide(-1e6, 1e6), narrow(-2, 2);
    std::vector<double> samples;
    for (int i = 0; i < 20000; ++i) {
        samples.push_back(wide(rng));
        samples.push_back(narrow(rng));
    }
    for (int k = -4000; k <= 4000; ++k) {
        samples.push_back(k / 1000.0); // many ties near .xx5
        samples.push_back(k / 800.0);  // exact binary ties such as 0.125
        samples.push_back(k * 0.005);
    }
    for (double v : {0.0, -0.0, 1e-300, -1e-300, 5e12, 123456789012.345, 1e15, -2e17})
        samples.push_back(v);
    TRResource r;
    char text[64];
    for (double v : samples) {
        std::snprintf(text, sizeof text, "%6.2f", v);
        const double expected = std::strtod(text, nullptr);
        r.ResetResults();
        r.E = v;
        r.RoundResults();
        ASSERT_EQ(r.E, expected) << text << " from " << v;
        // -0.0 equals 0.0 in the comparison above, so a lost sign, as for -1e-300 printed as
        // -0.00, shows up only here.
        ASSERT_EQ(std::signbit(r.E), std::signbit(expected)) << text;
    }
}

} // namespace
