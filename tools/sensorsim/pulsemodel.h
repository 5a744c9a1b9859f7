#pragma once
// What the simulated sensor measures: a radial pulse, played sample by sample at the
// sensor's rate, as 12-bit values.
//
// The realistic shape is the three-Gaussian decomposition of the radial pressure wave
// (a systolic wave, the late-systolic reflected wave and the diastolic wave after the
// dicrotic notch), each component placed relative to the left-ventricular ejection time,
// plus a diastolic run-off that decays exponentially from one beat into the next. See
// pulsemodel.cpp for the parameters and where they come from. Around it: beat-to-beat
// variation of the period, a breathing-driven baseline wander and amplitude modulation,
// white noise, and optionally a piezo-type sensor that sees the pressure through a
// first-order high-pass (its output follows dP/dt for short time constants).
//
// The narrow Gaussian over a slow drift is the old synthetic pulse; tests that check the
// exact samples on the wire use it (it is a pure function of the sample index).

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sensorsim {

struct PulseModel {
    enum class Shape { Realistic, NarrowGaussian, File };
    enum class Sensor { Pressure, Piezo };

    Shape shape = Shape::Realistic;
    Sensor sensor = Sensor::Pressure;
    double rateBpm = 72.0;
    // Standard deviation of the beat-to-beat change of the period (bounded to 3 of it).
    double variationMs = 20.0;
    // Breathing: its rate, the baseline wander and the amplitude modulation it causes
    // (both as a fraction of the pulse height, peak).
    double breathsPerMinute = 15.0;
    double wander = 0.10;
    double amplitudeModulation = 0.10;
    // White noise, standard deviation as a fraction of the pulse height.
    double noise = 0.01;
    // 0 a weak dicrotic notch (a smooth shoulder), 1 a deep one.
    double notch = 0.5;
    // The reflected wave's share as the augmentation index: the late systolic peak less the
    // first, as a fraction of the pulse pressure (-0.2 a young contour with the late peak
    // well below the first, +0.4 the older contour with it well above). Unset: the
    // reflected wave at its usual 0.55 of the systolic one.
    std::optional<double> augmentation;
    // The piezo sensor's high-pass time constant.
    double piezoTauS = 0.3;
    // Pulse height and the level it sits on, in ADC steps.
    double height = 1200.0;
    double level = 1700.0;
    std::uint32_t seed = 1;
    // Shape::File: the values to play, in a loop.
    std::vector<int> samples;

    // The mean of a beat's period in seconds.
    double periodS() const { return 60.0 / rateBpm; }
};

// The narrow Gaussian's n-th sample: 72 beats a minute, a short systolic peak over a slow
// drift (once the panel's filters take the drift away it crosses its mean only near the
// peak).
int narrowGaussianValue(long long n);

// The augmentation index of the model's noise-free steady beat (see PulseModel::augmentation).
double augmentationIndex(const PulseModel& model);

// A model that plays the narrow Gaussian.
inline PulseModel narrowGaussianModel() {
    PulseModel m;
    m.shape = PulseModel::Shape::NarrowGaussian;
    return m;
}

// Reads whitespace-separated ADC values (0..4095) from a file; false when it has none.
bool loadSamples(const std::string& path, std::vector<int>& out, std::string& error);

// One noise-free beat of the realistic shape at the model's rate, normalised to a peak
// of 1 above its foot, sampled `count` times over one period (for comparisons with what
// the program averaged).
std::vector<double> cleanBeat(const PulseModel& model, int count);

// Plays the model from its start; `next` gives the samples in order.
class PulseSource {
public:
    explicit PulseSource(PulseModel model);
    int next();
    // Back to the start: the same samples again.
    void restart();
    const PulseModel& model() const { return model_; }
    // Onsets (in samples from the start) of the beats begun so far.
    const std::vector<double>& onsets() const { return onsets_; }
    long long produced() const { return n_; }

private:
    struct Beat {
        double onset; // in seconds
        double scale; // amplitude of this beat relative to the model's height
    };
    double pressure(double t);
    void scheduleUntil(double t);

    // Declared before what is derived from it, which the constructor computes from it.
    PulseModel model_;
    double reflected_ = 0.0; // the reflected wave's height, from the model
    double heightScale_ = 1.0;
    std::mt19937 rng_;
    std::normal_distribution<double> gauss_{0.0, 1.0};
    std::vector<Beat> beats_;
    std::vector<double> onsets_;
    double nextOnset_ = 0.0;
    double breathPhase_ = 0.0;
    double lastPressure_ = 0.0;
    double highPass_ = 0.0;
    bool started_ = false;
    long long n_ = 0;
};

} // namespace sensorsim
