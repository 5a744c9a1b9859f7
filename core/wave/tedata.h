#pragma once
// TEDATA: one sampled wave and the Fourier series of it over a fixed transform size N
// (128 almost everywhere). Pulse channels, averaged beats, KRV curves, beat histories
// and the Qi inputs are all waves of this kind.
//
// Conventions shared by every operation:
// - Operations returning bool give false for refused input (null array, empty wave,
//   count or size below its minimum) and leave the wave unchanged then.
// - Coefficients are indexed by harmonic: cosCoef()[0] is the mean, cosCoef()[k] and
//   sinCoef()[k] are the amplitudes of cos(kθ) and sin(kθ), θ = 2π·position/count.
// - A wave made by SetSpectrum may have a count and coefficients but no values; every
//   reader of values treats it as having none (ValueAt gives 0, Transform refuses).
// - A wave is a value type (copies are deep) and is used by one thread at a time; the
//   static FFT, Resample and Correlation may run on any thread.

#include <span>
#include <string>
#include <vector>

class TEDATA {
public:
    static constexpr int kDefaultTransformSize = 128;

    // Empty wave of transform size 128 (or the given size), newest-first push order.
    // The default constructor is implicit so that records holding waves can be
    // brace-initialised.
    TEDATA() : TEDATA(kDefaultTransformSize) {}
    explicit TEDATA(int transformSize);

    // Drops values and coefficients; count, history limit, position, last value and
    // accumulate count become 0, the harmonic range 1..N/2 - 1. N and the push order stay.
    void Clear();

    // --- filling -----------------------------------------------------------------

    // Values := copy of data[0..n). Refused for a null array or n < 1.
    bool SetData(const double* data, int n);
    // n > 0: the wave becomes n copies of value. n < 1: every present value becomes
    // value (refused when there are none).
    bool Fill(double value, int n);
    // Appends one value; it becomes the last value.
    void Append(double value);
    // Room for n values in all, so that appending up to there does not allocate.
    void Reserve(int n);
    // Appends data[0..n). Refused for a null array or n < 1.
    bool AppendBlock(const double* data, int n);
    // Adds a value to a bounded history. With historyLimit() > 1, a full history first
    // drops its oldest value. appendMode() 0 keeps the newest value at index 0, any
    // other mode at the end. Always succeeds.
    bool PushBounded(double value);
    // Deep copy of other's values, count, N and both coefficient arrays (zero arrays of
    // other's N when it has none). Harmonic range, history settings, accumulate count
    // and signature stay. Refused when other has no values.
    bool Assign(const TEDATA& other);
    // Values, count and N of other; its coefficient arrays (or their absence) too when
    // withCoefficients is set. Refused when other has no values.
    bool CopyData(const TEDATA& other, bool withCoefficients);
    // N := n and count := n; the coefficients become copies of cosines[0..n) and
    // sines[0..n), so the series can be evaluated without values. Values are kept only
    // when there are exactly n of them. Refused for null arrays or n < 2.
    bool SetSpectrum(const double* cosines, const double* sines, int n);

    // --- transform and evaluation ------------------------------------------------

    // Coefficients of the values over N points (values resampled with Resample when the
    // count is not N). Refused without values or when N is not a power of two >= 2.
    // Reuses the coefficient arrays, so repeated transforms do not allocate.
    bool Transform();
    // Linear interpolation at a fractional position, wrapped into [0, count). No
    // interpolation across the end: positions in (count - 1, count) give the last value.
    // 0 without values or for a non-finite position. Sets the last value.
    double ValueAt(double position);
    // Fourier series at a position (a position of count is one full period). from < 0
    // takes harmonicFrom(); 0 <= to < N/2 replaces harmonicTo(); the range is clamped to
    // the coefficient arrays and to >= from. endsOnly sums only the terms of the two
    // bound harmonics. Without coefficients this is ValueAt. Sets the last value and,
    // unless endsOnly, cosPart() and sinPart().
    double SeriesAt(double position, int from = -1, int to = -1, bool endsOnly = false);
    // Stores the position and evaluates SeriesAt over the own harmonic range; read the
    // result with LastValue().
    TEDATA& EvaluateAt(double position);
    double LastValue() const { return lastValue_; }

    // --- resampling and combining -------------------------------------------------

    // Replaces the values by newCount values taken with ValueAt at i·count/newCount and
    // sets mean() to their sum divided by the old count. True without change when the
    // count already is newCount; refused without values or for newCount < 1.
    bool ResampleTo(int newCount);
    // ResampleTo, then Transform.
    bool ResampleAndTransform(int newCount);
    // Combines other into this wave point by point. other is first resampled in place to
    // length values when length >= 1 differs from its count. The first combined wave is
    // copied (Assign, whose result is returned); later ones are added (averaging off) or
    // folded into the running mean of all waves combined (averaging on). Returns the
    // number of waves combined since Clear; 0, with nothing changed, when other has no
    // values.
    int Accumulate(TEDATA& other, int length, bool averaging);
    // Accumulate with averaging of data[0..n) held in a temporary wave of size 128.
    // 0, with nothing changed, for a null array or n < 1.
    int AccumulateSamples(const double* data, int n, int length);

    // Correlation (percent) of other's values against this wave's, over this wave's
    // count but never beyond other's.
    double CorrelationWith(const TEDATA& other) const;

    // Hexadecimal identification of the spectrum: for k = 1..H one digit per cosine
    // coefficient, then one per sine coefficient, each the level 0..15 of the
    // coefficient within the extremes of harmonics 1..H-1. H is capped at N/2. "..."
    // without coefficients. The result is also kept in signature().
    std::string SpectrumSignature(int highestHarmonic);

    // --- static helpers -------------------------------------------------------------

    // In-place forward transform of n points (n a power of two) with the wave's
    // scaling: raw sums strictly inside (-0.001, 0.001) become exactly 0, the others are
    // multiplied by 2/n, and re[0] is then halved, so that re[0] is the mean and re[k],
    // im[k] are the cosine and sine amplitudes of harmonic k. Refused for null arrays or
    // n not a power of two.
    static bool FFT(double* re, double* im, int n);
    // Linear resampling of n source values onto m destination values with a
    // single-precision step (n - 1)/(m - 1): dst[0] = src[0], dst[m-1] ≈ src[n-1].
    // Refused for null arrays, n < 1 or m < 2.
    static bool Resample(const double* src, double* dst, int n, int m);
    // Pearson correlation of a[start..end) with b[start..end), times 100. 0 for null
    // arrays, start < 0, end < 1, an empty range or a constant input.
    static double Correlation(const double* a, const double* b, int start, int end);

    // --- state ----------------------------------------------------------------------

    int count() const { return count_; }
    bool hasValues() const { return !values_.empty(); }
    // count() values, or none for a wave made by SetSpectrum alone. The span stays
    // valid until the next operation that changes the count.
    std::span<const double> values() const { return values_; }
    std::span<double> values() { return values_; }

    bool hasCoefficients() const { return !cosCoef_.empty(); }
    // N coefficients each (empty until Transform, Assign or SetSpectrum).
    std::span<const double> cosCoef() const { return cosCoef_; }
    std::span<const double> sinCoef() const { return sinCoef_; }
    std::span<double> cosCoef() { return cosCoef_; }
    std::span<double> sinCoef() { return sinCoef_; }

    int transformSize() const { return transformSize_; }

    // Own harmonic range of EvaluateAt and of SeriesAt's defaults; a negative `to`
    // means N/2 - 1.
    int harmonicFrom() const { return harmonicFrom_; }
    int harmonicTo() const { return harmonicTo_; }
    void setHarmonicRange(int from, int to) {
        harmonicFrom_ = from;
        harmonicTo_ = to;
    }

    // Greatest count kept by PushBounded when above 1 (0, unbounded, after Clear).
    int historyLimit() const { return historyLimit_; }
    void setHistoryLimit(int limit) { historyLimit_ = limit; }
    // PushBounded order: 0 newest first, non-zero newest last.
    int appendMode() const { return appendMode_; }
    void setAppendMode(int mode) { appendMode_ = mode; }

    double position() const { return position_; }
    double cosPart() const { return cosPart_; }
    double sinPart() const { return sinPart_; }
    int accumulateCount() const { return accumulateCount_; }
    // Level of the last ResampleTo: sum of the new values over the old count.
    double mean() const { return mean_; }
    const std::string& signature() const { return signature_; }

private:
    std::vector<double> values_;
    std::vector<double> cosCoef_;
    std::vector<double> sinCoef_;
    int harmonicFrom_ = 1;
    int harmonicTo_ = 0;
    int transformSize_;
    int count_ = 0;
    int historyLimit_ = 0;
    double position_ = 0.0;
    double lastValue_ = 0.0;
    double cosPart_ = 0.0;
    double sinPart_ = 0.0;
    int appendMode_ = 0;
    int accumulateCount_ = 0;
    double mean_ = 0.0;
    std::string signature_;
};
