// A Qi channel's loading and resampling: samples to energy and 35 smoothed points.
#include "core/system/mainthreadposter.h"
#include "core/qi/qichannel.h"
#include "core/wave/tedata.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// A mean of 120 plus harmonics 1, 2, 3, 4 and 7 fills exactly one period with n samples, so each n
// describes the same curve and the end joins the start without a jump.
std::vector<double> pulseWave(int n) {
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        const double h = 2.0 * kPi * i / n;
        x[i] = 120.0 + 40.0 * std::cos(h - 0.4) + 25.0 * std::sin(2 * h) +
               9.0 * std::cos(3 * h + 1.0) - 4.0 * std::sin(4 * h) + 1.5 * std::cos(7 * h);
    }
    return x;
}

// Series over harmonics 1..63 of values resampled to 128 points, by a plain DFT with the
// wave's scaling.
struct Series {
    double cosine[64] = {};
    double sine[64] = {};
    int count = 0;

    // Other lengths are first brought to 128 values, but count keeps the original length so that
    // at() takes positions in the caller's own samples. Dividing by 64, half of 128, turns raw
    // sums into amplitudes: for pulseWave(128), 40 cos(h - 0.4) gives cosine[1] = 40 cos 0.4 =
    // 36.84 and sine[1] = 40 sin 0.4 = 15.58.
    explicit Series(const std::vector<double>& values) : count(static_cast<int>(values.size())) {
        std::vector<double> x(128);
        if (values.size() == 128) {
            x = values;
        } else {
            TEDATA::Resample(values.data(), x.data(), count, 128);
        }
        for (int k = 1; k < 64; ++k) {
            double c = 0.0, s = 0.0;
            for (int m = 0; m < 128; ++m) {
                c += x[m] * std::cos(2.0 * kPi * k * m / 128.0);
                s += x[m] * std::sin(2.0 * kPi * k * m / 128.0);
            }
            // The wave's transform drops raw sums below 0.001 in magnitude.
            cosine[k] = std::fabs(c) < 0.001 ? 0.0 : c / 64.0;
            sine[k] = std::fabs(s) < 0.001 ? 0.0 : s / 64.0;
        }
    }
    // The sum starts at harmonic 1, so the mean is left out. The position may be fractional and
    // wraps with period count.
    double at(double position) const {
        const double theta = 2.0 * kPi * position / count;
        double sum = 0.0;
        for (int k = 1; k < 64; ++k)
            sum += cosine[k] * std::cos(k * theta) + sine[k] * std::sin(k * theta);
        return sum;
    }
};

// The expected points are rebuilt in two passes: the wave's series is read at 35 even steps, then
// a second series is made from those 35 values and read at its whole positions.
TEST(QiChannel, PointsComeFromTwoSeries) {
    const std::vector<double> wave = pulseWave(128);
    InlinePoster poster;
    TVectorCi channel(poster);
    ASSERT_EQ(channel.SetSamples(wave.data(), 128), 1);
    ASSERT_EQ(channel.Resample(35), 1);
    ASSERT_EQ(channel.pointCount(), 35);

    const Series first(wave);
    std::vector<double> sampled(35);
    for (int i = 0; i < 35; ++i)
        sampled[i] = first.at(i * 128.0 / 35.0);
    const Series second(sampled);
    for (int i = 0; i < 35; ++i)
        EXPECT_NEAR(channel.points()[i], second.at(i), 1e-9) << i;
    // Entries beyond the chosen point count must be zero up to the full capacity.
    for (int i = 35; i < TVectorCi::kPointCapacity; ++i)
        ASSERT_EQ(channel.points()[i], 0.0);
}

// The step is 100 / 20 = 5, so the first series is read at whole samples 0, 5, ... 95. The points
// still differ from the raw samples, because the mean is gone.
TEST(QiChannel, OtherSampleCountsAndPointCounts) {
    const std::vector<double> wave = pulseWave(100);
    InlinePoster poster;
    TVectorCi channel(poster);
    channel.SetSamples(wave.data(), 100);
    ASSERT_EQ(channel.Resample(20), 1);
    const Series first(wave);
    std::vector<double> sampled(20);
    for (int i = 0; i < 20; ++i)
        sampled[i] = first.at(i * 100.0 / 20.0);
    const Series second(sampled);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(channel.points()[i], second.at(i), 1e-9) << i;
}

TEST(QiChannel, ResampleRefusesCountsItCannotHold) {
    InlinePoster poster;
    TVectorCi channel(poster);
    const std::vector<double> wave = pulseWave(128);
    channel.SetSamples(wave.data(), 128);
    ASSERT_EQ(channel.Resample(35), 1);
    // A refused count returns 0 and leaves the earlier 35 points in force. The upper limit is
    // inclusive: the capacity itself is accepted, one more is not.
    EXPECT_EQ(channel.Resample(0), 0);
    EXPECT_EQ(channel.Resample(TVectorCi::kPointCapacity + 1), 0);
    EXPECT_EQ(channel.pointCount(), 35);
    EXPECT_EQ(channel.Resample(TVectorCi::kPointCapacity), 1);
    EXPECT_EQ(channel.pointCount(), TVectorCi::kPointCapacity);
}

TEST(QiChannel, StartLoadsEnergyAndRuns) {
    InlinePoster poster;
    TVectorCi channel(poster);
    const std::vector<double> wave = pulseWave(128);
    double squares = 0.0;
    for (double v : wave)
        squares += v * v;
    ASSERT_EQ(channel.Start(wave.data(), 128), 1);
    // The energy is taken from the raw samples, mean included. Here the squares sum to 128 *
    // (120^2 + 2324.25 / 2) = 1991952, which gives 1991.952.
    EXPECT_NEAR(channel.energy(), 0.001 * squares, 1e-9);
    EXPECT_EQ(channel.wave().count(), 128);
    EXPECT_EQ(channel.pointCount(), 35);
    EXPECT_EQ(channel.state(), TVectorCi::kStateStored);
    double sum = 0.0;
    for (int k = 0; k < 5; ++k)
        sum += channel.deviation()[k];
    // The six deviations sum to zero, so the last one is fixed by the other five.
    EXPECT_DOUBLE_EQ(channel.deviation()[5], -sum);
    // Most of a smooth pulse's power lies in its first harmonic pair.
    EXPECT_GT(channel.deviation()[0], 0.0);
}

TEST(QiChannel, FlatOrMissingSamplesGiveTheIdentity) {
    struct Case {
        const char* name;
        std::vector<double> samples;
    };
    const Case cases[] = {
        {"constant", std::vector<double>(128, 42.0)},
        {"zeros", std::vector<double>(128, 0.0)},
        {"none", {}},
    };
    for (const Case& c : cases) {
        InlinePoster poster;
        TVectorCi channel(poster);
        // An empty vector passes a count of 0, and its data pointer may be null. Start must still
        // succeed and give the same result as a constant wave, whose harmonics are all zero.
        ASSERT_EQ(channel.Start(c.samples.data(), static_cast<int>(c.samples.size())), 1);
        for (int i = 0; i < 35; ++i)
            ASSERT_EQ(channel.points()[i], 0.0) << c.name;
        // Ten eigenvalues of 1: every pair holds 2/35 of the power.
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(channel.deviation()[k], 2.0 / 35.0 - QiReferenceShare[k], 1e-15) << c.name;
    }
}

} // namespace
