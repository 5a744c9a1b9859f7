#pragma once
// The hexagram views of the VEZ analysis window without widgets: which state-matrix row an
// object's six lines come from, the hexagram they form, its King Wen number and name, and
// the bars that draw it.

#include <QString>

#include <vector>

class TMatrixCi;

namespace vez {

inline constexpr int kHexagramCount = 64;

// Row b of the hexagram table: lines read from the bottom are the bits of b (yang = 1).
// The King Wen number of row b; 0 outside 0..63.
int HexagramNumber(int b);
// The name of row b in the active language; "" outside 0..63.
QString HexagramName(int b);
// The untranslated (Russian) name of row b; null outside 0..63.
const char* HexagramSourceName(int b);

// Where an object's lines come from.
struct HexagramSource {
    int row = 0;      // state-matrix row
    int type = 0;     // state-matrix type
    int element = -1; // factor order of this element; -1: that of the row
};
// False for an object outside 0..18.
bool HexagramSourceOf(int object, int hourElement, HexagramSource& source);

// The hexagram row of an object: bit k set when line k's value is positive. -1 for an
// object outside 0..18. order 0 ISFEMO, 1 FIMESO.
int HexagramBits(const TMatrixCi& analyzer, int object, int order, int hourElement);

// Second title line: "№" + number + " - " + name.
QString HexagramTitle(const QString& numberSign, int b);

// One black bar of the drawing (height y, from x0 to x1).
struct HexagramBar {
    double y;
    double from;
    double to;
};
// Line k at y = 10 + 15k: yang one bar 30..70, yin two bars 30..46 and 54..70.
std::vector<HexagramBar> HexagramBars(int b);

} // namespace vez
