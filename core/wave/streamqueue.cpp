#include "core/wave/streamqueue.h"

StreamQueue::StreamQueue(int capacity) : ring_(capacity) {}

int StreamQueue::PushBlock(const double* values, int n) {
    const int pushed = ring_.PushBlock(values, n);
    queued_ += pushed;
    return pushed;
}

void StreamQueue::MarkGap() {
    if (gapsBefore_.empty() || gapsBefore_.back() != queued_) gapsBefore_.push_back(queued_);
    // Marks of samples a full ring has overwritten since are not needed: taking the sample
    // after an overwrite sees the jump in numbers.
    const std::int64_t oldestKept = queued_ - ring_.Capacity();
    while (gapsBefore_.size() > 1 && gapsBefore_.front() < oldestKept)
        gapsBefore_.pop_front();
}

void StreamQueue::Clear() {
    ring_.Clear();
    gapsBefore_.clear();
    MarkGap();
}

double StreamQueue::Pop(bool* afterGap) {
    if (ring_.Count() < 1) {
        if (afterGap) *afterGap = false;
        return ring_.Pop();
    }
    const std::int64_t taken = queued_ - ring_.Count();
    bool gap = lastTaken_ >= 0 && taken != lastTaken_ + 1;
    while (!gapsBefore_.empty() && gapsBefore_.front() <= taken) {
        gap = true;
        gapsBefore_.pop_front();
    }
    lastTaken_ = taken;
    if (afterGap) *afterGap = gap;
    return ring_.Pop();
}
