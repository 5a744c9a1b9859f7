#pragma once
// Where each archive channel goes in an analysis packet. Wave row CHANNEL c (1..12) fills
// slot ChannelOrder[c - 1]; the order puts the yang organ of every organ pair on the Qi
// analyser's side 1 (slots 0..5) and the yin organ on side 2 (slots 6..11). The KRV curves
// are built in the same order.

#include <array>

inline constexpr std::array<int, 12> ChannelOrder{1, 7, 0, 6, 4, 10, 3, 9, 2, 8, 5, 11};

// The female-position correction, applied after ChannelOrder to a woman's recording when
// the user asks for it: slot s becomes GenderSwap[s].
inline constexpr std::array<int, 12> GenderSwap{0, 3, 2, 5, 1, 4, 6, 9, 8, 11, 7, 10};
