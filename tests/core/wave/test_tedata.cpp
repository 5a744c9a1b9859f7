/*
 * Tests a sampled wave that can also be held as cosine and sine coefficients. Values enter through
 * SetData, Fill, Append or PushBounded; Transform turns them into coefficients, and SeriesAt and
 * SpectrumSignature read those. Without coefficients SeriesAt falls back on the values, and
 * SetSpectrum does the reverse by storing coefficients that need no values behind them. Readings
 * such as ValueAt and SeriesAt leave their result in LastValue, so a later reading replaces it.
 * FFT, Resample and Correlation are static and work on plain arrays.
 */
#include "core/wave/tedata.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> toVector(std::span<const double> s) {
    return {s.begin(), s.end()};
}

// ASSERT macros need a function returning void, so a refused SetData is recorded as a failure and
// the wave is still returned.
TEDATA waveOf(const std::vector<double>& v, int transformSize = 128) {
    TEDATA w(transformSize);
    EXPECT_TRUE(w.SetData(v.data(), static_cast<int>(v.size())));
    return w;
}

// f receives the angle, not the index, so cos(3 * a) is harmonic 3 whatever n is. The last sample
// stops one step before the full turn, which would repeat sample 0.
std::vector<double> sampled(int n, const std::function<double(double)>& f) {
    std::vector<double> v(n);
    for (int m = 0; m < n; ++m)
        v[m] = f(2.0 * kPi * m / n);
    return v;
}

// --- FFT -------------------------------------------------------------------------------

struct FftCase {
    const char* name;
    std::function<double(double)> wave; // of the angle 2πm/n
    // Expected non-zero coefficients; every other one must be exactly 0.
    std::vector<std::tuple<int, double, double>> harmonics; // k, cos, sin
};

TEST(TedataFft, ScalingAndThresholdTable) {
    constexpr int n = 128;
    // A cosine of amplitude A has a raw sum of A * n / 2 over n points, here 64 * A. Dividing by
    // 64 therefore sets the raw sum directly, and the pair lies on either side of the 0.001 cut.
    const double below = 0.0009 / (n / 2); // raw sum 0.0009: under the cut
    const double above = 0.0011 / (n / 2); // raw sum 0.0011: kept
    const std::vector<FftCase> cases = {
        {"constant is the mean", [](double) { return 2.5; }, {{0, 2.5, 0.0}}},
        {"cosine at 3", [](double a) { return 1.5 * std::cos(3 * a); }, {{3, 1.5, 0.0}}},
        {"sine at 5", [](double a) { return -0.75 * std::sin(5 * a); }, {{5, 0.0, -0.75}}},
        {"mixed",
         [](double a) { return 1.0 + 0.5 * std::cos(a) + 0.25 * std::sin(2 * a); },
         {{0, 1.0, 0.0}, {1, 0.5, 0.0}, {2, 0.0, 0.25}}},
        {"raw sum under 0.001 is cut", [&](double a) { return below * std::cos(2 * a); }, {}},
        {"raw sum over 0.001 is kept",
         [&](double a) { return above * std::cos(2 * a); },
         {{2, above, 0.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transform works in place: the samples in re become cosine coefficients and the zeros
        // in im become sine coefficients.
        std::vector<double> re = sampled(n, c.wave), im(n, 0.0);
        ASSERT_TRUE(TEDATA::FFT(re.data(), im.data(), n));
        std::vector<double> wantCos(n, 0.0), wantSin(n, 0.0);
        for (auto [k, cs, sn] : c.harmonics) {
            wantCos[k] = cs;
            wantSin[k] = sn;
            if (k > 0) { // a real input mirrors above n/2
                // Harmonic 3 of 128 points also shows up at 125. The cosine there is equal and the
                // sine negated, because the angle runs backwards.
                wantCos[n - k] = cs;
                wantSin[n - k] = -sn;
            }
        }
        for (int k = 0; k < n; ++k) {
            if (wantCos[k] == 0.0) {
                EXPECT_EQ(re[k], 0.0) << "cos " << k;
                // EXPECT_EQ takes -0.0 as equal to 0.0, so the sign bit is checked separately.
                EXPECT_FALSE(std::signbit(re[k])) << "cos " << k;
            } else {
                EXPECT_NEAR(re[k], wantCos[k], 1e-12 * std::max(1.0, std::abs(wantCos[k])))
                    << "cos " << k;
            }
            if (wantSin[k] == 0.0) {
                EXPECT_EQ(im[k], 0.0) << "sin " << k;
                EXPECT_FALSE(std::signbit(im[k])) << "sin " << k;
            } else {
                EXPECT_NEAR(im[k], wantSin[k], 1e-12) << "sin " << k;
            }
        }
    }
}

TEST(TedataFft, RefusesBadInputAndLeavesItAlone) {
    std::vector<double> re(100, 1.0), im(100, 0.0);
    // 100 is not a power of two. The arrays must still hold their start values after the refusals,
    // so the checks have to come before the in-place work.
    EXPECT_FALSE(TEDATA::FFT(re.data(), im.data(), 100));
    EXPECT_FALSE(TEDATA::FFT(re.data(), im.data(), 0));
    EXPECT_FALSE(TEDATA::FFT(re.data(), im.data(), -8));
    EXPECT_FALSE(TEDATA::FFT(nullptr, im.data(), 64));
    EXPECT_EQ(re, std::vector<double>(100, 1.0));
    EXPECT_EQ(im, std::vector<double>(100, 0.0));
}

// No other test here uses 512 points, so the tables for that size are not built by an earlier test
// in the same run.
TEST(TedataFft, SharedTablesAreSafeAcrossThreads) {
    // Several threads ask for the same, not yet built size at once.
    constexpr int n = 512;
    const std::vector<double> input = sampled(n, [](double a) { return std::sin(7 * a) + 0.3; });
    // Sized before the threads start: each one holds a reference to its own element, which growing
    // the vector could invalidate.
    std::vector<std::vector<double>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back([&input, &r] {
            std::vector<double> re = input, im(n, 0.0);
            TEDATA::FFT(re.data(), im.data(), n);
            r = im;
        });
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, results[0]);
    EXPECT_NEAR(results[0][7], 1.0, 1e-12);
}

// --- Transform and the series --------------------------------------------------------

TEST(TedataTransform, BandLimitedRoundTrip) {
    // The highest harmonic, 20, stays below n / 2 = 64, so the samples determine the coefficients
    // and the series can be rebuilt between them as well.
    constexpr int n = 128, top = 20;
    std::mt19937 rng(12345);
    // The smallest magnitude, 0.05, has a raw sum of at least 0.05 * 64 = 3.2, far over the 0.001
    // cut, so no coefficient is zeroed.
    std::uniform_real_distribution<double> mag(0.05, 1.0);
    std::bernoulli_distribution sign;
    std::vector<double> a(top + 1), b(top + 1, 0.0);
    for (int k = 0; k <= top; ++k) {
        a[k] = mag(rng) * (sign(rng) ? 1 : -1);
        if (k > 0) b[k] = mag(rng) * (sign(rng) ? 1 : -1);
    }
    auto series = [&](double p, int lo, int hi) {
        double sum = 0;
        for (int k = lo; k <= hi; ++k)
            sum += a[k] * std::cos(2 * kPi * k * p / n) + b[k] * std::sin(2 * kPi * k * p / n);
        return sum;
    };
    std::vector<double> v(n);
    for (int m = 0; m < n; ++m)
        v[m] = series(m, 0, top);

    TEDATA w = waveOf(v);
    ASSERT_TRUE(w.Transform());
    ASSERT_EQ(w.cosCoef().size(), 128u);
    for (int k = 0; k < n / 2; ++k) {
        EXPECT_NEAR(w.cosCoef()[k], k <= top ? a[k] : 0.0, 1e-12) << k;
        EXPECT_NEAR(w.sinCoef()[k], k <= top ? b[k] : 0.0, 1e-12) << k;
    }
    // The series repeats after 128 points, so positions outside the wave are valid: 200 reads like
    // 72 and -3.3 like 124.7.
    for (double p : {0.0, 1.0, 17.0, 63.5, 100.25, 127.0, 127.9, -3.3, 200.0}) {
        const int mi = static_cast<int>(std::floor(p));
        SCOPED_TRACE(p);
        EXPECT_NEAR(w.SeriesAt(p, 0, 63), series(p, 0, top), 1e-9);
        // An upper bound of -1 takes in all harmonics of this wave, as 63 does.
        EXPECT_NEAR(w.SeriesAt(p, 0, -1), series(p, 0, top), 1e-9);
        EXPECT_NEAR(w.LastValue(), w.cosPart() + w.sinPart(), 1e-15);
        if (p == mi && p >= 0 && p < n) {
            EXPECT_NEAR(w.SeriesAt(p, 0, 63), v[mi], 1e-9);
        }
        EXPECT_NEAR(w.SeriesAt(p, 0, 0), a[0], 1e-12); // to = 0: the mean alone
        // The default range leaves the mean out.
        EXPECT_NEAR(w.SeriesAt(p), series(p, 1, top), 1e-9);
        EXPECT_NEAR(w.EvaluateAt(p).LastValue(), series(p, 1, top), 1e-9);
        EXPECT_EQ(w.position(), p);
    }
    // Only the two bound harmonics with endsOnly.
    const double p = 5.5;
    EXPECT_NEAR(w.SeriesAt(p, 2, 9, true), series(p, 2, 2) + series(p, 9, 9), 1e-12);
}

TEST(TedataTransform, ConstantWaveAndHarmonicRanges) {
    TEDATA w;
    ASSERT_TRUE(w.Fill(4.0, 128));
    ASSERT_TRUE(w.Transform());
    EXPECT_EQ(w.cosCoef()[0], 4.0);
    for (double p : {0.0, 10.5, 99.0}) {
        // The default range starts at harmonic 1, and a constant has nothing but harmonic 0.
        EXPECT_EQ(w.SeriesAt(p), 0.0) << p;
        EXPECT_DOUBLE_EQ(w.SeriesAt(p, 0), 4.0) << p;
    }
    // A range beyond the arrays is clamped, an inverted one collapses onto `from`.
    w.setHarmonicRange(0, 1000);
    EXPECT_DOUBLE_EQ(w.SeriesAt(3.0), 4.0);
    EXPECT_DOUBLE_EQ(w.SeriesAt(3.0, 500, 10), 0.0);
    w.setHarmonicRange(0, -1);
    EXPECT_DOUBLE_EQ(w.SeriesAt(3.0), 4.0);
    EXPECT_DOUBLE_EQ(w.SeriesAt(3.0, 0, 0, true), 8.0); // both ends are harmonic 0
}

TEST(TedataTransform, ResamplesOtherCountsAndReusesItsArrays) {
    // 64 samples of one period at harmonic 2 are stretched onto 128 points.
    TEDATA w = waveOf(sampled(64, [](double a) { return 3.0 * std::cos(2 * a); }));
    ASSERT_TRUE(w.Transform());
    // Stretching interpolates between samples, so the amplitude comes close to 3 without reaching
    // the precision of the round trip.
    EXPECT_NEAR(w.cosCoef()[2], 3.0, 0.05);
    // The addresses show that a second Transform writes into the same arrays, so spans taken
    // earlier keep pointing at live data.
    const double* cosData = w.cosCoef().data();
    const double* sinData = w.sinCoef().data();
    ASSERT_TRUE(w.Transform());
    EXPECT_EQ(w.cosCoef().data(), cosData);
    EXPECT_EQ(w.sinCoef().data(), sinData);
}

TEST(TedataTransform, Refusals) {
    TEDATA empty;
    EXPECT_FALSE(empty.Transform());
    EXPECT_FALSE(empty.hasCoefficients());
    TEDATA odd(100);
    // The count matches the transform size, so the refusal is due to 100 not being a power of two.
    odd.Fill(1.0, 100);
    EXPECT_FALSE(odd.Transform());
    EXPECT_FALSE(odd.hasCoefficients());
    // Without coefficients the series falls back on the values.
    const std::vector<double> v = {1, 2, 3, 4};
    TEDATA w = waveOf(v);
    EXPECT_DOUBLE_EQ(w.SeriesAt(1.5), 2.5);
}

// --- ValueAt and Resample -------------------------------------------------------------

TEST(TedataValueAt, WrapsAndInterpolatesTable) {
    const std::vector<double> v = {10, 20, 40, 80};
    struct Case {
        double position;
        double expected;
    };
    // Positions wrap with period 4, so 5.25 and -2.75 both read 1.25: 20 + 0.25 * (40 - 20) = 25.
    // Past the last sample the value holds instead of blending into the first, hence 80 at 3.5 and
    // -0.5. Adding 4 to -1e-17 rounds to exactly 4.0, which must become index 0 rather than an
    // index past the end. Non-finite positions give 0.
    const Case cases[] = {
        {0.0, 10},  {1.0, 20},    {1.25, 25}, {2.5, 60},     {3.0, 80},
        {3.5, 80},  {-0.5, 80},   {4.0, 10},  {5.25, 25},    {-2.75, 25},
        {1e18, 10}, {-1e-17, 10}, {NAN, 0},   {INFINITY, 0}, {-INFINITY, 0},
    };
    TEDATA w = waveOf(v);
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(w.ValueAt(c.position), c.expected) << c.position;
        EXPECT_DOUBLE_EQ(w.LastValue(), c.expected) << c.position;
    }
    TEDATA empty;
    EXPECT_EQ(empty.ValueAt(1.0), 0.0);
}

TEST(TedataResample, Table) {
    struct Case {
        std::vector<double> src;
        int m;
        std::vector<double> expected;
    };
    // Both ends map onto each other, so the step is (n - 1) / (m - 1): 4 to 7 points gives 3 / 6 =
    // 0.5, and 5 to 3 gives 4 / 2 = 2.
    const Case cases[] = {
        {{0, 10, 20, 30}, 7, {0, 5, 10, 15, 20, 25, 30}},
        {{0, 10, 20, 30}, 2, {0, 30}},
        {{5}, 3, {5, 5, 5}},
        {{0, 8, 16, 24, 32}, 3, {0, 16, 32}},
    };
    for (const auto& c : cases) {
        std::vector<double> dst(c.m, -1);
        ASSERT_TRUE(TEDATA::Resample(c.src.data(), dst.data(), int(c.src.size()), c.m));
        for (int k = 0; k < c.m; ++k)
            EXPECT_DOUBLE_EQ(dst[k], c.expected[k]) << k;
    }
    std::vector<double> src(4, 1.0), dst(4, -1.0);
    // A single target point would make the divisor m - 1 zero.
    EXPECT_FALSE(TEDATA::Resample(src.data(), dst.data(), 4, 1));
    EXPECT_FALSE(TEDATA::Resample(src.data(), dst.data(), 0, 4));
    EXPECT_FALSE(TEDATA::Resample(nullptr, dst.data(), 4, 4));
    EXPECT_EQ(dst, std::vector<double>(4, -1.0));
}

TEST(TedataResample, StepIsSinglePrecision) {
    // 7/23 in single precision lands the last point just short of 7.
    std::vector<double> src(8), dst(24);
    for (int i = 0; i < 8; ++i)
        src[i] = 1000.0 * i;
    ASSERT_TRUE(TEDATA::Resample(src.data(), dst.data(), 8, 24));
    EXPECT_NE(dst[23], 7000.0);
    EXPECT_NEAR(dst[23], 7000.0, 1e-3);
}

TEST(TedataResampleTo, MapsWithValueAtAndRecordsTheLevel) {
    TEDATA w = waveOf({0, 10, 20, 30});
    ASSERT_TRUE(w.ResampleTo(8));
    // The step here is 4 / 8 = 0.5, not the 3 / 7 of Resample, so the last point reads position
    // 3.5, where ValueAt holds 30.
    EXPECT_EQ(toVector(w.values()), (std::vector<double>{0, 5, 10, 15, 20, 25, 30, 30}));
    EXPECT_EQ(w.count(), 8);
    EXPECT_DOUBLE_EQ(w.mean(), 135.0 / 4); // over the count before resampling

    EXPECT_TRUE(w.ResampleTo(8)); // already that count: nothing changes
    EXPECT_DOUBLE_EQ(w.mean(), 135.0 / 4);
    EXPECT_FALSE(w.ResampleTo(0));
    EXPECT_EQ(w.count(), 8);
    TEDATA empty;
    EXPECT_FALSE(empty.ResampleTo(4));

    TEDATA c = waveOf(sampled(35, [](double a) { return std::cos(a); }));
    ASSERT_TRUE(c.ResampleAndTransform(128));
    EXPECT_NEAR(c.cosCoef()[1], 1.0, 0.01);
}

// --- filling, histories and copies ------------------------------------------------------

TEST(TedataFill, SetDataFillAppend) {
    TEDATA w;
    EXPECT_FALSE(w.SetData(nullptr, 3));
    const double d[] = {1, 2, 3};
    EXPECT_FALSE(w.SetData(d, 0));
    EXPECT_FALSE(w.Fill(1.0, 0)); // nothing to fill
    EXPECT_EQ(w.count(), 0);

    EXPECT_TRUE(w.SetData(d, 3));
    // A count of 0 asks Fill to keep the present one, which is why it failed on the empty wave
    // above.
    EXPECT_TRUE(w.Fill(7.0, 0)); // keeps the count
    EXPECT_EQ(toVector(w.values()), (std::vector<double>{7, 7, 7}));
    w.Append(9.0);
    EXPECT_EQ(w.LastValue(), 9.0);
    EXPECT_TRUE(w.AppendBlock(d, 2));
    EXPECT_FALSE(w.AppendBlock(d, 0));
    EXPECT_EQ(toVector(w.values()), (std::vector<double>{7, 7, 7, 9, 1, 2}));
    EXPECT_EQ(w.count(), 6);
}

TEST(TedataPushBounded, HistoryTable) {
    struct Case {
        int limit;
        int mode;
        std::vector<double> expected;
    };
    // Mode 0 puts new values in front and mode 1 at the end; the oldest are dropped from the
    // opposite side. With limit 3 the value 1 goes, leaving 4, 3, 2 or 2, 3, 4. Limits 0 and 1
    // leave the history unbounded.
    const Case cases[] = {
        {3, 0, {4, 3, 2}},    {3, 1, {2, 3, 4}}, {0, 0, {4, 3, 2, 1}},
        {1, 0, {4, 3, 2, 1}}, {2, 1, {3, 4}},    {5, 1, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        TEDATA w;
        w.setHistoryLimit(c.limit);
        w.setAppendMode(c.mode);
        for (double v : {1, 2, 3, 4})
            EXPECT_TRUE(w.PushBounded(v));
        EXPECT_EQ(toVector(w.values()), c.expected) << c.limit << "/" << c.mode;
        EXPECT_EQ(w.count(), int(c.expected.size()));
    }
}

TEST(TedataCopies, AssignAndCopyData) {
    TEDATA source = waveOf(sampled(64, [](double a) { return std::cos(a); }), 64);
    TEDATA target;
    // These settings belong to the target: Assign replaces its values, transform size and
    // coefficients but leaves range and limit as set here.
    target.setHarmonicRange(2, 5);
    target.setHistoryLimit(9);
    EXPECT_FALSE(target.Assign(TEDATA()));
    ASSERT_TRUE(target.Assign(source));
    EXPECT_EQ(target.count(), 64);
    EXPECT_EQ(target.transformSize(), 64);
    // Zero coefficients stand in for the ones the source lacks.
    ASSERT_TRUE(target.hasCoefficients());
    EXPECT_EQ(toVector(target.cosCoef()), std::vector<double>(64, 0.0));
    EXPECT_EQ(target.harmonicFrom(), 2);
    EXPECT_EQ(target.harmonicTo(), 5);
    EXPECT_EQ(target.historyLimit(), 9);

    ASSERT_TRUE(source.Transform());
    TEDATA plain;
    ASSERT_TRUE(plain.CopyData(source, false));
    // Unlike Assign, CopyData without coefficients does not put zeros in their place.
    EXPECT_FALSE(plain.hasCoefficients());
    ASSERT_TRUE(plain.CopyData(source, true));
    EXPECT_EQ(toVector(plain.cosCoef()), toVector(source.cosCoef()));
    EXPECT_FALSE(plain.CopyData(TEDATA(), true));
    EXPECT_EQ(plain.count(), 64);

    plain.Clear();
    EXPECT_EQ(plain.count(), 0);
    EXPECT_FALSE(plain.hasCoefficients());
    EXPECT_EQ(plain.harmonicFrom(), 1);
    EXPECT_EQ(plain.harmonicTo(), 31);
}

TEST(TedataSpectrum, SpectrumOnlyWaveIsSafeForEveryReader) {
    std::vector<double> c(16, 0.0), s(16, 0.0);
    c[0] = 1.0;
    s[2] = 0.5;
    TEDATA w;
    EXPECT_FALSE(w.SetSpectrum(c.data(), s.data(), 1));
    EXPECT_FALSE(w.SetSpectrum(nullptr, s.data(), 16));
    ASSERT_TRUE(w.SetSpectrum(c.data(), s.data(), 16));
    // count() is 16 though no values exist, so code that reads values has to look at hasValues
    // instead; the value-based calls below refuse or give 0.
    EXPECT_EQ(w.count(), 16);
    EXPECT_EQ(w.transformSize(), 16);
    EXPECT_FALSE(w.hasValues());
    // Position 1 of 16: the sine of harmonic 2 is at sin(π/4).
    EXPECT_NEAR(w.SeriesAt(1.0, 0, 7), 1.0 + 0.5 * std::sin(kPi / 4), 1e-12);
    EXPECT_EQ(w.ValueAt(3.0), 0.0);
    EXPECT_FALSE(w.Transform());
    EXPECT_FALSE(w.ResampleTo(8));
    EXPECT_FALSE(w.Fill(1.0, 0));
    EXPECT_EQ(w.CorrelationWith(waveOf({1, 2, 3})), 0.0);
    TEDATA into;
    EXPECT_EQ(into.Accumulate(w, 0, true), 0);
    EXPECT_EQ(into.accumulateCount(), 0);
    EXPECT_EQ(w.SpectrumSignature(8).size(), 16u);

    // Values that match the new count stay; others would contradict it and go.
    TEDATA keeps = waveOf(std::vector<double>(16, 2.0));
    ASSERT_TRUE(keeps.SetSpectrum(c.data(), s.data(), 16));
    EXPECT_TRUE(keeps.hasValues());
    TEDATA drops = waveOf(std::vector<double>(10, 2.0));
    ASSERT_TRUE(drops.SetSpectrum(c.data(), s.data(), 16));
    EXPECT_FALSE(drops.hasValues());
}

// --- combining and comparing ----------------------------------------------------------

TEST(TedataAccumulate, AveragesAndSums) {
    TEDATA avg;
    int last = 0;
    // The running mean goes 0, then (0 + 3) / 2 = 1.5, then (1.5 * 2 + 6) / 3 = 3.
    for (double c : {0.0, 3.0, 6.0}) {
        TEDATA w;
        w.Fill(c, 8);
        last = avg.Accumulate(w, 0, true);
    }
    EXPECT_EQ(last, 3);
    EXPECT_EQ(avg.accumulateCount(), 3);
    EXPECT_EQ(toVector(avg.values()), std::vector<double>(8, 3.0));

    TEDATA sum;
    TEDATA one = waveOf({1, 2, 3, 4});
    TEDATA two = waveOf({10, 20});
    EXPECT_EQ(sum.Accumulate(one, 0, false), 1);
    EXPECT_EQ(sum.Accumulate(two, 0, false), 2);
    EXPECT_EQ(toVector(sum.values()), (std::vector<double>{11, 22, 3, 4})); // 0 beyond two

    // A length resamples the other in place first.
    TEDATA stretched;
    TEDATA four = waveOf({0, 10, 20, 30});
    EXPECT_EQ(stretched.Accumulate(four, 8, true), 1);
    EXPECT_EQ(four.count(), 8);
    EXPECT_EQ(stretched.count(), 8);

    const double samples[] = {2, 2, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(stretched.AccumulateSamples(samples, 8, 8), 2);
    // Index 1 held 5, from resampling 0 and 10 at position 0.5, and the average with 2 is 3.5.
    EXPECT_DOUBLE_EQ(stretched.values()[1], (5 + 2) / 2.0);
    EXPECT_EQ(stretched.AccumulateSamples(nullptr, 8, 8), 0);
    EXPECT_EQ(stretched.accumulateCount(), 2);

    stretched.Clear();
    EXPECT_EQ(stretched.accumulateCount(), 0);
}

TEST(TedataCorrelation, Table) {
    const std::vector<double> a = {1, 4, 2, 8, 5, 7, 0.3};
    std::vector<double> neg(a.size()), shifted(a.size()), constant(a.size(), 0.1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        neg[i] = -a[i];
        // Scale and offset must not matter. Next to 1e6 the differences within a are small, so
        // sums of raw squares around 1e12 would lose digits that the 1e-9 tolerance needs.
        shifted[i] = 3 * a[i] + 1e6;
    }
    struct Case {
        const char* name;
        const double* b;
        int start, end;
        double expected;
    };
    const int n = int(a.size());
    // Results are percentages, and end is exclusive: 2 to 5 compares indices 2, 3 and 4. A single
    // point or a constant row has no spread to divide by, so the result is 0.
    const Case cases[] = {
        {"self", a.data(), 0, n, 100},
        {"negated", neg.data(), 0, n, -100},
        {"scaled and far off", shifted.data(), 0, n, 100},
        {"constant", constant.data(), 0, n, 0},
        {"sub-range", a.data(), 2, 5, 100},
        {"one point", a.data(), 3, 4, 0},
        {"negative start", a.data(), -1, n, 0},
        {"empty range", a.data(), 4, 4, 0},
        {"end below 1", a.data(), 0, 0, 0},
        {"null", nullptr, 0, n, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TEDATA::Correlation(a.data(), c.b, c.start, c.end), c.expected, 1e-9) << c.name;

    // The pearson value of two unrelated short rows, worked by hand: r = 0.5.
    const double x[] = {1, 2, 3}, y[] = {1, 3, 2};
    // Deviations from the mean are -1, 0, 1 and -1, 1, 0: their products sum to 1, and 1 / sqrt(2
    // * 2) = 0.5.
    EXPECT_NEAR(TEDATA::Correlation(x, y, 0, 3), 50.0, 1e-12);

    // Over this wave's count, never beyond the other's.
    TEDATA longer = waveOf({1, 2, 3, 100, -50});
    TEDATA shorter = waveOf({2, 4, 6});
    // Only three pairs exist, so 100 and -50 are left out; reading them would break the perfect
    // match of 1, 2, 3 with 2, 4, 6.
    EXPECT_NEAR(longer.CorrelationWith(shorter), 100.0, 1e-9);
    EXPECT_NEAR(shorter.CorrelationWith(longer), 100.0, 1e-9);
}

TEST(TedataSignature, DigitsAndExtremes) {
    // Harmonics 1..8; the extremes come from 1..7 only, so harmonic 8 may fall outside.
    std::vector<double> c = {9, 0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 0, 0, 0, 0};
    // Index 0, the mean, takes no part: counting c[0] = 9 would raise the cosine maximum from 6
    // and change the digits.
    std::vector<double> s = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    TEDATA w;
    EXPECT_EQ(w.SpectrumSignature(8), "...");
    EXPECT_EQ(w.signature(), "...");
    // Levels are cut down, not rounded: 1 / 6 * 16 = 2.67 gives 2, and a level outside 0 to 15 is
    // held at the nearest end.
    ASSERT_TRUE(w.SetSpectrum(c.data(), s.data(), 16));
    // Cosines: (c - 0)/6·16 → 0, 2, 5, 8, 10, 13, 16→F, 21→F.
    // Sines: (s - 1)/6·16 → 0, 2, 5, 8, 10, 13, 16→F, negative→0.
    EXPECT_EQ(w.SpectrumSignature(8), "0258ADFF0258ADF0");
    EXPECT_EQ(w.signature(), "0258ADFF0258ADF0");
    EXPECT_EQ(w.SpectrumSignature(100).size(), 16u); // capped at N/2 = 8

    // A flat spectrum has no range; 1 stands in for it.
    std::vector<double> flat(16, 0.25);
    ASSERT_TRUE(w.SetSpectrum(flat.data(), flat.data(), 16));
    EXPECT_EQ(w.SpectrumSignature(4), "00000000");

    // A real wave: the signature is stable and upper-case hex.
    TEDATA real = waveOf(sampled(128, [](double a) {
        return std::cos(a) + 0.5 * std::sin(3 * a) - 0.25 * std::cos(6 * a);
    }));
    ASSERT_TRUE(real.Transform());
    const std::string sig = real.SpectrumSignature(8);
    ASSERT_EQ(sig.size(), 16u);
    EXPECT_EQ(sig.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The cosine range is 1.25, so zero lies at 0.25 / 1.25 * 16 = 3.2, digit 3; harmonic 1 is the
    // maximum, F, and harmonic 6 the minimum, 0. The sines run from 0 to 0.5, where only harmonic
    // 3 reaches F.
    EXPECT_EQ(sig, "F3333033"
                   "00F00000"); // cosines span -0.25..1: zero is level 3
}

} // namespace
