#pragma once
// The pulse sensor's wire constants, shared by the driver's decoder and the sensor
// simulator's encoder so that the two can never disagree.

#include <cstdint>

namespace vezframe {

// Exclusive-or masks of the two frame bytes (only the low six bits take part).
inline constexpr std::uint8_t HighMask = 0x2B;
inline constexpr std::uint8_t LowMask = 0x15;

// Frame byte markers, tested on the bytes as received.
inline constexpr std::uint8_t FirstByteBit = 0x80;
inline constexpr std::uint8_t SecondByteBit = 0x40;

inline constexpr int SampleRateHz = 377;
inline constexpr int BaudRate = 9600;
// 9600 baud with start and stop bits: the line carries at most 960 bytes a second.
inline constexpr int LineBytesPerSecond = 960;

} // namespace vezframe
