/*
 * Turns six deviations and an energy per channel into weighted tables, percentages and summary
 * indices. Each side rotates its deviations, weights them with its share of the energy of both
 * sides and sums them up; ComputeTables then fills the base and published tables from the sides.
 * ApplyThreshold rewrites only the published table, starting from the base each time, so
 * thresholds do not add up. GetValue reads the published table, CellValue the sides.
 */
#include "core/qi/qiresults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// In row 1, cell 0 takes deviation 4 and cell 1 takes deviation 0; QiMapping1[1][0] = 1 leads back
// to deviation 0. Column 5 stays in place in every row of all three tables.
const int QiRotation[6][6] = {
    {0, 1, 2, 3, 4, 5}, {4, 0, 1, 2, 3, 5}, {3, 4, 0, 1, 2, 5},
    {2, 3, 4, 0, 1, 5}, {1, 2, 3, 4, 0, 5}, {4, 0, 1, 2, 3, 5},
};
const int QiMapping1[6][6] = {
    {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 0, 5}, {2, 3, 4, 0, 1, 5},
    {3, 4, 0, 1, 2, 5}, {4, 0, 1, 2, 3, 5}, {1, 2, 3, 4, 0, 5},
};
const int QiMapping2[6][6] = {
    {2, 0, 4, 3, 1, 5}, {3, 1, 0, 4, 2, 5}, {4, 2, 1, 0, 3, 5},
    {0, 3, 2, 1, 4, 5}, {1, 4, 3, 2, 0, 5}, {3, 1, 0, 4, 2, 5},
};
// Side 1's row is twice the combined row plus 5: pair 0 uses row 2 for the combined values, row 9
// for side 1 and row 10 for side 2.
const int QiCombinedRow[6] = {2, 1, 5, 4, 3, 6};
const int QiSide1Row[6] = {9, 7, 15, 13, 11, 17};

namespace {
int clipMode(int mode) {
    return std::clamp(mode, 0, 2);
}
bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
} // namespace

// ---- one side ----

void TMS_::ClearInput() {
    std::memset(input, 0, sizeof input);
}

double TMS_::SumEnergy() const {
    double sum = 0.0;
    for (double e : loadedEnergy)
        sum += e;
    return sum;
}

void TMS_::Rotate() {
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j)
            values[i][j] = input[i][QiRotation[i][j]];
        values[i][6] = 0.0;
    }
    for (int j = 0; j < 7; ++j)
        values[6][j] = 0.0;
}

// totalEnergy covers both sides and must be set first, so the twelve normalised energies sum to
// 50, not 50 per side. A loaded energy of 2 in a total of 40 becomes 2.5.
void TMS_::NormaliseEnergy() {
    for (int i = 0; i < 6; ++i)
        energy[i] = totalEnergy > 0.0 ? loadedEnergy[i] / totalEnergy * 50.0 : loadedEnergy[i];
}

void TMS_::ApplyLevel() {
    maxWeighted = 0.0;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const double v = values[i][j] * energy[i];
            values[i][j] = v;
            // Adds to sums that Rotate has set to 0; without a fresh Rotate the cells would be
            // weighted twice and these sums would keep their old part.
            values[i][6] += std::fabs(v);
            maxWeighted = std::max(maxWeighted, std::fabs(v));
        }
        values[6][6] += values[i][6];
    }
    for (int j = 0; j < 6; ++j) {
        double sum = 0.0;
        for (int i = 0; i < 6; ++i)
            sum += values[i][j];
        values[6][j] = sum;
    }
}

void TMS_::Summarise() {
    maxMagnitude = 0.0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            maxMagnitude = std::max(maxMagnitude, std::fabs(values[i][j]));
    const double total = values[6][6];
    // index1 measures how far cells of opposite sign cancel within their columns. If a side holds
    // only 3 and -1, in one column, the total is 4 and the column sum 2: index1 is 50, index3 is
    // 92 and stability is 64. An all-zero side skips the division and gets 100.
    if (total > 0.0) {
        double columns = 0.0;
        for (int j = 0; j < 6; ++j)
            columns += std::fabs(values[6][j]);
        index1 = 100.0 - 100.0 * columns / total;
        index3 = 100.0 - 2.0 * total;
    } else {
        index1 = 100.0;
        index3 = 100.0;
    }
    stability = maxMagnitude > 0.0 ? 100.0 - 12.0 * maxMagnitude : 100.0;
}

void TMS_::Evaluate() {
    Rotate();
    NormaliseEnergy();
    ApplyLevel();
    Summarise();
}

// ---- the whole analyser's tables ----

void QiResults::Evaluate() {
    const double total = side[0].SumEnergy() + side[1].SumEnergy();
    side[0].totalEnergy = total;
    side[1].totalEnergy = total;
    side[0].Evaluate();
    side[1].Evaluate();
}

void QiResults::ComputeTables() {
    Evaluate();
    for (int s = 0; s < kModes; ++s) {
        // In mode 0, column 6 adds the two sides' absolute sums: side cells 3 and -1 give a
        // combined cell of 2 but contribute 4 to the row sum.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                baseTable[s][row][col] = stateTable[s][row][col] = CellValue(row, col, s);
        for (int col = 0; col < 8; ++col)
            stateTable[s][7][col] = 0.0;
    }
    for (int k = 0; k < 6; ++k) {
        const double e1 = side[0].energy[k];
        const double e2 = side[1].energy[k];
        const double energies[kModes] = {e1 + e2, e1, e2};
        // The 1.0 keeps the later divisions defined; a channel with zero energy has only zero
        // cells, so its Qi values still come out as 0.
        for (int s = 0; s < kModes; ++s)
            pairEnergy[s][k] = energies[s] > 0.0 ? energies[s] : 1.0;
    }
    for (int s = 0; s < kModes; ++s) {
        for (int col = 0; col < 6; ++col) {
            double a = 0.0;
            for (int row = 0; row < 6; ++row)
                a += std::fabs(stateTable[s][row][col]);
            baseTable[s][7][col] = stateTable[s][7][col] = a;
        }
        double signedSums = 0.0;
        for (int col = 0; col < 6; ++col)
            signedSums += baseTable[s][6][col];
        baseTable[s][7][7] = stateTable[s][7][7] = signedSums;
    }
    for (int j = 0; j < 6; ++j)
        qiTable[0][j] = 0.0;
    for (int k = 0; k < 6; ++k) {
        for (int j = 0; j < 6; ++j) {
            // Dividing by the energy undoes the weighting: a deviation of 0.12 at energy 4 is
            // stored as 0.48 and comes back as 12 percent.
            const double q1 = baseTable[1][k][j] / pairEnergy[1][k] * 100.0;
            const double q2 = baseTable[2][k][j] / pairEnergy[2][k] * 100.0;
            const double q = (q1 + q2) / 2.0;
            qiTable[0][j] += q / 6.0;
            qiTable[QiCombinedRow[k]][j] = q;
            qiTable[QiSide1Row[k]][j] = q1;
            qiTable[QiSide1Row[k] + 1][j] = q2;
        }
    }
}

double QiResults::GetValue(int row, int col, int mode) const {
    if (!inRange(row, 0, 7) || !inRange(col, 0, 7)) return 0.0;
    return stateTable[clipMode(mode)][row][col];
}

// The element picks only the mapping row, the value still comes from `row`. So row 6, the column
// sums, can be read with an element of 0..5 but gives 0.0 without one.
double QiResults::GetMapped(int row, int col, int mode, int table, int element) const {
    const int e = element >= 0 ? element : row;
    if (!inRange(e, 0, 5) || !inRange(col, 0, 5)) return 0.0;
    const int c = table == 1 ? QiMapping2[e][col] : QiMapping1[e][col];
    return GetValue(row, c, mode);
}

// Without `plain`, the energy weighting of each row is replaced by the mean energy (of a
// channel, or of a pair in mode 0); then `cut` is taken off every cell's magnitude and the
// cells that do not exceed it become 0. Level 100 with `plain` republishes the base table.
int QiResults::ApplyThreshold(double level, int plain, int mode) {
    const int m = clipMode(mode);
    double(&state)[8][8] = stateTable[m];
    const double(&base)[8][8] = baseTable[m];
    // The copy also restores mode 0's row sums, which the loops below would rebuild from the
    // combined cells (2 instead of 4 for side cells 3 and -1).
    if (level == 100.0 && plain) {
        std::memcpy(state, base, sizeof state);
        return 1;
    }
    // With normalised energies summing to 50, a channel averages 50/12 and a pair twice that. The
    // cut doubles likewise: level 94 takes off 1 in mode 0 and 0.5 for a single side.
    const double meanEnergy = m == 0 ? 100.0 / 12.0 : 50.0 / 12.0;
    const double cut = m == 0 ? (100.0 - level) / 6.0 : (100.0 - level) / 12.0;
    state[6][6] = 0.0;
    for (int i = 0; i < 6; ++i) {
        state[i][6] = 0.0;
        const double factor =
            (plain || pairEnergy[m][i] <= 0.0) ? 1.0 : meanEnergy / pairEnergy[m][i];
        for (int j = 0; j < 6; ++j) {
            const double v = base[i][j] * factor;
            double r = 0.0;
            // Shrinks towards zero without a jump at the edge: with a cut of 1, -3 becomes -2 and
            // 0.8 becomes 0.
            if (std::fabs(v) > cut) r = v > 0.0 ? v - cut : v + cut;
            state[i][j] = r;
            state[i][6] += std::fabs(r);
        }
        state[6][6] += state[i][6];
    }
    state[7][7] = 0.0;
    for (int j = 0; j < 6; ++j) {
        double sum = 0.0;
        double magnitude = 0.0;
        for (int i = 0; i < 6; ++i) {
            sum += state[i][j];
            magnitude += std::fabs(state[i][j]);
        }
        state[6][j] = sum;
        state[7][j] = magnitude;
        state[7][7] += sum;
    }
    return 1;
}

// Unlike GetValue, an unknown mode gives 0.0 instead of being clipped, and thresholds have no
// effect here.
double QiResults::CellValue(int row, int col, int mode) const {
    if (!inRange(row, 0, 6) || !inRange(col, 0, 6)) return 0.0;
    switch (mode) {
    case 0:
        return side[0].values[row][col] + side[1].values[row][col];
    case 1:
        return side[0].values[row][col];
    case 2:
        return side[1].values[row][col];
    default:
        return 0.0;
    }
}

double QiResults::Index1(int s) const {
    if (s == 0) return (side[0].index1 + side[1].index1) / 2.0;
    return s == 1 || s == 2 ? side[s - 1].index1 : 0.0;
}

double QiResults::Stability(int s) const {
    if (s == 0) return (side[0].stability + side[1].stability) / 2.0;
    return s == 1 || s == 2 ? side[s - 1].stability : 0.0;
}

// Before any threshold, selector 0 equals the mean of the two sides: totals 4 and 6 give 92 and
// 88, and 100 - 10 = 90.
double QiResults::Index3(int s) const {
    // Both sides together read the published (possibly thresholded) table, the single
    // sides their raw totals.
    if (s == 0) return 100.0 - GetValue(6, 6, 0);
    return s == 1 || s == 2 ? side[s - 1].index3 : 0.0;
}

// Selector 0 adds each side's own largest magnitude, which may sit in different cells, so it can
// exceed the largest combined cell.
double QiResults::Index4(int s) const {
    if (s == 0) return side[0].maxMagnitude + side[1].maxMagnitude;
    return s == 1 || s == 2 ? side[s - 1].maxWeighted : 0.0;
}
