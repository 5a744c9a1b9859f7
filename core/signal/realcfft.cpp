/*
 * Builds a bank of detectors and sums their results for each incoming sample. Setup checks the
 * arguments and then either spaces the detectors evenly or scans for frequencies with distinct
 * window lengths; both ways test the memory needed before any detector is built. Process runs the
 * whole bank on one sample, and its change values depend on the sample before, so samples must
 * arrive in order. With no detectors it hands the sample back untouched.
 */
#include "core/signal/realcfft.h"

#include <cmath>
#include <limits>

TRealCFFT::TRealCFFT(double f0, double df, double count, double fs, int mode) {
    Setup(f0, df, count, fs, mode);
}

void TRealCFFT::Clear() {
    detectors_.clear();
    detectors_.shrink_to_fit();
    count_ = 0;
}

int TRealCFFT::Setup(double f0, double df, double count, double fs, int mode) {
    count_ = 0;
    gain_ = 1.0;
    setupMode_ = mode;
    highestFrequency_ = 0.0;
    // The comparisons are written negated so that a NaN, which fails every comparison, is refused
    // too.
    if (!(fs >= 1.0) || !(count >= 1.0) || !(df > 0.0) || !std::isfinite(fs) ||
        !std::isfinite(df) || !std::isfinite(f0)) {
        Clear();
        return 0;
    }
    const int n =
        mode >= 1 ? setupFixedStep(f0, df, count, fs) : setupScan(f0, df, count, fs, mode);
    if (n > 0) highestFrequency_ = detectors_.back().Frequency();
    return n;
}

// Renew puts the detectors back to their defaults, so switches such as the unit gain must be set
// again afterwards.
void TRealCFFT::renewDetectors(std::size_t n) {
    // The detectors kept take their tables along: a set-up that changes only the count or
    // the switches computes no table again.
    detectors_.resize(n);
    for (TReal_F& d : detectors_)
        d.Renew();
}

int TRealCFFT::setupFixedStep(double f0, double df, double count, double fs) {
    count_ = 0;
    sampleRate_ = fs;
    firstFrequency_ = f0;
    step_ = df;
    // Every detector has the window of the band; refuse a bank that would not fit.
    const double q = fs / df + 0.55555555;
    // A window that does not fit counts as 0 slots here, so the estimate covers only the detector
    // objects.
    const double window = q >= 2.0 && q < TReal_F::kMaxWindow + 1.0 ? std::trunc(q) : 0.0;
    const double wanted = std::trunc(count);
    // The product is compared as a double before the cast to int below, so a huge count is refused
    // instead of overflowing.
    if (wanted * TReal_F::BytesFor(window) > kMaxBankBytes) {
        Clear();
        return 0;
    }

    const int total = static_cast<int>(wanted);
    renewDetectors(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i)
        detectors_[static_cast<std::size_t>(i)].Setup(f0 + i * df, fs, df);
    count_ = total;
    // Undo the 2/N of the detectors' tables in the reconstruction.
    gain_ = detectors_[0].WindowLength() / 2.0;
    return count_;
}

int TRealCFFT::setupScan(double f0, double df, double count, double fs, int mode) {
    count_ = 0;
    sampleRate_ = fs;
    firstFrequency_ = f0;
    step_ = df;

    // First pass: which probe frequencies give a strictly shorter window than the last one
    // kept. The probe's arithmetic is that of a set-up by frequency: N = trunc(fs / f).
    // Without a positive start there is no first window to be shorter than.
    double shortest =
        f0 > 0.0 ? std::trunc(fs / f0 + 1.0) : std::numeric_limits<double>::infinity();
    const double lowest = fs / (TReal_F::kMaxWindow + 1.0); // below it no window fits
    const double maxSteps = std::trunc(count);
    std::vector<double> kept;
    double bytes = 0.0;
    double f = f0;
    // With fs = 100, f0 = 10 and df = 1, the probe keeps 10 (window 10), goes on to 11 (window 9),
    // moves to 11.11 and then tries 12.11 (window 8). Steps are counted whether or not a frequency
    // is kept, so count limits the probes and not the detectors.
    for (double step = 0.0; step < maxSteps; step += 1.0) {
        const double q = fs / f;
        if (f > 0.0 && q >= 2.0 && q < TReal_F::kMaxWindow + 1.0) {
            const double n = std::trunc(q);
            if (n < shortest) {
                kept.push_back(f);
                bytes += TReal_F::BytesFor(n);
                if (bytes > kMaxBankBytes) {
                    Clear();
                    return 0;
                }
                shortest = n;
                // The next step starts from the exact frequency of the window just kept, not from
                // the probe.
                f = fs / n;
            }
        } else if (f < lowest) {
            // Walk over the frequencies too low for any window in one stride.
            const double skip = std::floor((lowest - f) / df) - 1.0;
            // The stride stops short of the lowest usable frequency and the normal step below
            // finishes it: from 0 towards 5 with df = 1 it skips 4, then adds 1. The skipped steps
            // still count against maxSteps.
            if (skip > 0.0) {
                f += skip * df;
                step += skip;
                if (step >= maxSteps) break;
            }
        }
        const double next = f + df;
        // Without this test a df lost in rounding would repeat the same probe until the steps ran
        // out.
        if (next == f) break; // a step too small to move on
        f = next;
        if (f >= fs / 2.0) break;
    }

    // Second pass: build the detectors the probe kept.
    renewDetectors(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        TReal_F& d = detectors_[i];
        // The gain has to be chosen before Setup, which fills the tables with it.
        d.SetUnitGain(mode < -1 ? 1 : 0);
        // A negative df selects the set-up by frequency, which cuts the same probe to the same
        // window length as the first pass did.
        d.Setup(kept[i], fs, -1.0);
    }
    count_ = static_cast<int>(kept.size());
    if (mode < -1 && count_ > 0) gain_ = 4.0 / detectors_[0].WindowLength();
    return count_;
}

// In fixed-step mode f0 = 5, df = 1 and fmax = 10 first give ten detectors, 5 to 14. The one at 10
// has index 5, so the bank is set up again with 6.
int TRealCFFT::SetupRange(double f0, double df, double fmax, double fs, int mode) {
    if (!(df > 0.0)) return 0;
    const double wanted = std::trunc(fmax / df);
    int n = Setup(f0, df, wanted, fs, mode);
    if (n > 0 && highestFrequency_ > fmax) {
        int cut = n;
        for (int i = 0; i < n; ++i) {
            if (detectors_[static_cast<std::size_t>(i)].Frequency() >= fmax) {
                cut = i + 1;
                break;
            }
        }
        n = Setup(f0, df, cut, fs, mode);
    }
    return n;
}

int TRealCFFT::SetSmoothing(double window) {
    if (count_ < 1) return 0;
    for (TReal_F& d : detectors_)
        d.SetSmoothing(window);
    return 1;
}

void TRealCFFT::SetAcAsData(int flag) {
    acAsData_ = flag;
    for (TReal_F& d : detectors_)
        d.SetAcAsData(flag);
}

// The per-sample results, order, derivativeOutput and acAsData_ of this bank are not copied. An
// empty source empties this bank.
int TRealCFFT::Assign(const TRealCFFT* other) {
    if (other == this) return count_ > 0 ? 1 : 0;
    if (!other || other->count_ < 1) {
        Clear();
        return 0;
    }
    count_ = other->count_;
    sampleRate_ = other->sampleRate_;
    firstFrequency_ = other->firstFrequency_;
    highestFrequency_ = other->highestFrequency_;
    step_ = other->step_;
    gain_ = other->gain_;
    userGain = other->userGain;
    outputMode = other->outputMode;
    setupMode_ = other->setupMode_;
    detectors_ = other->detectors_;
    return 1;
}

double TRealCFFT::Process(double x) {
    if (count_ < 1) return x;
    input_ = x;
    double outSum = 0.0, derivSum = 0.0, sinSum = 0.0, cosSum = 0.0;
    double power = 0.0, cosSq = 0.0, sinSq = 0.0, amp = 0.0, energy = 0.0;
    int dominant = -1;
    // Starting from 0 means that only a positive energy can win; a silent bank leaves the dominant
    // index at -1.
    double best = 0.0;
    for (int i = 0; i < count_; ++i) {
        TReal_F& d = detectors_[static_cast<std::size_t>(i)];
        // The order is passed on with every sample because it may be changed between samples.
        d.SetOrder(order);
        outSum += d.Process(x);
        derivSum += d.Derivative();
        power += d.Power();
        amp += d.ScaledAmplitude();
        const double e = d.Energy();
        energy += e;
        if (e > best) { // ties keep the lower index
            dominant = i;
            best = e;
        }
        cosSq += d.AbsCos() * d.AbsCos();
        sinSq += d.AbsSin() * d.AbsSin();
        cosSum += d.PartCos();
        sinSum += d.PartSin();
    }
    dominantIndex_ = dominant;
    dominantFrequency_ = 0.0;
    if (dominant < 0) {
        dominantEnergy_ = 0.0;
    } else {
        dominantFrequency_ = detectors_[static_cast<std::size_t>(dominant)].Frequency();
        dominantChange_ = dominantFrequency_ - previousDominant_;
        dominantEnergy_ = best;
    }
    // Without a dominant detector this stores 0, so the next one found reports its whole frequency
    // as the change.
    previousDominant_ = dominantFrequency_;

    const double scale = gain_ * userGain;
    outputSum_ = outSum * scale;
    cosPartSum_ = cosSum * scale;
    sinPartSum_ = sinSum * scale;
    powerSum_ = power * 1e-6 * userGain;
    cosSquareSum_ = cosSq * 1e-6 * userGain;
    sinSquareSum_ = sinSq * 1e-6 * userGain;
    meanAmplitude_ = amp / count_;
    derivativeSum_ = derivSum;
    energySum_ = energy;

    energyRoot_ = energy > 0.0 ? std::sqrt(energy) : 0.0;
    // First and second differences of the root: from rest, roots of 2 and 5 give changes of 2 and
    // 3 and second changes of 2 and 1. The previous values may be overwritten only after both are
    // taken.
    rootChange_ = energyRoot_ - previousRoot_;
    rootChange2_ = rootChange_ - previousRootChange_;
    previousRootChange_ = rootChange_;
    previousRoot_ = energyRoot_;

    // Mode 0 returns the input although the sums were still computed; derivativeOutput overrides
    // either choice.
    output_ = outputMode == 0 ? x : outputSum_;
    if (derivativeOutput) output_ = derivativeSum_;
    return output_;
}
