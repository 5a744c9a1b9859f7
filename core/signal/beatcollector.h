#pragma once
// The beat collector: turns a stream of filtered, zero-mean pulse samples into beats,
// decides which beats fit the rhythm and offers them to the averaged-beat template.

#include "core/signal/beatrecord.h"
#include "core/signal/beattemplate.h"
#include "core/wave/tedata.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TWAVE_FRAME {
public:
    // Day number of "now"; tests replace it to get fixed stamps.
    using Clock = std::function<double()>;

    TWAVE_FRAME();
    TWAVE_FRAME(const TWAVE_FRAME&) = delete;
    TWAVE_FRAME& operator=(const TWAVE_FRAME&) = delete;

    // One sample; 1 when it closed a beat.
    int AddSample(double x);
    // Whether an accepted beat updated the template since the last call; clears it.
    int TakeBeatDone();
    // Restart, plus the thresholds, the symmetry switch and the last measures; the
    // history becomes historyLength zeros.
    void Reset();
    // Forgets beats and template; history and settings stay.
    void Restart();
    // Samples were lost between the last sample and the next one. The beat in progress
    // and the last rhythm candidate lie across the gap: a beat closed from them would be
    // two pieces of the pulse joined, with a wrong shape and interval. Both are forgotten;
    // closed beats, the template and the series in progress stay.
    void ForgetBeatInProgress();
    void CopySettings(const TWAVE_FRAME* other);
    // Beat i of the recent list (0 = newest); null outside it.
    const P5* GetBeat(int i) const;
    // Puts a copy of a closed beat at the front of the recent list, judging its rhythm.
    int AddBeat(const P5* beat);

    void setClock(Clock clock);
    int beatListCount() const { return static_cast<int>(beatList_.size()); }
    // History sample i, 0 = newest; 0 outside the history.
    double historyAt(int i) const;
    int historySize() const { return static_cast<int>(history_.size()); }

    // --- What the recording pipeline reads and writes, by role ---
    // Pause: closed beats are not offered while it is set.
    bool paused() const { return hold != 0; }
    void setPaused(bool on) { hold = on ? 1 : 0; }
    // Beats accepted in a row into the current series.
    int beatCount() const { return acceptedRun; }
    void setBeatCount(int n) { acceptedRun = n; }
    // Beats that make one averaged wave (the template's capacity).
    int seriesLength() const { return beatTemplate.capacity; }
    void setSeriesLength(int n) { beatTemplate.capacity = n; }
    // Samples until the last measures are cleared. It is reloaded with 2 s the moment
    // it goes negative, so a reader between samples never sees it below 0.
    int silenceCountdown() const { return countdown; }
    // The averaged beat with its wave and its interval in samples.
    const P5& averagedBeat() const { return beatTemplate.templateBeat; }
    // Set by an accepted beat until TakeBeatDone.
    bool templateUpdated() const { return lastTemplate.valid != 0; }
    // The averaged beat in forward time for display, and the position of its
    // minimum relative to its maximum; both written by AverageCollectedWaves.
    TEDATA displayWave;
    double phaseRatio = 0;
    // Fills displayWave from the averaged beat and sets phaseRatio; null when the
    // averaged beat has no values.
    const TEDATA* AverageCollectedWaves();

    // --- Settings ---
    int maxBeats = 50;
    int historyLength = 1500;
    // A beat closes only when its maximum exceeds closeLevel and its minimum lies
    // below -closeLevel.
    double closeLevel = 1.0;
    double sampleRate = 1.0;
    double symmetryThreshold = 0;
    double correlationThreshold = 0;
    double correlationHistory = 0;
    double rateThreshold = 0;
    int symmetryCheck = 0;
    // 1: only beats that fit the rhythm are offered, their wave cut from history;
    // 0: every closed beat is offered with its own samples.
    int mode = 1;
    int hold = 0;
    // The samples are the slope of a pulse, whose systolic lobes the collector reads: a
    // shallow, short dip between two positive lobes of one beat does not end it (see
    // isDipWithinBeat), a second lobe held up after the rising edge moves neither where the
    // beat's wave is cut nor the fall the rate measure reads (see risingEdgeOf), and a small
    // beat soon after a candidate of the rhythm is none (see hasPulseSizedEdge). A collector
    // fed one band of a pulse leaves it off.
    bool slopeOfPulse = true;
    // The beat's maximum is timed at the end of its top, not at its highest sample (see
    // AddSample). For one band of a pulse, whose positive lobe can have a broad top; the
    // slope of a pulse peaks sharply and leaves it off. value[Maximum] stays the highest.
    bool maximumAtTopEnd = false;

    // --- State ---
    int beatStart = 0;
    int beatLength = 0;
    double previous = 0;
    double lastSymmetry = 0, lastCorrelation = 0, lastRateQuality = 0;
    double resultFresh = 0;
    int countdown = 0;
    int sampleCounter = 0;
    int positivePhase = 0, negativePhase = 0;
    int beatDone = 0;
    int historyFill = 0;
    int acceptedRun = 0;
    double acceptedPercent = 0;
    P5 current;
    // Copy of the template after the last accepted beat; valid = template updated.
    P5 lastTemplate;
    P5 lastCandidate, candidateBefore;
    TP5LIST beatTemplate;

private:
    void pushHistory(double x);
    bool isDipWithinBeat(double crossingTime) const;
    bool hasPulseSizedEdge(const P5& beat) const;
    void clampFallFromTop(double downCrossing);
    void closeBeat(double crossingTime);
    void offerNewestBeat();
    struct RisingEdge {
        // A second positive lobe held the slope above zero after the rising edge's lobe.
        bool held = false;
        // Samples from the maximum down to half of it, and up to it from half of it.
        int halfFall = 0;
        int halfRise = 0;
    };
    RisingEdge risingEdgeOf(const P5& beat) const;
    static int cutMargin(const P5& beat, const RisingEdge& edge);
    void cutWaveFromHistory(P5& beat, const RisingEdge& edgeBefore);

    std::vector<double> history_; // ring, historyHead_ = newest
    int historyHead_ = 0;
    std::vector<std::unique_ptr<P5>> beatList_; // newest first
    std::vector<double> cutScratch_;
    // The maxima of the last closed beats, for telling a beat's own rising edge from a
    // small lobe between beats; times on the sample counter.
    struct ClosedPeak {
        double end = -1e300;
        double maximum = 0;
    };
    std::array<ClosedPeak, 8> recentPeaks_{};
    std::size_t nextPeak_ = 0;
    // The last interval between two beats in rhythm; a property of the pulse, so a
    // restarted series keeps it.
    double pulseInterval_ = 0;
    Clock clock_;
};
