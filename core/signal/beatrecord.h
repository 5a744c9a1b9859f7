#pragma once
// One pulse beat as the beat collector cuts it from the sample stream, and the
// correlator that compares each offered beat with the one offered before it.

#include "core/wave/tedata.h"

#include <vector>

// The record of one beat: five landmarks, areas, rhythm data, its samples as a wave
// and the measures that decide whether it may join the averaged beat.
class P5 {
public:
    // Landmark indexes of time, value and relTime.
    enum Landmark { Start = 0, Maximum = 1, DownCrossing = 2, Minimum = 3, End = 4 };
    static constexpr int kLandmarks = 5;

    P5();

    // Every measure back to "not set"; the wave emptied.
    void Reset();
    // Copies every field and the wave; 0 for an absent other.
    int Assign(const P5* other);

    // Mirror symmetry of the wave (percent-based); 0 for fewer than 10 samples. Stored.
    double Symmetry();
    // 1 / (four times the fall from the maximum to the downward crossing, in seconds
    // when rate is the sample rate), or 0 when that time is 0.01 s or less; the fall is
    // edgeFall where that is set. Stored.
    double Rise(double rate);
    // Rise quantised down to a multiple of 1.2; 0 outside 1..20. Stored.
    double RateValue(double rate);

    // Times are in samples of the collector's counter (fractional where interpolated);
    // -1 where not set.
    double time[kLandmarks];
    double value[kLandmarks];
    double positiveArea = 0;
    double negativeArea = 0;
    double totalArea = 0;
    // From the downward crossing of the oldest comparable earlier beat to this one's.
    double span = 0;
    double runLength = 0;
    // Samples to the previous candidate beat (between maxima), later the wave's length.
    double interval = 1.0;
    double relTime[kLandmarks];
    int periodic = 0;
    int valid = 0;
    int hasNegative = 0;
    // Kept equal to wave.count by every writer of the wave.
    int waveCount = 0;
    TEDATA wave;
    double symmetry = 0;
    double rise = 0;
    double rateValue = 0;
    // Day number of the moment the beat was offered to the template.
    double stamp = 0;
    // Sample rate in force when the beat entered a template.
    double rate = 0;
    // Samples the rising edge's own lobe of the slope falls for, where a second positive
    // lobe held the slope above zero long after it; -1 where the fall to the downward
    // crossing is that lobe's.
    double edgeFall = -1;
};

// Pearson correlation (percent) of each wave handed in with the previous one.
class DETECTOR_PLS {
public:
    DETECTOR_PLS(int historyLength = 0, int waveLength = 128);

    // Previous wave becomes waveLength zeros; always 1.
    int Init(int historyLength, int waveLength);
    // Correlation of a[start..end-1] with b[start..end-1] in percent; a tiny term in the
    // denominator makes a constant wave correlate 0 instead of dividing by zero.
    static double Pearson(const double* a, const double* b, int end, int start);
    // Correlates a wave of waveLength values with the previous one and keeps it.
    // A changed positive history length starts afresh (against zeros). 0 when the
    // history length or the wave length is below 1: correlation 0, nothing kept.
    int Push(const double* wave, int historyLength);
    void Clear();

    double correlation() const { return correlation_; }
    int historyLength() const { return historyLength_; }
    int waveLength() const { return waveLength_; }
    const std::vector<double>& previousWave() const { return previous_; }

private:
    std::vector<double> previous_;
    double correlation_ = 0;
    int historyLength_ = 0;
    int waveLength_ = 0;
};
