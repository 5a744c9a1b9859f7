#pragma once
// The driver's ring of received bytes, from which text replies are read. A small ring of
// our own with the interface of the analysis core's byte ring, kept behind this one alias
// until that ring is in the tree.

#include <cstdint>
#include <string>
#include <vector>

class ReceivedByteRing {
public:
    explicit ReceivedByteRing(int capacity) : data_(static_cast<std::size_t>(capacity)) {}

    int Clear() {
        count_ = 0;
        writeIndex_ = 0;
        return 1;
    }
    int Count() const { return count_; }
    int PushBlock(const std::uint8_t* values, int n) {
        if (!values || n < 1) return 0;
        const int capacity = static_cast<int>(data_.size());
        for (int i = 0; i < n; ++i) {
            data_[static_cast<std::size_t>(writeIndex_)] = values[i];
            writeIndex_ = (writeIndex_ + 1) % capacity;
            if (count_ < capacity) ++count_;
        }
        return n;
    }
    // Oldest first, NUL shown as a blank.
    std::string AsText() const {
        const int capacity = static_cast<int>(data_.size());
        std::string text;
        text.reserve(static_cast<std::size_t>(count_));
        for (int i = count_ - 1; i >= 0; --i) {
            const auto c =
                data_[static_cast<std::size_t>((capacity - 1 - i + writeIndex_) % capacity)];
            text.push_back(c ? static_cast<char>(c) : ' ');
        }
        return text;
    }

private:
    std::vector<std::uint8_t> data_;
    int writeIndex_ = 0;
    int count_ = 0;
};

using ReceivedBytes = ReceivedByteRing;
