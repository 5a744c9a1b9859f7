// The simulated sensor's pulse: the realistic model keeps its rate, its beat-to-beat
// variation and its seed; its beats have the radial pulse's landmarks; the piezo sensor
// sees the pressure's change; a file plays in a loop; what a source plays follows from its
// model alone, whatever lay in its memory before.

#include "sensor/vezframe.h"
#include "support/tempdir.h"
#include "tools/sensorsim/pulsemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <numeric>

using sensorsim::PulseModel;
using sensorsim::PulseSource;

namespace {

constexpr double Fs = vezframe::SampleRateHz;

std::vector<double> play(PulseSource& s, int count) {
    std::vector<double> v(static_cast<std::size_t>(count));
    for (double& x : v)
        x = s.next();
    return v;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = double(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Indices of the local maxima and minima of a smooth curve, in order.
std::vector<std::pair<int, char>> extrema(const std::vector<double>& v) {
    std::vector<std::pair<int, char>> out;
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
        if (v[i] > v[i - 1] && v[i] >= v[i + 1]) out.push_back({int(i), '+'});
        if (v[i] < v[i - 1] && v[i] <= v[i + 1]) out.push_back({int(i), '-'});
    }
    return out;
}

} // namespace

TEST(PulseModel, RateAndBeatToBeatVariationAsAsked) {
    const struct {
        double bpm, variationMs;
    } cases[] = {{50, 0}, {72, 20}, {100, 60}, {140, 10}};
    for (const auto& c : cases) {
        PulseModel m;
        m.rateBpm = c.bpm;
        m.variationMs = c.variationMs;
        PulseSource s(m);
        play(s, int(Fs * 120));
        const auto& on = s.onsets();
        ASSERT_GT(on.size(), 50u) << c.bpm;
        std::vector<double> periods;
        for (std::size_t i = 1; i < on.size(); ++i)
            periods.push_back((on[i] - on[i - 1]) / Fs);
        const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / double(periods.size());
        double var = 0;
        for (double p : periods)
            var += (p - mean) * (p - mean);
        const double sdMs = 1000.0 * std::sqrt(var / double(periods.size()));
        EXPECT_NEAR(60.0 / mean, c.bpm, 0.02 * c.bpm) << c.bpm;
        EXPECT_NEAR(sdMs, c.variationMs, 0.25 * c.variationMs + 0.5) << c.bpm;
    }
}

TEST(PulseModel, TheSeedDecidesTheSamples) {
    PulseModel m;
    m.seed = 7;
    PulseSource a(m), b(m);
    const auto first = play(a, 2000);
    EXPECT_EQ(first, play(b, 2000));
    a.restart();
    EXPECT_EQ(first, play(a, 2000)) << "a restart plays the same stream again";
    m.seed = 8;
    PulseSource c(m);
    EXPECT_NE(first, play(c, 2000));
}

TEST(PulseModel, ABeatHasTheRadialPulsesLandmarks) {
    // A steep upstroke to the systolic peak, then (deep notch) a notch and a diastolic
    // wave; a weak notch leaves a shoulder without a second peak only at fast rates, so
    // the deep one is the case that must show both.
    for (double bpm : {50.0, 72.0, 120.0}) {
        PulseModel m;
        m.rateBpm = bpm;
        m.notch = 1.0;
        const auto beat = sensorsim::cleanBeat(m, 512);
        const double period = 60.0 / bpm;
        const auto peak = std::max_element(beat.begin(), beat.end()) - beat.begin();
        const double upstrokeS = period * double(peak) / 512.0;
        EXPECT_GT(upstrokeS, 0.05) << bpm;
        EXPECT_LT(upstrokeS, 0.18) << bpm;
        EXPECT_LT(upstrokeS, 0.3 * period) << bpm << ": the rise is the short part of a beat";
        const auto ext = extrema(beat);
        std::string kinds;
        for (const auto& e : ext)
            kinds += e.second;
        EXPECT_NE(kinds.find("+-+"), std::string::npos) << bpm << " " << kinds;
    }
    PulseModel weak;
    weak.notch = 0.0;
    PulseModel deep;
    deep.notch = 1.0;
    const auto w = sensorsim::cleanBeat(weak, 512);
    const auto d = sensorsim::cleanBeat(deep, 512);
    // The notch's dip below the diastolic peak is deeper with the strong notch.
    auto dip = [](const std::vector<double>& b) {
        const auto ext = extrema(b);
        double best = 0;
        for (std::size_t i = 1; i + 1 < ext.size(); ++i)
            if (ext[i].second == '-' && ext[i + 1].second == '+')
                best = std::max(best, b[std::size_t(ext[i + 1].first)] - b[std::size_t(ext[i].first)]);
        return best;
    };
    EXPECT_GT(dip(d), dip(w) + 0.02);
}

TEST(PulseModel, BreathingAndNoiseStayWithinWhatWasAsked) {
    PulseModel quiet;
    quiet.variationMs = 0;
    quiet.wander = 0;
    quiet.amplitudeModulation = 0;
    quiet.noise = 0;
    PulseModel busy = quiet;
    busy.wander = 0.2;
    busy.noise = 0.03;
    PulseSource a(quiet), b(busy);
    const auto x = play(a, int(Fs * 30));
    const auto y = play(b, int(Fs * 30));
    double maxDiff = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        maxDiff = std::max(maxDiff, std::abs(x[i] - y[i]));
    // Wander 0.2 of the height plus noise of 0.03 (four standard deviations at most).
    EXPECT_LT(maxDiff, (0.2 + 4.5 * 0.03) * quiet.height);
    EXPECT_GT(maxDiff, 0.15 * quiet.height);
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    EXPECT_GT(*lo, 0);
    EXPECT_LT(*hi, 4095) << "the default pulse fits the converter";
}

TEST(PulseModel, APiezoSensorSeesThePressuresChange) {
    PulseModel pressure;
    pressure.noise = 0;
    pressure.wander = 0.15;
    PulseModel piezo = pressure;
    piezo.sensor = PulseModel::Sensor::Piezo;
    piezo.piezoTauS = 0.1;
    PulseSource p(pressure), z(piezo);
    const auto x = play(p, int(Fs * 20));
    const auto y = play(z, int(Fs * 20));
    // The same pressure through a first-order high-pass of 0.1 s.
    const double alpha = 0.1 / (0.1 + 1.0 / Fs);
    std::vector<double> expected, yy;
    double hp = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        hp = alpha * (hp + x[i] - x[i - 1]);
        if (i < 400) continue;
        expected.push_back(hp);
        yy.push_back(y[i]);
    }
    EXPECT_GT(pearson(expected, yy), 0.99);
    // It carries no level and no breathing wander.
    const double mean = std::accumulate(yy.begin(), yy.end(), 0.0) / double(yy.size());
    EXPECT_NEAR(mean, 2048.0, 60.0);
}

TEST(PulseModel, AFilePlaysInALoop) {
    TestDir dir;
    const QString path = dir.path("pulse.txt");
    {
        std::ofstream out(path.toStdString());
        out << "100 200\n300\n5000\n";
    }
    PulseModel m;
    std::string error;
    ASSERT_TRUE(sensorsim::loadSamples(path.toStdString(), m.samples, error)) << error;
    m.shape = PulseModel::Shape::File;
    PulseSource s(m);
    EXPECT_EQ(play(s, 6), (std::vector<double>{100, 200, 300, 4095, 100, 200}));

    {
        std::ofstream out(dir.path("bad.txt").toStdString());
        out << "100 abc\n";
    }
    EXPECT_FALSE(sensorsim::loadSamples(dir.path("bad.txt").toStdString(), m.samples, error));
    EXPECT_FALSE(sensorsim::loadSamples(dir.path("missing.txt").toStdString(), m.samples, error));
    {
        std::ofstream out(dir.path("empty.txt").toStdString());
    }
    EXPECT_FALSE(sensorsim::loadSamples(dir.path("empty.txt").toStdString(), m.samples, error));
}

TEST(PulseModel, TheReflectedWavesShareSetsTheAugmentationIndex) {
    // From the young contour (late systolic peak well below the first) to the older one
    // (well above it), at a slow and a fast rate; the pulse height stays the usual one.
    for (double bpm : {50.0, 140.0}) {
        PulseModel usual;
        usual.rateBpm = bpm;
        usual.variationMs = usual.wander = usual.amplitudeModulation = usual.noise = 0;
        const auto heightOf = [](const PulseModel& m) {
            PulseSource s(m);
            const auto v = play(s, int(6 * Fs));
            const auto [lo, hi] = std::minmax_element(v.begin() + int(3 * Fs), v.end());
            return *hi - *lo;
        };
        for (double index : {-0.2, 0.1, 0.4}) {
            PulseModel m = usual;
            m.augmentation = index;
            EXPECT_NEAR(sensorsim::augmentationIndex(m), index, 0.005) << bpm << " " << index;
            EXPECT_NEAR(heightOf(m), heightOf(usual), 0.03 * heightOf(usual)) << bpm << " " << index;
        }
    }
    // The late peak above the first: the highest point of the beat comes late in systole.
    PulseModel older;
    older.augmentation = 0.4;
    const auto beat = sensorsim::cleanBeat(older, 512);
    PulseModel young;
    young.augmentation = -0.2;
    const auto youngBeat = sensorsim::cleanBeat(young, 512);
    const auto peakAt = [](const std::vector<double>& b) { return std::max_element(b.begin(), b.end()) - b.begin(); };
    EXPECT_GT(peakAt(beat), peakAt(youngBeat) + 20);
}

TEST(PulseModel, ASourcePlaysItsOwnModelWhateverLayInItsMemoryBefore) {
    // Tests build one simulator after another in the same stack slot; a source that derived
    // anything from its model before the model was in place played the previous one's pulse,
    // or none at all.
    PulseModel m;
    m.rateBpm = 90;
    m.augmentation = 0.1;
    PulseSource fresh(m);
    const auto expected = play(fresh, int(Fs * 4));

    PulseModel young;
    young.rateBpm = 50;
    young.augmentation = -0.2;
    PulseModel older;
    older.rateBpm = 120;
    older.augmentation = 0.4;
    alignas(PulseSource) unsigned char memory[sizeof(PulseSource)];
    const struct {
        const char* name;
        int byte;                  // fills the memory when there is no earlier source
        const PulseModel* earlier; // what the earlier source played
    } leftovers[] = {{"zero bytes", 0, nullptr},
                     {"bytes of all ones", 0xff, nullptr},
                     {"a young contour's source", 0, &young},
                     {"an older contour's source", 0, &older}};
    for (const auto& l : leftovers) {
        if (l.earlier)
            std::destroy_at(new (memory) PulseSource(*l.earlier));
        else
            std::memset(memory, l.byte, sizeof memory);
        auto* s = new (memory) PulseSource(m);
        EXPECT_EQ(play(*s, int(Fs * 4)), expected) << l.name;
        std::destroy_at(s);
    }
}
