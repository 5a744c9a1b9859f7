#include "core/wave/wavefiltr.h"

#include <algorithm>

TWAVE_FILTR::TWAVE_FILTR(int window)
    : window_(window < 1 ? 2 : std::min(window, kMaxFilterLength)) {
    Reset();
}

int TWAVE_FILTR::Reset() {
    sum_ = 0.0;
    samples_ = 0;
    filled_ = 0;
    slotIndex_ = 0;
    std::fill(windowValues_.begin(), windowValues_.end(), 0.0);
    histHead_ = 0;
    histCount_ = 0;
    pushesSinceExact_ = 0;
    histSum_ = 0.0;
    histAgeSum_ = 0.0;
    return 1;
}

void TWAVE_FILTR::restartWindow(int n) {
    window_ = std::clamp(n, 2, kMaxFilterLength);
    windowValues_.assign(static_cast<std::size_t>(window_), 0.0);
    sum_ = 0.0;
    filled_ = 1;
    slotIndex_ = 0;
}

double TWAVE_FILTR::MovingAverage(double x, int N) {
    // A window of one is the value itself; restarting at two on every call would halve it.
    if (N == 1) return x;
    if (window_ < 2 && N < 2) return x;
    if (N > kMaxFilterLength) N = kMaxFilterLength;
    const bool lengthChanged = N >= 1 && N != window_;
    // The slope shares the window length; if it moved the length, the values follow it.
    const bool stale = windowValues_.size() != static_cast<std::size_t>(window_);
    if (windowValues_.empty() || lengthChanged || stale) restartWindow(N >= 1 ? N : window_);

    const int i = slotIndex_;
    slotIndex_ = (slotIndex_ + 1) % window_;
    double& slot = windowValues_[static_cast<std::size_t>(i)];
    lastDelta_ = x - slot;
    sum_ += lastDelta_;
    slot = x;
    mean_ = sum_ / window_;
    if (filled_ < window_) ++filled_;
    ++samples_;
    return mean_;
}

double TWAVE_FILTR::Slope(double x, int N) {
    if (window_ < 1 && N < 1) return x;
    if (N >= 1) {
        // A history of one value would never be bounded.
        N = std::clamp(N, 2, kMaxFilterLength);
        if (N != window_) window_ = N;
    }
    pushHistory(x, std::max(window_, 2));

    const double n = histCount_;
    // Centred on (n - 1) / 2 so that a constant input has slope 0 for odd and even n alike.
    const double centre = (n - 1.0) / 2.0;
    const double s = histAgeSum_ - centre * histSum_;
    return s * (-100.0 / ((n + 1.0) * n * (n + 2.0)));
}

void TWAVE_FILTR::pushHistory(double x, int limit) {
    if (history_.size() != static_cast<std::size_t>(limit)) resizeHistory(limit);
    if (histCount_ >= limit) {
        const int oldestAge = histCount_ - 1;
        const int idx = ((histHead_ - histCount_) % limit + limit) % limit;
        const double v = history_[static_cast<std::size_t>(idx)];
        histAgeSum_ -= oldestAge * v;
        histSum_ -= v;
        --histCount_;
    }
    // Every kept value grows one older.
    histAgeSum_ += histSum_;
    histSum_ += x;
    history_[static_cast<std::size_t>(histHead_)] = x;
    histHead_ = (histHead_ + 1) % limit;
    ++histCount_;
    if (++pushesSinceExact_ >= limit) recomputeHistorySums();
}

void TWAVE_FILTR::resizeHistory(int limit) {
    const int cap = static_cast<int>(history_.size());
    const int keep = std::min(histCount_, limit);
    std::vector<double> next(static_cast<std::size_t>(limit), 0.0);
    // Oldest kept value first, newest at keep - 1.
    for (int age = 0; age < keep; ++age) {
        const int from = ((histHead_ - 1 - age) % cap + cap) % cap;
        next[static_cast<std::size_t>(keep - 1 - age)] = history_[static_cast<std::size_t>(from)];
    }
    history_.swap(next);
    histCount_ = keep;
    histHead_ = keep % limit;
    recomputeHistorySums();
}

void TWAVE_FILTR::recomputeHistorySums() {
    const int cap = static_cast<int>(history_.size());
    double sum = 0.0;
    double ageSum = 0.0;
    for (int age = 0; age < histCount_; ++age) {
        const int idx = ((histHead_ - 1 - age) % cap + cap) % cap;
        const double v = history_[static_cast<std::size_t>(idx)];
        sum += v;
        ageSum += age * v;
    }
    histSum_ = sum;
    histAgeSum_ = ageSum;
    pushesSinceExact_ = 0;
}

double TWAVE_FILTR::InitLeaky(LHFilterStage& stage, double first, double length, double gain) {
    // The integrator divides by its length; below one it has no meaning.
    stage.length = length >= 1.0 ? length : 1.0;
    stage.gain = gain;
    stage.offset = 0.0;
    return Leaky(stage, first);
}

double TWAVE_FILTR::Leaky(LHFilterStage& stage, double x) {
    const double L = stage.length;
    stage.accumulator += x * stage.gain;
    stage.output = stage.accumulator / L - stage.offset;
    stage.accumulator = stage.accumulator * L / (L + 1.0);
    if (stage.count < L) stage.count += 1.0;
    return stage.output;
}
