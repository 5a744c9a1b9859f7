#include "tools/sensorsim/pulsemodel.h"

#include "sensor/vezframe.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace sensorsim {

namespace {

constexpr double Dt = 1.0 / vezframe::SampleRateHz;
constexpr double TwoPi = 2.0 * M_PI;
// Beats older than this no longer add anything worth a step of the converter.
constexpr double BeatMemoryS = 8.0;

// The three-Gaussian decomposition of the radial pressure wave with a diastolic run-off:
//   p(t) = sum_i a_i exp(-(t - b_i)^2 / (2 c_i^2)) + a_r Phi((t - b_1) / c_1) exp(-(t - b_1)+ / tau)
// with t from the foot of the beat. The component times follow the left-ventricular
// ejection time ET = 0.413 s - 0.0017 s x heart rate (the regression of ejection time on
// rate for adults), so that a faster pulse is a compressed one, not a cut one:
//   systolic wave      a1 = 1.0,  b1 = 0.40 ET, c1 = 0.14 ET (upstroke about 0.1 s at 72/min)
//   reflected wave     a2 = 0.55, b2 = 0.80 ET, c2 = 0.20 ET (the late-systolic shoulder)
//   dicrotic notch     at about ET, its depth set by how far and how narrow the
//   diastolic wave     a3 = 0.22 + 0.18 n, b3 = ET + 0.06 s + 0.06 s n, c3 = 0.09 s - 0.035 s n
//                      is (n = notch strength, 0 weak .. 1 deep)
//   run-off            a_r = 0.35, tau = 1.2 s (the arterial tree's RC time constant)
// These lie within the ranges reported for decompositions of measured radial pulses (the
// reflected wave at 40-70 % of the systolic one, the diastolic at 20-40 %).
struct Components {
    double a[3], b[3], c[3];
    double runoff, tau;
};

constexpr double UsualReflection = 0.55;

Components components(double rateBpm, double notch, double reflection) {
    const double et = std::clamp(0.413 - 0.0017 * rateBpm, 0.15, 0.40);
    const double n = std::clamp(notch, 0.0, 1.0);
    Components k{};
    k.a[0] = 1.0;
    k.b[0] = 0.40 * et;
    k.c[0] = 0.14 * et;
    k.a[1] = reflection;
    k.b[1] = 0.80 * et;
    k.c[1] = 0.20 * et;
    k.a[2] = 0.22 + 0.18 * n;
    k.b[2] = et + 0.06 + 0.06 * n;
    k.c[2] = 0.09 - 0.035 * n;
    k.runoff = 0.35;
    k.tau = 1.2;
    return k;
}

double beatShape(const Components& k, double t) {
    double v = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = (t - k.b[i]) / k.c[i];
        v += k.a[i] * std::exp(-0.5 * d * d);
    }
    const double rise = 0.5 * std::erfc(-(t - k.b[0]) / (k.c[0] * M_SQRT2));
    v += k.runoff * rise * std::exp(-std::max(0.0, t - k.b[0]) / k.tau);
    return v;
}

// The steady state at time t of a beat: this beat and the run-off of the ones before it.
double steadyPressure(const Components& k, double period, double t) {
    double v = 0.0;
    for (double back = 0.0; back < BeatMemoryS; back += period)
        v += beatShape(k, t + back);
    return v;
}

struct Extent {
    double low, high;
};

Extent extentOf(const Components& k, double period) {
    constexpr int Points = 400;
    Extent e{1e300, -1e300};
    for (int i = 0; i < Points; ++i) {
        const double v = steadyPressure(k, period, period * i / Points);
        e.low = std::min(e.low, v);
        e.high = std::max(e.high, v);
    }
    return e;
}

// (P2 - P1) / PP of the steady beat: P1 where the systolic wave peaks, P2 where the
// reflected one does, PP from the beat's foot to its top.
double indexOf(const Components& k, double period) {
    const Extent e = extentOf(k, period);
    const double pp = e.high - e.low;
    return pp > 0 ? (steadyPressure(k, period, k.b[1]) - steadyPressure(k, period, k.b[0])) / pp : 0.0;
}

// The reflected wave's height that gives the model's augmentation index: the index grows
// with the height, so a bisection finds it.
double reflectionOf(const PulseModel& m) {
    if (!m.augmentation) return UsualReflection;
    const double target = *m.augmentation;
    double lo = 0.0, hi = 4.0;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (indexOf(components(m.rateBpm, m.notch, mid), m.periodS()) < target)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

// A stronger reflected wave raises the pulse pressure; the beat is scaled back to the
// usual one's, so that the contour changes and the sensor sees the same height.
double heightScaleOf(const PulseModel& m, double reflection) {
    const Extent usual = extentOf(components(m.rateBpm, m.notch, UsualReflection), m.periodS());
    const Extent own = extentOf(components(m.rateBpm, m.notch, reflection), m.periodS());
    const double pp = own.high - own.low;
    return pp > 0 ? (usual.high - usual.low) / pp : 1.0;
}

} // namespace

double augmentationIndex(const PulseModel& model) {
    return indexOf(components(model.rateBpm, model.notch, reflectionOf(model)), model.periodS());
}

int narrowGaussianValue(long long n) {
    const double beat = vezframe::SampleRateHz * 60.0 / 72.0;
    const double phase = std::fmod(static_cast<double>(n), beat) / beat;
    const double d = (phase - 0.15) / 0.03;
    const double drift = 60.0 * std::sin(static_cast<double>(n) * TwoPi / 3770.0);
    const double v = 1700.0 + 1500.0 * std::exp(-d * d) + drift;
    return std::clamp(static_cast<int>(std::lround(v)), 0, 4095);
}

bool loadSamples(const std::string& path, std::vector<int>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    out.clear();
    long long v = 0;
    while (in >> v)
        out.push_back(static_cast<int>(std::clamp<long long>(v, 0, 4095)));
    if (!in.eof()) {
        error = path + ": not a list of numbers";
        return false;
    }
    if (out.empty()) {
        error = path + ": no samples";
        return false;
    }
    return true;
}

std::vector<double> cleanBeat(const PulseModel& model, int count) {
    const Components k = components(model.rateBpm, model.notch, reflectionOf(model));
    const double period = model.periodS();
    std::vector<double> out(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = steadyPressure(k, period, period * i / count);
    if (!out.empty()) {
        const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
        const double low = *lo, range = *hi - *lo;
        for (double& v : out)
            v = range > 0 ? (v - low) / range : 0.0;
    }
    return out;
}

PulseSource::PulseSource(PulseModel model) : model_(std::move(model)), reflected_(reflectionOf(model_)),
      heightScale_(heightScaleOf(model_, reflected_)) {
    restart();
}

void PulseSource::restart() {
    rng_.seed(model_.seed);
    gauss_.reset();
    beats_.clear();
    onsets_.clear();
    breathPhase_ = std::uniform_real_distribution<double>(0.0, TwoPi)(rng_);
    // The stream starts somewhere inside a beat, as a sensor put on a wrist would.
    nextOnset_ = std::uniform_real_distribution<double>(0.0, model_.periodS())(rng_);
    // The run-off of beats before the stream began sits under the first ones too.
    for (double onset = nextOnset_ - model_.periodS(); onset > -BeatMemoryS; onset -= model_.periodS())
        beats_.insert(beats_.begin(), Beat{onset, 1.0});
    highPass_ = 0.0;
    started_ = false;
    n_ = 0;
}

void PulseSource::scheduleUntil(double t) {
    const double mean = model_.periodS();
    const double sd = model_.variationMs / 1000.0;
    const double f = model_.breathsPerMinute / 60.0;
    while (nextOnset_ <= t) {
        const double am = model_.amplitudeModulation * std::sin(TwoPi * f * nextOnset_ + breathPhase_ + 1.0);
        beats_.push_back({nextOnset_, 1.0 + am});
        onsets_.push_back(nextOnset_ * vezframe::SampleRateHz);
        const double change = std::clamp(gauss_(rng_), -3.0, 3.0) * sd;
        nextOnset_ += std::max(0.25 * mean, mean + change);
    }
    std::erase_if(beats_, [t](const Beat& b) { return t - b.onset > BeatMemoryS; });
}

double PulseSource::pressure(double t) {
    const Components k = components(model_.rateBpm, model_.notch, reflected_);
    double v = 0.0;
    for (const Beat& b : beats_) {
        if (b.onset > t) break;
        v += b.scale * heightScale_ * beatShape(k, t - b.onset);
    }
    const double f = model_.breathsPerMinute / 60.0;
    v += model_.wander * std::sin(TwoPi * f * t + breathPhase_);
    return v;
}

int PulseSource::next() {
    const long long n = n_++;
    switch (model_.shape) {
    case PulseModel::Shape::NarrowGaussian:
        return narrowGaussianValue(n);
    case PulseModel::Shape::File:
        if (model_.samples.empty()) return 2048;
        return model_.samples[static_cast<std::size_t>(n % static_cast<long long>(model_.samples.size()))];
    case PulseModel::Shape::Realistic:
        break;
    }
    const double t = static_cast<double>(n) * Dt;
    scheduleUntil(t);
    const double p = pressure(t);
    double v = 0.0;
    if (model_.sensor == PulseModel::Sensor::Piezo) {
        const double tau = std::max(model_.piezoTauS, 1e-3);
        const double alpha = tau / (tau + Dt);
        highPass_ = started_ ? alpha * (highPass_ + p - lastPressure_) : 0.0;
        v = 2048.0 + 0.8 * model_.height * highPass_;
    } else {
        // The run-off of earlier beats lifts the foot to about 0.5 of the peak.
        v = model_.level + model_.height * (p - 0.5);
    }
    lastPressure_ = p;
    started_ = true;
    v += model_.noise * model_.height * gauss_(rng_);
    return std::clamp(static_cast<int>(std::lround(v)), 0, 4095);
}

} // namespace sensorsim
