#include "core/signal/beatcollector.h"

#include "core/text/daytime.h"

#include <algorithm>
#include <cmath>

namespace {

// Two accepted beats further apart than one and a half intervals had a beat lost between
// them. The distance is taken between the landmarks the interval runs between: in the
// rhythm mode the maxima. A beat's upward crossing is no such landmark there: in a slow
// pulse it lies wherever the long diastole last crossed zero (its notch or its noise),
// from just before the rise to just after the previous beat, so two beats in a row can
// start more than 1.5 intervals apart.
bool lostBeatBetween(const P5& earlier, const P5& beat, int mode) {
    const int landmark = mode == 1 ? P5::Maximum : P5::Start;
    return std::trunc(beat.time[landmark] - earlier.time[landmark]) > 1.5 * beat.interval;
}

// A dip within a beat: its negative lobe is shallower than this share of the beat's
// maximum, shorter than this share of the pulse interval, and the beat's maximum is at
// least this share of the largest one of the beats closed within the last intervals.
constexpr double kDipDepthShare = 0.25;
constexpr double kDipLengthShare = 0.1;
constexpr double kUpstrokeShare = 0.5;
constexpr double kRecentIntervals = 1.5;

// The slope fell to half its maximum within less than this share of the fall from the
// maximum to the downward crossing: the rising edge's lobe ended early and a second
// positive lobe held the slope above zero.
constexpr double kEdgeLobeShare = 0.5;
constexpr double kEdgeFallPerHalfFall = 1.5;

// The end of a beat's top (maximumAtTopEnd): its last sample at this share of the highest,
// but no further than this many seconds before the downward crossing.
constexpr double kTopShare = 0.8;
constexpr double kLongestFallS = 0.05;

} // namespace

TWAVE_FRAME::TWAVE_FRAME() : displayWave(128), clock_([] { return daytime::now(); }) {
    Reset();
}

void TWAVE_FRAME::setClock(Clock clock) {
    clock_ = clock ? std::move(clock) : Clock([] { return daytime::now(); });
}

int TWAVE_FRAME::AddSample(double x) {
    if (templateUpdated()) ++beatStart;
    ++sampleCounter;
    beatDone = 0;
    pushHistory(x);

    if (--countdown < 0) {
        lastSymmetry = lastCorrelation = lastRateQuality = 0;
        acceptedPercent = 0;
        countdown = static_cast<int>(std::trunc(2 * sampleRate));
    }
    historyFill = std::min(historyFill + 1, historyLength);

    if (previous < 0 && x >= 0) {
        const double t = sampleCounter - x / (x - previous);
        x = 0;
        if (isDipWithinBeat(t)) {
            // The beat goes on through its second positive lobe.
            positivePhase = 1;
            negativePhase = 0;
        } else {
            if (current.hasNegative && current.value[P5::Maximum] > closeLevel &&
                current.value[P5::Minimum] < -closeLevel)
                closeBeat(t);
            current.Reset();
            positivePhase = 1;
            negativePhase = 0;
            current.time[P5::Start] = current.time[P5::Maximum] = t;
            current.value[P5::Start] = current.value[P5::Maximum] = 0;
        }
    } else if (positivePhase && previous >= 0 && x < 0) {
        const double t = sampleCounter + x / (previous - x);
        positivePhase = 0;
        negativePhase = 1;
        // Across a dip the beat keeps the crossing that ends the rise from its maximum (the
        // rising edge the rate measure and the cut are taken from) and its deepest minimum.
        if (!current.hasNegative || current.time[P5::DownCrossing] < current.time[P5::Maximum]) {
            current.time[P5::DownCrossing] = t;
            current.value[P5::DownCrossing] = x;
        }
        if (!current.hasNegative || x < current.value[P5::Minimum]) {
            current.time[P5::Minimum] = t;
            current.value[P5::Minimum] = x;
        }
        current.hasNegative = 1;
        if (maximumAtTopEnd) clampFallFromTop(current.time[P5::DownCrossing]);
    }

    if (positivePhase && x > 0) {
        if (x > current.value[P5::Maximum]) {
            current.value[P5::Maximum] = x;
            current.time[P5::Maximum] = sampleCounter;
        } else if (maximumAtTopEnd && x >= kTopShare * current.value[P5::Maximum]) {
            current.time[P5::Maximum] = sampleCounter;
        }
        current.positiveArea += x;
        current.totalArea = current.positiveArea + current.negativeArea;
    } else if (negativePhase && x < 0) {
        if (x < current.value[P5::Minimum]) {
            current.value[P5::Minimum] = x;
            current.time[P5::Minimum] = sampleCounter;
        }
        current.negativeArea += x;
        current.totalArea = current.positiveArea + current.negativeArea;
    }

    current.wave.Append(x);
    current.waveCount = current.wave.count();
    previous = x;
    return beatDone;
}

// A pulse whose late systolic peak stands above the first has two positive lobes in its
// slope, with a shallow dip between them that may cross zero. Cut there, the rising edge
// and the main negative lobe land in different beats, and where the cut falls changes
// from beat to beat with the noise. A dicrotic notch also gives a shallow negative lobe,
// but a long one (the diastole) after a small positive lobe, so it still ends its beat.
bool TWAVE_FRAME::isDipWithinBeat(double crossingTime) const {
    if (!slopeOfPulse || !current.hasNegative || !(current.value[P5::Maximum] > closeLevel) ||
        !(pulseInterval_ > 0))
        return false;
    double recentMax = 0;
    for (const ClosedPeak& p : recentPeaks_)
        if (crossingTime - p.end <= kRecentIntervals * pulseInterval_)
            recentMax = std::max(recentMax, p.maximum);
    const double negativeLobe = crossingTime - current.time[P5::DownCrossing];
    return current.value[P5::Maximum] >= kUpstrokeShare * recentMax &&
           -current.value[P5::Minimum] < kDipDepthShare * current.value[P5::Maximum] &&
           negativeLobe < kDipLengthShare * pulseInterval_;
}

// Noise can cut a slow pulse's diastole into small beats above the close level; several in
// a row, each deeper than half the one before, pass the run rule, and an interval measured
// from one of them to the next true beat is a piece of a beat. Once the rhythm is known, a
// beat within the last intervals after the last candidate is a candidate only with a rising
// edge at least half as high as that one's. Later, or after a restart, any beat may be one,
// so a pulse that grew smaller is taken up again. For the slope of a pulse.
bool TWAVE_FRAME::hasPulseSizedEdge(const P5& beat) const {
    if (!slopeOfPulse || !(pulseInterval_ > 0) || !(lastCandidate.time[P5::Maximum] > -1))
        return true;
    const double since = beat.time[P5::End] - lastCandidate.time[P5::End];
    if (!(since >= 0 && since <= kRecentIntervals * pulseInterval_)) return true;
    return beat.value[P5::Maximum] >= kUpstrokeShare * lastCandidate.value[P5::Maximum];
}

// One band of a pulse with a late systolic peak above the first merges the rising edge and
// that peak into one broad positive lobe. Its highest sample wanders along the top from beat
// to beat with the noise, and so would the interval between two maxima, the fall from the
// maximum to the downward crossing (the rate measure) and the cut, taken twice that fall
// before the maximum: cut that far back, the wave fails the symmetry check. The end of the
// top, where the lobe turns into its fall, stays in place; a top that ends long before the
// crossing counts from a fixed distance before it, as a sharp lobe's would.
void TWAVE_FRAME::clampFallFromTop(double downCrossing) {
    const double latest = downCrossing - kLongestFallS * sampleRate;
    if (current.time[P5::Maximum] < latest) current.time[P5::Maximum] = latest;
}

void TWAVE_FRAME::closeBeat(double crossingTime) {
    current.time[P5::End] = crossingTime;
    current.value[P5::End] = 0;
    beatDone = 1;
    current.totalArea = current.positiveArea + current.negativeArea;
    recentPeaks_[nextPeak_] = {crossingTime, current.value[P5::Maximum]};
    nextPeak_ = (nextPeak_ + 1) % recentPeaks_.size();
    AddBeat(&current);
    offerNewestBeat();
}

void TWAVE_FRAME::offerNewestBeat() {
    P5& b = *beatList_.front();
    if (mode == 1) {
        if (b.periodic) {
            b.valid = 1;
            const RisingEdge edge = risingEdgeOf(candidateBefore);
            cutWaveFromHistory(b, edge);
            for (int k = 0; k < P5::kLandmarks; ++k) {
                b.time[k] = candidateBefore.time[k];
                b.relTime[k] = candidateBefore.time[k] - candidateBefore.time[P5::Start];
            }
            // The rate measure reads how long the rising edge's lobe falls; where a second
            // lobe held the slope up, the fall to the crossing is far longer than that, and
            // every such beat would be refused. The lobe falls to half its maximum in
            // about two thirds of its fall, as a sine's does.
            if (edge.held) b.edgeFall = kEdgeFallPerHalfFall * edge.halfFall;
        }
    } else {
        b.valid = 1;
        for (int k = 0; k < P5::kLandmarks; ++k)
            b.relTime[k] = b.time[k] - b.time[P5::Start];
    }

    resultFresh = 0;
    if (!b.valid || b.waveCount < 2 || hold) return;

    b.interval = b.waveCount;
    TP5LIST& list = beatTemplate;
    list.checksOn = mode;
    list.symmetryCheck = symmetryCheck;
    list.rateThreshold = rateThreshold;
    list.rate = sampleRate;
    list.correlationHistory = static_cast<int>(std::trunc(correlationHistory));
    list.symmetryThreshold = static_cast<int>(std::trunc(symmetryThreshold));
    list.correlationThreshold = static_cast<int>(std::trunc(correlationThreshold));
    b.stamp = clock_();

    if (list.TryAdd(&b)) {
        lastTemplate = list.templateBeat;
        countdown = static_cast<int>(std::trunc(2 * sampleRate));
        lastTemplate.valid = 1;
        if (const P5* earlier = list.Get(1)) {
            if (lostBeatBetween(*earlier, b, mode)) acceptedRun = 0;
        }
        ++acceptedRun;
        acceptedPercent =
            list.capacity == 0 ? 0 : std::min(100.0, 100.0 * acceptedRun / list.capacity);
    } else {
        acceptedRun = 0;
        acceptedPercent = 0;
    }
    lastSymmetry = list.lastSymmetry;
    lastCorrelation = list.lastCorrelation;
    lastRateQuality = list.lastRateQuality;
    resultFresh = 1.0;
}

// Where the late systolic peak stands above the first (the older contour), a second
// positive lobe holds the slope above zero long after the rising edge's lobe has ended, so
// the fall from the maximum to the downward crossing is no longer that lobe's. Such a fall
// is told by the slope dropping to half its maximum early within it. This reads the
// systolic lobes of the pulse's slope; one band of it has none.
TWAVE_FRAME::RisingEdge TWAVE_FRAME::risingEdgeOf(const P5& beat) const {
    RisingEdge edge;
    if (!slopeOfPulse) return edge;
    const double fall = beat.time[P5::DownCrossing] - beat.time[P5::Maximum];
    const int peak = sampleCounter - static_cast<int>(std::lround(beat.time[P5::Maximum]));
    if (peak < 1 || peak >= historySize()) return edge;
    const double half = 0.5 * historyAt(peak);
    if (!(half > 0)) return edge;
    int halfFall = 1;
    while (halfFall < peak && historyAt(peak - halfFall) >= half)
        ++halfFall;
    if (!(halfFall < kEdgeLobeShare * fall)) return edge;
    int halfRise = 1;
    while (peak + halfRise < historySize() && historyAt(peak + halfRise) >= half)
        ++halfRise;
    edge.held = true;
    edge.halfFall = halfFall;
    edge.halfRise = halfRise;
    return edge;
}

// How far before a beat's maximum its wave begins, so that it begins a little before the
// rising edge. Twice the fall from the maximum to the downward crossing: where the rising
// edge is one lobe of the slope, it falls about as long as it rose. Where a second lobe held
// the slope up, twice that fall reaches back into the diastole before the beat, and so cut,
// every beat fails the symmetry check; the margin is then taken from the rise instead:
// twice the time from half the maximum up to it.
int TWAVE_FRAME::cutMargin(const P5& beat, const RisingEdge& edge) {
    const double fall = beat.time[P5::DownCrossing] - beat.time[P5::Maximum];
    const int margin = static_cast<int>(std::trunc(fall * 2));
    return edge.held ? std::min(margin, 2 * edge.halfRise) : margin;
}

// The wave of a periodic beat is cut from the newest-first history, so it runs
// backwards in time: from a little before the maximum, one interval into the past.
void TWAVE_FRAME::cutWaveFromHistory(P5& b, const RisingEdge& edgeBefore) {
    const int margin = cutMargin(candidateBefore, edgeBefore);
    const int start = static_cast<int>(std::trunc(b.time[P5::End] - b.time[P5::Maximum] + margin));
    const int length = static_cast<int>(std::trunc(b.interval));
    if (start < 0 || length < 1 || start + length >= historySize()) return;
    cutScratch_.resize(length);
    for (int i = 0; i < length; ++i)
        cutScratch_[i] = historyAt(start + i);
    b.wave.SetData(cutScratch_.data(), length);
    b.waveCount = b.wave.count();
    beatStart = start;
    beatLength = length;
}

int TWAVE_FRAME::AddBeat(const P5* beat) {
    if (!beat) return 0;
    while (static_cast<int>(beatList_.size()) > maxBeats)
        beatList_.pop_back();

    auto c = std::make_unique<P5>(*beat);
    c->span = 0;
    for (int i = 0; i < static_cast<int>(beatList_.size()); ++i) {
        const P5& older = *beatList_[i];
        if (!(c->value[P5::Minimum] < 0.5 * older.value[P5::Minimum])) break;
        c->span = c->time[P5::DownCrossing] - older.time[P5::DownCrossing];
        c->runLength = i + 1;
    }

    c->periodic = 0;
    if ((c->span > std::trunc(sampleRate) || c->runLength > 5) && hasPulseSizedEdge(*c)) {
        if (lastCandidate.time[P5::Maximum] > -1) {
            c->interval = c->time[P5::Maximum] - lastCandidate.time[P5::Maximum];
            c->periodic = c->interval > 0.2 * sampleRate && historySize() > c->interval;
            if (c->periodic) pulseInterval_ = c->interval;
        }
        candidateBefore = lastCandidate;
        lastCandidate = *c;
    }
    beatList_.insert(beatList_.begin(), std::move(c));
    return 1;
}

int TWAVE_FRAME::TakeBeatDone() {
    const int updated = lastTemplate.valid;
    lastTemplate.valid = 0;
    historyFill = 0;
    return updated;
}

void TWAVE_FRAME::ForgetBeatInProgress() {
    current.Reset();
    positivePhase = negativePhase = 0;
    // The next beat starts at the first upward crossing after the gap, not at the gap.
    previous = 0;
    lastCandidate.Reset();
    candidateBefore.Reset();
}

void TWAVE_FRAME::Restart() {
    for (ClosedPeak& p : recentPeaks_)
        p.end -= sampleCounter;
    countdown = beatStart = beatLength = acceptedRun = 0;
    lastSymmetry = lastCorrelation = 0;
    hold = 0;
    previous = 0;
    sampleCounter = 0;
    positivePhase = negativePhase = 0;
    beatTemplate.Reset();
    current.Reset();
    lastTemplate.Reset();
    beatList_.clear();
    historyFill = 0;
}

void TWAVE_FRAME::Reset() {
    Restart();
    symmetryThreshold = correlationThreshold = correlationHistory = 0;
    symmetryCheck = 0;
    lastRateQuality = 0;
    acceptedPercent = 0;
    history_.assign(std::max(historyLength, 1), 0.0);
    recentPeaks_.fill({});
    pulseInterval_ = 0;
    historyHead_ = 0;
    // The running beat collects a sample at every step; with room for as long a stretch
    // as the history holds, only a pause longer than that makes it allocate.
    current.wave.Reserve(historyLength);
}

void TWAVE_FRAME::CopySettings(const TWAVE_FRAME* other) {
    if (!other) return;
    mode = other->mode;
    symmetryCheck = other->symmetryCheck;
    symmetryThreshold = other->symmetryThreshold;
    correlationThreshold = other->correlationThreshold;
    correlationHistory = other->correlationHistory;
    rateThreshold = other->rateThreshold;
    sampleRate = other->sampleRate;
    beatTemplate.capacity = other->beatTemplate.capacity;
    acceptedRun = other->acceptedRun;
}

const P5* TWAVE_FRAME::GetBeat(int i) const {
    if (i < 0 || i >= static_cast<int>(beatList_.size())) return nullptr;
    return beatList_[i].get();
}

void TWAVE_FRAME::pushHistory(double x) {
    const int n = static_cast<int>(history_.size());
    historyHead_ = historyHead_ == 0 ? n - 1 : historyHead_ - 1;
    history_[historyHead_] = x;
}

double TWAVE_FRAME::historyAt(int i) const {
    const int n = static_cast<int>(history_.size());
    if (i < 0 || i >= n) return 0.0;
    int idx = historyHead_ + i;
    if (idx >= n) idx -= n;
    return history_[idx];
}

const TEDATA* TWAVE_FRAME::AverageCollectedWaves() {
    TEDATA& averaged = beatTemplate.templateBeat.wave;
    const int n = averaged.count();
    if (n < 1) return nullptr;
    displayWave.Clear();
    int iMax = 0, iMin = 0;
    double vMax = 0, vMin = 0;
    for (int k = 0; k < n; ++k) {
        const double v = averaged.EvaluateAt(n + 1 - k).LastValue();
        displayWave.Append(v);
        if (v > vMax) {
            vMax = v;
            iMax = k;
        }
        if (v < vMin) {
            vMin = v;
            iMin = k;
        }
    }
    phaseRatio = ((iMin - iMax) * 0.5 * 7.0 + iMin) / n;
    return &displayWave;
}
