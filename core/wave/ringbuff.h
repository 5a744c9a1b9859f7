#pragma once
// Fixed-capacity rings: the latest raw bytes of the sensor port and the sample queue between
// the sensor's data callback and the recording window's processing tick. When full, a new
// entry overwrites the oldest one. Both live on the main thread; no locking.

#include <cstdint>
#include <string>
#include <vector>

// The i-th newest entry (0 = newest) of a ring lies in slot (capacity - 1 - i + writeIndex)
// mod capacity; an i outside 0..capacity-1 reads slot 0, as callers have always relied on.
int ringSlotOfNewest(int i, int capacity, int writeIndex);

class TRingByteBuff {
public:
    explicit TRingByteBuff(int capacity);

    // capacity < 1 is refused (0, nothing changes); 1 becomes 2. Empties the ring.
    int SetCapacity(int capacity);
    int Clear();
    void Release();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    // Returns the new write index; 0 when the ring has been released.
    int Push(std::uint8_t value);
    int PushBlock(const std::uint8_t* values, int n);
    std::uint8_t NewestByteAt(int i) const;
    // The stored bytes oldest first, NUL shown as a blank; empty when the ring is empty.
    std::string AsText() const;

private:
    std::vector<std::uint8_t> data_;
    int writeIndex_ = 0;
    int capacity_ = 0;
    int count_ = 0;
};

class TRingBuff {
public:
    explicit TRingBuff(int capacity);

    int SetCapacity(int capacity);
    int Clear();
    void Release();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Push(double value);
    int PushBlock(const double* values, int n);
    // The i-th newest value (its slot is remembered as the last one read); 0.0 when released.
    double NewestAt(int i);
    // Takes the oldest stored value; 0.0 when the ring is empty.
    double Pop();
    int LastIndex() const { return lastIndex_; }

private:
    std::vector<double> data_;
    int writeIndex_ = 0;
    int capacity_ = 0;
    int count_ = 0;
    int lastIndex_ = 0;
};
