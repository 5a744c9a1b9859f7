/*
 * Keeps a short list of accepted beats and an average that is updated in place instead of being
 * summed anew. TryAdd brings the wave to the common length, makes room, measures the beat and
 * hands it to AddToAverage if the enabled checks pass. Both averaging steps take their weight from
 * count(), so a beat must already be in the list when added to the average and still be there when
 * taken out. After the template's samples change, its series is refreshed.
 */
#include "core/signal/beattemplate.h"

#include <algorithm>
#include <cmath>

TP5LIST::TP5LIST() : previousTemplate(128), correlator(0, 128) {}

int TP5LIST::TryAdd(P5* beat) {
    if (!beat || !beat->wave.hasValues()) return 0;
    // The caller's beat is changed here: its wave is replaced by one with the right transform
    // size, then resampled if its sample count differs.
    if (beat->wave.transformSize() != waveLength) {
        TEDATA resized(waveLength);
        resized.SetData(beat->wave.values().data(), beat->wave.count());
        beat->wave = std::move(resized);
    }
    if (beat->wave.count() != waveLength && !beat->wave.ResampleAndTransform(waveLength)) return 0;
    beat->waveCount = beat->wave.count();

    capacity = std::max(capacity, 1);
    while (count() >= capacity) {
        // The average must be corrected before pop_back, since RemoveFromAverage counts the
        // leaving beat in n.
        RemoveFromAverage(beats_.back().get());
        beats_.pop_back();
    }

    lastSymmetry = beat->Symmetry();
    // This runs before the checks, so a refused beat still becomes the wave that the next one is
    // compared with.
    correlator.Push(beat->wave.values().data(), correlationHistory);
    lastCorrelation = correlationHistory < 1 ? 0.0 : correlator.correlation();
    const double q = beat->RateValue(rate);
    // The quality is 100 at 7.2, 50 at 3.6 and 0 at 0 or 14.4; above 14.4 it turns negative.
    lastRateQuality = (1 - std::fabs(q - 7.2) / 7.2) * 100;

    if (checksOn) {
        if (symmetryCheck && lastSymmetry < symmetryThreshold) return 0;
        if (correlationHistory > 1 && lastCorrelation < correlationThreshold) return 0;
        if (rateThreshold > 0 && lastRateQuality < rateThreshold) return 0;
    }
    return AddToAverage(beat);
}

int TP5LIST::AddToAverage(const P5* beat) {
    if (!beat || !beat->wave.hasValues() || beat->wave.count() != waveLength) return 0;
    auto copy = std::make_unique<P5>(*beat);
    copy->rate = rate;
    beats_.insert(beats_.begin(), std::move(copy));
    const P5& added = *beats_.front();
    const int n = count();

    // n already includes the new beat. With nothing to average it with, or averaging switched off,
    // the template simply becomes a copy of it.
    if (!averaging || n < 2 || templateBeat.wave.count() != waveLength) {
        templateBeat = added;
        templateChange = 0;
        refreshTemplateSeries();
        return 1;
    }

    previousTemplate.SetData(templateBeat.wave.values().data(), templateBeat.wave.count());
    double* t = templateBeat.wave.values().data();
    const double* b = added.wave.values().data();
    int iMax = 0, iMin = 0;
    for (int i = 0; i < waveLength; ++i) {
        // With n = 4, an old mean of 2 and a new sample of 6 give (3 * 2 + 6) / 4 = 3.
        t[i] = ((n - 1) * t[i] + b[i]) / n;
        if (t[i] > t[iMax]) iMax = i;
        if (t[i] < t[iMin]) iMin = i;
    }
    templateBeat.value[P5::Maximum] = t[iMax];
    templateBeat.value[P5::Minimum] = t[iMin];
    // Positions are counted back from the end of the wave: a maximum at index 30 of 128 gives 98.
    templateBeat.relTime[P5::Maximum] = waveLength - iMax;
    templateBeat.relTime[P5::Minimum] = waveLength - iMin;
    averageLandmarks(added);
    refreshTemplateSeries();
    templateChange = 100 - TEDATA::Correlation(previousTemplate.values().data(),
                                               templateBeat.wave.values().data(), 0, waveLength);
    return 1;
}

int TP5LIST::RemoveFromAverage(const P5* beat) {
    if (!averaging || !beat || !beat->wave.hasValues() || beat->wave.count() != waveLength)
        return 0;
    const int n = count();
    if (n < 2) {
        templateBeat.Reset();
        templateChange = 0;
        return 1;
    }
    // With two beats the survivor is itself the average, so it is copied whole, landmarks
    // included.
    if (n == 2) {
        const P5* other = beats_[0].get() == beat ? beats_[1].get() : beats_[0].get();
        templateBeat = *other;
        templateChange = 0;
        refreshTemplateSeries();
        return 1;
    }
    if (templateBeat.wave.count() != waveLength) return 0;
    double* t = templateBeat.wave.values().data();
    const double* b = beat->wave.values().data();
    // This is the inverse of the step in AddToAverage: n = 4, mean 3 and a leaving sample of 6
    // give (12 - 6) / 3 = 2. Only the wave is turned back; averageLandmarks works out its means
    // from the list when a beat is added.
    for (int i = 0; i < waveLength; ++i)
        t[i] = (n * t[i] - b[i]) / (n - 1);
    refreshTemplateSeries();
    return 1;
}

const P5* TP5LIST::Get(int i) const {
    if (i < 0 || i >= count()) return nullptr;
    return beats_[i].get();
}

int TP5LIST::Delete(int i) {
    if (i == -1) {
        Reset();
        return 1;
    }
    if (i < 0 || i >= count()) return 0;
    beats_.erase(beats_.begin() + i);
    return 1;
}

void TP5LIST::Reset() {
    rate = 1.0;
    checksOn = 0;
    lastSymmetry = lastCorrelation = lastRateQuality = 0;
    correlationHistory = correlationThreshold = symmetryThreshold = 0;
    templateChange = 0;
    // Sizes the correlator's stored wave to the present waveLength, so that Push reads as many
    // samples as TryAdd supplies.
    correlator.Init(0, waveLength);
    templateBeat.Reset();
    beats_.clear();
}

// Times are taken relative to the start of their own beat, because the sample counter differs from
// beat to beat. The End landmark is not averaged. The local rate hides the member of that name.
void TP5LIST::averageLandmarks(const P5& newest) {
    const int n = count();
    double times[P5::kLandmarks] = {};
    double interval = 0, symmetry = 0, rate = 0;
    for (const auto& p : beats_) {
        for (int k = P5::Maximum; k <= P5::Minimum; ++k)
            times[k] += p->time[k] - p->time[0];
        interval += p->interval;
        symmetry += p->symmetry;
        rate += p->rate;
    }
    templateBeat.time[P5::Start] = 0;
    for (int k = P5::Maximum; k <= P5::Minimum; ++k)
        templateBeat.time[k] = times[k] / n;
    templateBeat.interval = interval / n;
    templateBeat.symmetry = symmetry / n;
    templateBeat.rate = rate / n;
    templateBeat.periodic = newest.periodic;
}

// The template's values change in place; its Fourier coefficients must follow, or
// every reader that evaluates the series (the averaged-wave view, the stored
// position wave) would see the first beat of the series instead of the average.
void TP5LIST::refreshTemplateSeries() {
    templateBeat.waveCount = templateBeat.wave.count();
    if (templateBeat.waveCount > 0) templateBeat.wave.Transform();
}
