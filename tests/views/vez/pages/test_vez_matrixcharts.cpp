// The charts of the VEZ window's state-matrix and hexagram pages as chart descriptions:
// what the table of grids, the balance grid and the hexagram chart hold for a type, a
// balance and an object.
#include "core/qi/qimatrix.h"
#include "core/system/mainthreadposter.h"
#include "platform/charts/chartmodel.h"
#include "views/common/analysisobjects.h"
#include "views/vez/pages/vezmatrixcharts.h"
#include "views/vez/pages/vezmatrixpage.h"
#include "tests/views/vez/vez_quadrant_fixture.h"

#include "platform/charts/chartwidget.h"

#include <gtest/gtest.h>

using namespace vez;

namespace {

// The seven models are declared before charts because members are built in declaration order and
// the bundle binds to them. What DrawStateMatrix draws through charts is then read back from the
// models by s().
struct Table {
    ChartModel top, left, main, right, bottom, corner, flow;
    StateMatrixCharts charts{top, left, main, right, bottom, corner, flow};
    Table() { SetupStateMatrixCharts(charts); }
    // The name must belong to a series that the setup has created, because the pointer is
    // dereferenced without a check.
    const ChartSeries& s(ChartModel& m, const char* name) { return *m.findSeries(name); }
};

// The second of the default palette's colours. Caption cells take it, and so does a value in the
// middle of the palette range.
QColor middle() {
    return SeriesStyle().palette[1].color;
}

} // namespace

TEST(VezMatrixCharts, TableOfTheTypeWithItsCaptionsMarksAndEdges) {
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    analyzer.SetResults(quadrantResults());
    // The flag goes to both ShowStateMatrix and DrawStateMatrix. It changes the edge values and
    // the smoothing of the main grid, while the main values and captions must stay the same, so
    // those checks hold for both passes.
    for (bool balanceEdges : {true, false}) {
        Table t;
        const StateMatrixContent c = ShowStateMatrix(analyzer, 100.0, true, 1, balanceEdges);
        DrawStateMatrix(t.charts, c, StateMatrixCaptionTexts(1), balanceEdges);

        const ChartSeries& rows = t.s(t.left, kRowCaptionSeries);
        ASSERT_EQ(rows.count(), 8);
        const char* rowTexts[8] = {"Потоки/Ци", "Желчный пуз.", "Тонкий киш.", "Желудок",
                                   "Толстый киш.", "Моч. пуз.", "Три полости", "Баланс Ци"};
        // Eight rows are one heading, six organs and the balance line. Each caption's z equals its
        // index, which keeps it in step with its row.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(rows.label(i), QString::fromUtf8(rowTexts[i]));
            EXPECT_EQ(rows.point(i).z, i);
            EXPECT_EQ(rows.cellColor(i), middle());
        }
        const ChartSeries& top = t.s(t.top, kColumnCaptionSeries);
        ASSERT_EQ(top.count(), 6);
        EXPECT_EQ(top.label(0), QStringLiteral("Ветер"));
        EXPECT_EQ(top.label(5), QStringLiteral("Огонь"));
        EXPECT_EQ(t.s(t.flow, kFlowBalanceSeries).label(0), QStringLiteral("Баланс потоков"));

        const ChartSeries& main = t.s(t.main, kMatrixSeries);
        ASSERT_EQ(main.count(), 36);
        EXPECT_EQ(main.style().smooth, balanceEdges);
        EXPECT_TRUE(main.style().cellValuesVisible);
        // cellAt takes x first and then z, so these are the cells at x 4, z 1 and at x 0, z 5,
        // whatever the variable names suggest.
        const int at01 = main.cellAt(4, 1), at50 = main.cellAt(0, 5);
        EXPECT_DOUBLE_EQ(main.y(at01), -2.0);
        EXPECT_EQ(main.label(at01), QStringLiteral("-2.000"));
        EXPECT_DOUBLE_EQ(main.y(at50), 3.0);
        EXPECT_EQ(main.label(at50), QStringLiteral("3.000"));
        // The range runs from -3 to 3, so 0 lies exactly in its middle. The cell with 3.000 sits
        // at the upper end and therefore takes the last colour checked, palette entry 2.
        double lo = 0, hi = 0;
        main.paletteRange(lo, hi);
        EXPECT_DOUBLE_EQ(lo, -3.0);
        EXPECT_DOUBLE_EQ(hi, 3.0);
        EXPECT_EQ(main.cellColor(at50), SeriesStyle().palette[2].color);

        const ChartSeries& bottom = t.s(t.bottom, kBottomRowSeries);
        const ChartSeries& right = t.s(t.right, kRightColumnSeries);
        const ChartSeries& corner = t.s(t.corner, kCornerSeries);
        ASSERT_EQ(bottom.count(), 6);
        ASSERT_EQ(right.count(), 6);
        ASSERT_EQ(corner.count(), 1);
        // The edges hold different quantities per mode: cell 4 of the bottom row turns from 7.5 to
        // -7.5 and the corner drops from 58.5 to 13.5. The upper palette limit of the bottom row
        // is 12 in both.
        EXPECT_DOUBLE_EQ(bottom.y(4), balanceEdges ? 7.5 : -7.5);
        EXPECT_DOUBLE_EQ(right.y(4), balanceEdges ? 10.5 : 0.0);
        EXPECT_EQ(right.point(4).z, 4);
        EXPECT_DOUBLE_EQ(corner.y(0), balanceEdges ? 58.5 : 13.5);
        bottom.paletteRange(lo, hi);
        EXPECT_DOUBLE_EQ(hi, 12.0);
        // Edge cells carry no text, unlike the main cells, which are labelled with three decimals.
        for (const ChartSeries* s : {&bottom, &right, &corner})
            for (int i = 0; i < s->count(); ++i)
                EXPECT_TRUE(s->label(i).isEmpty());
    }
}

// With 36 equal values there is no spread to place a colour by, and the expected outcome is the
// middle colour rather than either end.
TEST(VezMatrixCharts, ZeroMatrixTakesTheMiddleColourEverywhere) {
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    analyzer.SetResults(QiResults{});
    Table t;
    const StateMatrixContent c = ShowStateMatrix(analyzer, 100.0, true, 0, true);
    DrawStateMatrix(t.charts, c, StateMatrixCaptionTexts(0), false);
    const ChartSeries& main = t.s(t.main, kMatrixSeries);
    ASSERT_EQ(main.count(), 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(main.cellColor(i), middle()) << i;
    ChartModel balance;
    SetupBalanceChart(balance);
    DrawBalance(balance, c.balance);
    const ChartSeries& b = *balance.findSeries(kBalanceSeries);
    // Cells with x or z equal to 1 are captions, so only the 3 x 3 values are checked. Shares of
    // an all-zero matrix must read 0; a NaN would fail the comparison.
    for (int i = 0; i < b.count(); ++i)
        if (b.point(i).x >= 2 && b.point(i).z >= 2) {
            EXPECT_DOUBLE_EQ(b.y(i), 0.0);
        }
}

TEST(VezMatrixCharts, BalanceGridValuesAndCaptions) {
    // The first index becomes z and the second x, both shifted by 2 to leave room for captions:
    // grid[0][2] = 61.5 is found at x 4, z 2.
    const BalanceGrid grid = {{15.4444, 46.16, 61.5}, {30.77, 7.7, 38.46}, {46.2, 53.8, 100.0}};
    ChartModel chart;
    SetupBalanceChart(chart);
    DrawBalance(chart, grid);
    const ChartSeries& s = *chart.findSeries(kBalanceSeries);
    ASSERT_EQ(s.count(), 16);
    struct Cell {
        int x, z;
        const char* text;
        double value;
    };
    // Values are rounded to one decimal in the cell itself and not just in its text, so 15.4444 is
    // stored as 15.4 and 46.16 as 46.2. Caption cells hold 0.
    const Cell cells[] = {
        {1, 1, "Потоки/Ци", 0},  {2, 1, "Ян", 0},          {3, 1, "Инь", 0},
        {4, 1, "Баланс потоков", 0}, {1, 2, "Ян", 0},      {1, 3, "Инь", 0},
        {1, 4, "Баланс Ци", 0},  {2, 2, "15.4", 15.4},     {3, 2, "46.2", 46.2},
        {4, 2, "61.5", 61.5},    {2, 3, "30.8", 30.8},     {4, 4, "100.0", 100.0},
    };
    for (const Cell& c : cells) {
        const int i = s.cellAt(c.x, c.z);
        ASSERT_GE(i, 0) << c.x << "," << c.z;
        EXPECT_EQ(s.label(i), QString::fromUtf8(c.text)) << c.x << "," << c.z;
        EXPECT_DOUBLE_EQ(s.y(i), c.value) << c.x << "," << c.z;
    }
}

TEST(VezMatrixCharts, HexagramChartOfAnObject) {
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    QiResults r;
    // The signs read + - + 0 + -, and 0 counts as a broken line. Setting bit c for each positive
    // column gives 1 + 4 + 16 = 21, the value ShowHexagram returns below. Read from the bottom up,
    // the same lines are hexagram 63.
    const double row0[6] = {0.5, -0.2, 0.1, 0.0, 0.3, -0.4};
    for (int c = 0; c < 6; ++c)
        r.stateTable[0][0][c] = r.baseTable[0][0][c] = row0[c];
    analyzer.SetResults(r);
    ChartModel chart;
    SetupHexagramChart(chart);
    // A leftover foot line shows that drawing a hexagram clears the foot.
    chart.editSettings().foot = QStringList{QStringLiteral("old")};
    EXPECT_EQ(ShowHexagram(chart, analyzer, 2, 0, 0, {QStringLiteral("стихия Дерево"), QStringLiteral("№")}), 21);
    EXPECT_EQ(chart.settings().title,
              (QStringList{QStringLiteral("стихия Дерево"), QStringLiteral("№63 - Цзи цзи")}));
    EXPECT_TRUE(chart.settings().foot.isEmpty());
    EXPECT_EQ(chart.settings().background.gradientEnd, analysisObjects()[2].endColor);
    const ChartSeries& bars = *chart.findSeries(kHexagramSeries);
    // Three whole lines give one bar each and three broken lines two each, 3 + 6 = 9. Bar 0 is
    // whole because the first value, 0.5, is positive.
    ASSERT_EQ(bars.count(), 9);
    EXPECT_EQ(bars.point(0).x, 30.0);
    EXPECT_EQ(bars.point(0).x2, 70.0);
    EXPECT_EQ(bars.point(0).y, 10.0);
    EXPECT_EQ(bars.pointColor(0), QColor(Qt::black));
    EXPECT_TRUE(bars.label(0).isEmpty());

    // An object out of range returns -1 and also empties the chart, so the title and bars of the
    // previous call must not remain.
    EXPECT_EQ(ShowHexagram(chart, analyzer, 19, 0, 0, {QStringLiteral("x"), QStringLiteral("№")}), -1);
    EXPECT_TRUE(chart.settings().title.isEmpty());
    EXPECT_EQ(chart.findSeries(kHexagramSeries)->count(), 0);
}

TEST(VezMatrixPage, StripsAreAnEighthOfTheRowCaptions) {
    VezMatrixPage page;
    const int frame = page.Table->frameWidth();
    // Adding the frame on both sides leaves exactly 200 pixels inside, whatever frame width the
    // widget style uses.
    page.resize(600, 200 + 2 * frame);
    // The page is never shown, and Qt holds back resize events for hidden widgets, so the layout
    // step is called directly.
    page.TabSheet1Resize();
    EXPECT_EQ(page.Chart11->height(), 200);
    for (ChartWidget* strip : {page.Chart5, page.Chart7, page.Chart9, page.Chart10})
        EXPECT_EQ(strip->height(), 25) << strip->objectName().toStdString();
    // An eighth of 200 is 25, so the six middle rows take 150 and 25 + 150 + 25 fills the full
    // height beside the captions.
    EXPECT_EQ(page.Chart6->height(), 150);
    EXPECT_EQ(page.Chart6->y(), page.Chart5->y() + 25);
    EXPECT_EQ(page.Chart7->y(), page.Chart6->y() + 150);
    EXPECT_EQ(page.Chart15->geometry(), page.rect());
}
