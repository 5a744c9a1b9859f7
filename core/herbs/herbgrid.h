#pragma once
// Where each value of a herb's 72-value effect vector sits on the editor's colour grid
// (12 columns of factors, yang half then yin half; 6 rows of organs, the first organ at
// the top), and which names the labels show for it.

#include <algorithm>

namespace herbgrid {

inline constexpr int kColumns = 12;
inline constexpr int kRows = 6;
inline constexpr int kCells = kColumns * kRows;
// The tape carries one point more than the vector; it is drawn and stored, never fitted.
inline constexpr int kTapePoints = kCells + 1;
// The cell selected when an editor is created.
inline constexpr int kInitialCell = 43;

// Grid value index g = 12 r + c of vector index i (clamped into 0..71).
inline int gridIndexOf(int i) {
    i = std::clamp(i, 0, kCells - 1);
    const int column = i / 6;
    const int row = 5 - i % 6;
    return row * kColumns + column;
}

// Vector index of grid value index g (clamped into 0..71).
inline int vectorIndexOf(int g) {
    g = std::clamp(g, 0, kCells - 1);
    const int column = g % kColumns;
    const int row = g / kColumns;
    return (column * 6 + 5 - row) % kCells;
}

// 1-based column x and row z of a grid value index, and back.
inline int cellX(int g) {
    return std::clamp(g, 0, kCells - 1) % kColumns + 1;
}
inline int cellZ(int g) {
    return std::clamp(g, 0, kCells - 1) / kColumns + 1;
}
inline int gridIndexAt(int x, int z) {
    return (std::clamp(z, 1, kRows) - 1) * kColumns + std::clamp(x, 1, kColumns) - 1;
}

// Lines of the name list: 0..5 the factors, 6..11 the elements, 12..17 the yang organs,
// 18..23 the yin organs.
inline constexpr int kNameLines = 24;
inline int organLineAt(int x, int z) {
    return 12 + (6 - z) + (x > 6 ? 6 : 0);
}
inline int factorLineAt(int x) {
    return x - 1 - (x > 6 ? 6 : 0);
}
inline int organLineOf(int i) {
    const int g = gridIndexOf(i);
    return organLineAt(cellX(g), cellZ(g));
}
inline int factorLineOf(int i) {
    return factorLineAt(cellX(gridIndexOf(i)));
}

} // namespace herbgrid
