#pragma once
// Per-sample building blocks of the signal path: a moving average over the last N values,
// a least-squares slope over a bounded history, and the leaky integrator that the input
// filter chain runs on its stage records.

#include <vector>

// Longest window any of these filters keeps. Lengths come from the sensor panel, the
// sensor's options text and the filter archive; an absurd one must not allocate gigabytes
// or make every sample walk a huge window.
inline constexpr int kMaxFilterLength = 10000;

// State of one leaky-integrator stage of the input filter chain.
struct LHFilterStage {
    double count = 0.0; // saturates at the length
    double accumulator = 0.0;
    double length = 250.0;
    double offset = 0.0;
    double output = 0.0;
    double gain = 1.0;

    // Only the accumulator and the offset restart; length, gain and count stay.
    void Reset() {
        accumulator = 0.0;
        offset = 0.0;
    }
};

class TWAVE_FILTR {
public:
    explicit TWAVE_FILTR(int window = 8);

    int Reset();

    // Mean of the last N values. The window starts from zeros, so the first N - 1 outputs
    // ramp up towards the input; N different from the current window restarts it, N < 1
    // keeps the current window, N = 1 passes x through.
    double MovingAverage(double x, int N);
    // Least-squares slope of the last N values, scaled so that it is positive when the
    // values rise with time. N < 1 keeps the current window; 1 counts as 2.
    double Slope(double x, int N);

    // Sets the stage's length and gain (a change acts from this sample on, without a
    // reset), clears its offset and runs one `Leaky` step.
    static double InitLeaky(LHFilterStage& stage, double first, double length, double gain);
    // One leaky-integrator step; a constant input x settles at x * gain * (L + 1) / L.
    static double Leaky(LHFilterStage& stage, double x);

    int Window() const { return window_; }
    double Mean() const { return mean_; }
    double Sum() const { return sum_; }
    double LastDelta() const { return lastDelta_; }
    int Samples() const { return samples_; }
    int Filled() const { return filled_; }
    int HistoryCount() const { return histCount_; }
    // Slot i of the moving average's window (slots are filled in turn); 0 outside it.
    double WindowValue(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < windowValues_.size()
                   ? windowValues_[static_cast<std::size_t>(i)]
                   : 0.0;
    }

private:
    void restartWindow(int n);
    void pushHistory(double x, int limit);
    void resizeHistory(int limit);
    void recomputeHistorySums();

    int window_ = 8;
    double sum_ = 0.0;
    double lastDelta_ = 0.0;
    std::vector<double> windowValues_; // allocated on the first MovingAverage
    double mean_ = 0.0;
    int samples_ = 0;
    int slotIndex_ = 0;
    int filled_ = 0;

    // The slope's history as a ring (newest at histHead_ - 1), with the running sums
    // Σ h[age] and Σ age·h[age] that make each slope O(1). The sums are rebuilt exactly
    // once per window length of pushes, so rounding cannot pile up over a long run.
    std::vector<double> history_;
    int histHead_ = 0;
    int histCount_ = 0;
    int pushesSinceExact_ = 0;
    double histSum_ = 0.0;
    double histAgeSum_ = 0.0;
};
