/*
 * Stores a sampled wave, turns it into Fourier coefficients and evaluates either form at
 * fractional positions. Transform brings the values to N points and runs the in-place FFT;
 * SeriesAt then sums harmonics, or falls back to ValueAt while there are no coefficients. SetData,
 * Fill and the append calls leave existing coefficients as they were, so Transform has to run
 * again before the series follows the new samples. Accumulate builds a sum or a running mean from
 * many waves, point by point.
 */
#include "core/wave/tedata.h"

#include "core/wave/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int sizeOf(const std::vector<double>& v) {
    return static_cast<int>(v.size());
}

// Level 0..15 of a coefficient within [low, low + range); NaN counts as 0.
int signatureLevel(double value, double low, double range) {
    // Value 3 with low 1 and range 4 gives 0.5 * 16 = 8, so level 8.
    const double x = (value - low) / range * 16.0;
    if (!(x >= 1.0)) return 0;
    // The maximum itself gives 16, one above the last digit. Capping before the cast also keeps
    // huge values out of the int conversion.
    if (x >= 15.0) return 15;
    return static_cast<int>(x);
}

// Raw transform sums strictly inside (-0.001, 0.001) are noise of the summation and
// become exactly 0; the others take the amplitude scale.
void scaleRawSums(double* sums, int n, double scale) {
    // A factor of 0 instead of a branch keeps the loop vectorised; adding +0.0 turns the
    // -0.0 of a small negative sum into a plain 0.
    for (int k = 0; k < n; ++k) {
        const double x = sums[k];
        sums[k] = x * (std::abs(x) < 0.001 ? 0.0 : scale) + 0.0;
    }
}

} // namespace

TEDATA::TEDATA(int transformSize) : transformSize_(transformSize) {
    Clear();
}

void TEDATA::Clear() {
    // clear() keeps the capacity: waves are cleared and refilled in every beat loop.
    values_.clear();
    cosCoef_.clear();
    sinCoef_.clear();
    count_ = 0;
    historyLimit_ = 0;
    position_ = 0.0;
    lastValue_ = 0.0;
    harmonicFrom_ = 1;
    // For N = 128 this is 63, the last harmonic below N/2.
    harmonicTo_ = transformSize_ / 2 - 1;
    accumulateCount_ = 0;
}

bool TEDATA::SetData(const double* data, int n) {
    if (!data || n < 1) return false;
    // data must not point into this wave's own values, as std::vector::assign does not accept a
    // range of itself.
    values_.assign(data, data + n);
    count_ = n;
    return true;
}

bool TEDATA::Fill(double value, int n) {
    if (n > 0) {
        values_.assign(static_cast<std::size_t>(n), value);
        count_ = n;
        return true;
    }
    if (values_.empty()) return false;
    std::fill(values_.begin(), values_.end(), value);
    return true;
}

void TEDATA::Append(double value) {
    values_.push_back(value);
    count_ = sizeOf(values_);
    lastValue_ = value;
}

void TEDATA::Reserve(int n) {
    if (n > 0) values_.reserve(static_cast<std::size_t>(n));
}

bool TEDATA::AppendBlock(const double* data, int n) {
    if (!data || n < 1) return false;
    // Unlike Append, this leaves lastValue_ alone.
    values_.insert(values_.end(), data, data + n);
    count_ = sizeOf(values_);
    return true;
}

bool TEDATA::PushBounded(double value) {
    if (values_.empty()) {
        values_.assign(1, value);
        count_ = 1;
        return true;
    }
    const bool newestFirst = appendMode_ == 0;
    if (historyLimit_ > 1 && sizeOf(values_) >= historyLimit_) {
        // Leaves room for the new value. If the limit was lowered meanwhile, several go at once: 7
        // values under a limit of 5 are cut to the newest 4, then grow to 5.
        const int keep = historyLimit_ - 1;
        if (newestFirst)
            values_.resize(static_cast<std::size_t>(keep));
        else
            values_.erase(values_.begin(), values_.end() - keep);
    }
    if (newestFirst)
        values_.insert(values_.begin(), value);
    else
        values_.push_back(value);
    count_ = sizeOf(values_);
    return true;
}

bool TEDATA::Assign(const TEDATA& other) {
    if (!other.hasValues()) return false;
    if (&other == this) return true;
    values_ = other.values_;
    count_ = sizeOf(values_);
    transformSize_ = other.transformSize_;
    if (other.hasCoefficients()) {
        cosCoef_ = other.cosCoef_;
        sinCoef_ = other.sinCoef_;
    } else {
        // Zero arrays still count as coefficients, so SeriesAt on the copy gives 0 where the
        // source would have fallen back to ValueAt.
        const auto n = static_cast<std::size_t>(std::max(transformSize_, 0));
        cosCoef_.assign(n, 0.0);
        sinCoef_.assign(n, 0.0);
    }
    return true;
}

bool TEDATA::CopyData(const TEDATA& other, bool withCoefficients) {
    if (!other.hasValues()) return false;
    if (&other == this) return true;
    values_ = other.values_;
    count_ = sizeOf(values_);
    transformSize_ = other.transformSize_;
    if (withCoefficients) {
        cosCoef_ = other.cosCoef_;
        sinCoef_ = other.sinCoef_;
    }
    return true;
}

bool TEDATA::SetSpectrum(const double* cosines, const double* sines, int n) {
    if (!cosines || !sines || n < 2) return false;
    transformSize_ = n;
    count_ = n;
    cosCoef_.assign(cosines, cosines + n);
    sinCoef_.assign(sines, sines + n);
    // Values that do not span the new count would contradict it; a matching set stays.
    if (sizeOf(values_) != n) values_.clear();
    return true;
}

bool TEDATA::Transform() {
    const int n = transformSize_;
    if (values_.empty() || n < 2 || !fft::isPowerOfTwo(n)) return false;
    // cosCoef_ serves as the real input and sinCoef_ as the zero imaginary part; the FFT then
    // overwrites both with the coefficients, so no scratch buffer is needed.
    cosCoef_.resize(static_cast<std::size_t>(n));
    sinCoef_.assign(static_cast<std::size_t>(n), 0.0);
    if (sizeOf(values_) == n)
        std::copy(values_.begin(), values_.end(), cosCoef_.begin());
    else
        Resample(values_.data(), cosCoef_.data(), sizeOf(values_), n);
    return FFT(cosCoef_.data(), sinCoef_.data(), n);
}

double TEDATA::ValueAt(double position) {
    lastValue_ = 0.0;
    const int n = sizeOf(values_);
    if (n == 0 || !std::isfinite(position)) return 0.0;
    // fmod keeps the sign of the position: with n = 10, -12.5 gives -2.5, which the next line
    // lifts to 7.5.
    double p = std::fmod(position, double(n));
    if (p < 0.0) p += n;
    // A tiny negative position plus n can round up to n itself.
    if (p >= n) p = 0.0;
    const int i = static_cast<int>(p);
    double result;
    if (p == i)
        result = values_[i];
    else if (i + 1 < n)
        result = values_[i] + (values_[i + 1] - values_[i]) * (p - i);
    else
        result = values_[n - 1];
    lastValue_ = result;
    return result;
}

double TEDATA::SeriesAt(double position, int from, int to, bool endsOnly) {
    if (!hasCoefficients()) return ValueAt(position);
    lastValue_ = 0.0;
    if (count_ < 1 || !std::isfinite(position)) return 0.0;

    const int half = transformSize_ / 2;
    int lo = from < 0 ? std::max(harmonicFrom_, 0) : from;
    int hi = harmonicTo_ < 0 ? half - 1 : harmonicTo_;
    // A `to` of N/2 or more is ignored, not capped: with N = 128, to = 64 leaves the wave's own
    // upper harmonic in force.
    if (to >= 0 && to < half) hi = to;
    const int last = std::min(sizeOf(cosCoef_), sizeOf(sinCoef_)) - 1;
    // std::clamp needs its lower bound not above its upper one, so lo is limited first. A hi below
    // lo is then raised to lo, and at least one harmonic is summed.
    lo = std::min(lo, last);
    hi = std::clamp(hi, lo, last);

    // The period is count_, not N: a wave of 200 samples transformed over 128 points still takes
    // positions in samples, so position 50 is a quarter turn.
    const double theta = 2.0 * std::numbers::pi * position / count_;
    const double* c = cosCoef_.data();
    const double* s = sinCoef_.data();
    if (endsOnly) {
        lastValue_ = std::cos(lo * theta) * c[lo] + std::sin(lo * theta) * s[lo] +
                     std::cos(hi * theta) * c[hi] + std::sin(hi * theta) * s[hi];
        return lastValue_;
    }
    // cos(kθ), sin(kθ) advance by a rotation through θ: two trigonometric calls per
    // point instead of two per harmonic; the drift over 64 steps stays near 1e-14.
    const double c1 = std::cos(theta), s1 = std::sin(theta);
    double ck = std::cos(lo * theta), sk = std::sin(lo * theta);
    double cosSum = 0.0, sinSum = 0.0;
    for (int k = lo; k <= hi; ++k) {
        cosSum += ck * c[k];
        sinSum += sk * s[k];
        // ck has to keep its old value until sk has been advanced, since both new values come from
        // the old pair.
        const double next = ck * c1 - sk * s1;
        sk = sk * c1 + ck * s1;
        ck = next;
    }
    cosPart_ = cosSum;
    sinPart_ = sinSum;
    lastValue_ = cosSum + sinSum;
    return lastValue_;
}

TEDATA& TEDATA::EvaluateAt(double position) {
    position_ = position;
    // The negative bounds select the wave's own harmonic range.
    SeriesAt(position, -1, -1, false);
    return *this;
}

bool TEDATA::ResampleTo(int newCount) {
    if (values_.empty() || newCount < 1) return false;
    const int oldCount = sizeOf(values_);
    if (newCount == oldCount) return true;
    std::vector<double> resampled(static_cast<std::size_t>(newCount));
    double sum = 0.0;
    for (int i = 0; i < newCount; ++i) {
        // The step is oldCount / newCount, as for a periodic wave: 4 values to 8 are read at 0,
        // 0.5 up to 3.5. Resample instead maps the last sample onto the last, so the two give
        // different points.
        resampled[i] = ValueAt(double(i) * oldCount / newCount);
        sum += resampled[i];
    }
    values_.swap(resampled);
    count_ = newCount;
    mean_ = sum / oldCount;
    return true;
}

bool TEDATA::ResampleAndTransform(int newCount) {
    return ResampleTo(newCount) && Transform();
}

int TEDATA::Accumulate(TEDATA& other, int length, bool averaging) {
    // A wave without values would be folded in as zeros and skew the mean.
    if (!other.hasValues()) return 0;
    // This changes the caller's wave, not a copy.
    if (length >= 1 && length != other.count()) other.ResampleTo(length);
    accumulateCount_ = std::max(accumulateCount_ + 1, 1);
    if (accumulateCount_ == 1) return Assign(other) ? 1 : 0;

    const int k = accumulateCount_;
    const int otherCount = sizeOf(other.values_);
    for (int i = 0; i < sizeOf(values_); ++i) {
        // The first wave fixes the length: points missing from a shorter one count as 0, and those
        // beyond are ignored. When averaging, a mean of 4 over two waves and a third value of 10
        // give (4 * 2 + 10) / 3 = 6.
        const double o = i < otherCount ? other.values_[i] : 0.0;
        if (averaging)
            values_[i] = (values_[i] * (k - 1) + o) / k;
        else
            values_[i] += o;
    }
    return k;
}

int TEDATA::AccumulateSamples(const double* data, int n, int length) {
    if (!data || n < 1) return 0;
    // The temporary takes any resampling, so the caller's array stays untouched.
    TEDATA samples(kDefaultTransformSize);
    samples.SetData(data, n);
    return Accumulate(samples, length, true);
}

double TEDATA::CorrelationWith(const TEDATA& other) const {
    const int n = std::min(sizeOf(values_), sizeOf(other.values_));
    if (n < 1) return 0.0;
    return Correlation(other.values_.data(), values_.data(), 0, n);
}

std::string TEDATA::SpectrumSignature(int highestHarmonic) {
    const int size = std::min(sizeOf(cosCoef_), sizeOf(sinCoef_));
    if (size == 0 || transformSize_ < 2) {
        signature_ = "...";
        return signature_;
    }
    // The size - 1 bound keeps index h, read by the digit loops, inside both arrays.
    const int h = std::min({highestHarmonic, transformSize_ / 2, size - 1});
    signature_.clear();
    if (h < 1) return signature_;

    // The extremes start from harmonic 1's coefficients.
    double maxC = cosCoef_[1], minC = maxC, maxS = sinCoef_[1], minS = maxS;
    // Harmonic h stays out of the extremes but still gets a digit, so its coefficient can lie
    // outside them; signatureLevel then limits it to 0 or 15.
    for (int k = 1; k < h; ++k) {
        maxC = std::max(maxC, cosCoef_[k]);
        minC = std::min(minC, cosCoef_[k]);
        maxS = std::max(maxS, sinCoef_[k]);
        minS = std::min(minS, sinCoef_[k]);
    }
    double rangeC = maxC - minC, rangeS = maxS - minS;
    // Equal coefficients would give a zero range and a division by zero; with 1 instead, a
    // coefficient equal to the minimum gets digit 0.
    if (!(rangeC > 0.0)) rangeC = 1.0;
    if (!(rangeS > 0.0)) rangeS = 1.0;

    static constexpr char kHex[] = "0123456789ABCDEF";
    signature_.reserve(static_cast<std::size_t>(2 * h));
    for (int k = 1; k <= h; ++k)
        signature_ += kHex[signatureLevel(cosCoef_[k], minC, rangeC)];
    for (int k = 1; k <= h; ++k)
        signature_ += kHex[signatureLevel(sinCoef_[k], minS, rangeS)];
    return signature_;
}

bool TEDATA::FFT(double* re, double* im, int n) {
    if (!re || !im) return false;
    // Null also covers sizes above 2^24, and it comes before the arrays are touched.
    const fft::Radix2Tables* tables = fft::tablesFor(n);
    if (!tables) return false;
    tables->butterflies(re, im);
    const double scale = 2.0 / n;
    scaleRawSums(re, n, scale);
    scaleRawSums(im, n, scale);
    // Harmonic 0 has no factor 2: a constant 3 over 128 points sums to 384, scales to 6 and halves
    // to 3.
    re[0] *= 0.5;
    return true;
}

bool TEDATA::Resample(const double* src, double* dst, int n, int m) {
    if (!src || !dst || n < 1 || m < 2) return false;
    // Single precision on purpose: stored waves were resampled this way, and results
    // derived from them must not move.
    const float step = float(n - 1) / float(m - 1);
    for (int k = 0; k < m; ++k) {
        const float x = float(k) * step;
        // Rounding in float can carry x past the last source index. The cap, with the i == n - 1
        // test below, keeps src[i + 1] inside the array. With n = 5 and m = 9 the step is 0.5, so
        // k = 3 reads halfway between src[1] and src[2].
        const int i = std::min(static_cast<int>(x), n - 1);
        if (x == float(i) || i == n - 1)
            dst[k] = src[i];
        else
            dst[k] = src[i] + (src[i + 1] - src[i]) * (double(x) - i);
    }
    return true;
}

double TEDATA::Correlation(const double* a, const double* b, int start, int end) {
    if (!a || !b || start < 0 || end < 1 || end <= start) return 0.0;
    // Sums are taken about the first pair: the same coefficient, but a constant input
    // then gives an exact zero variance instead of rounding noise.
    const double a0 = a[start], b0 = b[start];
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int i = start; i < end; ++i) {
        const double x = a[i] - a0, y = b[i] - b0;
        sa += x;
        sb += y;
        saa += x * x;
        sbb += y * y;
        sab += x * y;
    }
    const double n = end - start;
    // num and den hold sums, not averages: the divisions by n that would make them covariance and
    // variances cancel in the final quotient.
    const double num = sab - sa * sb / n;
    const double den = (saa - sa * sa / n) * (sbb - sb * sb / n);
    // The negated test also catches NaN, so a NaN among the samples gives 0 rather than spreading
    // to the caller.
    if (!(den > 0.0)) return 0.0;
    return 100.0 * num / std::sqrt(den);
}
