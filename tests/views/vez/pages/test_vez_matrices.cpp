// The state-matrix page and the hexagrams of the VEZ analysis window without widgets:
// the grids and labels of a type, the quadrant balance, the clipboard text and the
// hexagram of an object.
#include "core/qi/qimatrix.h"
#include "core/system/mainthreadposter.h"
#include "views/vez/pages/vezhexagram.h"
#include "views/vez/pages/vezmatrices.h"
#include "tests/views/vez/vez_quadrant_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <set>

using namespace vez;

namespace {

// poster stands before analyzer because the analyzer is constructed with it. The tests read the
// matrices straight after SetResults, with no event loop in between.
class VezMatrices : public ::testing::Test {
protected:
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    void SetUp() override { analyzer.SetResults(quadrantResults()); }
};

// EXPECT_DOUBLE_EQ tolerates almost no difference, so it fits only because the cell values are
// already rounded to one decimal: 1 / 6.5 is expected as 15.4.
void expectBalance(const BalanceGrid& b, const double (&want)[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(BalanceCellValue(b[i][j]), want[i][j]) << i << "," << j;
}

} // namespace

TEST_F(VezMatrices, RawMatrixLabelsAndEdgesByTheBalanceFlag) {
    const StateMatrixContent s = ShowStateMatrix(analyzer, 100.0, true, 0, true);
    EXPECT_EQ(s.labelZIn, " 97.5");
    EXPECT_EQ(s.labelZYn, " 95.0");
    // The four corners stand for four 3 x 3 quadrants, each filled with one value: 1 top left, -2
    // top right, 3 bottom left and -0.5 bottom right.
    EXPECT_DOUBLE_EQ(s.cells[0][0], 1.0);
    EXPECT_DOUBLE_EQ(s.cells[0][5], -2.0);
    EXPECT_DOUBLE_EQ(s.cells[5][0], 3.0);
    EXPECT_DOUBLE_EQ(s.cells[5][5], -0.5);
    // With the flag set the edges add magnitudes: column 0 gives 3 * 1 + 3 * 3 = 12, column 3
    // gives 3 * 2 + 3 * 0.5 = 7.5 and row 0 gives 3 * 1 + 3 * 2 = 9. The corner is the total, 3 *
    // 12 + 3 * 7.5 = 58.5.
    const double bottomAbs[6] = {12, 12, 12, 7.5, 7.5, 7.5};
    const double rightAbs[6] = {9, 9, 9, 10.5, 10.5, 10.5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(s.bottom[i], bottomAbs[i]);
        EXPECT_DOUBLE_EQ(s.right[i], rightAbs[i]);
    }
    EXPECT_DOUBLE_EQ(s.corner, 58.5);

    // Unchecked: row 6, column 7 (never written by the analyser, so zeros) and [7][7].
    const StateMatrixContent u = ShowStateMatrix(analyzer, 100.0, true, 0, false);
    // With signs kept, column 3 gives 3 * -2 + 3 * -0.5 = -7.5, and the corner falls to 3 * 12 - 3
    // * 7.5 = 13.5.
    const double bottomSigned[6] = {12, 12, 12, -7.5, -7.5, -7.5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(u.bottom[i], bottomSigned[i]);
        EXPECT_DOUBLE_EQ(u.right[i], 0.0);
    }
    EXPECT_DOUBLE_EQ(u.corner, 13.5);
}

TEST_F(VezMatrices, BalanceOfTheQuadrantsPerType) {
    // The quadrant magnitudes 1, 2, 3 and 0.5 add up to 6.5. The first row holds the shares of top
    // left and bottom left, the second those of top right and bottom right, and the last row and
    // column hold the sums. Sums are rounded from the exact shares: 4 / 6.5 gives 61.5, although
    // 15.4 + 46.2 would be 61.6.
    const double elements[3][3] = {{15.4, 46.2, 61.5}, {30.8, 7.7, 38.5}, {46.2, 53.8, 100.0}};
    // Types 1 and 2 show half of each share, so their total is 50 and not 100.
    const double organs[3][3] = {{7.7, 23.1, 30.8}, {15.4, 3.8, 19.2}, {23.1, 26.9, 50.0}};
    expectBalance(ShowStateMatrix(analyzer, 100.0, true, 0, true).balance, elements);
    expectBalance(ShowStateMatrix(analyzer, 100.0, true, 1, true).balance, organs);
    expectBalance(ShowStateMatrix(analyzer, 100.0, true, 2, true).balance, organs);

    // A total of zero must give zeros and not the NaN of 0 / 0.
    const double zeros[6][6] = {};
    BalanceGrid b;
    ComputeBalance(zeros, 0, b);
    const double none[3][3] = {};
    expectBalance(b, none);
}

TEST_F(VezMatrices, ThresholdCutsEveryCellAndTheBalanceFollows) {
    // At 90 each magnitude of type 0 shrinks by 5/3 and stops at zero, while the sign stays: 3
    // becomes 4/3, -2 becomes -1/3, and 1 and -0.5 become 0.
    const StateMatrixContent s = ShowStateMatrix(analyzer, 90.0, true, 0, true);
    EXPECT_NEAR(s.cells[0][0], 0.0, 1e-12);
    EXPECT_NEAR(s.cells[0][3], -1.0 / 3.0, 1e-12);
    EXPECT_NEAR(s.cells[3][0], 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(s.cells[3][3], 0.0, 1e-12);
    // The shares come from the cut cells: 4/3 and 1/3 of a total of 5/3 are 80 and 20.
    const double want[3][3] = {{0.0, 80.0, 80.0}, {20.0, 0.0, 20.0}, {20.0, 80.0, 100.0}};
    expectBalance(s.balance, want);

    // The same setting cuts type 1 by only 5/6, so 3 becomes 2.167 and 1 becomes 0.167, while -0.5
    // still ends at zero.
    const StateMatrixContent y = ShowStateMatrix(analyzer, 90.0, true, 1, true);
    EXPECT_EQ(CellMark(y.cells[0][0]), "0.167");
    EXPECT_EQ(CellMark(y.cells[0][3]), "-1.167");
    EXPECT_EQ(CellMark(y.cells[3][0]), "2.167");
    EXPECT_EQ(CellMark(y.cells[3][3]), "0.000");
}

TEST(VezBalanceGrid, CaptionCellsByNumber) {
    // The coordinates count from 1 and the first one runs fastest: (first - 1) + 4 * (second - 1),
    // so (4, 1) is 3 and (1, 4) is 12.
    EXPECT_EQ(BalanceCellNumber(1, 1), 0);
    EXPECT_EQ(BalanceCellNumber(4, 1), 3);
    EXPECT_EQ(BalanceCellNumber(1, 4), 12);
    const std::pair<int, BalanceCaption> cases[] = {
        {0, BalanceCaption::FlowsQi}, {3, BalanceCaption::FlowBalance},
        {12, BalanceCaption::QiBalance}, {1, BalanceCaption::Yang},
        {4, BalanceCaption::Yang},      {2, BalanceCaption::Yin},
        {8, BalanceCaption::Yin},       {5, BalanceCaption::None},
        {15, BalanceCaption::None}};
    for (const auto& [cell, caption] : cases)
        EXPECT_EQ(BalanceCaptionOf(cell), caption) << cell;
    EXPECT_EQ(RowCaptionBase(0), 9);
    EXPECT_EQ(RowCaptionBase(1), 15);
    EXPECT_EQ(RowCaptionBase(2), 21);
}

TEST_F(VezMatrices, ClipboardTextHoldsTheMatricesAsLastThresholded) {
    QiResults r = quadrantResults();
    // Type 2 gets numbers of its own, so the third block of the text cannot be mistaken for a copy
    // of the second. All eight rows and columns are cleared in both tables, which leaves no
    // earlier value behind.
    for (int row = 0; row < 8; ++row)
        for (int c = 0; c < 8; ++c)
            r.stateTable[2][row][c] = r.baseTable[2][row][c] = 0.0;
    r.stateTable[2][0][0] = r.baseTable[2][0][0] = 1234.5678;
    r.stateTable[2][5][5] = r.baseTable[2][5][5] = -12.3456;
    analyzer.SetResults(r);
    // The threshold is applied to type 0 only, so Matrix S appears cut while Yang and Yin keep
    // their raw values.
    ShowStateMatrix(analyzer, 90.0, true, 0, true);

    QString want = "C\nMatrix S\n";
    for (int i = 0; i < 3; ++i) want += " 0.000\t 0.000\t 0.000\t-0.333\t-0.333\t-0.333\t\n";
    for (int i = 0; i < 3; ++i) want += " 1.333\t 1.333\t 1.333\t 0.000\t 0.000\t 0.000\t\n";
    want += "Matrix Yang\n";
    for (int i = 0; i < 3; ++i) want += " 1.000\t 1.000\t 1.000\t-2.000\t-2.000\t-2.000\t\n";
    for (int i = 0; i < 3; ++i) want += " 3.000\t 3.000\t 3.000\t-0.500\t-0.500\t-0.500\t\n";
    want += "Matrix Yin\n";
    // Numbers have three decimals, are padded to six characters and end in a tab. A longer one,
    // such as 1234.568, is written in full.
    want += "1234.568\t 0.000\t 0.000\t 0.000\t 0.000\t 0.000\t\n";
    for (int i = 0; i < 4; ++i) want += " 0.000\t 0.000\t 0.000\t 0.000\t 0.000\t 0.000\t\n";
    want += " 0.000\t 0.000\t 0.000\t 0.000\t 0.000\t-12.346\t\n";
    EXPECT_EQ(MatrixClipboardText("C", analyzer), want);
    // One caption line and three blocks of a heading and six rows: 1 + 3 * 7 = 22.
    EXPECT_EQ(MatrixClipboardText("C", analyzer).count('\n'), 22);

    // A comma-decimal locale changes nothing.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that old points to. The
    // locale belongs to the whole process, so it has to be put back for the tests that follow.
    const std::string saved = old ? old : "C";
    // If neither locale is installed, both calls return null and change nothing, and the
    // comparison is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) {
        EXPECT_EQ(MatrixClipboardText("C", analyzer), want);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// --- hexagrams ------------------------------------------------------------------------

namespace {

// Puts the same two rows into all three types and both tables, so a reading depends on row and
// column only and starts out without a threshold.
QiResults hexagramResults(const double (&row0)[6], const double (&row6)[6]) {
    QiResults r;
    for (int m = 0; m < 3; ++m)
        for (int c = 0; c < 6; ++c) {
            r.baseTable[m][0][c] = r.stateTable[m][0][c] = row0[c];
            r.baseTable[m][6][c] = r.stateTable[m][6][c] = row6[c];
        }
    return r;
}

class VezHexagrams : public ::testing::Test {
protected:
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    void SetUp() override {
        const double row0[6] = {0.5, -0.2, 0.1, 0.0, 0.3, -0.4};
        const double row6[6] = {0.7, -0.1, 0.2, -0.3, 0.0, 0.4};
        analyzer.SetResults(hexagramResults(row0, row6));
    }
};

} // namespace

TEST_F(VezHexagrams, ObjectsOrdersAndTheRecordHour) {
    struct Case {
        int object;
        int order;
        int hourElement;
        int b;
        const char* title;
    };
    // Positive values set bits. Row 0 is positive in columns 0, 2 and 4: order 0 gives 1 + 4 + 16
    // = 21, while order 1 brings them to bits 0 to 2 and gives 7. Object 0 reads row 6, positive
    // in columns 0, 2 and 5: 1 + 4 + 32 = 37. Hour element 1 matches a start at column 1 with
    // wrap-around, so the same columns land in bits 5, 1 and 4 and give 50.
    const Case cases[] = {
        {2, 0, 0, 21, "№63 - Цзи цзи"}, {2, 1, 0, 7, "№11 - Тай"},
        {0, 0, 1, 50, "№59 - Хуань"},   {0, 1, 1, 52, "№53 - Цзянь"},
        {0, 0, 0, 37, "№22 - Би"},      {0, 1, 0, 35, "№41 - Сунь"},
    };
    for (const Case& c : cases) {
        const int b = HexagramBits(analyzer, c.object, c.order, c.hourElement);
        EXPECT_EQ(b, c.b) << c.object << "/" << c.order << "/" << c.hourElement;
        EXPECT_EQ(HexagramTitle("№", b), QString::fromUtf8(c.title));
    }
    // Object numbers end at 18; outside the range the result is -1, because 0 is a valid pattern
    // with no bit set.
    EXPECT_EQ(HexagramBits(analyzer, 19, 0, 0), -1);
    EXPECT_EQ(HexagramBits(analyzer, -1, 0, 0), -1);
}

TEST_F(VezHexagrams, ReadsTheThresholdLastAppliedByTheStateMatrix) {
    // Called for its effect on the analyzer. The 0.1 in column 2 is cut to zero while 0.5 and 0.3
    // stay positive, so 21 loses bit 2 and becomes 17.
    ShowStateMatrix(analyzer, 99.1, true, 0, true);
    const int b = HexagramBits(analyzer, 2, 0, 0);
    EXPECT_EQ(b, 17);
    EXPECT_EQ(HexagramTitle("№", b), QString::fromUtf8("№3 - Чжунь"));
}

TEST(VezHexagram, AllYangAllYinAndTheBottomLine) {
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    const double zero[6] = {};
    const double yang[6] = {1, 2, 3, 4, 5, 6};
    analyzer.SetResults(hexagramResults(yang, zero));
    EXPECT_EQ(HexagramTitle("№", HexagramBits(analyzer, 2, 0, 0)), QString::fromUtf8("№1 - Цянь"));
    // Zero does not count as positive, so a row of zeros sets no bit at all.
    analyzer.SetResults(hexagramResults(zero, zero));
    EXPECT_EQ(HexagramTitle("№", HexagramBits(analyzer, 2, 0, 0)), QString::fromUtf8("№2 - Кунь"));
    EXPECT_EQ(HexagramTitle("№", 1), QString::fromUtf8("№24 - Фу"));
}

TEST(VezHexagram, OrganSourcesAndNumbering) {
    const struct {
        int object, row, type, element;
    } cases[] = {{0, 6, 0, 3}, {1, 1, 0, -1}, {2, 0, 0, -1}, {6, 5, 0, -1},
                 {9, 0, 1, -1}, {10, 0, 2, -1}, {7, 1, 1, -1}, {18, 5, 2, -1}};
    // The hour element passed in, 3, comes back for object 0 only; the other objects get -1, as
    // the hour has no part in their hexagram.
    for (const auto& c : cases) {
        HexagramSource s;
        ASSERT_TRUE(HexagramSourceOf(c.object, 3, s)) << c.object;
        EXPECT_EQ(s.row, c.row) << c.object;
        EXPECT_EQ(s.type, c.type) << c.object;
        EXPECT_EQ(s.element, c.element) << c.object;
    }
    HexagramSource s;
    EXPECT_FALSE(HexagramSourceOf(19, 0, s));

    std::set<int> numbers;
    for (int b = 0; b < kHexagramCount; ++b) {
        numbers.insert(HexagramNumber(b));
        EXPECT_FALSE(HexagramName(b).isEmpty()) << b;
    }
    // Sixty-four different numbers from 1 to 64 mean that each of them occurs exactly once.
    EXPECT_EQ(numbers.size(), 64u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 64);
    EXPECT_EQ(HexagramNumber(64), 0);
    EXPECT_TRUE(HexagramName(-1).isEmpty());
}

TEST(VezHexagram, BarsOfTheLines) {
    const std::vector<HexagramBar> bars = HexagramBars(21); // lines 0, 2, 4 yang
    ASSERT_EQ(bars.size(), 9u);
    auto at = [&](double y) {
        std::vector<std::pair<double, double>> out;
        // Exact comparison of doubles works here because the heights are whole numbers.
        for (const HexagramBar& b : bars)
            if (b.y == y) out.emplace_back(b.from, b.to);
        return out;
    };
    using Bars = std::vector<std::pair<double, double>>;
    for (double y : {10.0, 40.0, 70.0})
        EXPECT_EQ(at(y), (Bars{{30.0, 70.0}})) << y;
    for (double y : {25.0, 55.0, 85.0})
        EXPECT_EQ(at(y), (Bars{{30.0, 46.0}, {54.0, 70.0}})) << y;
}
