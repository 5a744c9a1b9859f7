/*
 * Turns the signed Qi values of two sides into the record's tables, two indices and the result
 * stages. Weighting and percentage deviations lead to one matrix per side, C; steps 6 to 17 only
 * rearrange, sum and average it, so C must be complete with its margins before they run. The
 * result stages branch off earlier, from M. Overflow does not stop the computation, so the caller
 * asks krvComputationFinite afterwards.
 */
#include "core/krv/krv_compute.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace krvtables {
const int W1[5][5] = {{1, -1, 1, -1, -1},
                      {-1, 1, -1, 1, -1},
                      {-1, -1, 1, -1, 1},
                      {1, -1, -1, 1, -1},
                      {-1, 1, -1, -1, 1}};
const int W2[5][5] = {
    {4, 3, 2, 1, 2}, {2, 4, 3, 2, 1}, {1, 2, 4, 3, 2}, {2, 1, 2, 4, 3}, {3, 2, 1, 2, 4}};
const int PA[6][3] = {{0, 2, 1}, {0, 3, 2}, {1, 0, 3}, {2, 0, 4}, {3, 1, 0}, {0, 3, 2}};
const int PB[6][3] = {{4, 3, 5}, {1, 4, 5}, {2, 4, 5}, {3, 1, 5}, {4, 2, 5}, {1, 4, 5}};
const int SideOf[12] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0};
const int ColOf[6] = {0, 3, 2, 1, 4, 5};
// Each column is a permutation of 0..4, so a position of G[0] holds the same five C values as in
// G[1], in another row order.
const int RowOf[5][6] = {{1, 4, 3, 2, 0, 0},
                         {0, 3, 2, 1, 4, 1},
                         {4, 2, 1, 0, 3, 2},
                         {3, 1, 0, 4, 2, 3},
                         {2, 0, 4, 3, 1, 4}};
const int Half[2][6] = {{0, 3, 4, 7, 8, 11}, {1, 2, 5, 6, 9, 10}};
const int Sel[4][6][3] = {{{0, 3, 0}, {1, 4, 1}, {2, 0, 2}, {3, 1, 3}, {4, 2, 4}, {1, 3, 5}},
                          {{1, 2, 4}, {0, 2, 3}, {1, 3, 4}, {4, 0, 2}, {0, 1, 3}, {0, 2, 4}},
                          {{0, 2, 0}, {1, 3, 0}, {4, 2, 0}, {3, 0, 0}, {4, 1, 0}, {1, 3, 0}},
                          {{1, 3, 4}, {2, 4, 0}, {3, 0, 1}, {4, 1, 2}, {0, 2, 3}, {0, 2, 4}}};
// Has to agree with the tables above: entry c is 6 * SideOf[c] + ColOf[c / 2]. Position 2 gives 6
// * 1 + 3 = 9.
const int PosOrder[12] = {0, 6, 9, 3, 2, 8, 7, 1, 4, 10, 11, 5};
} // namespace krvtables

using namespace krvtables;

namespace {
// Rows of L and P carry their overall mean at index 12; Half stops at 11, so that value never
// enters a half's mean.
template <std::size_t N> double halfMean(const double (&row)[N], int half) {
    double s = 0;
    for (int c : Half[half])
        s += row[c];
    return s / 6;
}
} // namespace

namespace {

bool bytesFinite(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t at = 0; at + sizeof(double) <= bytes; at += sizeof(double)) {
        double v;
        std::memcpy(&v, p + at, sizeof v);
        if (!std::isfinite(v)) return false;
    }
    return true;
}

} // namespace

bool krvStagesFinite(const TKRV2_3& results) {
    static_assert(sizeof(TKRV2_3) % sizeof(double) == 0, "the result stages hold doubles only");
    return bytesFinite(&results, sizeof results);
}

bool krvComputationFinite(const KrvComputation& c) {
    // The record is scanned in two pieces around notes, whose bytes are not judged as a number.
    // Whatever else the record holds is read as doubles.
    constexpr std::size_t notesAt = offsetof(TDataKRV, notes);
    const auto* record = reinterpret_cast<const unsigned char*>(&c.record);
    return bytesFinite(record, notesAt) &&
           bytesFinite(record + notesAt + sizeof c.record.notes,
                       sizeof c.record - notesAt - sizeof c.record.notes) &&
           krvStagesFinite(c.results) && bytesFinite(c.M, sizeof c.M) && std::isfinite(c.idxE) &&
           std::isfinite(c.idxS) && std::isfinite(c.maxT) && std::isfinite(c.absMinT);
}

void computeKrv(const KrvQiInput& qi, const KrvModel& model, const T_SignFile& signs,
                KrvComputation& out) {
    TDataKRV& d = out.record;
    // Step 5 subtracts and adds into C's margins, and the engine reuses one KrvComputation, so
    // without clearing, the previous result would leak in. It also leaves w and curve at zero.
    std::memset(&d, 0, sizeof d);
    auto& M = out.M;
    std::memset(M, 0, sizeof M);
    double K1[2][6][6] = {}, D1[2][5][5] = {}, D2[2][5][5] = {}, F[2][6][3] = {};
    double V[4][12] = {}, U1[2][12] = {}, U2[2][12] = {};
    const auto Q = [&](int r, int c, int s) { return qi.q[s][r][c]; };

    // 1. relation input
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i) {
            double sum = 0;
            for (int j = 0; j < 5; ++j) {
                M[s][i][j] = Q(i, j, s);
                sum += M[s][i][j];
            }
            // The sixth column balances the row to zero, and the seventh sums the six magnitudes:
            // 1, 2, 0, -1, 0 gives -2 and then 6.
            M[s][i][5] = -sum;
            double mag = 0;
            for (int j = 0; j < 6; ++j)
                mag += std::fabs(M[s][i][j]);
            M[s][i][6] = mag;
        }
    // 2. weighted matrix with its margins
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const double v = Q(i, j, s);
                K1[s][i][j] = W1[i][j] * v;
                // Margins gather magnitudes without the signs of W1, so opposite values do not
                // cancel. Input row 5 is left out here; it enters only steps 1 and 3.
                K1[s][i][5] += std::fabs(v) / 12;
                K1[s][5][j] += std::fabs(v) / 12;
            }
    // 3. energy index
    double E = 0;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j)
                E += std::fabs(Q(i, j, s));
    // Two straight lines meet at 0 for E = 12: E = 3 gives -100, 26 gives 50 and 40 gives 100. The
    // clamp holds values outside 3..40 at the ends.
    out.idxE = E <= 12 ? (E - 12) / 9 * 100 : 100 - (40 - E) / 28 * 100;
    out.idxE = std::clamp(out.idxE, -100.0, 100.0);
    // 4. deviations from the row and column references
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const double x = K1[s][i][j];
                double r1 = W2[i][j] * K1[s][i][5];
                double r2 = W2[i][j] * K1[s][5][j];
                // A zero reference means the whole row or column was zero, so x is 0 too; dividing
                // by 1 then yields -100 instead of a NaN.
                if (r1 == 0) r1 = 1;
                if (r2 == 0) r2 = 1;
                D1[s][i][j] = (x - r1) / r1 * 100;
                D2[s][i][j] = (x - r2) / r2 * 100;
            }
    // 5. combined deviations with their means
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const double c = (D1[s][i][j] + D2[s][i][j]) / 2;
                d.C[s][i][j] = c;
                // Row and column margins become the negated mean of their five cells, the corner
                // the plain mean of all 25. With every cell at -100 the margins are 100 and the
                // corner -100.
                d.C[s][5][j] -= c / 5;
                d.C[s][i][5] -= c / 5;
                d.C[s][5][5] += c / 25;
            }
    // 6.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 3; ++k)
                F[s][i][k] = (d.C[s][i][PA[i][k]] + d.C[s][i][PB[i][k]]) / 2;
    // 7. the two position tables
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 5; ++i)
            for (int m = 0; m < 6; ++m) {
                const int b = 2 * m, col = ColOf[m];
                const int row = g == 0 ? RowOf[i][m] : i;
                d.G[g][i][b] = d.C[SideOf[b]][row][col];
                d.G[g][i][b + 1] = d.C[SideOf[b + 1]][row][col];
                if (g == 1) {
                    d.G[1][5][b] = d.C[SideOf[b]][5][col];
                    d.G[1][5][b + 1] = d.C[SideOf[b + 1]][5][col];
                }
            }
    // 8.
    for (int c = 0; c < 12; ++c) {
        double s0 = 0;
        for (int i = 0; i < 5; ++i)
            s0 += d.G[0][i][c];
        // Row 5 of G[0] is derived here, while step 7 copied that of G[1] from C's margin; both
        // are the negated column mean.
        d.G[0][5][c] = -s0 / 5;
        double h = 0;
        for (int i = 0; i < 6; ++i)
            h += d.G[1][i][c];
        d.H[c] = h;
    }
    // 9, 10.
    for (int a = 0; a < 2; ++a)
        for (int r = 0; r < 6; ++r) {
            d.J1[a][r] = halfMean(d.G[0][r], a);
            d.J2[a][r] = halfMean(d.G[1][r], a);
        }
    for (int r = 0; r < 6; ++r) {
        // Row r of the first half meets the mirrored row of the second: r = 0 pairs with row 5.
        // Hence J1 and J2 are finished first.
        d.K[0][r] = (d.J1[0][r] + d.J1[1][5 - r]) / 2;
        d.K[1][r] = (d.J2[0][r] + d.J2[1][5 - r]) / 2;
    }
    // 11, 12.
    for (int c = 0; c < 12; ++c) {
        // The three row pairs cover all six rows once, so their sum L[3][c] comes to half of H[c],
        // apart from rounding.
        d.L[0][c] = (d.G[0][0][c] + d.G[0][1][c]) / 2;
        d.L[1][c] = (d.G[0][3][c] + d.G[0][4][c]) / 2;
        d.L[2][c] = (d.G[0][2][c] + d.G[0][5][c]) / 2;
        d.L[3][c] = d.L[0][c] + d.L[1][c] + d.L[2][c];
    }
    for (int f = 0; f < 3; ++f) {
        double s = 0;
        for (int c = 0; c < 12; ++c)
            s += d.L[f][c];
        d.L[f][12] = s / 12;
    }
    d.L[3][12] = d.L[0][12] + d.L[1][12] + d.L[2][12];
    for (int a = 0; a < 2; ++a)
        for (int r = 0; r < 4; ++r)
            d.N1[a][r] = halfMean(d.L[r], a);
    // 13, 14.
    for (int f = 0; f < 3; ++f) {
        for (int m = 0; m < 6; ++m) {
            const int b = 2 * m;
            // F's middle index is a row of C, yet ColOf selects it: a position shows the C row
            // numbered like the column it shows in G.
            d.P[f][b] = F[SideOf[b]][ColOf[m]][f];
            d.P[f][b + 1] = F[SideOf[b + 1]][ColOf[m]][f];
        }
        double s = 0;
        for (int c = 0; c < 12; ++c)
            s += d.P[f][c];
        d.P[f][12] = s / 12;
    }
    for (int c = 0; c < 12; ++c)
        d.P[3][c] = d.P[0][c] + d.P[1][c] + d.P[2][c];
    d.P[3][12] = d.P[0][12] + d.P[1][12] + d.P[2][12];
    for (int a = 0; a < 2; ++a)
        for (int r = 0; r < 4; ++r)
            d.R1[a][r] = halfMean(d.P[r], a);
    // 15.
    for (int s = 0; s < 2; ++s)
        for (int j = 0; j < 6; ++j) {
            const int b = 6 * s + j;
            const auto& e0 = Sel[0][j];
            const auto& e1 = Sel[1][j];
            const auto& e2 = Sel[2][j];
            const auto& e3 = Sel[3][j];
            // V[0] and V[1] add cells down column j, V[2] and V[3] along row j. Side 1 with j = 3
            // fills b = 9, here from rows 3 and 1.
            V[0][b] = d.C[s][e0[0]][j] + d.C[s][e0[1]][j];
            V[1][b] = d.C[s][e1[0]][j] + d.C[s][e1[1]][j] + d.C[s][e1[2]][j];
            V[2][b] = d.C[s][j][e2[0]] + d.C[s][j][e2[1]];
            V[3][b] = d.C[s][j][e3[0]] + d.C[s][j][e3[1]] + d.C[s][j][e3[2]];
        }
    // 16.
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 12; ++c) {
            U1[a][c] = V[a][PosOrder[c]];
            U2[a][c] = V[a + 2][PosOrder[c]];
        }
    for (int c = 0; c < 12; ++c) {
        d.X1[c] = U1[0][c] + U1[1][c];
        d.X2[c] = U1[0][c] - U1[1][c];
        // Magnitudes keep what the sum cancels: 200 and -100 give X1 = 100, X2 = 300 and X3 = 50.
        d.X3[c] = std::fabs(U1[0][c]) + std::fabs(U1[1][c]) - 250;
        d.X4[c] = U2[0][c] + U2[1][c];
        d.X5[c] = U2[0][c] - U2[1][c];
        d.X6[c] = std::fabs(U2[0][c]) + std::fabs(U2[1][c]) - 250;
    }
    // 17.
    const double(*Xs[6])[12] = {&d.X1, &d.X2, &d.X3, &d.X4, &d.X5, &d.X6};
    for (int r = 0; r < 3; ++r) {
        d.Z[0][r] = halfMean(*Xs[r], 0);
        d.Z[1][r] = halfMean(*Xs[r], 1);
        d.Z[2][r] = halfMean(*Xs[r + 3], 0);
        d.Z[3][r] = halfMean(*Xs[r + 3], 1);
    }
    // 18, 19.
    out.results.Compute(M, model, signs);
    std::memcpy(d.T, out.results.trigramTable, sizeof d.T);
    std::memcpy(d.colSum, out.results.colSum, sizeof d.colSum);
    std::memcpy(d.colAbs, out.results.colAbs, sizeof d.colAbs);
    // 20.
    out.maxT = out.results.maxT;
    out.absMinT = std::fabs(out.results.minT);
    // Falls as the extremes grow: maxT + absMinT of 300 or less gives 100, 1850 gives 50, and 3400
    // or more gives 0.
    out.idxS = std::clamp(100 - (out.maxT + out.absMinT - 300) / 3100 * 100, 0.0, 100.0);
}
