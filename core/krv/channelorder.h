#pragma once
// The two channel tables shared by the archive loader, the KRV engine, the statistics and
// the recipe windows.

#include <array>

// Wave row CHANNEL c (1..12) goes to recording slot ChannelOrder[c - 1].
inline constexpr std::array<int, 12> ChannelOrder{1, 7, 0, 6, 4, 10, 3, 9, 2, 8, 5, 11};
// The female-position correction, applied after ChannelOrder: slot s becomes GenderSwap[s].
inline constexpr std::array<int, 12> GenderSwap{0, 3, 2, 5, 1, 4, 6, 9, 8, 11, 7, 10};
