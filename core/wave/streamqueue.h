#pragma once
// The queue of samples between the sensor's batches and the recording's processing ticks.
// It is bounded: when full, a new sample overwrites the oldest one. Samples lost on the way
// (overwritten here, or never queued: a purged backlog, a batch that arrived while the
// window was paused) leave a gap in the stream. The reader learns of a gap at the first
// sample after it, so that nothing measures a beat across it as if the stream were whole.

#include "core/wave/ringbuff.h"

#include <cstdint>
#include <deque>

class StreamQueue {
public:
    explicit StreamQueue(int capacity);

    int Count() const { return ring_.Count(); }
    int Capacity() const { return ring_.Capacity(); }
    int PushBlock(const double* values, int n);
    // Samples were lost after the newest queued one: the next queued sample follows a gap.
    void MarkGap();
    // Drops every queued sample: a gap before the next one queued.
    void Clear();
    // Takes the oldest sample (0.0 when empty); afterGap, when given, tells whether samples
    // were lost just before it.
    double Pop(bool* afterGap = nullptr);

private:
    TRingBuff ring_;
    // Samples queued since construction; sample k is the k-th one queued.
    std::int64_t queued_ = 0;
    std::int64_t lastTaken_ = -1;
    // Numbers of the samples that follow a gap, oldest first.
    std::deque<std::int64_t> gapsBefore_;
};
