/*
 * Checks wave correlation in percent, and the measures derived from a beat record, against values
 * worked out by hand or by a plainer formula. The range function comes first, then the detector
 * that compares each pushed wave with the one it kept, so those steps depend on their order. For
 * the beat record, symmetry is compared with an independent correlation, rise and rate value with
 * a table, and copying and resetting field by field. Ramps serve as waves in many places, because
 * two sloping ramps correlate fully, with the sign given by their slopes.
 */
#include "core/signal/beatrecord.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

std::vector<double> ramp(int n, double slope, double offset = 0) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = offset + slope * i;
    return v;
}

TEST(Pearson, CasesInPercent) {
    const auto a = ramp(20, 1.0);
    const auto same = ramp(20, 2.0, 5.0);
    const auto negative = ramp(20, -3.0);
    const std::vector<double> constant(20, 4.0);
    std::vector<double> partly = a;
    partly[15] = -100; // outside the range 0..9 used below

    // The range is passed end first, then start, and the end is exclusive: 10, 0 reads indices 0
    // to 9. That keeps the -100 at index 15 out of the last row.
    struct Case {
        const char* name;
        const std::vector<double>* b;
        int end, start;
        double expected;
    } cases[] = {
        {"linear relation", &same, 20, 0, 100.0},
        {"negative relation", &negative, 20, 0, -100.0},
        {"constant", &constant, 20, 0, 0.0},
        {"end below 1", &same, 0, 0, 0.0},
        {"end equal to start", &same, 5, 5, 0.0},
        {"end before start", &same, 5, 8, 0.0},
        {"only the range counts", &partly, 10, 0, 100.0},
    };
    for (const auto& c : cases) {
        // For 20 points the small term in the denominator vanishes beside the product of the
        // spreads, 665 * 2660 for slopes 1 and 2, so 1e-3 is ample. With the constant wave one
        // spread is 0, and that term keeps the result at 0 instead of 0 / 0.
        EXPECT_NEAR(DETECTOR_PLS::Pearson(a.data(), c.b->data(), c.end, c.start), c.expected, 1e-3)
            << c.name;
    }
    EXPECT_EQ(DETECTOR_PLS::Pearson(nullptr, a.data(), 20, 0), 0.0);
}

TEST(Pearson, SmallTermInDenominator) {
    // Two points: Sxx - Sx^2/n = 0.5 each, so den = 0.25 + 0.0001.
    const double a[] = {0, 1}, b[] = {0, 1};
    // The cross term is 0.5 as well, so the result is about 99.98 and not 100: with few or small
    // samples the added 0.0001 is visible.
    EXPECT_DOUBLE_EQ(DETECTOR_PLS::Pearson(a, b, 2, 0), 100 * 0.5 / std::sqrt(0.2501));
}

TEST(DetectorPls, PushCorrelatesWithThePreviousWave) {
    const auto wave = ramp(128, 0.5, -30);
    auto other = wave;
    for (auto& v : other)
        v = -v;

    // Push takes a bare pointer without a length; the wave length is the 128 given here.
    DETECTOR_PLS d(3, 128);
    EXPECT_EQ(d.Push(wave.data(), 3), 1);
    EXPECT_DOUBLE_EQ(d.correlation(), 0.0) << "the first wave meets zeros";
    EXPECT_EQ(d.Push(wave.data(), 3), 1);
    EXPECT_NEAR(d.correlation(), 100.0, 1e-3);
    EXPECT_EQ(d.Push(other.data(), 3), 1);
    EXPECT_NEAR(d.correlation(), -100.0, 1e-3);

    // A changed history length starts afresh against zeros, then keeps the wave.
    EXPECT_EQ(d.Push(other.data(), 5), 1);
    EXPECT_DOUBLE_EQ(d.correlation(), 0.0);
    EXPECT_EQ(d.historyLength(), 5);
    EXPECT_EQ(d.previousWave(), other);
}

TEST(DetectorPls, HistoryZeroKeepsThePreviousWave) {
    const auto wave = ramp(128, 1.0);
    DETECTOR_PLS d(0, 128);
    EXPECT_EQ(d.Push(wave.data(), 0), 0);
    EXPECT_DOUBLE_EQ(d.correlation(), 0.0);
    EXPECT_EQ(d.previousWave(), std::vector<double>(128, 0.0));

    DETECTOR_PLS used(2, 128);
    used.Push(wave.data(), 2);
    auto other = ramp(128, -1.0);
    // The stored wave survives the change of history length from 2 to 0. Had this push stored its
    // input, the check below would find other instead of wave.
    EXPECT_EQ(used.Push(other.data(), 0), 0);
    EXPECT_DOUBLE_EQ(used.correlation(), 0.0);
    EXPECT_EQ(used.previousWave(), wave);

    used.Clear();
    EXPECT_EQ(used.historyLength(), 0);
    // The same wave was stored before Clear, so a leftover copy would give about 100 here; 0 means
    // the comparison was against zeros.
    EXPECT_EQ(used.Push(wave.data(), 2), 1) << "a cleared detector starts again";
    EXPECT_DOUBLE_EQ(used.correlation(), 0.0);
}

// waveCount is a field separate from the wave's own count, so a beat built by hand has to set
// both.
P5 beatWithWave(const std::vector<double>& w) {
    P5 p;
    p.wave.SetData(w.data(), static_cast<int>(w.size()));
    p.waveCount = static_cast<int>(w.size());
    return p;
}

// Straightforward Pearson in percent, as the wave vector computes it.
double plainCorrelation(const std::vector<double>& a, const std::vector<double>& b, int from,
                        int to) {
    double ma = 0, mb = 0;
    const int n = to - from;
    for (int i = from; i < to; ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (int i = from; i < to; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A flat input has no spread and gives 0 here rather than 0 / 0. No small term is added to the
    // denominator, unlike in DETECTOR_PLS::Pearson.
    return saa * sbb <= 0 ? 0 : 100 * sab / std::sqrt(saa * sbb);
}

TEST(P5Symmetry, ShortAndMirrorWavesGiveZero) {
    auto nine = beatWithWave(ramp(9, 1.0));
    EXPECT_DOUBLE_EQ(nine.Symmetry(), 0.0);

    std::vector<double> mirror(40);
    for (int i = 0; i < 40; ++i)
        mirror[i] = std::sin(i * 0.3) + i * (39 - i) * 0.01;
    // Copies the first 20 samples backwards over the last 20, so index 39 equals index 0. A sample
    // minus its mirror is then exactly 0, which leaves no difference to correlate.
    for (int i = 0; i < 20; ++i)
        mirror[39 - i] = mirror[i];
    auto m = beatWithWave(mirror);
    EXPECT_DOUBLE_EQ(m.Symmetry(), 0.0);
    EXPECT_DOUBLE_EQ(m.symmetry, 0.0);
}

// For an even count the second half of (sum, difference) mirrors the first with the
// difference negated, so the measure is max(0, -A) with A the first half's
// correlation; reversing the wave negates A.
TEST(P5Symmetry, EvenCountPropertyAgainstReversal) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int n : {10, 16, 64, 128, 300}) {
        for (int trial = 0; trial < 5; ++trial) {
            std::vector<double> w(n);
            for (auto& v : w)
                v = u(rng);
            std::vector<double> s(n), d(n);
            // s is equal at i and n - 1 - i, while d changes sign: mirrored samples 2 and 5 give
            // sums 7 and 7 but differences -3 and 3.
            for (int i = 0; i < n; ++i) {
                s[i] = w[i] + w[n - 1 - i];
                d[i] = w[i] - w[n - 1 - i];
            }
            const double a = plainCorrelation(s, d, 0, n / 2);
            auto forward = beatWithWave(w);
            std::vector<double> rev(w.rbegin(), w.rend());
            auto backward = beatWithWave(rev);
            // a and -a cannot both be positive, so at most one of the two directions has a nonzero
            // expected value.
            EXPECT_NEAR(forward.Symmetry(), std::max(0.0, -a), 1e-6) << n;
            EXPECT_NEAR(backward.Symmetry(), std::max(0.0, a), 1e-6) << n;
        }
    }
}

TEST(P5Rate, RiseAndRateValueTable) {
    // First row traced: q = 37.2 * 4 / 372 = 0.4, rise = 1 / 0.4 = 2.5, rate value = trunc(2.5 /
    // 1.2) * 1.2 = 2.4. A rise of 21 is still reported although its rate value is 0. A q of 0.008
    // would mean a rise of 125, but the rise expected there is 0, as it is for a negative q.
    struct Case {
        double maxTime, crossTime, rate;
        double rise, rateValue;
    } cases[] = {
        // q = (cross - max) * 4 / rate
        {10, 47.2, 372, 372 / (37.2 * 4), 2.4}, // rise 2.5 -> 2.4
        {0, 1, 4 * 7.3, 7.3, 7.2},              // trunc(6.083) * 1.2
        {0, 1, 4 * 0.9, 0.9, 0.0},              // below 1
        {0, 1, 4 * 21, 21, 0.0},                // above 20
        {0, 1, 4 * 19.9, 19.9, 19.2},           // trunc(16.58) * 1.2
        {0, 0.002, 0, 0.0, 0.0},                // rate 0 is taken as 1: q = 0.008
        {0, 1, -5, 0.25, 0.0},                  // negative rate is 1 too
        {5, 3, 372, 0.0, 0.0},                  // crossing before the maximum
    };
    for (const auto& c : cases) {
        P5 p;
        p.time[P5::Maximum] = c.maxTime;
        p.time[P5::DownCrossing] = c.crossTime;
        // Both methods return their result and also store it in the record, so the return value
        // and the field are checked in pairs.
        EXPECT_NEAR(p.Rise(c.rate), c.rise, 1e-9) << c.maxTime << " " << c.crossTime;
        EXPECT_NEAR(p.rise, c.rise, 1e-9);
        EXPECT_NEAR(p.RateValue(c.rate), c.rateValue, 1e-9) << c.rate;
        EXPECT_NEAR(p.rateValue, c.rateValue, 1e-9);
    }
}

TEST(P5Record, ResetAndAssign) {
    P5 p;
    // Unset landmarks hold -1, which leaves 0 free as a real time, as used in the rate table
    // above.
    for (int k = 0; k < P5::kLandmarks; ++k) {
        EXPECT_EQ(p.time[k], -1.0);
        EXPECT_EQ(p.value[k], -1.0);
        EXPECT_EQ(p.relTime[k], -1.0);
    }
    EXPECT_EQ(p.interval, 1.0);
    EXPECT_EQ(p.wave.count(), 0);

    auto src = beatWithWave(ramp(50, 2.0));
    src.time[P5::Maximum] = 12.5;
    src.periodic = 1;
    src.stamp = 46000.25;
    P5 dst;
    EXPECT_EQ(dst.Assign(nullptr), 0);
    EXPECT_EQ(dst.Assign(&src), 1);
    EXPECT_EQ(dst.time[P5::Maximum], 12.5);
    EXPECT_EQ(dst.periodic, 1);
    EXPECT_EQ(dst.stamp, 46000.25);
    ASSERT_EQ(dst.wave.count(), 50);
    EXPECT_EQ(dst.wave.values().data()[49], 98.0);
    // Changes the source after the copy; with shared storage the 98, which is 2 * 49, would turn
    // into 0 in dst as well.
    src.wave.values().data()[49] = 0;
    EXPECT_EQ(dst.wave.values().data()[49], 98.0) << "the copy owns its wave";

    dst.Reset();
    EXPECT_EQ(dst.time[P5::Maximum], -1.0);
    EXPECT_EQ(dst.periodic, 0);
    EXPECT_EQ(dst.waveCount, 0);
    EXPECT_EQ(dst.wave.count(), 0);
}

} // namespace
