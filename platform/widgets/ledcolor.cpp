#include "platform/widgets/ledcolor.h"

#include <cmath>

namespace {

// One step of the ramp: 25 units of value cover the full byte range.
int rampByte(double x) {
    return static_cast<int>(x * 0.04 * 255.0);
}

} // namespace

std::optional<LedRgb> ledRampColor(double v) {
    if (std::isnan(v) || v < 0.0) return std::nullopt;
    if (v < 1.0) return LedRgb{0, 0, 0};
    if (v <= 25.0) return LedRgb{rampByte(v), 0, 255};
    if (v <= 50.0) return LedRgb{255, 0, 255 - rampByte(v - 25.0)};
    if (v <= 75.0) return LedRgb{255, rampByte(v - 50.0), 0};
    if (v <= 100.0) return LedRgb{255 - rampByte(v - 75.0), 255, 0};
    return LedRgb{0, 255, 0};
}

LedRgb ledRgbOf(int colorValue) {
    return LedRgb{colorValue & 0xFF, (colorValue >> 8) & 0xFF, (colorValue >> 16) & 0xFF};
}
