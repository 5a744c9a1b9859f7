#pragma once
// Synthetic pulse streams for the beat pipeline's tests and benchmarks: a zero-mean
// beat with a quick rise, a slower fall and a deep trough, repeated at a fixed rate.

#include <cmath>
#include <cstdint>
#include <vector>

namespace testpulse {

// One beat over phase 0..1 (wrapping), upward zero crossing at 0, downward one at 0.5.
// The warped phase keeps exactly two zero crossings per beat while making the rise
// quicker than the fall; the second harmonic never changes the sign of the first.
inline double beatShape(double phase) {
    phase -= std::floor(phase);
    constexpr double kTwoPi = 6.283185307179586;
    const double w = phase + 0.1 * std::sin(kTwoPi * phase);
    return std::sin(kTwoPi * w) + 0.3 * std::sin(2 * kTwoPi * w);
}

struct PulseStream {
    double sampleRate = 372.0;
    double beatsPerSecond = 1.2;
    double amplitude = 3.0;
    double startPhase = 0.3;
    // Uniform noise of this peak amplitude, from a fixed seed.
    double noise = 0.0;
    std::uint32_t seed = 12345;

    double samplesPerBeat() const { return sampleRate / beatsPerSecond; }

    std::vector<double> generate(int count) const {
        std::vector<double> out(count);
        std::uint32_t state = seed;
        for (int i = 0; i < count; ++i) {
            const double phase = startPhase + i * beatsPerSecond / sampleRate;
            double x = amplitude * beatShape(phase);
            if (noise > 0) {
                state = state * 1664525u + 1013904223u;
                x += noise * (2.0 * (state >> 8) / double(1u << 24) - 1.0);
            }
            out[i] = x;
        }
        return out;
    }
};

// The beat shape sampled at n points, forward from the upward crossing.
inline std::vector<double> sampledShape(int n) {
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = beatShape(double(i) / n);
    return out;
}

} // namespace testpulse
