// The Qi worker's numbers: the autocorrelation matrix, its eigenvalues and the stored
// deviations. Runs without threads (inline poster or direct calls).
#include "core/system/mainthreadposter.h"
#include "core/qi/qichannel.h"
#include "core/qi/qiworker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

// An odd length has no harmonic at exactly half the length, so each harmonic from 1 to 17 is a
// full cosine and sine pair. The paired eigenvalues expected below rely on this.
constexpr int kN = 35;
constexpr double kPi = std::numbers::pi;

// Harmonics 1, 2, 3 and 5 have amplitudes 1.0, 0.7, 0.4 and 0.2, whose squares 1, 0.49, 0.16 and
// 0.04 add up to 1.69. Whole periods over kN points keep them orthogonal, so the phases and the
// sine term don't affect the expected values.
std::vector<double> oraclePoints() {
    std::vector<double> x(kN);
    for (int i = 0; i < kN; ++i) {
        const double h = 2.0 * kPi * i / kN;
        x[i] = 1.0 * std::cos(h) + 0.7 * std::sin(2 * h) + 0.4 * std::cos(3 * h + 0.3) +
               0.2 * std::cos(5 * h);
    }
    return x;
}

// All eigenvalues of a symmetric matrix by cyclic Jacobi rotations, largest first:
// an independent solver for the matrix exactly as the worker defines it.
std::vector<double> jacobiEigenvalues(std::vector<std::vector<double>> a) {
    // The matrix was passed by value because the rotations overwrite it; its diagonal turns into
    // the eigenvalues.
    const int n = static_cast<int>(a.size());
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                off += a[p][q] * a[p][q];
        // The sum holds squares of the entries above the diagonal only, which suffices because
        // every rotation keeps the matrix symmetric.
        if (off < 1e-26) break;
        for (int p = 0; p < n; ++p) {
            for (int q = p + 1; q < n; ++q) {
                // An entry this small is already zero for the purpose, and dividing by it would
                // make theta overflow or become undefined.
                if (std::fabs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // Takes the smaller root of t*t + 2*theta*t - 1 = 0, so the rotation never exceeds
                // 45 degrees. Equal diagonal entries give theta = 0 and t = 1; the explicit sign
                // keeps that case from yielding t = 0, which would rotate nothing.
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                // Columns p and q are rotated first, then the same rows. Only both passes together
                // preserve the eigenvalues and bring a[p][q] to zero.
                for (int k = 0; k < n; ++k) {
                    // Both old values are read before either is overwritten, since each new one
                    // needs the pair.
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
        }
    }
    std::vector<double> d(n);
    for (int i = 0; i < n; ++i)
        d[i] = a[i][i];
    // The tests compare by index with the worker's list, which is expected largest first.
    std::sort(d.begin(), d.end(), std::greater<double>());
    return d;
}

// The full matrix: C[i][i] = 1, C[i][j] = Correlation(j, i) below the diagonal, mirrored.
std::vector<std::vector<double>> fullMatrix(TThreadCi& worker, int n) {
    std::vector<std::vector<double>> c(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        c[i][i] = 1.0;
        for (int j = 0; j < i; ++j)
            c[i][j] = c[j][i] = worker.Correlation(j, i);
    }
    return c;
}

// Adds harmonics 1 to 9 with amplitudes below 1/h, an offset between -2 and 2, and noise within
// 0.005 either way. All draws come from the caller's generator, so adding or reordering one
// changes every later wave of a seeded test.
std::vector<double> pulseLikeWave(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> x(kN, 0.0);
    const double offset = 4.0 * unit(rng) - 2.0;
    for (int h = 1; h <= 9; ++h) {
        const double amplitude = unit(rng) / h;
        const double phase = 2.0 * kPi * unit(rng);
        for (int i = 0; i < kN; ++i)
            x[i] += amplitude * std::cos(2.0 * kPi * h * i / kN + phase);
    }
    for (double& v : x)
        v += offset + 0.01 * (unit(rng) - 0.5);
    return x;
}

TEST(QiWorker, OracleEigenvaluesArePeriodogramShares) {
    const std::vector<double> x = oraclePoints();
    // Declared before the worker, so it is destroyed after it.
    InlinePoster poster;
    TThreadCi worker(nullptr, x.data(), kN, poster);
    ASSERT_EQ(worker.Eigenvalues(), 1);
    // n * P_k / sum P (without DC), each harmonic giving a pair of equal eigenvalues.
    const double power[4] = {1.0, 0.49, 0.16, 0.04};
    const double total = 1.69;
    const double* e = worker.eigenvalues();
    for (int k = 0; k < 4; ++k) {
        // For the strongest harmonic this is 35 * 1.0 / 1.69 / 2 = 10.35503, the value also
        // checked as a literal below.
        const double expected = kN * power[k] / total / 2.0;
        EXPECT_NEAR(e[2 * k], expected, 1e-9) << k;
        EXPECT_NEAR(e[2 * k + 1], expected, 1e-9) << k;
    }
    // Four harmonics fill the first eight places. The wave holds nothing else, so the last pair is
    // zero.
    EXPECT_NEAR(e[8], 0.0, 1e-9);
    EXPECT_NEAR(e[9], 0.0, 1e-9);
    EXPECT_NEAR(e[0], 10.35503, 1e-5);
    EXPECT_NEAR(e[2], 5.07396, 1e-5);
    EXPECT_NEAR(e[4], 1.65680, 1e-5);
    EXPECT_NEAR(e[6], 0.41420, 1e-5);
}

TEST(QiWorker, EigenvaluesAgreeWithFullSymmetricSolver) {
    std::mt19937 rng(20261217);
    for (int run = 0; run < 60; ++run) {
        std::vector<double> x = pulseLikeWave(rng);
        // Runs 9, 19 and so on up to 59 replace the wave with independent random points, which
        // spread over all harmonics.
        if (run % 10 == 9) { // arbitrary data, not band-limited
            std::uniform_real_distribution<double> any(-3.0, 3.0);
            for (double& v : x)
                v = any(rng);
        }
        InlinePoster poster;
        TThreadCi worker(nullptr, x.data(), kN, poster);
        ASSERT_EQ(worker.Eigenvalues(), 1);
        // The reference solves the matrix the worker itself reports, so this checks the eigenvalue
        // solver and not how the matrix is built.
        const std::vector<double> reference = jacobiEigenvalues(fullMatrix(worker, kN));
        for (int k = 0; k < TThreadCi::kEigenCount; ++k)
            EXPECT_NEAR(worker.eigenvalues()[k], reference[k], 1e-9) << "run " << run << " k " << k;
    }
}

TEST(QiWorker, MatrixSubtractsTheSquaredMeanOnce) {
    const double x[4] = {1.0, 2.0, 4.0, 9.0};
    InlinePoster poster;
    TThreadCi worker(nullptr, x, 4, poster);
    ASSERT_EQ(worker.BuildAutocorrelation(), 1);
    const double mean = 4.0;
    // The deviations from 4 are -3, -2, 0 and 5, giving 38 / 4 = 9.5. The lag 1 correlation is
    // then (13.75 - 16) / 9.5, about -0.237.
    const double variance = (9.0 + 4.0 + 0.0 + 25.0) / 4.0;
    EXPECT_DOUBLE_EQ(worker.mean(), mean);
    EXPECT_DOUBLE_EQ(worker.variance(), variance);
    // Lag 1: (1*2 + 2*4 + 4*9 + 9*1) / 4 = 13.75.
    EXPECT_NEAR(worker.Correlation(0, 1), (13.75 - mean * mean) / variance, 1e-15);
    // The entry depends only on the distance between the indices, so 2 and 3 give the same value
    // as 0 and 1.
    EXPECT_NEAR(worker.Correlation(2, 3), worker.Correlation(0, 1), 1e-15);
    EXPECT_NEAR(worker.Correlation(0, 0), 1.0, 1e-15);
}

TEST(QiWorker, FlatChannelsGiveTheIdentity) {
    struct Case {
        const char* name;
        std::vector<double> points;
        int expectedCount;
    };
    // With no variance there is nothing to divide by, and the expected matrix is the identity with
    // every eigenvalue exactly 1. Since 0.1 has no exact binary form, its sum may carry rounding
    // error, yet the result must still be exact. Four points have only four eigenvalues, so the
    // remaining places stay 0.
    const Case cases[] = {
        {"zeros", std::vector<double>(kN, 0.0), 10},
        {"constant 0.1", std::vector<double>(kN, 0.1), 10},
        {"constant -7.3", std::vector<double>(kN, -7.3), 10},
        {"four points", std::vector<double>(4, 2.5), 4},
    };
    for (const Case& c : cases) {
        InlinePoster poster;
        TThreadCi worker(nullptr, c.points.data(), static_cast<int>(c.points.size()), poster);
        ASSERT_EQ(worker.Eigenvalues(), 1) << c.name;
        for (int k = 0; k < TThreadCi::kEigenCount; ++k)
            EXPECT_EQ(worker.eigenvalues()[k], k < c.expectedCount ? 1.0 : 0.0) << c.name << k;
    }
}

TEST(QiWorker, NothingToComputeOrToldToStop) {
    InlinePoster poster;
    TThreadCi empty(nullptr, nullptr, 0, poster);
    EXPECT_EQ(empty.Eigenvalues(), 0);
    EXPECT_EQ(empty.BuildAutocorrelation(), 0);

    const std::vector<double> x = oraclePoints();
    TThreadCi stopped(nullptr, x.data(), kN, poster);
    // Stopping comes before the calculation, which must then return 0 and leave the eigenvalues at
    // zero.
    stopped.Terminate();
    EXPECT_TRUE(stopped.Terminated());
    EXPECT_EQ(stopped.Eigenvalues(), 0);
    for (int k = 0; k < TThreadCi::kEigenCount; ++k)
        EXPECT_EQ(stopped.eigenvalues()[k], 0.0);
}

TEST(QiWorker, WorkerCopiesItsPoints) {
    std::vector<double> x = oraclePoints();
    InlinePoster poster;
    TThreadCi worker(nullptr, x.data(), kN, poster);
    // If the worker still read this buffer it would see a flat channel and report 1.0 instead of
    // 10.35503.
    std::fill(x.begin(), x.end(), 0.0);
    ASSERT_EQ(worker.Eigenvalues(), 1);
    EXPECT_NEAR(worker.eigenvalues()[0], 10.35503, 1e-5);
}

TEST(QiChannel, StoresPairedDeviationsOfTheOracle) {
    const std::vector<double> x = oraclePoints();
    InlinePoster poster;
    TVectorCi channel(poster);
    ASSERT_EQ(channel.SetPoints(x.data(), kN), 1);
    ASSERT_EQ(channel.StartWorker(), 1);
    // Inline: stored and ended within the call.
    EXPECT_FALSE(channel.workerRunning());
    EXPECT_EQ(channel.state(), TVectorCi::kStateStored);
    EXPECT_EQ(channel.progress(), 100);
    EXPECT_EQ(channel.running(), 0);
    // Pairs are ordered by size, not by harmonic number, so harmonic 5 takes the fourth place and
    // the fifth is empty.
    const double power[5] = {1.0, 0.49, 0.16, 0.04, 0.0};
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) {
        // A share is a pair's sum divided by the number of points: 2 * 10.35503 / 35 = 1 / 1.69,
        // about 0.592.
        const double share = power[k] / 1.69;
        EXPECT_NEAR(channel.deviation()[k], share - QiReferenceShare[k], 1e-10) << k;
        sum += channel.deviation()[k];
    }
    // The sixth value balances the other five, so all six add up to zero.
    EXPECT_DOUBLE_EQ(channel.deviation()[5], -sum);
}

TEST(QiChannel, DeviationsBalanceAndSharesNeverExceedOne) {
    std::mt19937 rng(77);
    InlinePoster poster;
    // One channel serves all 200 runs, so new points must be accepted after each finished
    // calculation and must replace the earlier results.
    TVectorCi channel(poster);
    for (int run = 0; run < 200; ++run) {
        const std::vector<double> x = pulseLikeWave(rng);
        ASSERT_EQ(channel.SetPoints(x.data(), kN), 1);
        ASSERT_EQ(channel.StartWorker(), 1);
        double sum = 0.0;
        double shares = 0.0;
        for (int k = 0; k < 5; ++k) {
            sum += channel.deviation()[k];
            shares += channel.deviation()[k] + QiReferenceShare[k];
        }
        EXPECT_DOUBLE_EQ(channel.deviation()[5], -sum);
        // The diagonal of ones makes all eigenvalues add up to kN, and none is negative apart from
        // rounding, so five pairs can't exceed a share of 1.
        EXPECT_LE(shares, 1.0 + 1e-12);
        EXPECT_GE(shares, 0.0);
    }
}

TEST(QiChannel, ConstantChannelSharesTwoOverN) {
    InlinePoster poster;
    TVectorCi channel(poster);
    const std::vector<double> flat(kN, 3.0);
    ASSERT_EQ(channel.SetPoints(flat.data(), kN), 1);
    ASSERT_EQ(channel.StartWorker(), 1);
    // Each pair of the identity adds up to 2, so every share is 2 / 35, about 0.057.
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(channel.deviation()[k], 2.0 / kN - QiReferenceShare[k]) << k;
}

TEST(QiChannel, NoPointsEndsWithoutResults) {
    InlinePoster poster;
    TVectorCi channel(poster);
    // Starting still succeeds without points, but the run ends idle with progress 0.
    ASSERT_EQ(channel.StartWorker(), 1);
    EXPECT_FALSE(channel.workerRunning());
    EXPECT_EQ(channel.progress(), 0);
    EXPECT_EQ(channel.state(), TVectorCi::kStateIdle);
    // The deviations must be plain zeros; a share of 0 with the reference subtracted would show up
    // here as a negative value.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(channel.deviation()[k], 0.0);
}

TEST(QiChannel, PointsRefusedBeyondCapacity) {
    InlinePoster poster;
    TVectorCi channel(poster);
    std::vector<double> many(TVectorCi::kPointCapacity + 1, 1.0);
    EXPECT_EQ(channel.SetPoints(many.data(), TVectorCi::kPointCapacity + 1), 0);
    EXPECT_EQ(channel.SetPoints(many.data(), -1), 0);
    EXPECT_EQ(channel.SetPoints(nullptr, 3), 0);
    // The limit itself is allowed, and the refused calls before it must not prevent a valid one.
    EXPECT_EQ(channel.SetPoints(many.data(), TVectorCi::kPointCapacity), 1);
    EXPECT_EQ(channel.pointCount(), TVectorCi::kPointCapacity);
}

} // namespace
