#pragma once
// The recipe window's diagnosis: the 72-value vector built from a KRV trigram table (the
// layout of every herb's effect vector), the cell check that comes before a computation,
// and the names of a vector index.

#include <QString>
#include <array>
#include <vector>

class TTabChange;

namespace recipe {

constexpr int kVectorLength = 72;
using TrigramTable = std::array<std::array<double, 12>, 6>;

// d[h*36 + f*6 + j] = T[f][EP[j] + h], EP = {0, 6, 2, 8, 4, 10}, h 0 yang, 1 yin.
std::vector<double> diagnosisVector(const TrigramTable& table);
TrigramTable tableOf(const double (&table)[6][12]);

// Cells of the tables' current model group that are not valid (0..72).
int missingCells(const TTabChange& tables);

// An index's place in the colour grid of the herb editors: 1-based column x (1..12) and
// row z (1..6); i outside 0..71 is clamped.
struct GridCell {
    int x = 1;
    int z = 1;
};
GridCell gridCellOf(int i);
// The names of a grid cell from the window's text table.
QString organName(const GridCell& cell);
QString factorName(const GridCell& cell);

// The chart's mouse text for x: organ " - " factor " D=" value ("%6.2f"; 0 without a
// diagnosis).
QString chartPointText(double x, const std::vector<double>& diagnosis);

} // namespace recipe
