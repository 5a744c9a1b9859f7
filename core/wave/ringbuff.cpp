/*
 * Two rings of one design, for bytes and for doubles: a push writes at writeIndex_ and steps it
 * round the capacity, while count_ stops growing once the ring is full. Reads count back from
 * writeIndex_ through ringSlotOfNewest, so no separate read position has to be kept in step. After
 * Release, pushes are refused until SetCapacity gives the ring storage again.
 */
#include "core/wave/ringbuff.h"

int ringSlotOfNewest(int i, int capacity, int writeIndex) {
    if (capacity < 1 || i < 0 || i >= capacity) return 0;
    // With capacity 4 and writeIndex 1, i = 0 gives slot 0, the one just written, and i = 3 gives
    // slot 1, the next to be overwritten.
    return (capacity - 1 - i + writeIndex) % capacity;
}

// ---- TRingByteBuff ----

TRingByteBuff::TRingByteBuff(int capacity) {
    SetCapacity(capacity);
}

int TRingByteBuff::SetCapacity(int capacity) {
    if (capacity < 1) return 0;
    if (capacity < 2) capacity = 2;
    // One spare slot, zero-filled, as the ring has always been laid out.
    data_.assign(static_cast<std::size_t>(capacity) + 1, 0);
    capacity_ = capacity;
    count_ = 0;
    writeIndex_ = 0;
    return 1;
}

int TRingByteBuff::Clear() {
    // On a released ring the capacity is 0, so SetCapacity refuses and the ring stays released.
    return SetCapacity(capacity_);
}

void TRingByteBuff::Release() {
    data_.clear();
    data_.shrink_to_fit();
    writeIndex_ = capacity_ = count_ = 0;
}

int TRingByteBuff::Push(std::uint8_t value) {
    // A released ring has capacity 0; leaving here also keeps the modulo below from dividing by
    // zero.
    if (data_.empty()) return 0;
    data_[static_cast<std::size_t>(writeIndex_)] = value;
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    if (count_ < capacity_) ++count_;
    return writeIndex_;
}

int TRingByteBuff::PushBlock(const std::uint8_t* values, int n) {
    if (!values || n < 1) return 0;
    for (int i = 0; i < n; ++i)
        Push(values[i]);
    return n;
}

std::uint8_t TRingByteBuff::NewestByteAt(int i) const {
    if (data_.empty()) return 0;
    return data_[static_cast<std::size_t>(ringSlotOfNewest(i, capacity_, writeIndex_))];
}

std::string TRingByteBuff::AsText() const {
    std::string text;
    if (count_ < 1 || data_.empty()) return text;
    text.reserve(static_cast<std::size_t>(count_));
    for (int i = count_ - 1; i >= 0; --i) {
        const char c = static_cast<char>(NewestByteAt(i));
        text.push_back(c == '\0' ? ' ' : c);
    }
    return text;
}

// ---- TRingBuff ----

TRingBuff::TRingBuff(int capacity) {
    SetCapacity(capacity);
}

int TRingBuff::SetCapacity(int capacity) {
    if (capacity < 1) return 0;
    if (capacity < 2) capacity = 2;
    data_.assign(static_cast<std::size_t>(capacity) + 1, 0.0);
    capacity_ = capacity;
    count_ = 0;
    writeIndex_ = 0;
    lastIndex_ = 0;
    return 1;
}

int TRingBuff::Clear() {
    return SetCapacity(capacity_);
}

void TRingBuff::Release() {
    data_.clear();
    data_.shrink_to_fit();
    writeIndex_ = capacity_ = count_ = lastIndex_ = 0;
}

int TRingBuff::Push(double value) {
    if (data_.empty()) return 0;
    data_[static_cast<std::size_t>(writeIndex_)] = value;
    writeIndex_ = (writeIndex_ + 1) % capacity_;
    if (count_ < capacity_) ++count_;
    return writeIndex_;
}

int TRingBuff::PushBlock(const double* values, int n) {
    if (!values || n < 1) return 0;
    for (int i = 0; i < n; ++i)
        Push(values[i]);
    return n;
}

double TRingBuff::NewestAt(int i) {
    if (data_.empty()) return 0.0;
    lastIndex_ = ringSlotOfNewest(i, capacity_, writeIndex_);
    return data_[static_cast<std::size_t>(lastIndex_)];
}

double TRingBuff::Pop() {
    if (count_ < 1 || data_.empty()) return 0.0;
    // The lowered count is the index of the oldest entry: with 3 stored, i = 2. The slot keeps its
    // value until a push overwrites it.
    --count_;
    return NewestAt(count_);
}
