#pragma once
// The three-matrix layout of the VEZ analysis window, and where keys and double-clicks of
// the window lead.

#include <Qt>
#include <QString>

#include <vector>

namespace vez {

inline constexpr int kMinimumHeight = 212;
// Each further window of the layout overlaps the one above by this much.
inline constexpr int kLayoutOverlap = 20;

struct MatrixWindowPlace {
    bool copy = false; // false: the window itself; true: a new copy of it
    int top = 0;       // left is always 0
    int type = 0;      // TypeBox index: 0 elements, 1 Yang, 2 Yin
};

// From the height available to the windows: r = height / 212. Below 2 the window alone
// with Yang; below 3 Yang and a copy with Yin; else elements, Yang and Yin. Each window
// is 212 high and laid 192 below the one above.
std::vector<MatrixWindowPlace> PlanThreeMatrices(int availableHeight);

// The key that carries M in the Latin layout carries Ь in the Russian one; Qt names such
// keys by their upper-case character.
inline constexpr int kKeySoftSign = 0x042C;

// Keys: Alt+M anywhere in the window; the main keyboard's 3 with any modifiers except
// inside the level edit, where it only types the digit.
bool IsThreeMatricesKey(int key, Qt::KeyboardModifiers modifiers, bool inLevelEdit);

enum class ChartAction { None, ToggleBalanceAndShow, CopyMatrices, ToggleSignatureTimer };
// A double-click on one of the window's charts, by chart object name and modifiers.
ChartAction RouteChartDoubleClick(const QString& chart, Qt::KeyboardModifiers modifiers);

} // namespace vez
