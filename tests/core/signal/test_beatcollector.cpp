#include "core/signal/beatcollector.h"
#include "tests/support/pulsestream.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Feeds samples; returns how many closed a beat.
int feed(TWAVE_FRAME& f, const std::vector<double>& xs) {
    int closed = 0;
    for (double x : xs)
        closed += f.AddSample(x);
    return closed;
}

std::vector<double> sine(double amplitude, int period, int count, double phase = 0.1) {
    std::vector<double> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = amplitude * std::sin(kTwoPi * (i + phase) / period);
    return out;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    return TEDATA::Correlation(a.data(), b.data(), 0,
                               static_cast<int>(std::min(a.size(), b.size())));
}

std::vector<double> values(const TEDATA& w) {
    return std::vector<double>(w.values().data(), w.values().data() + w.count());
}

TEST(TWAVE_FRAME, ConstructionState) {
    TWAVE_FRAME f;
    EXPECT_EQ(f.mode, 1);
    EXPECT_EQ(f.maxBeats, 50);
    EXPECT_EQ(f.historySize(), 1500);
    EXPECT_EQ(f.historyAt(0), 0.0);
    EXPECT_EQ(f.historyAt(1499), 0.0);
    EXPECT_EQ(f.beatListCount(), 0);
    EXPECT_EQ(f.GetBeat(0), nullptr);
}

TEST(TWAVE_FRAME, HistoryIsNewestFirst) {
    TWAVE_FRAME f;
    for (int i = 1; i <= 1600; ++i)
        f.AddSample(i % 2 ? 0.25 * i : 0.0);
    EXPECT_EQ(f.historyAt(0), 0.0);
    EXPECT_EQ(f.historyAt(1), 0.25 * 1599);
    EXPECT_EQ(f.historyAt(1499), 0.25 * 101);
    EXPECT_EQ(f.historyAt(1500), 0.0) << "beyond the history";
    EXPECT_EQ(f.historySize(), 1500);
}

TEST(TWAVE_FRAME, SmallBeatsDoNotCloseLargeOnesClosePerPeriod) {
    for (int mode : {0, 1}) {
        TWAVE_FRAME small;
        small.mode = mode;
        small.sampleRate = 372;
        EXPECT_EQ(feed(small, sine(0.5, 100, 1000)), 0);

        TWAVE_FRAME f;
        f.mode = mode;
        f.sampleRate = 372;
        const auto xs = sine(2.0, 100, 1000);
        std::vector<int> closedAt;
        for (int i = 0; i < 1000; ++i)
            if (f.AddSample(xs[i])) closedAt.push_back(i);
        // Upward crossings at samples 100, 200, ...; the first beat closes at the second.
        ASSERT_EQ(closedAt.size(), 8u) << mode;
        EXPECT_EQ(closedAt.front(), 200);
        for (size_t k = 1; k < closedAt.size(); ++k)
            EXPECT_EQ(closedAt[k] - closedAt[k - 1], 100);
    }
}

TEST(TWAVE_FRAME, CrossingTimesInterpolate) {
    TWAVE_FRAME f;
    for (int i = 0; i < 98; ++i)
        f.AddSample(0.0);
    f.AddSample(-1.0); // sample 99
    f.AddSample(3.0);  // sample 100
    EXPECT_DOUBLE_EQ(f.current.time[P5::Start], 99.25);
    EXPECT_DOUBLE_EQ(f.current.time[P5::Maximum], 99.25);
    EXPECT_DOUBLE_EQ(f.current.value[P5::Maximum], 0.0) << "the crossing sample counts as 0";
    EXPECT_EQ(f.positivePhase, 1);
    f.AddSample(4.0); // 101
    EXPECT_DOUBLE_EQ(f.current.time[P5::Maximum], 101.0);
    EXPECT_DOUBLE_EQ(f.current.value[P5::Maximum], 4.0);
    f.AddSample(-3.0); // 102: downward crossing at 102 - 3/7
    EXPECT_DOUBLE_EQ(f.current.time[P5::DownCrossing], 102 - 3.0 / 7);
    EXPECT_DOUBLE_EQ(f.current.value[P5::DownCrossing], -3.0);
    EXPECT_EQ(f.current.hasNegative, 1);
    f.AddSample(-5.0); // 103
    f.AddSample(-2.0);
    EXPECT_DOUBLE_EQ(f.current.value[P5::Minimum], -5.0);
    EXPECT_DOUBLE_EQ(f.current.time[P5::Minimum], 103.0);
    EXPECT_DOUBLE_EQ(f.current.positiveArea, 4.0);
    EXPECT_DOUBLE_EQ(f.current.negativeArea, -10.0);
    EXPECT_EQ(f.AddSample(2.0), 1); // 105: closes at 105 - 2/4
    const P5* b = f.GetBeat(0);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->time[P5::End], 104.5);
    EXPECT_DOUBLE_EQ(b->totalArea, -6.0);
    EXPECT_EQ(b->waveCount, 5);
    EXPECT_DOUBLE_EQ(f.current.time[P5::Start], 104.5);
}

TEST(TWAVE_FRAME, RecentListHoldsAtMost51) {
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = 372;
    feed(f, sine(2.0, 20, 20 * 80));
    EXPECT_EQ(f.beatListCount(), 51);
    P5 extra = *f.GetBeat(0);
    f.AddBeat(&extra);
    EXPECT_EQ(f.beatListCount(), 51);
    EXPECT_EQ(f.AddBeat(nullptr), 0);
}

// Beats whose minima are comparable form a run; a candidate needs a run longer than
// one second or more than five beats, and its interval to the last one above 0.2 s.
TEST(TWAVE_FRAME, RunRuleAndCandidates) {
    TWAVE_FRAME f;
    f.sampleRate = 372;
    auto beat = [](double t0, double depth) {
        P5 p;
        const double t[] = {t0, t0 + 20, t0 + 60, t0 + 100, t0 + 300};
        const double v[] = {0, 4, -1, depth, 0};
        for (int k = 0; k < 5; ++k) {
            p.time[k] = t[k];
            p.value[k] = v[k];
        }
        return p;
    };
    // Five comparable beats 300 samples apart: the first two runs are too short.
    for (int i = 0; i < 2; ++i) {
        auto p = beat(300.0 * i, -3);
        f.AddBeat(&p);
        EXPECT_EQ(f.GetBeat(0)->periodic, 0) << i;
    }
    EXPECT_EQ(f.lastCandidate.time[P5::Maximum], -1) << "300 samples are not above 372";
    auto p2 = beat(600, -3);
    f.AddBeat(&p2);
    EXPECT_DOUBLE_EQ(f.GetBeat(0)->span, 600);
    EXPECT_EQ(f.GetBeat(0)->runLength, 2);
    EXPECT_EQ(f.GetBeat(0)->periodic, 0) << "the first candidate has none before it";
    EXPECT_DOUBLE_EQ(f.lastCandidate.time[P5::Start], 600);
    auto p3 = beat(900, -3);
    f.AddBeat(&p3);
    EXPECT_EQ(f.GetBeat(0)->periodic, 1);
    EXPECT_DOUBLE_EQ(f.GetBeat(0)->interval, 300);
    EXPECT_DOUBLE_EQ(f.candidateBefore.time[P5::Start], 600);
    EXPECT_DOUBLE_EQ(f.lastCandidate.time[P5::Start], 900);

    // A shallow beat breaks the run: its minimum is not deeper than half the last one.
    auto shallow = beat(1200, -1);
    f.AddBeat(&shallow);
    EXPECT_EQ(f.GetBeat(0)->runLength, 0);
    EXPECT_EQ(f.GetBeat(0)->periodic, 0);
    EXPECT_DOUBLE_EQ(f.lastCandidate.time[P5::Start], 900);

    // Too close to the last candidate: 0.2 s is 74.4 samples.
    auto close = beat(970, -6);
    close.time[P5::Maximum] = 970;
    f.AddBeat(&close);
    EXPECT_EQ(f.GetBeat(0)->periodic, 0);
    EXPECT_DOUBLE_EQ(f.GetBeat(0)->interval, 970 - 920);
}

// A pulse's slope built from bumps repeated every period: centre (share of the period),
// width (samples) and height, on a constant level.
struct Bump {
    double centre, width, height;
};

std::vector<double> slope(int period, const std::vector<Bump>& bumps, double level, int periods) {
    std::vector<double> out(static_cast<std::size_t>(period) * periods, level);
    for (std::size_t i = 0; i < out.size(); ++i)
        for (const Bump& b : bumps)
            for (int k = -1; k <= 1; ++k) {
                const double d = static_cast<double>(i % period) - (b.centre + k) * period;
                out[i] += b.height * std::exp(-d * d / (2 * b.width * b.width));
            }
    return out;
}

struct Closed {
    double start, maximum, maximumAt, downAt, minimum, end;
};

// Mode 0: the beats keep their own landmarks in the recent list (mode 1 gives an offered
// beat the landmarks of the candidate before it); where beats are cut is the same.
std::vector<Closed> closedBeats(const std::vector<double>& xs, bool joinDips) {
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = 372;
    f.slopeOfPulse = joinDips;
    std::vector<Closed> out;
    for (double x : xs)
        if (f.AddSample(x)) {
            const P5& b = *f.GetBeat(0);
            out.push_back({b.time[P5::Start], b.value[P5::Maximum], b.time[P5::Maximum],
                           b.time[P5::DownCrossing], b.value[P5::Minimum], b.time[P5::End]});
        }
    return out;
}

// A pulse whose late systolic peak is the higher one: the slope has the rising edge, a
// shallow dip that crosses zero, a small second lobe and then the main negative lobe.
// Notches and plain waves keep the beats they always had.
TEST(TWAVE_FRAME, ShallowDipStaysWithinItsBeat) {
    constexpr int P = 300;
    const std::vector<Bump> doubleLobed = {{0.30, 8, 10},
                                           {0.30 + 22.0 / P, 4, -2},
                                           {0.30 + 35.0 / P, 6, 2.5},
                                           {0.30 + 60.0 / P, 14, -12}};
    // Rising edge, main negative lobe, a notch rebound as high as half the rising edge,
    // then a long shallow diastole below zero.
    const std::vector<Bump> deepNotch = {
        {0.30, 8, 10}, {0.30 + 30.0 / P, 10, -12}, {0.30 + 70.0 / P, 6, 8}};
    const struct {
        const char* name;
        std::vector<double> xs;
        int beatsPerPeriod;
        double longest; // share of the period
        bool sameWithoutJoining;
    } cases[] = {
        {"double-lobed", slope(P, doubleLobed, 0.3, 20), 1, 1.01, false},
        // Joined to the next beat, the notch's beat would make one a period long.
        {"deep notch", slope(P, deepNotch, -1.5, 20), 2, 0.9, true},
        {"sine", sine(2.0, P, P * 20), 1, 1.01, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto joined = closedBeats(c.xs, true);
        const auto plain = closedBeats(c.xs, false);
        // After the first few periods, while the rhythm is learnt.
        std::vector<Closed> late;
        for (const Closed& b : joined)
            if (b.end > 6 * P) late.push_back(b);
        EXPECT_EQ(static_cast<int>(late.size()), 14 * c.beatsPerPeriod);
        for (const Closed& b : late)
            EXPECT_LT(b.end - b.start, c.longest * P) << "at " << b.end;
        if (c.sameWithoutJoining) {
            ASSERT_EQ(joined.size(), plain.size());
            for (std::size_t i = 0; i < joined.size(); ++i)
                EXPECT_DOUBLE_EQ(joined[i].end, plain[i].end) << i;
        }
    }

    // The double-lobed beat: one beat a period, from the upward crossing after the main
    // negative lobe to the next; its maximum is the rising edge's, its downward crossing
    // the one that ends the rising edge, its minimum the main lobe's. Cut at the dip
    // instead, a beat ends there and the main negative lobe is left out.
    const auto xs = slope(P, doubleLobed, 0.3, 20);
    int whole = 0;
    for (const Closed& b : closedBeats(xs, true)) {
        if (b.end <= 6 * P) continue;
        ++whole;
        EXPECT_NEAR(b.end - b.start, P, 1.0);
        EXPECT_NEAR(b.maximum, 10.0, 0.5);
        EXPECT_NEAR(std::fmod(b.maximumAt, P), 0.30 * P, 1.0);
        EXPECT_LT(b.downAt - b.maximumAt, 22.0) << "the dip's crossing";
        EXPECT_NEAR(b.minimum, -12.0, 0.5);
    }
    EXPECT_EQ(whole, 14);
    for (const Closed& b : closedBeats(xs, false)) {
        if (b.end <= 6 * P) continue;
        EXPECT_NEAR(std::fmod(b.end, P), 0.30 * P + 29, 3.0);
        EXPECT_GT(b.minimum, -2.0);
    }
}

// A series started again keeps the pulse's rhythm: after the beat in progress at the
// restart, every beat is whole again.
TEST(TWAVE_FRAME, RestartedSeriesKeepsJoiningDips) {
    constexpr int P = 300;
    const auto xs = slope(P,
                          {{0.30, 8, 10},
                           {0.30 + 22.0 / P, 4, -2},
                           {0.30 + 35.0 / P, 6, 2.5},
                           {0.30 + 60.0 / P, 14, -12}},
                          0.3, 14);
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = 372;
    std::vector<double> lengths;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (i == 8 * P) f.Restart();
        if (f.AddSample(xs[i]) && i > 8 * P) {
            const P5& b = *f.GetBeat(0);
            lengths.push_back(b.time[P5::End] - b.time[P5::Start]);
        }
    }
    ASSERT_GE(lengths.size(), 5u);
    for (std::size_t k = 1; k < lengths.size(); ++k)
        EXPECT_NEAR(lengths[k], P, 1.0) << k;
}

// Each wave cut in the rhythm mode: how many samples before the maximum of the beat it
// holds it begins, and that beat's fall from its maximum to its downward crossing; and
// the longest run of beats accepted with the symmetry check on.
struct Cuts {
    std::vector<int> margins;
    std::vector<double> falls;
    int longestRun = 0;
};

Cuts cutsOf(const std::vector<double>& xs, bool slopeOfPulse = true) {
    TWAVE_FRAME f;
    f.sampleRate = 372;
    f.slopeOfPulse = slopeOfPulse;
    f.symmetryCheck = 1;
    f.symmetryThreshold = 30;
    // The rate measure as the panel sets it.
    f.rateThreshold = 30;
    f.setSeriesLength(50);
    Cuts out;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        f.TakeBeatDone();
        if (!f.AddSample(xs[i]) || i < static_cast<std::size_t>(f.historySize())) continue;
        const P5& b = *f.GetBeat(0);
        if (!b.periodic || f.beatLength != static_cast<int>(b.interval)) continue;
        // The offered beat carries the landmarks of the one its wave holds; the cut was
        // placed from the maximum of the beat that just closed.
        const double newestEnd = f.lastCandidate.time[P5::End];
        const double newestMaximum = f.lastCandidate.time[P5::Maximum];
        out.margins.push_back(f.beatStart -
                              static_cast<int>(std::trunc(newestEnd - newestMaximum)));
        out.falls.push_back(b.time[P5::DownCrossing] - b.time[P5::Maximum]);
        out.longestRun = std::max(out.longestRun, f.beatCount());
    }
    return out;
}

// A wave begins a little before its beat's rising edge: twice the fall from the maximum
// to the downward crossing before the maximum, where the rising edge's lobe falls to zero
// by itself. Where the late systolic peak holds the slope above zero after the rising
// edge, twice that fall would begin the wave in the diastole before, and every beat so
// cut fails the symmetry check; the wave then begins at the foot of the rising edge. The
// rate measure then reads the rising edge's own fall, not the fall to the crossing.
TEST(TWAVE_FRAME, WaveBeginsBeforeTheRisingEdge) {
    constexpr int P = 220; // 100 a minute
    constexpr double edgeWidth = 6;
    const struct {
        const char* name;
        std::vector<Bump> bumps;
        double level;
        bool twiceTheFall;
    } cases[] = {
        {"one lobe", {{0.30, edgeWidth, 10}, {0.30 + 30.0 / P, 12, -10}}, 0.0, true},
        // The dip crosses zero: the fall ends at the dip, the beat goes on through it.
        {"dip within the beat",
         {{0.30, edgeWidth, 10},
          {0.30 + 17.0 / P, 3, -2},
          {0.30 + 27.0 / P, 5, 2.5},
          {0.30 + 50.0 / P, 12, -12}},
         0.3,
         true},
        // The second lobe keeps the slope above zero for some 40 samples after the maximum.
        {"late peak holds the slope up",
         {{0.30, edgeWidth, 10}, {0.30 + 22.0 / P, 8, 3}, {0.30 + 55.0 / P, 12, -12}},
         0.3,
         false},
        // Longer still: a fall of over 0.1 s, which the rate measure refuses when it is taken
        // for the rising edge's.
        {"late peak holds the slope up longer",
         {{0.30, edgeWidth, 10}, {0.30 + 26.0 / P, 10, 3}, {0.30 + 66.0 / P, 12, -12}},
         0.3,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Cuts cuts = cutsOf(slope(P, c.bumps, c.level, 40));
        ASSERT_GE(cuts.margins.size(), 20u);
        for (std::size_t k = 0; k < cuts.margins.size(); ++k) {
            const double twiceFall = 2 * cuts.falls[k];
            if (c.twiceTheFall) {
                EXPECT_EQ(cuts.margins[k], static_cast<int>(std::trunc(twiceFall))) << k;
            } else {
                EXPECT_GT(twiceFall, 60.0) << k;
                // From before the rising edge's half height, at most three of its widths.
                EXPECT_GE(cuts.margins[k], 1.18 * edgeWidth) << k;
                EXPECT_LE(cuts.margins[k], 3 * edgeWidth) << k;
            }
        }
        EXPECT_GE(cuts.longestRun, 20) << "beats accepted in a row with the symmetry and rate checks";

        // A collector fed one band of the slope sees no systolic lobes: twice the fall.
        const Cuts band = cutsOf(slope(P, c.bumps, c.level, 40), false);
        ASSERT_FALSE(band.margins.empty());
        for (std::size_t k = 0; k < band.margins.size(); ++k)
            EXPECT_EQ(band.margins[k], static_cast<int>(std::trunc(2 * band.falls[k]))) << k;
    }
}

TEST(TWAVE_FRAME, ModeZeroSyntheticStream) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = stream.sampleRate;
    f.setSeriesLength(10);
    const auto xs = stream.generate(static_cast<int>(stream.sampleRate * 20));
    int updates = 0;
    for (double x : xs) {
        f.AddSample(x);
        updates += f.TakeBeatDone();
    }
    EXPECT_GE(updates, 22);
    EXPECT_EQ(f.beatStart, 0) << "mode 0 sets no cut position";
    EXPECT_EQ(f.beatLength, 0);
    const P5& avg = f.averagedBeat();
    EXPECT_NEAR(avg.interval, stream.samplesPerBeat(), 1.0);
    EXPECT_NEAR(60.0 * stream.sampleRate / avg.interval, 72.0, 0.3);
    ASSERT_EQ(avg.wave.count(), 128);
    EXPECT_GT(correlation(values(avg.wave), testpulse::sampledShape(128)), 95.0);
    EXPECT_EQ(f.beatCount(), updates) << "no gaps: the run goes on past the series length";
    EXPECT_DOUBLE_EQ(f.acceptedPercent, 100.0);
}

TEST(TWAVE_FRAME, ModeOneSyntheticStream) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.sampleRate = stream.sampleRate;
    f.setSeriesLength(8);
    const auto xs = stream.generate(static_cast<int>(stream.sampleRate * 20));
    int updates = 0;
    for (double x : xs) {
        f.AddSample(x);
        updates += f.TakeBeatDone();
    }
    EXPECT_GE(updates, 18);
    EXPECT_NEAR(f.beatLength, stream.samplesPerBeat(), 2.0);
    EXPECT_GT(f.beatStart, 0);
    const P5& avg = f.averagedBeat();
    EXPECT_NEAR(60.0 * stream.sampleRate / avg.interval, 72.0, 0.5);
    ASSERT_EQ(avg.wave.count(), 128);

    // The cut runs backwards in time from a point the collector chooses.
    auto shape = testpulse::sampledShape(128);
    std::reverse(shape.begin(), shape.end());
    const auto wave = values(avg.wave);
    double best = -100;
    for (int shift = 0; shift < 128; ++shift) {
        std::vector<double> rotated(128);
        for (int i = 0; i < 128; ++i)
            rotated[i] = shape[(i + shift) % 128];
        best = std::max(best, correlation(wave, rotated));
    }
    EXPECT_GT(best, 95.0);
}

TEST(TWAVE_FRAME, DisplayWaveRunsForwardAgain) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.sampleRate = stream.sampleRate;
    EXPECT_EQ(f.AverageCollectedWaves(), nullptr);
    feed(f, stream.generate(static_cast<int>(stream.sampleRate * 10)));
    const TEDATA* shown = f.AverageCollectedWaves();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->count(), 128);
    // Forward again: the shape at some circular shift, not the reversed shape.
    const auto display = values(*shown);
    const auto shape = testpulse::sampledShape(128);
    double best = -100;
    for (int shift = 0; shift < 128; ++shift) {
        std::vector<double> rotated(128);
        for (int i = 0; i < 128; ++i)
            rotated[i] = shape[(i + shift) % 128];
        best = std::max(best, correlation(display, rotated));
    }
    EXPECT_GT(best, 95.0);
    EXPECT_NE(f.phaseRatio, 0.0);
}

// The display evaluates the series without its mean, so only a flat averaged beat
// shows no negative value; the minimum's index then stays 0.
TEST(TWAVE_FRAME, PhaseRatioWithoutNegativeValues) {
    TWAVE_FRAME f;
    std::vector<double> w(128, 2.5);
    P5 beat;
    beat.wave.SetData(w.data(), 128);
    beat.waveCount = 128;
    f.beatTemplate.AddToAverage(&beat);
    const TEDATA* shown = f.AverageCollectedWaves();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(values(*shown), std::vector<double>(128, 0.0));
    EXPECT_LE(f.phaseRatio, 0.0);
}

TEST(TWAVE_FRAME, AcceptedRunRestartsAfterAGap) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = stream.sampleRate;
    f.setSeriesLength(50);
    feed(f, stream.generate(static_cast<int>(stream.samplesPerBeat() * 6.5)));
    // A pause of about 1.8 beats (below two seconds), then the pulse again. The pause
    // ends the beat in progress; the beat around the pause is long, and the first
    // regular beat after it starts more than 1.5 intervals after the one before.
    feed(f, std::vector<double>(static_cast<int>(stream.samplesPerBeat() * 1.8), 0.0));
    const int before = f.beatCount();
    EXPECT_GE(before, 5);
    feed(f, stream.generate(static_cast<int>(stream.samplesPerBeat() * 2.2)));
    EXPECT_EQ(f.beatCount(), 1);
}

// A slow pulse (50 a minute) after the slope: a large biphasic rise, then a long diastole
// lying a little above or below zero, per beat. NaN in place of a level: the beat is
// missing (a period of zeros).
std::vector<double> slowPulse(const std::vector<double>& diastoleLevels, int period) {
    constexpr double kPi = 3.141592653589793;
    constexpr int lobe = 40;
    std::vector<double> out;
    for (double level : diastoleLevels) {
        for (int i = 0; i < period; ++i) {
            if (std::isnan(level))
                out.push_back(0.0);
            else if (i < 2 * lobe)
                out.push_back((i < lobe ? 100.0 : -100.0) * std::sin(kPi * (i % lobe + 0.5) / lobe));
            else
                out.push_back(level);
        }
    }
    return out;
}

// Where a slow beat's diastole lies decides where the next beat's upward crossing falls:
// right before its rise, or right after the previous beat. Beats in a row stay one run
// whatever their crossings do; only a missing beat restarts it.
TEST(TWAVE_FRAME, AcceptedRunFollowsTheMaximaOfASlowPulse) {
    constexpr int period = 452;
    constexpr int beats = 24;
    const double nan = std::nan("");
    struct Case {
        const char* name;
        double (*level)(int beat);
        bool runRestarts;
    };
    const Case cases[] = {
        {"diastole below zero", [](int) { return -0.3; }, false},
        {"diastole above zero", [](int) { return 0.3; }, false},
        {"diastole alternating", [](int k) { return k % 2 ? 0.3 : -0.3; }, false},
        {"diastole alternating, one beat missing", [](int k) { return k % 2 ? 0.3 : -0.3; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> levels;
        for (int k = 0; k < beats; ++k)
            levels.push_back(c.runRestarts && k == beats / 2 ? nan : c.level(k));
        TWAVE_FRAME f;
        f.sampleRate = 377;
        f.setSeriesLength(50);
        int accepted = 0;
        for (double x : slowPulse(levels, period)) {
            f.AddSample(x);
            accepted += f.TakeBeatDone();
        }
        EXPECT_GE(accepted, beats - 6);
        if (c.runRestarts) {
            EXPECT_LT(f.beatCount(), beats / 2);
        } else {
            EXPECT_EQ(f.beatCount(), accepted);
            EXPECT_NEAR(f.averagedBeat().interval, period, 2.0);
        }
    }
}

// Stretches of the stream are lost (a purged backlog) at different points of the beat.
// Every beat taken afterwards, in both modes, is one whole period: none joins the piece
// before a gap to the piece after it.
// Noise in a slow pulse's diastole: once the rhythm is known, now and then a burst of small
// waves, each closing as a beat above the close level and each deeper than half the one
// before, so that from the sixth on they pass the run rule. Intervals are still measured
// between true beats only.
TEST(TWAVE_FRAME, NoiseInTheDiastoleMeasuresNoInterval) {
    constexpr double kPi = 3.141592653589793;
    constexpr int period = 452;
    std::vector<double> xs = slowPulse(std::vector<double>(30, 0.0), period);
    for (int beat = 4; beat < 30; beat += 3)
        for (int i = 0; i < 8 * 16; ++i)
            xs[beat * period + 150 + i] = 5.0 * std::sin(2 * kPi * i / 16);
    TWAVE_FRAME f;
    f.sampleRate = 372;
    f.setSeriesLength(50);
    int measured = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        f.TakeBeatDone();
        if (!f.AddSample(xs[i]) || !f.GetBeat(0)->periodic || i < 3 * period) continue;
        ++measured;
        EXPECT_NEAR(f.beatLength, period, 2.0) << "at " << i;
        EXPECT_GT(f.lastCandidate.value[P5::Maximum], 50.0) << "at " << i;
    }
    EXPECT_GE(measured, 20);
}

TEST(TWAVE_FRAME, NoBeatIsJoinedAcrossAGap) {
    testpulse::PulseStream stream;
    const auto xs = stream.generate(static_cast<int>(stream.sampleRate * 40));
    const double period = stream.samplesPerBeat();
    for (int mode : {0, 1}) {
        for (double cutAt : {0.1, 0.35, 0.6, 0.85}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", cut at " << cutAt);
            TWAVE_FRAME f;
            f.mode = mode;
            f.sampleRate = stream.sampleRate;
            f.setSeriesLength(50);
            std::vector<double> intervals;
            std::size_t i = 0;
            int gaps = 0;
            while (i < xs.size()) {
                // Every fifth beat, 0.4 of a period goes missing.
                const auto beat = static_cast<int>(i / period);
                if (beat % 5 == 4 && static_cast<int>((i - 1) / period) == beat &&
                    std::fmod(i / period, 1.0) >= cutAt &&
                    std::fmod((i - 1) / period, 1.0) < cutAt) {
                    i += static_cast<std::size_t>(0.4 * period);
                    f.ForgetBeatInProgress();
                    ++gaps;
                    continue;
                }
                f.AddSample(xs[i++]);
                if (!f.TakeBeatDone()) continue;
                intervals.push_back(mode == 1 ? f.beatLength : f.GetBeat(0)->interval);
            }
            EXPECT_GE(gaps, 6);
            EXPECT_GE(intervals.size(), 15u);
            for (double interval : intervals)
                EXPECT_NEAR(interval, period, 3.0);
        }
    }
}

TEST(TWAVE_FRAME, CountdownClearsMeasuresAfterTwoSeconds) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = stream.sampleRate;
    f.setSeriesLength(4);
    // Ends in a positive lobe, so the zeros after it close no beat.
    feed(f, stream.generate(static_cast<int>(stream.samplesPerBeat() * 4.0)));
    ASSERT_DOUBLE_EQ(f.acceptedPercent, 75.0);
    ASSERT_EQ(f.resultFresh, 1.0);
    const int full = static_cast<int>(std::trunc(2 * stream.sampleRate));
    int lowest = full;
    // Quiet input: zeros close no beat.
    const int left = f.silenceCountdown();
    for (int i = 0; i < left; ++i) {
        f.AddSample(0.0);
        lowest = std::min(lowest, f.silenceCountdown());
    }
    EXPECT_GT(f.acceptedPercent, 0.0) << "not yet";
    f.AddSample(0.0);
    EXPECT_EQ(f.acceptedPercent, 0.0);
    EXPECT_EQ(f.lastSymmetry, 0.0);
    EXPECT_EQ(f.lastRateQuality, 0.0);
    EXPECT_EQ(f.silenceCountdown(), full) << "reloaded at once";
    EXPECT_GE(lowest, 0) << "never seen below 0";
}

TEST(TWAVE_FRAME, HoldOffersNothing) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = stream.sampleRate;
    f.setPaused(true);
    EXPECT_TRUE(f.paused());
    int closed = 0, updates = 0;
    for (double x : stream.generate(3000)) {
        closed += f.AddSample(x);
        updates += f.TakeBeatDone();
    }
    EXPECT_GT(closed, 5);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(f.beatTemplate.count(), 0);
    EXPECT_EQ(f.resultFresh, 0.0);
}

TEST(TWAVE_FRAME, TemplateUpdatedUntilTaken) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.sampleRate = stream.sampleRate;
    int startAtUpdate = -1, samplesSince = 0;
    for (double x : stream.generate(4000)) {
        f.AddSample(x);
        if (startAtUpdate < 0 && f.templateUpdated())
            startAtUpdate = f.beatStart;
        else if (startAtUpdate >= 0)
            ++samplesSince;
        if (samplesSince == 50) break;
    }
    ASSERT_GE(startAtUpdate, 0);
    EXPECT_TRUE(f.templateUpdated());
    EXPECT_EQ(f.beatStart, startAtUpdate + 50) << "the cut position follows the history";
    EXPECT_GT(f.historyFill, 0);
    EXPECT_EQ(f.TakeBeatDone(), 1);
    EXPECT_FALSE(f.templateUpdated());
    EXPECT_EQ(f.historyFill, 0);
    EXPECT_EQ(f.TakeBeatDone(), 0);
}

TEST(TWAVE_FRAME, StampComesFromTheClock) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.mode = 0;
    f.sampleRate = stream.sampleRate;
    f.setClock([] { return 46000.5; });
    feed(f, stream.generate(2000));
    ASSERT_GT(f.beatTemplate.count(), 0);
    EXPECT_EQ(f.beatTemplate.Get(0)->stamp, 46000.5);
}

TEST(TWAVE_FRAME, RestartAndResetKeepWhatTheyShould) {
    testpulse::PulseStream stream;
    TWAVE_FRAME f;
    f.sampleRate = stream.sampleRate;
    f.symmetryThreshold = 20;
    f.correlationHistory = 3;
    f.rateThreshold = 5;
    f.symmetryCheck = 1;
    f.setSeriesLength(4);
    feed(f, stream.generate(4000));
    ASSERT_GT(f.lastCandidate.time[P5::Maximum], 0);
    const double candidate = f.lastCandidate.time[P5::Maximum];
    const double newest = f.historyAt(0);

    f.Restart();
    EXPECT_EQ(f.beatListCount(), 0);
    EXPECT_EQ(f.beatTemplate.count(), 0);
    EXPECT_EQ(f.sampleCounter, 0);
    EXPECT_EQ(f.beatCount(), 0);
    EXPECT_EQ(f.historyAt(0), newest) << "history stays";
    EXPECT_EQ(f.symmetryThreshold, 20);
    EXPECT_EQ(f.lastCandidate.time[P5::Maximum], candidate);

    f.Reset();
    EXPECT_EQ(f.symmetryThreshold, 0);
    EXPECT_EQ(f.correlationHistory, 0);
    EXPECT_EQ(f.symmetryCheck, 0);
    EXPECT_EQ(f.rateThreshold, 5) << "not among the thresholds Reset clears";
    EXPECT_EQ(f.historyAt(0), 0.0);
    EXPECT_EQ(f.historySize(), 1500);
    EXPECT_EQ(f.lastCandidate.time[P5::Maximum], candidate);
    EXPECT_EQ(f.sampleRate, stream.sampleRate);
}

TEST(TWAVE_FRAME, CopySettings) {
    TWAVE_FRAME a, b;
    a.mode = 0;
    a.symmetryCheck = 1;
    a.symmetryThreshold = 12;
    a.correlationThreshold = 80;
    a.correlationHistory = 2;
    a.rateThreshold = 40;
    a.sampleRate = 380;
    a.setSeriesLength(7);
    a.setBeatCount(3);
    a.closeLevel = 9;
    b.CopySettings(&a);
    EXPECT_EQ(b.mode, 0);
    EXPECT_EQ(b.symmetryCheck, 1);
    EXPECT_EQ(b.symmetryThreshold, 12);
    EXPECT_EQ(b.correlationThreshold, 80);
    EXPECT_EQ(b.correlationHistory, 2);
    EXPECT_EQ(b.rateThreshold, 40);
    EXPECT_EQ(b.sampleRate, 380);
    EXPECT_EQ(b.seriesLength(), 7);
    EXPECT_EQ(b.beatCount(), 3);
    EXPECT_EQ(b.closeLevel, 1.0);
    b.CopySettings(nullptr);
    EXPECT_EQ(b.mode, 0);
}

// One band of a pulse whose late systolic peak stands above the first: the rising edge and
// the late peak make one broad positive lobe of two humps of about the same height, which
// of them is the higher changing from beat to beat, then the negative lobe.
std::vector<double> broadTopBand(int period, int periods) {
    std::vector<double> out(static_cast<std::size_t>(period) * periods, 0.0);
    for (int k = 0; k < periods + 1; ++k) {
        const double lean = k % 2 ? 1.0 : -1.0;
        const Bump bumps[] = {{0.30, 12, 10 + lean}, {0.30 + 30.0 / period, 12, 10 - lean},
                              {0.30 + 100.0 / period, 24, -16}};
        for (std::size_t i = 0; i < out.size(); ++i)
            for (const Bump& b : bumps) {
                const double d = static_cast<double>(i) - (k - 1 + b.centre) * period;
                out[i] += b.height * std::exp(-d * d / (2 * b.width * b.width));
            }
    }
    return out;
}

// Timed at its highest sample, such a beat's maximum jumps between the humps; the interval
// between two maxima, the fall to the downward crossing and the cut taken from it jump with
// it, and the checks refuse half the beats. Timed at the end of its top it stays in place.
TEST(TWAVE_FRAME, MaximumAtTheEndOfABroadTop) {
    constexpr int P = 226; // 100 a minute at 377 samples a second
    const auto xs = broadTopBand(P, 40);
    for (const bool topEnd : {false, true}) {
        SCOPED_TRACE(topEnd ? "end of the top" : "highest sample");
        TWAVE_FRAME f;
        f.sampleRate = 377;
        f.slopeOfPulse = false;
        f.maximumAtTopEnd = topEnd;
        // The sensor panel's pulse-quality defaults.
        f.symmetryCheck = 1;
        f.symmetryThreshold = 30;
        f.correlationThreshold = 30;
        f.correlationHistory = 3;
        f.rateThreshold = 30;
        f.setSeriesLength(8);
        std::vector<double> maxima, falls;
        int accepted = 0, longestRun = 0;
        for (double x : xs) {
            if (!f.AddSample(x)) continue;
            const P5& b = *f.GetBeat(0);
            if (b.time[P5::End] < 6 * P) continue;
            maxima.push_back(std::fmod(b.time[P5::Maximum], P));
            falls.push_back(b.time[P5::DownCrossing] - b.time[P5::Maximum]);
            EXPECT_GT(b.value[P5::Maximum], 11.2) << "the highest value stays";
            accepted += f.TakeBeatDone();
            longestRun = std::max(longestRun, f.beatCount());
        }
        ASSERT_GE(maxima.size(), 30u);
        const auto [lo, hi] = std::minmax_element(maxima.begin(), maxima.end());
        if (topEnd) {
            EXPECT_LT(*hi - *lo, 8.0);
            for (double fall : falls)
                EXPECT_LE(fall, 0.05 * 377 + 1e-9);
            EXPECT_GE(accepted, static_cast<int>(maxima.size()) - 2);
            EXPECT_GE(longestRun, 8);
        } else {
            EXPECT_GT(*hi - *lo, 20.0);
            EXPECT_LT(accepted, static_cast<int>(maxima.size()) / 2 + 2);
            EXPECT_LT(longestRun, 3);
        }
    }
}

// A top that ends long before the downward crossing (a low shoulder after it) counts from a
// fixed distance before the crossing; a sharp lobe's top ends just after its peak.
TEST(TWAVE_FRAME, FallFromTheTopIsBounded) {
    constexpr int P = 226;
    const struct {
        const char* name;
        std::vector<Bump> bumps;
        bool bounded;
    } cases[] = {
        {"shoulder", {{0.30, 8, 10}, {0.30 + 40.0 / P, 14, 4}, {0.30 + 110.0 / P, 24, -14}}, true},
        {"sharp", {{0.30, 8, 10}, {0.30 + 55.0 / P, 16, -14}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWAVE_FRAME f;
        f.mode = 0;
        f.sampleRate = 377;
        f.slopeOfPulse = false;
        f.maximumAtTopEnd = true;
        int beats = 0;
        for (double x : slope(P, c.bumps, 0.0, 8)) {
            if (!f.AddSample(x)) continue;
            const P5& b = *f.GetBeat(0);
            const double fall = b.time[P5::DownCrossing] - b.time[P5::Maximum];
            if (c.bounded) {
                EXPECT_NEAR(fall, 0.05 * 377, 1e-9);
            } else {
                EXPECT_LT(fall, 0.05 * 377 - 2);
                // Where the peak has fallen to four fifths, a few samples after it.
                EXPECT_NEAR(std::fmod(b.time[P5::Maximum], P) - 0.30 * P, 5.3, 2.0);
            }
            EXPECT_NEAR(b.value[P5::Maximum], 10.0, 0.5);
            ++beats;
        }
        EXPECT_GE(beats, 6);
    }
}

} // namespace
