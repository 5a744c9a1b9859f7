/*
 * Runs the KRV computation on inputs simple enough to work out by hand. Some cases call
 * RelationStage or TrigramStage of TKRV2_3 alone on a matrix they fill themselves; others send a
 * uniform or sine-shaped Qi table through computeKrv and look at the combined output. Where a
 * model is needed it is the built-in one with its cells filled in, and the sign file is read from
 * a folder nobody writes to, so the factors are all 1.
 */
#include "core/krv/krv_compute.h"
#include "tests/support/tempdir.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

KrvModel builtInModel() {
    TTabChange t;
    KrvModel m = t.Snapshot();
    // Tables that were never loaded have empty cells, which select nothing; row 1, column 1 goes
    // into each one so that the trigram stage has something to read.
    for (auto& g : m.cells)
        for (auto& row : g)
            for (auto& cell : row)
                cell = {1, 1, 0};
    return m;
}

struct Fixture {
    TestDir tmp;
    // Declared after tmp because it is built from the path of tmp.
    T_SignFile signs{tmp.path()};
};

TEST(KrvResults, SharePercentTable) {
    // Two slopes meet at 6. Below it 4 units make 100 percent: (0 - 6) / 4 * 100 = -150. Above it
    // 17 units do: (40 - 6) / 17 * 100 = 200.
    const double cases[][2] = {{6, 0}, {2, -100}, {23, 100}, {40, 200}, {0, -150}};
    for (auto& c : cases)
        EXPECT_NEAR(KrvSharePercent(c[0]), c[1], 1e-9) << c[0];
}

TEST(KrvResults, RelationStageGuards) {
    KrvModel m = builtInModel();
    double M[2][6][7] = {};
    for (auto& side : M)
        for (auto& row : side) {
            for (int j = 0; j < 5; ++j)
                row[j] = 1;
            row[5] = -5;
            row[6] = 10;
        }
    // Column 6 decides whether a row counts: with a value this close to zero the row is taken as
    // zeros.
    M[0][2][6] = 0.0000005;
    m.divisor[4] = 0.5; // MAT
    TKRV2_3 r;
    r.RelationStage(M, m);
    // The tiny row became zeros: only the base is left (VRAG, read reversed, at (2, 0)).
    ASSERT_EQ(TKRV2_3::RelTab[2][0], 3);
    EXPECT_NEAR(r.relationMatrix[0][2][0], (m.yangBase[3] - 0) / 30 * 100, 1e-9);
    EXPECT_NEAR(r.relationMatrix[0][1][1], (10 - m.yangBase[0]) / 55 * 100, 1e-9);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                if (TKRV2_3::RelTab[i][j] == 4) {
                    // The comparison is exact because a divisor as small as 0.5 gives a plain 0
                    // here, not a quotient.
                    EXPECT_EQ(r.relationMatrix[s][i][j], 0.0);
                }
}

TEST(KrvResults, TrigramStageOnAConstantTable) {
    Fixture f;
    KrvModel m = builtInModel();
    TKRV2_3 r;
    for (auto& side : r.relationMatrix)
        for (auto& row : side)
            for (double& v : row)
                v = 5;
    r.TrigramStage(m, f.signs);
    for (int c = 0; c < 12; ++c) {
        EXPECT_NEAR(r.colSum[c], 30 / 3.5, 1e-12);
        EXPECT_NEAR(r.colPct[c], 100, 1e-12);
        EXPECT_NEAR(r.Q[3][c], 15, 1e-12);
        EXPECT_NEAR(r.X[c], 5.0 / 3, 1e-12);
        EXPECT_NEAR(r.Y[c], 0, 1e-12);
        EXPECT_NEAR(r.Z[c], 5.0 / 6, 1e-12);
        EXPECT_NEAR(r.W[c], 5, 1e-12);
    }
    EXPECT_EQ(r.maxT, 5);
    EXPECT_EQ(r.minT, 5);
    EXPECT_NEAR(r.rowPair[3][0], 25.0 / 6, 1e-12);
    EXPECT_NEAR(r.rowPair[3][1], 25.0 / 6, 1e-12);
    for (auto& p : r.P) {
        EXPECT_NEAR(p[0], 5, 1e-12);
        EXPECT_NEAR(p[1], 5, 1e-12);
    }
}

TEST(KrvResults, HarmonyIndex) {
    Fixture f;
    KrvModel m = builtInModel();
    TKRV2_3 r;
    int n = 0;
    // The signs alternate, so the 72 values add up to 0 while their magnitudes add up to 72 * 1500
    // / 72 = 1500.
    for (auto& side : r.relationMatrix)
        for (auto& row : side)
            for (double& v : row)
                v = (n++ % 2 ? 1 : -1) * 1500.0 / 72;
    r.TrigramStage(m, f.signs);
    EXPECT_NEAR(r.harmonyIndex, 100, 1e-9);

    TKRV2_3 zero;
    zero.TrigramStage(m, f.signs);
    EXPECT_NEAR(zero.harmonyIndex, (150 + 100) / 2.0, 1e-9) << "no division by zero";
}

TEST(KrvResults, InvalidCellsContributeZero) {
    Fixture f;
    KrvModel m = builtInModel();
    // Rows and columns of a cell count from 1 to 6, so row 7 and row 0 are both out of range;
    // column 5 keeps its valid cell and shows that the neighbours are not affected.
    m.cells[0][2][3] = {7, 1, 0};
    m.cells[0][2][4] = {0, 0, 1};
    TKRV2_3 r;
    for (auto& side : r.relationMatrix)
        for (auto& row : side)
            for (double& v : row)
                v = 2;
    r.TrigramStage(m, f.signs);
    EXPECT_EQ(r.trigramTable[2][3], 0.0);
    EXPECT_EQ(r.trigramTable[2][4], 0.0);
    EXPECT_EQ(r.trigramTable[2][5], 2.0);
}

KrvComputation run(double q, const T_SignFile& signs) {
    KrvQiInput in;
    for (auto& side : in.q)
        for (auto& row : side)
            for (double& v : row)
                v = q;
    KrvComputation out;
    computeKrv(in, builtInModel(), signs, out);
    return out;
}

TEST(KrvCompute, AllZeroQi) {
    Fixture f;
    const KrvComputation out = run(0, f.signs);
    EXPECT_NEAR(out.results.yangPercent, -150, 1e-9);
    // With zero input only the base is left: (0 - 26) / 55 * 100 = -47.2727.
    EXPECT_NEAR(out.results.relationMatrix[0][0][0], -47.2727, 1e-4);
    EXPECT_NEAR(out.results.harmonyIndex, 16.5788, 1e-4);
    EXPECT_NEAR(out.idxE, -100, 1e-12);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                EXPECT_NEAR(out.record.C[s][i][j], -100, 1e-12);
}

TEST(KrvCompute, AllOneQi) {
    Fixture f;
    const KrvComputation out = run(1, f.signs);
    // The 2 * 6 * 5 inputs of 1 add up to 60, and (60 - 6) / 17 * 100 = 317.647.
    EXPECT_NEAR(out.results.yangPercent, 317.647, 1e-3);
    EXPECT_NEAR(out.results.relationMatrix[0][0][0], -29.0909, 1e-4);
    EXPECT_NEAR(out.results.harmonyIndex, 6.5171, 1e-4);
    EXPECT_NEAR(out.idxE, 100, 1e-12);
    // W1 = 1 and W2 = 4 at (0, 0): both deviations are -40.
    EXPECT_NEAR(out.record.C[0][0][0], -40, 1e-9);
    EXPECT_NEAR(out.record.C[1][0][0], -40, 1e-9);
}

TEST(KrvCompute, SpreadIndexClampsAndRunsRepeat) {
    Fixture f;
    KrvQiInput in;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j)
                in.q[s][i][j] = std::sin(1.0 + s * 31 + i * 5 + j) * 2;
    KrvComputation a, b;
    computeKrv(in, builtInModel(), f.signs, a);
    computeKrv(in, builtInModel(), f.signs, b);
    EXPECT_EQ(std::memcmp(&a.record, &b.record, sizeof a.record), 0);
    const double spread = a.maxT + a.absMinT;
    // A spread of 300 or less gives 100, 1850 gives 50, and from 3400 on the index stays at 0.
    EXPECT_NEAR(a.idxS, std::clamp(100 - (spread - 300) / 3100 * 100, 0.0, 100.0), 1e-12);
    EXPECT_NEAR(
        a.record.C[0][5][5],
        [&] {
            double s = 0;
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    s += a.record.C[0][i][j];
            return s / 25;
        }(),
        1e-9);
    EXPECT_EQ(a.record.notes, 0u);
}

} // namespace
