/*
 * Flattens a trigram table into the 72-value diagnosis and maps an index of that vector back to a
 * grid cell and its two names. The index arithmetic in diagnosisVector and gridCellOf mirrors each
 * other, so a change of layout has to be made in both.
 */
#include "views/recipe/recipediagnosis.h"

#include "core/krv/krv_tables.h"
#include "core/text/numtext.h"
#include "views/recipe/recipetexts.h"

#include <algorithm>
#include <cmath>

namespace recipe {

std::vector<double> diagnosisVector(const TrigramTable& table) {
    static constexpr int kEp[6] = {0, 6, 2, 8, 4, 10};
    std::vector<double> d(kVectorLength);
    // Example: h=1, f=2, j=3 writes d[51] from table[2][9], since kEp[3] + 1 is 9.
    for (int h = 0; h < 2; ++h)
        for (int f = 0; f < 6; ++f)
            for (int j = 0; j < 6; ++j) d[h * 36 + f * 6 + j] = table[f][kEp[j] + h];
    return d;
}

TrigramTable tableOf(const double (&table)[6][12]) {
    TrigramTable t{};
    for (int f = 0; f < 6; ++f)
        for (int m = 0; m < 12; ++m) t[f][m] = table[f][m];
    return t;
}

int missingCells(const TTabChange& tables) {
    int missing = 0;
    // The mask keeps the group index within 0..3.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c)
            if (!tables.cells[tables.group & 3][r][c].valid()) ++missing;
    return missing;
}

GridCell gridCellOf(int i) {
    i = std::clamp(i, 0, kVectorLength - 1);
    const int column = i / 6;
    const int row = 5 - i % 6;
    return {column + 1, row + 1};
}

QString organName(const GridCell& cell) {
    return recipetexts::textSource().line(12 + (6 - cell.z) + (cell.x > 6 ? 6 : 0));
}

QString factorName(const GridCell& cell) {
    return recipetexts::textSource().line(cell.x - 1 - (cell.x > 6 ? 6 : 0));
}

QString chartPointText(double x, const std::vector<double>& diagnosis) {
    int i = 0;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined; NaN and infinity fall back to index 0.
    if (std::isfinite(x)) i = int(std::clamp(std::trunc(x), 0.0, double(kVectorLength - 1)));
    const GridCell cell = gridCellOf(i);
    const double d = i < int(diagnosis.size()) ? diagnosis[std::size_t(i)] : 0.0;
    return organName(cell) + QStringLiteral(" - ") + factorName(cell) + QStringLiteral(" D=") +
           QString::fromStdString(numtext::formatFixedWidth(d, 6, 2));
}

} // namespace recipe
