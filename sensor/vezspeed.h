#pragma once
// TVEZSpeed: the sensor's real sample rate and its steadiness, estimated from the size
// and timing of the stream's batches over a window of 60 batches.

#include "core/wave/wavefiltr.h"
#include "sensor/porttiming.h"

class TVEZSpeed {
public:
    // `timing` gives the tick of each batch; null means the driver's global timing.
    explicit TVEZSpeed(PortTiming* timing = nullptr);

    double AvgQuality = 0;
    double SampleSum = 0;
    double Quality = 0;
    double PrevTick = 0;
    double Tick = 0;
    double MsSum = 0;
    double RateWork = 0;
    double Rate = 0;
    double Rate1 = 0;
    double Rate2 = 0;
    double Rate3 = 0;
    double RawRate = 0;
    int RateInt = 0;
    int Window = 60;
    int Warmup = 0;
    int Stable = 0;
    TWAVE_FILTR MsFilter{60};
    TWAVE_FILTR SampleFilter{60};
    TWAVE_FILTR RateFilter{60};
    TWAVE_FILTR QualityFilter{60};

    // Primes the averages from the last stream (or from 32 ms, 12 samples, 375 Hz).
    void Reset();
    // One batch of n samples; returns the rate in whole Hz.
    double Update(int n);

    void setTiming(PortTiming* timing) { timing_ = timing; }

private:
    PortTiming* timing_;
};
