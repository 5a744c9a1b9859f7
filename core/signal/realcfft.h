#pragma once
// A bank of single-frequency detectors over a range of frequencies: a running spectral
// analyser fed one sample at a time. Per sample it drives every detector, sums their
// reconstructions, amplitudes and energies and finds the dominant one.

#include "core/signal/realf.h"

#include <vector>

class TRealCFFT {
public:
    // All the detectors of one bank together may take at most this much memory.
    static constexpr double kMaxBankBytes = 256.0 * 1024 * 1024;

    // Owners usually construct it with all zeros and mode 1: an empty bank.
    TRealCFFT(double f0 = 0.0, double df = 0.0, double count = 0.0, double fs = 0.0, int mode = 1);

    // mode >= 1: count detectors at f0 + i·df, all with the window of the band df.
    // mode <= 0: scan upwards from f0 in steps of df, keeping each frequency whose window
    // (one period, fs/N exactly) is shorter than the last kept one; mode < -1 builds them
    // with unit gain. Returns the number of detectors (0: an empty bank, which passes
    // samples through).
    int Setup(double f0, double df, double count, double fs, int mode);
    // As Setup with count fmax/df, cut after the first detector at or above fmax. df <= 0
    // fails (0) and leaves the bank as it was.
    int SetupRange(double f0, double df, double fmax, double fs, int mode);
    double Process(double x);
    int SetSmoothing(double window);
    void SetAcAsData(int flag);
    int Assign(const TRealCFFT* other);
    void Clear();

    // Switches the sensor panel changes between samples.
    int AcAsData() const { return acAsData_; }
    int order = 0;
    int derivativeOutput = 0;
    int outputMode = 0;
    double userGain = 1.0;

    int Count() const { return count_; }
    int SetupMode() const { return setupMode_; }
    double SampleRate() const { return sampleRate_; }
    double FirstFrequency() const { return firstFrequency_; }
    double HighestFrequency() const { return highestFrequency_; }
    double Step() const { return step_; }
    double Gain() const { return gain_; }
    const TReal_F& Detector(int i) const { return detectors_[static_cast<std::size_t>(i)]; }

    double Output() const { return output_; }
    double Input() const { return input_; }
    double OutputSum() const { return outputSum_; }
    double PowerSum() const { return powerSum_; }
    double CosSquareSum() const { return cosSquareSum_; }
    double SinSquareSum() const { return sinSquareSum_; }
    double MeanAmplitude() const { return meanAmplitude_; }
    double EnergySum() const { return energySum_; }
    double EnergyRoot() const { return energyRoot_; }
    double RootChange() const { return rootChange_; }
    double RootChange2() const { return rootChange2_; }
    double DerivativeSum() const { return derivativeSum_; }
    double SinPartSum() const { return sinPartSum_; }
    double CosPartSum() const { return cosPartSum_; }
    int DominantIndex() const { return dominantIndex_; }
    double DominantFrequency() const { return dominantFrequency_; }
    double DominantChange() const { return dominantChange_; }
    double DominantEnergy() const { return dominantEnergy_; }

private:
    int setupFixedStep(double f0, double df, double count, double fs);
    int setupScan(double f0, double df, double count, double fs, int mode);
    void renewDetectors(std::size_t n);

    int acAsData_ = 0;
    double sampleRate_ = 0.0;
    double firstFrequency_ = 0.0;
    double highestFrequency_ = 0.0;
    double step_ = 0.0;
    double dominantFrequency_ = 0.0;
    double previousDominant_ = 0.0;
    double dominantChange_ = 0.0;
    double dominantEnergy_ = 0.0;
    double output_ = 0.0;
    double input_ = 0.0;
    double outputSum_ = 0.0;
    double powerSum_ = 0.0;
    double cosSquareSum_ = 0.0;
    double sinSquareSum_ = 0.0;
    double meanAmplitude_ = 0.0;
    double energySum_ = 0.0;
    double energyRoot_ = 0.0;
    double previousRoot_ = 0.0;
    double rootChange_ = 0.0;
    double previousRootChange_ = 0.0;
    double rootChange2_ = 0.0;
    int dominantIndex_ = -1;
    double derivativeSum_ = 0.0;
    double sinPartSum_ = 0.0;
    double cosPartSum_ = 0.0;
    double gain_ = 1.0;
    int count_ = 0;
    int setupMode_ = 0;
    std::vector<TReal_F> detectors_;
};
