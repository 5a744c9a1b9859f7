#pragma once
// The status lamp's colour ramp: a value 0..100 runs from blue through magenta, red and
// yellow to green. Kept free of widgets so that the arithmetic is testable on its own.

#include <optional>

struct LedRgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    // The platform colour value: red in the low byte, then green, then blue.
    int colorValue() const { return red + 256 * green + 65536 * blue; }
    bool operator==(const LedRgb&) const = default;
};

// The colour of a lamp value; no value (the lamp keeps its colour) for v < 0 and for NaN.
std::optional<LedRgb> ledRampColor(double v);

// Splits a platform colour value into its bytes.
LedRgb ledRgbOf(int colorValue);
