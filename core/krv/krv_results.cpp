/*
 * Turns the Qi matrix into relation values, maps these through the model's cells into a 6 by 12
 * table and derives column, extreme and group figures from it. The stages pass data on through the
 * object's own arrays, so RelationStage must run before TrigramStage. DeriveFromTrigramTable needs
 * only trigramTable to be filled.
 */
#include "core/krv/krv_results.h"

#include <cmath>
#include <cstring>

const int TKRV2_3::RelTab[6][6] = {{0, 1, 2, 3, 4, 5}, {4, 0, 1, 2, 3, 5}, {3, 4, 0, 1, 2, 5},
                                   {2, 3, 4, 0, 1, 5}, {1, 2, 3, 4, 0, 5}, {4, 0, 1, 2, 3, 5}};
const int TKRV2_3::SignTab[6][6] = {{1, -1, 1, -1, -1, -1}, {-1, 1, -1, 1, -1, -1},
                                    {-1, -1, 1, -1, 1, -1}, {1, -1, -1, 1, -1, -1},
                                    {-1, 1, -1, -1, 1, -1}, {-1, 1, -1, 1, -1, -1}};

// Two straight lines meet at x = 6 with value 0: the lower falls by 25 per unit (x = 0 gives
// -150), the upper reaches 100 at 23. Nothing is clamped.
double KrvSharePercent(double x) {
    return x <= 6 ? -(6 - x) * 25 : 100 - (23 - x) / 17 * 100;
}

void TKRV2_3::Compute(const double (&M)[2][6][7], const KrvModel& model, const T_SignFile& signs) {
    RelationStage(M, model);
    TrigramStage(model, signs);
}

void TKRV2_3::RelationStage(const double (&Min)[2][6][7], const KrvModel& model) {
    double M[2][6][7];
    std::memcpy(M, Min, sizeof M);
    double sYang = 0, sYin = 0;
    for (int i = 0; i < 6; ++i) {
        sYang += M[0][i][6];
        sYin += M[1][i][6];
    }
    // Both shares need the raw sums; after the scaling below, element 6 of a nonzero row is just
    // 100.
    yangPercent = KrvSharePercent(sYang);
    yinPercent = KrvSharePercent(sYin);
    for (auto& side : M)
        for (auto& row : side) {
            // A row with practically no magnitude becomes zeros instead of being divided by almost
            // nothing.
            if (std::fabs(row[6]) <= 0.000001) {
                for (double& v : row)
                    v = 0;
            } else {
                const double total = row[6];
                for (double& v : row)
                    v = v / total * 100;
            }
        }
    std::memset(trigramTable, 0, sizeof trigramTable);
    std::memset(colSum, 0, sizeof colSum);
    std::memset(colAbs, 0, sizeof colAbs);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                // With the built-in tables, yang row 1, column 0 uses relation 4 (base -26,
                // divisor 20) reversed: a share of -16 gives (-26 + 16) / 20 · 100 = -50.
                const int k = RelTab[i][j];
                const double base = s == 0 ? model.yangBase[k] : model.yinBase[k];
                const double d = model.divisor[k];
                double& r = relationMatrix[s][i][j];
                // Truncation makes a divisor strictly between -1 and 1 count as zero, so 0.9 also
                // yields 0.
                if (std::trunc(d) == 0)
                    r = 0;
                else if (SignTab[i][j] == 1)
                    r = (M[s][i][j] - base) / d * 100;
                else
                    r = (base - M[s][i][j]) / d * 100;
            }
}

void TKRV2_3::TrigramStage(const KrvModel& model, const T_SignFile& signs) {
    double A = 0, S = 0;
    for (auto& side : relationMatrix)
        for (auto& row : side)
            for (double v : row) {
                A += std::fabs(v);
                S += v;
            }
    const double first = 100 - (A - 1500) / 3000 * 100;
    // With every relation value 0 there is no imbalance at all.
    const double second = A > 0 ? 100 - std::fabs(S) / A * 100 : 100;
    // For A = 3000 and S = 600 the parts are 50 and 80, so the index is 65.
    harmonyIndex = (first + second) / 2;

    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c) {
            // Cell digits count from 1, hence the subtraction; valid() must be asked before they
            // index the matrix.
            const trigramCell& cell = model.cell(r, c);
            const double v =
                cell.valid() ? relationMatrix[cell.notYang][cell.a - 1][cell.b - 1] : 0.0;
            trigramTable[r][c] = v * signs.Get(r, c);
        }
    DeriveFromTrigramTable();
}

void TKRV2_3::DeriveFromTrigramTable() {
    const auto& T = trigramTable;
    double meanAbs = 0;
    for (int c = 0; c < 12; ++c) {
        double sum = 0, mag = 0;
        for (int r = 0; r < 6; ++r) {
            sum += T[r][c];
            mag += std::fabs(T[r][c]);
        }
        colSum[c] = sum / 3.5;
        colAbs[c] = mag;
        meanAbs += mag;
    }
    meanAbs /= 12;
    // An all-zero table would divide by zero below; with 1 its percentages are 0.
    if (meanAbs <= 0) meanAbs = 1;
    for (int c = 0; c < 12; ++c)
        colPct[c] = colAbs[c] / meanAbs * 100;

    maxT = minT = T[0][0];
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 6; ++r) {
            if (T[r][c] >= maxT) maxT = T[r][c];
            if (T[r][c] < minT) minT = T[r][c];
        }
    for (int r = 0; r < 6; ++r) {
        rowPair[r][0] = (T[r][0] + T[r][2] + T[r][4] + T[r][6] + T[r][8]) / 6;
        rowPair[r][1] = (T[r][1] + T[r][3] + T[r][5] + T[r][7] + T[r][9]) / 6;
    }
    for (int c = 0; c < 12; ++c) {
        Q[0][c] = (T[0][c] + T[1][c]) / 2;
        Q[1][c] = (T[2][c] + T[5][c]) / 2;
        Q[2][c] = (T[3][c] + T[4][c]) / 2;
        Q[3][c] = Q[0][c] + Q[1][c] + Q[2][c];
    }
    // Q[3] is half the sum of a column's six cells, so two columns divided by 6 give the mean of
    // twelve cells.
    static const int pairs[3][2][2] = {{{0, 6}, {1, 7}}, {{2, 10}, {3, 11}}, {{4, 8}, {5, 9}}};
    for (int p = 0; p < 3; ++p)
        for (int h = 0; h < 2; ++h)
            P[p][h] = (Q[3][pairs[p][h][0]] + Q[3][pairs[p][h][1]]) / 6;
    for (int c = 0; c < 12; ++c) {
        X[c] = (T[0][c] + T[4][c] - T[3][c]) / 3;
        Y[c] = (T[2][c] - T[1][c]) / 2;
        Z[c] = (X[c] - Y[c]) / 2;
        W[c] = T[5][c];
    }
}
