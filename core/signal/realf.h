#pragma once
// Running single-frequency detector: per sample it updates the correlation of the recent
// signal with a cosine and a sine of one frequency and gives the band-pass reconstruction
// of that frequency, its amplitude, energy and optionally a derivative. Also the small
// history ring that the pulse splitter copies beat windows out of.

#include "core/wave/wavefiltr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Memory factor of the forgetting mode of every detector (m = window · KtRealF samples).
// Written by the sensor panel; read on every sample.
extern double KtRealF;

class TReal_F {
public:
    // Longest window a detector accepts: four doubles per sample, 256 MiB at most.
    static constexpr int kMaxWindow = 1 << 23;

    TReal_F() = default;

    // df > 0: by band (window fs/df, k = f/df cycles in it); otherwise by frequency (one
    // period of f). 1 on success; on failure the detector is empty and returns 0.0.
    int Setup(double f, double fs, double df);
    double Process(double x);
    // Clears the sums, the amplitude and the ring position; zeroes the first n history
    // entries (n is bounded by the window).
    void Reset(int n);
    void Assign(const TReal_F& other) { *this = other; }
    // Back to the state of a new detector, keeping its tables: a set-up that asks for the
    // same tables again finds them instead of computing them anew.
    void Renew();

    // 0 sliding window, 1 forgetting accumulator. The forgetting accumulators restart; on
    // the way back to the sliding window its sums are re-derived from the window's products,
    // so that they stay the sum of the window instead of carrying an old offset forever.
    void SetAcAsData(int flag);
    int AcAsData() const { return acAsData_; }
    void SetOrder(int order) { order_ = order; }
    int Order() const { return order_; }
    // Amplitude smoothing over trunc(window) values; none unless above 1.0.
    void SetSmoothing(double window) { smoothing_ = window; }
    double Smoothing() const { return smoothing_; }
    // Tables built with gain 1.0 instead of 2/N from the next set-up on.
    void SetUnitGain(int on) { unitGain_ = on; }
    int UnitGain() const { return unitGain_; }

    int WindowLength() const { return windowLength_; }
    int SetupMode() const { return setupMode_; }
    int RingIndex() const { return ringIndex_; }
    double Frequency() const { return frequency_; }
    double SampleRate() const { return sampleRate_; }
    double BandWidth() const { return bandWidth_; }
    double PhaseStep() const { return phaseStep_; }
    double SumCos() const { return sumCos_; }
    double SumSin() const { return sumSin_; }
    double Power() const { return power_; }
    double Amplitude() const { return amplitude_; }
    double RawAmplitude() const { return rawAmplitude_; }
    double ScaledAmplitude() const { return scaledAmplitude_; }
    double Energy() const { return energy_; }
    double AbsCos() const { return absCos_; }
    double AbsSin() const { return absSin_; }
    double Output() const { return output_; }
    double PartCos() const { return partCos_; }
    double PartSin() const { return partSin_; }
    double Derivative() const { return derivative_; }
    double CosTable(int i) const { return slots_[static_cast<std::size_t>(i)].cosTable; }
    double SinTable(int i) const { return slots_[static_cast<std::size_t>(i)].sinTable; }

    // Heap bytes of a detector with a window of n samples, for callers that budget a bank.
    static double BytesFor(double n);

private:
    // Everything one sample touches lies together.
    struct Slot {
        double cosTable;
        double sinTable;
        double historyCos;
        double historySin;
    };

    void fail();
    int buildTables(int n, double k);
    double forgetFactor();

    double derivative_ = 0.0;
    int order_ = 0;
    double forgetSin_ = 0.0;
    double forgetCos_ = 0.0;
    double amplitude_ = 0.0;
    double power_ = 0.0;
    double frequency_ = 0.0;
    double sumCos_ = 0.0;
    double sumSin_ = 0.0;
    double sampleRate_ = 0.0;
    double bandWidth_ = 0.0;
    double energy_ = 0.0;
    double phaseStep_ = 0.0;
    double scaledAmplitude_ = 0.0;
    double absCos_ = 0.0;
    double absSin_ = 0.0;
    double rawAmplitude_ = 0.0;
    double output_ = 0.0;
    double partSin_ = 0.0;
    double partCos_ = 0.0;
    std::vector<Slot> slots_;
    // What the tables in slots_ were computed for (length 0: nothing).
    int tableLength_ = 0;
    double tableStep_ = 0.0;
    double tableGain_ = 0.0;
    int ringIndex_ = 0;
    int unitGain_ = 0;
    int windowLength_ = 0;
    int setupMode_ = 0;
    double smoothing_ = 1.0;
    TWAVE_FILTR smoother_{8};
    int acAsData_ = 0;

    // Per-sample constants kept out of the loop: f² for the energy, f^order for the
    // derivative, and λ of the forgetting mode for the KtRealF it was computed from.
    double frequencySquared_ = 0.0;
    int powerOrder_ = 0;
    double frequencyPower_ = 1.0;
    bool lambdaValid_ = false;
    double lambdaKt_ = 0.0;
    double lambda_ = 0.0;
};

// Defined here so that a bank of detectors can inline the per-sample step.
inline double TReal_F::forgetFactor() {
    if (!lambdaValid_ || lambdaKt_ != KtRealF) {
        double m = windowLength_ * KtRealF;
        // With m below zero λ = m / (m + 1) leaves 0..1 and the sums diverge.
        if (!(m > 0.0)) m = 0.0;
        lambda_ = m / (m + 1.0);
        lambdaKt_ = KtRealF;
        lambdaValid_ = true;
    }
    return lambda_;
}

inline double TReal_F::Process(double x) {
    if (windowLength_ < 2) return 0.0;
    const int i = ringIndex_;
    ringIndex_ = i + 1 == windowLength_ ? 0 : i + 1;
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    const double c = x * slot.cosTable;
    const double s = x * slot.sinTable;

    if (!acAsData_) {
        sumCos_ += c - slot.historyCos;
        sumSin_ += s - slot.historySin;
        slot.historyCos = c;
        slot.historySin = s;
    } else {
        const double lambda = forgetFactor();
        forgetSin_ += s;
        forgetCos_ += c;
        sumSin_ = forgetSin_;
        sumCos_ = forgetCos_;
        forgetSin_ *= lambda;
        forgetCos_ *= lambda;
    }

    power_ = sumCos_ * sumCos_ + sumSin_ * sumSin_;
    amplitude_ = power_ > 0.0 ? std::sqrt(power_) : 0.0;
    rawAmplitude_ = amplitude_;
    energy_ = 1e-6 * power_ * frequencySquared_;
    if (smoothing_ > 1.0) {
        const double w = std::min(smoothing_, static_cast<double>(kMaxFilterLength));
        amplitude_ = smoother_.MovingAverage(amplitude_, static_cast<int>(w));
    }
    scaledAmplitude_ = amplitude_;
    absCos_ = std::fabs(sumCos_);
    absSin_ = std::fabs(sumSin_);

    partCos_ = sumCos_ * slot.cosTable;
    partSin_ = sumSin_ * slot.sinTable;
    output_ = partCos_ + partSin_;

    derivative_ = 0.0;
    if (order_ > 0) {
        if (powerOrder_ != order_) {
            frequencyPower_ = std::pow(frequency_, order_);
            powerOrder_ = order_;
        }
        // The pattern of signs and tables repeats every four orders.
        const double s1 = ((order_ + 1) / 2) % 2 == 0 ? 1.0 : -1.0;
        const double s2 = (order_ / 2) % 2 == 0 ? 1.0 : -1.0;
        const bool even = order_ % 2 == 0;
        const double t1 = even ? slot.cosTable : slot.sinTable;
        const double t2 = even ? slot.sinTable : slot.cosTable;
        derivative_ = (s1 * sumCos_ * t1 + s2 * sumSin_ * t2) * 0.01 * frequencyPower_;
    }
    return output_;
}

// Ring of doubles that hands out copies of its latest values.
class TWaveStack {
public:
    explicit TWaveStack(int length);

    // Frees and reallocates a zeroed ring; 0 (and no ring) when length < 2.
    int SetLength(int length);
    void Push(double x);
    // The i-th oldest value (0 = oldest) for 0 <= i < length; 0.0 otherwise.
    double ValueAt(int i) const;
    // The n values that end skip values before the newest, oldest first; positions outside
    // the ring give 0.0. The array belongs to the stack and is replaced by the next call;
    // null for n < 1.
    const double* CopyLast(int skip, int n);
    void Clear();

    int Length() const { return length_; }
    int PushCount() const { return pushCount_; }
    double LastValue() const { return lastValue_; }

private:
    std::vector<double> buffer_;
    double lastValue_ = 0.0;
    int length_ = 0;
    int writeIndex_ = 0;
    int pushCount_ = 0;
    std::vector<double> copy_;
};
