/*
 * Measures one pulse beat and correlates successive beat waves. The caller fills the landmarks and
 * the wave; Symmetry reads the wave, while RateValue calls Rise, which needs only the fall time
 * and the sample rate. The measures are stored in the record as well as returned. The correlator
 * keeps one earlier wave, which Push replaces after comparing it with the new one.
 */
#include "core/signal/beatrecord.h"

#include <algorithm>
#include <cmath>

P5::P5() : wave(128) {
    Reset();
}

// The stamp and rate fields are left as they were.
void P5::Reset() {
    for (int k = 0; k < kLandmarks; ++k) {
        time[k] = -1.0;
        value[k] = -1.0;
        relTime[k] = -1.0;
    }
    positiveArea = negativeArea = totalArea = 0;
    span = runLength = 0;
    symmetry = rise = rateValue = 0;
    interval = 1.0;
    edgeFall = -1;
    periodic = valid = hasNegative = waveCount = 0;
    wave.Clear();
}

int P5::Assign(const P5* other) {
    if (!other) return 0;
    if (other != this) *this = *other;
    return 1;
}

double P5::Symmetry() {
    const int n = std::min(waveCount, static_cast<int>(wave.values().size()));
    symmetry = 0;
    if (n < 10) return symmetry;
    const double* w = wave.values().data();
    std::vector<double> sum(n), diff(n);
    // The sums read the same from both ends while the differences change sign, so a mirrored wave
    // has differences of zero.
    for (int i = 0; i < n; ++i) {
        sum[i] = w[i] + w[n - 1 - i];
        diff[i] = w[i] - w[n - 1 - i];
    }
    const int half = n / 2;
    const double first = TEDATA::Correlation(sum.data(), diff.data(), 0, half);
    const double second = TEDATA::Correlation(sum.data(), diff.data(), half, n);
    symmetry = std::max(0.0, (second - first) / 2);
    return symmetry;
}

double P5::Rise(double rate) {
    if (rate <= 0) rate = 1.0;
    // A fall of 10 samples at rate 200 gives 10 * 4 / 200 = 0.2, so the rise is 5.
    const double fall = (edgeFall >= 0 ? edgeFall : time[DownCrossing] - time[Maximum]) * 4 / rate;
    rise = fall > 0.01 ? 1 / fall : 0;
    return rise;
}

double P5::RateValue(double rate) {
    double r = Rise(rate);
    if (r > 20 || r < 1) r = 0;
    // For r = 7.5, 6.25 is cut to 6 and gives 7.2; r below 1.2 gives 0.
    rateValue = std::trunc(r * 5 / 6) * 6 * 0.2;
    return rateValue;
}

DETECTOR_PLS::DETECTOR_PLS(int historyLength, int waveLength) {
    Init(historyLength, waveLength);
}

int DETECTOR_PLS::Init(int historyLength, int waveLength) {
    historyLength_ = historyLength;
    waveLength_ = waveLength;
    previous_.assign(std::max(waveLength, 0), 0.0);
    return 1;
}

double DETECTOR_PLS::Pearson(const double* a, const double* b, int end, int start) {
    if (!a || !b || end < 1 || end <= start) return 0.0;
    start = std::max(start, 0);
    const double n = end - start;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = start; i < end; ++i) {
        sx += a[i];
        sy += b[i];
        sxx += a[i] * a[i];
        syy += b[i] * b[i];
        sxy += a[i] * b[i];
    }
    const double num = sxy - sx * sy / n;
    const double den = (sxx - sx * sx / n) * (syy - sy * sy / n) + 0.0001;
    if (den <= 0) return 0.0;
    return 100 * num / std::sqrt(den);
}

int DETECTOR_PLS::Push(const double* wave, int historyLength) {
    correlation_ = 0;
    // After Clear the stored wave is empty, so the size test makes the next Push with a positive
    // history build it again.
    if (historyLength > 0 &&
        (historyLength != historyLength_ || static_cast<int>(previous_.size()) != waveLength_))
        Init(historyLength, waveLength_);
    if (historyLength < 1 || waveLength_ < 1 || !wave) return 0;
    correlation_ = Pearson(wave, previous_.data(), waveLength_, 0);
    std::copy(wave, wave + waveLength_, previous_.begin());
    return 1;
}

void DETECTOR_PLS::Clear() {
    previous_.clear();
    previous_.shrink_to_fit();
    historyLength_ = 0;
    correlation_ = 0;
}
