#pragma once
// The averaged beat of one pulse position: the last few accepted beats and their
// running average, with the acceptance checks a beat must pass to join it.

#include "core/signal/beatrecord.h"
#include "core/wave/tedata.h"

#include <memory>
#include <vector>

class TP5LIST {
public:
    TP5LIST();
    TP5LIST(const TP5LIST&) = delete;
    TP5LIST& operator=(const TP5LIST&) = delete;

    // Offers a beat: resamples its wave to waveLength, makes room (evicting the oldest
    // beats even when the offer is then refused), measures it and, when the checks
    // pass, adds a copy to the list and the average. 1 when accepted.
    int TryAdd(P5* beat);
    // Inserts a copy of the beat at the front and folds it into the average.
    int AddToAverage(const P5* beat);
    // Takes a beat that is still in the list out of the average (before it is deleted).
    int RemoveFromAverage(const P5* beat);
    // Beat i, 0 = newest; null outside the list.
    const P5* Get(int i) const;
    // Removes beat i without touching the average; -1 resets everything.
    int Delete(int i);
    void Reset();

    int count() const { return static_cast<int>(beats_.size()); }

    int checksOn = 0;
    int capacity = 10;
    int averaging = 1;
    int symmetryCheck = 0;
    int waveLength = 128;
    // 100 - correlation (percent) of the template before and after the last added beat.
    double templateChange = 0;
    TEDATA previousTemplate;
    // The averaged beat (the "template"); its wave has waveLength samples.
    P5 templateBeat;
    double lastSymmetry = 0;
    double lastCorrelation = 0;
    double rateThreshold = 0;
    double lastRateQuality = 0;
    double rate = 1.0;
    int correlationHistory = 0;
    int correlationThreshold = 0;
    int symmetryThreshold = 0;
    DETECTOR_PLS correlator;

private:
    void averageLandmarks(const P5& newest);
    void refreshTemplateSeries();

    std::vector<std::unique_ptr<P5>> beats_; // newest first
};
