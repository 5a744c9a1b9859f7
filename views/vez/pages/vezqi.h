#pragma once
// The Qi of the six factors of one analysis object, read from the analyser's Qi table, and
// what the U-Sin, Qi circulation and Qi curvature views make of it. Positions are the
// order in which a view lists the factors of the object's element; the factor column of a
// position comes from the analyser's second cycle order (QiMapping2).

#include <QColor>
#include <QString>

#include <array>
#include <vector>

struct QiResults;

namespace vez {

inline constexpr int kFactorCount = 6;
using FactorValues = double[kFactorCount];

// The norm of each position; the six sum to 100.
inline constexpr std::array<double, kFactorCount> QiNorm{12.5, 25.0, 12.5, 12.5, 25.0, 12.5};
// The element object whose colour a factor column takes: wind Wood, heat Fire, dampness
// Earth, dryness Metal, cold Water, fire Minister Fire.
inline constexpr std::array<int, kFactorCount> FactorColourObject{2, 1, 5, 4, 3, 6};
// The star node that position j feeds.
inline constexpr std::array<int, kFactorCount> StarNodeOrder{2, 0, 4, 3, 1, 5};

// The element row of an object (0 Wood .. 5 Minister Fire); the whole person takes the
// element of the record hour. -1 outside 0..18.
int ObjectElement(int object, int hourElement);
// The factor column listed at a position of an element (an element outside 0..5 counts as
// Wood, a position outside 0..5 as 0).
int FactorColumn(int element, int position);
// The colour of a factor column.
QColor FactorColour(int column);
// The translated name of a factor column.
QString FactorName(int column);

// trunc(100 x) / 100 through a 32-bit integer, as the original did it (0.29 gives 0.28):
// NaN gives 0, values beyond the integer's range saturate, and zero is always +0.
double TruncateHundredths(double x);

// The Qi and its deviation from the norm, by position. An organ or element takes its own
// row, deviations truncated to hundredths; the whole person takes the mean over the six
// element objects, each read in its own factor order, not truncated. False (nothing
// written) for an object outside 0..18.
bool CalcObjectQi(const QiResults& results, int object, int hourElement, FactorValues& qi,
                  FactorValues& dqi);

// The star of the U-Sin view: the element at its top node (Minister Fire counts as Fire),
// the six node sizes scaled so that the largest is 1 (all 0 when every deviation is 0),
// and the Yang share of each node: 0.9 for an excess, else 0.1.
struct USinNodes {
    int selfElement = 0;
    std::array<double, kFactorCount> value{};
    std::array<double, kFactorCount> fraction{};
};
USinNodes USinNodeValues(const FactorValues& dqi, int element);

// One bar of a Qi chart.
struct QiBar {
    QString label;
    double height = 0.0;
    QColor colour;
};

// The circulation bars in position order: the Qi as "%6.1f%%", a height of that number
// read back (one decimal), pointing down for the Yin positions 3..5, in the factor's colour.
std::array<QiBar, kFactorCount> QiCirculationBars(const FactorValues& qi, int element);

// Turns the deviations into percentages of their norms (in place, as the window's field
// keeps them) and returns the bars in ascending order, equal values in position order,
// each labelled with its factor's name.
std::vector<QiBar> QiCurvatureBars(FactorValues& dqi, int element);

} // namespace vez
