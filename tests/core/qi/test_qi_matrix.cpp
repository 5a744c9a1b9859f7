// The Qi analyser's tables from given channel results (no worker runs here).
#include "core/system/mainthreadposter.h"
#include "core/qi/qimatrix.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The expected values are written to five decimals, so they need this wider tolerance; exact
// results use tighter ones or plain equality.
constexpr double kTol = 1e-4;

// The poster is declared before the matrix that is built on it, so it is destroyed after it. The
// progress handler captures this, so an Analyser must stay where it was built and not be copied.
struct Analyser {
    TaskQueuePoster poster;
    TMatrixCi matrix{poster};
    std::vector<int> reports;

    Analyser() {
        matrix.OnProgress = [this](int code) { reports.push_back(code); };
    }
    // Missing deviations are filled with zeros up to the six that a channel holds. The result goes
    // straight into the channel, so no samples or worker are needed; CheckDone then takes it into
    // the tables.
    void setChannel(int k, std::initializer_list<double> deviation, double energy) {
        std::vector<double> d(deviation);
        d.resize(6, 0.0);
        matrix.channel(k).setResultsForTesting(d.data(), energy);
    }
};

// All twelve energies 1; side-1 channel 0 deviates by (0.1, 0, 0, 0, 0, -0.1).
struct HandFixture : Analyser {
    // Channel 0 is first given a neutral result like the others and then overwritten, so the last
    // result set before CheckDone counts. EXPECT is used because the fatal ASSERT macros cannot
    // return from a constructor.
    HandFixture() {
        for (int k = 0; k < 12; ++k)
            setChannel(k, {}, 1.0);
        setChannel(0, {0.1, 0, 0, 0, 0, -0.1}, 1.0);
        EXPECT_EQ(matrix.CheckDone(), 12);
    }
};

// A channel that was never started is idle and counts as finished, so CheckDone finds all twelve
// at once and reports the done code alone, with no counts before it.
TEST(QiMatrix, FreshAnalyserReportsDoneOnNeutralTables) {
    Analyser a;
    EXPECT_EQ(a.matrix.CheckDone(), 12);
    ASSERT_EQ(a.reports, std::vector<int>{TMatrixCi::kDoneCode});
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(a.matrix.Index1(s), 100.0) << s;
        EXPECT_EQ(a.matrix.Stability(s), 100.0) << s;
        EXPECT_EQ(a.matrix.Index3(s), 100.0) << s;
        EXPECT_EQ(a.matrix.Index4(s), 0.0) << s;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(a.matrix.results().pairEnergy[s][k], 1.0);
    }
    for (const auto& row : a.matrix.results().qiTable)
        for (double q : row)
            EXPECT_EQ(q, 0.0);
}

TEST(QiMatrix, HandFixtureSides) {
    HandFixture f;
    const QiResults& r = f.matrix.results();
    // Equal energies are normalised to 50 / 12 = 4.16667 each, and a cell is the deviation times
    // that weight: 0.1 * 4.16667 = 0.41667. The margin at [6][6] adds magnitudes, 0.41667 +
    // 0.41667 = 0.83333, so opposite signs do not cancel there.
    EXPECT_NEAR(r.side[0].values[0][0], 0.41667, kTol);
    EXPECT_NEAR(r.side[0].values[0][5], -0.41667, kTol);
    EXPECT_NEAR(r.side[0].values[6][6], 0.83333, kTol);
    EXPECT_NEAR(f.matrix.Index1(1), 0.0, 1e-9);
    EXPECT_NEAR(f.matrix.Stability(1), 95.0, 1e-9);
    // This is 100 less twice the magnitude total: 100 - 2 * 0.83333 = 98.33333.
    EXPECT_NEAR(f.matrix.Index3(1), 98.33333, kTol);
    EXPECT_NEAR(f.matrix.Index4(1), 0.41667, kTol);
    EXPECT_EQ(f.matrix.Index1(2), 100.0);
    EXPECT_EQ(f.matrix.Stability(2), 100.0);
    EXPECT_EQ(f.matrix.Index3(2), 100.0);
    EXPECT_EQ(f.matrix.Index4(2), 0.0);
    // Index 0 covers both sides. The first three figures are the means of the two sides, for
    // example (0 + 100) / 2 = 50 and (95 + 100) / 2 = 97.5, but Index4 keeps side 1's 0.41667
    // instead of halving it.
    EXPECT_NEAR(f.matrix.Index1(0), 50.0, 1e-9);
    EXPECT_NEAR(f.matrix.Stability(0), 97.5, 1e-9);
    EXPECT_NEAR(f.matrix.Index3(0), 99.16667, kTol);
    EXPECT_NEAR(f.matrix.Index4(0), 0.41667, kTol);
    // A side outside 0..2 reads as 0, which differs from the neutral 100 of an existing side.
    EXPECT_EQ(f.matrix.Index1(3), 0.0);
    EXPECT_EQ(f.matrix.Stability(-1), 0.0);
    // Normalised energies: 50 over twelve channels.
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(r.side[0].energy[k], 50.0 / 12.0, 1e-12);
        EXPECT_NEAR(r.pairEnergy[0][k], 100.0 / 12.0, 1e-12);
    }
}

TEST(QiMatrix, HandFixtureTables) {
    HandFixture f;
    const QiResults& r = f.matrix.results();
    // Mode 1 is side 1 and mode 0 combines both sides. Side 2 is neutral here, so the two modes
    // must agree: the combined table adds the sides and does not average them.
    for (int mode : {0, 1}) {
        EXPECT_NEAR(f.matrix.GetValue(0, 0, mode), 0.41667, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(0, 5, mode), -0.41667, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(0, 6, mode), 0.83333, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(6, 0, mode), 0.41667, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(6, 6, mode), 0.83333, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(7, 0, mode), 0.41667, kTol) << mode;
        // The cell in column 5 is -0.41667, but its margin in row 7 is positive because magnitudes
        // are added.
        EXPECT_NEAR(f.matrix.GetValue(7, 5, mode), 0.41667, kTol) << mode;
        EXPECT_NEAR(f.matrix.GetValue(7, 7, mode), 0.0, 1e-12) << mode;
    }
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(f.matrix.GetValue(row, col, 2), 0.0);
    // The Qi rows hold percentages without the energy weight: 0.1 becomes 10 in side 1's row 9,
    // while side 2's row 10 stays 0. Row 2 is their mean, 5, and row 0 spreads that over the six
    // elements, 5 / 6.
    EXPECT_NEAR(r.qiTable[9][0], 10.0, 1e-9);
    EXPECT_NEAR(r.qiTable[9][5], -10.0, 1e-9);
    EXPECT_NEAR(r.qiTable[10][0], 0.0, 1e-12);
    EXPECT_NEAR(r.qiTable[2][0], 5.0, 1e-9);
    EXPECT_NEAR(r.qiTable[0][0], 5.0 / 6.0, 1e-9);
    EXPECT_NEAR(r.qiTable[0][5], -5.0 / 6.0, 1e-9);
    for (double q : r.qiTable[19])
        EXPECT_EQ(q, 0.0);
}

TEST(QiMatrix, QiRowsFollowThePairTables) {
    Analyser a;
    // Pair k: side-1 channel k deviates (k + 1) / 100 in factor 0 (which the rotation
    // places at column QiMapping1[k][0]), side-2 channel k the opposite.
    for (int k = 0; k < 6; ++k) {
        // For k = 2 the deviations are 0.03 and -0.015, which give 3 and -1.5 in the two side rows
        // and their mean, 0.75 = 3 / 4, in the combined row. Each pair gets a different size, so a
        // swapped row would show.
        a.setChannel(k, {(k + 1) / 100.0}, 1.0);
        a.setChannel(k + 6, {-(k + 1) / 200.0}, 1.0);
    }
    a.matrix.CheckDone();
    const QiResults& r = a.matrix.results();
    for (int k = 0; k < 6; ++k) {
        const int col = QiMapping1[k][0];
        EXPECT_NEAR(r.qiTable[QiSide1Row[k]][col], (k + 1), 1e-9) << k;
        EXPECT_NEAR(r.qiTable[QiSide1Row[k] + 1][col], -(k + 1) / 2.0, 1e-9) << k;
        EXPECT_NEAR(r.qiTable[QiCombinedRow[k]][col], (k + 1) / 4.0, 1e-9) << k;
    }
    // Every row 0..18 written, row 19 not.
    for (int row = 1; row < 19; ++row) {
        double magnitude = 0.0;
        for (double q : r.qiTable[row])
            magnitude += std::fabs(q);
        EXPECT_GT(magnitude, 0.0) << row;
    }
}

// The tables store each channel's factors rotated by its element. Reading back through the first
// order must return the factors in the order they were set, times the energy weight, whatever
// numbers the generator draws.
TEST(QiMatrix, MappingTableOneUndoesTheRotation) {
    Analyser a;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> dev(-0.2, 0.2);
    std::vector<std::vector<double>> deviations(12, std::vector<double>(6));
    for (int k = 0; k < 12; ++k) {
        for (double& d : deviations[k])
            d = dev(rng);
        a.matrix.channel(k).setResultsForTesting(deviations[k].data(), 1.0);
    }
    a.matrix.CheckDone();
    // Level 100 with the plain flag publishes side 1's base table unchanged, so the mapped reads
    // below see neither a dead zone nor an energy rescaling.
    a.matrix.ApplyThreshold(100.0, 1, 1);
    const double weight = 50.0 / 12.0;
    for (int e = 0; e < 6; ++e)
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(a.matrix.GetMapped(e, c, 1, 0, -1), deviations[e][c] * weight, 1e-12);
    // Table 1 reads through the second order; an element override picks the table row.
    EXPECT_EQ(a.matrix.GetMapped(2, 3, 1, 1, 4), a.matrix.GetValue(2, QiMapping2[4][3], 1));
    // With -1 the element's own row of the order is used, here row 2. With 4 only the column
    // lookup moves to row 4, while the value still comes from row 2 of the table.
    EXPECT_EQ(a.matrix.GetMapped(2, 3, 1, 1, -1), a.matrix.GetValue(2, QiMapping2[2][3], 1));
}

TEST(QiMatrix, OutOfRangeReadsGiveZero) {
    HandFixture f;
    struct Case {
        int row, col, mode;
        double expected;
    };
    const Case getValue[] = {
        {8, 0, 0, 0.0},
        {0, 8, 0, 0.0},
        {-1, 0, 0, 0.0},
        {0, -1, 1, 0.0},
        // The mode is clipped: 5 reads mode 2 (all zero here), -3 reads mode 0.
        {0, 0, 5, 0.0},
        {0, 0, -3, f.matrix.GetValue(0, 0, 0)},
    };
    for (const Case& c : getValue)
        EXPECT_EQ(f.matrix.GetValue(c.row, c.col, c.mode), c.expected) << c.row << c.col << c.mode;
    EXPECT_EQ(TMatrixCi::Value(&f.matrix, 0, 0, 1), f.matrix.GetValue(0, 0, 1));
    // The static form takes the analyser as a pointer and answers 0 for a null one.
    EXPECT_EQ(TMatrixCi::Value(nullptr, 0, 0, 1), 0.0);

    // CellValue accepts rows only up to the margin at 6, while GetValue also has row 7. It also
    // rejects mode 3 instead of clipping it.
    EXPECT_EQ(f.matrix.CellValue(7, 0, 0), 0.0);
    EXPECT_EQ(f.matrix.CellValue(0, 0, 3), 0.0);
    EXPECT_NEAR(f.matrix.CellValue(6, 6, 0), 0.83333, kTol);

    // Mapped reads reach only the six by six cells, never the margins, and the override must be a
    // valid element too.
    EXPECT_EQ(f.matrix.GetMapped(0, 6, 1, 0, -1), 0.0);
    EXPECT_EQ(f.matrix.GetMapped(0, -1, 1, 0, -1), 0.0);
    EXPECT_EQ(f.matrix.GetMapped(6, 0, 1, 0, -1), 0.0);
    EXPECT_EQ(f.matrix.GetMapped(0, 0, 1, 0, 6), 0.0);
}

TEST(QiMatrix, DeadZone) {
    HandFixture f;
    // The level leaves 100 - 97.6 = 2.4, and side 1's cells lose a twelfth of it: 0.41667 - 0.2 =
    // 0.21667. Negative cells move towards zero by the same amount, and the margins are formed
    // again from the reduced cells.
    f.matrix.ApplyThreshold(97.6, 0, 1);
    EXPECT_NEAR(f.matrix.GetValue(0, 0, 1), 0.21667, kTol);
    EXPECT_NEAR(f.matrix.GetValue(0, 5, 1), -0.21667, kTol);
    EXPECT_NEAR(f.matrix.GetValue(0, 6, 1), 0.43333, kTol);
    EXPECT_NEAR(f.matrix.GetValue(6, 6, 1), 0.43333, kTol);
    EXPECT_NEAR(f.matrix.GetValue(7, 0, 1), 0.21667, kTol);
    EXPECT_NEAR(f.matrix.GetValue(7, 7, 1), 0.0, 1e-12);
    f.matrix.ApplyThreshold(97.6, 0, 0);
    // The combined table loses a sixth of 2.4, twice as much as a single side: 0.41667 - 0.4 =
    // 0.01667.
    EXPECT_NEAR(f.matrix.GetValue(0, 0, 0), 0.01667, kTol);
    // Index3(0) follows the published table.
    EXPECT_NEAR(f.matrix.Index3(0), 100.0 - 2 * 0.01667, kTol);
    // A dead zone wider than the cell empties it.
    f.matrix.ApplyThreshold(97.0, 1, 0);
    // A sixth of 3 is 0.5, more than the 0.41667 in the cell. The cell stops at zero and does not
    // change sign.
    EXPECT_EQ(f.matrix.GetValue(0, 0, 0), 0.0);
    EXPECT_EQ(f.matrix.GetValue(6, 6, 0), 0.0);
    // Level 100 with plain republishes the base table.
    f.matrix.ApplyThreshold(100.0, 1, 0);
    // The cell comes back after having been emptied, so each threshold starts from the base table
    // and not from the last published one.
    EXPECT_NEAR(f.matrix.GetValue(0, 0, 0), 0.41667, kTol);
    EXPECT_EQ(std::memcmp(f.matrix.results().stateTable[0], f.matrix.results().baseTable[0],
                          sizeof f.matrix.results().baseTable[0]),
              0);
}

TEST(QiMatrix, LevelHundredWithoutPlainRescalesByMeanEnergy) {
    Analyser a;
    // Unequal energies: side-1 channel 0 carries three times the others.
    for (int k = 0; k < 12; ++k)
        a.setChannel(k, {0.05, -0.02, 0, 0, 0.01, -0.04}, 1.0);
    a.setChannel(0, {0.05, -0.02, 0, 0, 0.01, -0.04}, 3.0);
    a.matrix.CheckDone();
    const QiResults r = a.matrix.results();
    a.matrix.ApplyThreshold(100.0, 0, 1);
    for (int i = 0; i < 6; ++i) {
        // A row whose energy is above the mean of 50 / 12 is scaled down and one below it is
        // scaled up. Level 100 has no dead zone, so a cell that was not zero must not become zero.
        const double factor = (50.0 / 12.0) / r.pairEnergy[1][i];
        for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(a.matrix.GetValue(i, j, 1), r.baseTable[1][i][j] * factor, 1e-12);
            if (r.baseTable[1][i][j] != 0.0) {
                EXPECT_NE(a.matrix.GetValue(i, j, 1), 0.0);
            }
        }
    }
}

TEST(QiMatrix, EvaluateTwiceChangesNothing) {
    HandFixture f;
    // This has to be a copy: a reference would see the second evaluation and compare the tables
    // with themselves. The bytes must match exactly, so evaluating again may not build on its own
    // output.
    const QiResults before = f.matrix.results();
    f.matrix.Evaluate();
    const QiResults& after = f.matrix.results();
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(
            std::memcmp(before.side[s].values, after.side[s].values, sizeof before.side[s].values),
            0);
        EXPECT_EQ(
            std::memcmp(before.side[s].energy, after.side[s].energy, sizeof before.side[s].energy),
            0);
        EXPECT_EQ(before.side[s].stability, after.side[s].stability);
        EXPECT_EQ(before.side[s].index1, after.side[s].index1);
    }
}

TEST(QiMatrix, ComputeConsumesChannelResults) {
    HandFixture f;
    // CheckDone in the fixture took every stored result, and the channels went back to idle. An
    // old result is therefore not taken a second time.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(f.matrix.channel(k).state(), TVectorCi::kStateIdle);
}

TEST(QiMatrix, ResultsAreAPlainCopy) {
    HandFixture f;
    QiResults copy = f.matrix.results();
    f.matrix.ApplyThreshold(90.0, 1, 1);
    EXPECT_NEAR(copy.GetValue(0, 0, 1), 0.41667, kTol);
    EXPECT_NEAR(copy.Stability(0), 97.5, 1e-9);
    // The copied results carry their own base tables, so a threshold works on them without the
    // analyser and gives the same 0.21667 as there.
    copy.ApplyThreshold(97.6, 0, 1);
    EXPECT_NEAR(copy.GetValue(0, 0, 1), 0.21667, kTol);
}

TEST(QiMatrix, SetResultsGivesAnotherAnalyserTheTablesButNotTheChannels) {
    HandFixture f;
    // Side 1's published table now differs from its base table, so the checks below can tell
    // whether both were handed over.
    f.matrix.ApplyThreshold(90.0, 1, 1);
    Analyser other;
    other.setChannel(3, {0.2, 0, 0, 0, 0, 0}, 2.0);
    other.matrix.SetResults(f.matrix.results());
    for (int mode = 0; mode < 3; ++mode) {
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                EXPECT_EQ(other.matrix.GetValue(row, col, mode), f.matrix.GetValue(row, col, mode))
                    << mode << ' ' << row << ' ' << col;
        EXPECT_EQ(other.matrix.Stability(mode), f.matrix.Stability(mode));
        EXPECT_EQ(other.matrix.Index4(mode), f.matrix.Index4(mode));
    }
    EXPECT_EQ(std::memcmp(other.matrix.results().qiTable, f.matrix.results().qiTable,
                          sizeof f.matrix.results().qiTable),
              0);
    // Nothing was reported and the channel's own result is still waiting to be taken.
    EXPECT_TRUE(other.reports.empty());
    EXPECT_EQ(other.matrix.channel(3).state(), TVectorCi::kStateStored);
    // Later thresholds work on the copied base tables.
    other.matrix.ApplyThreshold(97.6, 0, 1);
    f.matrix.ApplyThreshold(97.6, 0, 1);
    EXPECT_EQ(other.matrix.GetValue(0, 0, 1), f.matrix.GetValue(0, 0, 1));
}

} // namespace
