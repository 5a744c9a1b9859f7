// The VEZ report: the matrix feeder's bands and fields, the report's texts and slots as the
// window fills them, what it lays out, and that it keeps its contents once built.
#include "core/qi/qimatrix.h"
#include "core/system/mainthreadposter.h"
#include "platform/reports/reportexport.h"
#include "platform/reports/reportlayout.h"
#include "support/tempdir.h"
#include "views/vez/pages/vezmatrices.h"
#include "views/vez/vezreport.h"
#include "views/vez/vezreportfeed.h"
#include "views/vez/veztexts.h"
#include "vez_quadrant_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace vez;

namespace {

// Moves the grid to the record before reading, because OnGetValue answers for recordNo. The grid
// stays on that record afterwards.
QVariant at(TPrintColorGrid& g, int record, const char* name) {
    g.recordNo = record;
    return g.OnGetValue(QString::fromUtf8(name));
}

} // namespace

// Drives the feeder once by setting the record directly, as the case table does, and once through
// the callback source, as a report band would.
TEST(VezReportFeed, BandsAndFieldsOfTheCurrentRecord) {
    const QiResults results = quadrantResults();
    TPrintColorGrid g;
    // A grid that has not been set up already counts one record.
    EXPECT_EQ(g.recordCount, 1);
    ReportCallbackSource source;
    g.Setup(&source, 0, &results, &MemoTextSource());
    EXPECT_EQ(g.dataSet, &source);

    struct Case {
        int record;
        const char* name;
        QVariant want;
    };
    // The 36 MS records are the 6 by 6 cells: record 7 has X and Z 1 and lies in the quadrant of
    // 1.0, record 35 is the last cell, -0.5. BR_Y 4 is the table's [4][6], 10.5, and BB_Y 3 is
    // [7][3], 7.5, not the signed -7.5 of [6][3]. Labels are padded to line up with negative
    // numbers, spaces around a field name are ignored, and an unknown band still answers with -1.0
    // or an empty label.
    const Case cases[] = {
        {7, "MS_Y", 1.0},        {7, "MS_X", 1},          {7, "MS_Z", 1},
        {7, "MS_Label", QStringLiteral(" 1.000")},        {35, "MS_Y", -0.5},
        {35, "MS_Label", QStringLiteral("-0.500")},       {4, "BR_Z", 4},
        {4, "BR_Y", 10.5},       {3, "BB_Y", 7.5},        {0, "BS_Y", 58.5},
        {0, "Left_Label", QStringLiteral("Потоки/Ци")},   {7, "Left_Label", QStringLiteral("Баланс Ци")},
        {1, "Left_Label", QStringLiteral("Дерево")},      {5, "Top_Label", QStringLiteral("Огонь")},
        {0, "Right_Label", QStringLiteral("Баланс потоков")}, {7, " MS_Y ", 1.0},
        {2, "Foo_Y", -1.0},      {2, "Foo_Label", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(g, c.record, c.name), c.want) << c.name << " at " << c.record;
    // Here the band is known but the suffix is not, which gives an invalid value instead of the
    // -1.0 of an unknown band.
    EXPECT_FALSE(at(g, 0, "MS_W").isValid());

    // Yang and Yin name their organs.
    for (const auto& [type, organ] : {std::pair{1, "Желчный пуз."}, std::pair{2, "Печень"}}) {
        // No source is attached: reading fields directly works without one. Record 1, an element's
        // name for type 0, is now an organ's name.
        TPrintColorGrid t;
        t.Setup(nullptr, type, &results, &MemoTextSource());
        EXPECT_EQ(at(t, 1, "Left_Label"), QString::fromUtf8(organ));
    }

    // The walk through the source: the end comes with the band's record count.
    for (const auto& [band, count] : {std::pair{"MS_Y", 36}, std::pair{"BS_Y", 1}, std::pair{"Left_Label", 8}}) {
        // Each walk starts again from record 0, since the one before left the grid on its last
        // record.
        source.first();
        int n = 0;
        while (!source.eof()) {
            // The field has to be read before stepping on, because the read tells the grid which
            // band is running and so where eof falls: after 36 cells, one corner value or eight
            // labels.
            source.value(QString::fromLatin1(band));
            source.next();
            ++n;
        }
        EXPECT_EQ(n, count) << band;
        // At the end the grid stands one past the last record, so a single prior() returns to the
        // last one, for example from 36 to 35.
        EXPECT_EQ(g.recordNo, count);
        source.prior();
        EXPECT_EQ(g.recordNo, count - 1);
    }
    source.first();
    EXPECT_EQ(g.recordNo, 0);
}

// Builds the whole report, binds matrices and texts, then empties the analyser before checking
// anything. Values found afterwards can only come from the report's own copies.
TEST(VezReportFeed, TheReportsGridsFromTheCopiedResults) {
    InlinePoster poster;
    TMatrixCi analyzer{poster};
    analyzer.SetResults(quadrantResults());
    std::unique_ptr<VezReport> r = MakeVezReport();
    BindVezReportMatrices(*r, analyzer.results());
    FillVezReportTexts(*r, {85.0, QStringLiteral("Caption"), QStringLiteral("17 декабря 2026")});
    // The analyser moves on; the report keeps what it was given.
    analyzer.SetResults(QiResults{});

    struct Memo {
        const char* name;
        const char* text;
    };
    // Zero1 shows the 85.0 passed with the texts, while Zero2 and Zero3 show the stabilities 95
    // and 97.5 of the bound results. The caption must reach all five of its memos.
    const Memo memos[] = {
        {"Zero1", " 85.0%"},   {"Zero2", " 95.0%"},      {"Zero3", " 97.5%"},
        {"Memo14", "Пациент"}, {"Memo16", "Матрицы состояния"}, {"Memo1", "Уровень"},
        {"Memo12", "Устойчивость Ян"}, {"Memo10", "Устойчивость Инь"}, {"Memo2", "Ци стихий"},
        {"Memo4", "Ци Ян"},    {"Memo3", "Ци Инь"},     {"Memo7", "Пульсовые волны"},
        {"Memo8", "Искривление Ци"}, {"Memo9", "Синдромы"}, {"Memo5", "Везария V4"},
        {"Memo29", "Везария V4"}, {"Memo31", "Везария V4"}, {"Memo33", "Везария V4"},
        {"UserId", "Caption"}, {"Memo28", "Caption"},   {"Memo35", "Caption"},
        {"Memo36", "Caption"}, {"Date", "17 декабря 2026"},
        {"Memo37", "Синдромы"}, {"Memo38", "Везария V4"}, {"Memo39", "Caption"},
    };
    for (const Memo& m : memos) {
        ReportMemo* memo = r->report->findMemo(QString::fromLatin1(m.name));
        // A missing memo ends the test here, before the pointer is used.
        ASSERT_TRUE(memo) << m.name;
        EXPECT_EQ(memo->text(), QString::fromUtf8(m.text)) << m.name;
    }
    EXPECT_EQ(r->report->pageCount(), 5);

    LaidOutReport out;
    ASSERT_TRUE(layoutReport(*r->report, out));
    // Searches page by page and returns the chart of the first item with that name, or null when
    // no page has it.
    auto chartOf = [&](const char* name) -> const ChartModel* {
        for (const LaidOutPage& p : out.pages)
            for (const LaidOutItem& i : p.items)
                if (i.name == QLatin1String(name)) return i.chart;
        return nullptr;
    };
    // The three grids expect the same numbers because the fixture fills the tables of every type
    // with the same quadrants.
    for (const char* grid : {"Chart13", "Chart5", "Chart12"}) {
        const ChartModel* c = chartOf(grid);
        ASSERT_TRUE(c) << grid;
        const ChartSeries& s = *c->series(0);
        ASSERT_EQ(s.count(), 36) << grid;
        EXPECT_DOUBLE_EQ(s.y(7), 1.0);
        EXPECT_EQ(s.label(35), QStringLiteral("-0.500"));
    }
    // Row 7, column 6 and [6][6] at the edges.
    EXPECT_DOUBLE_EQ(chartOf("Chart14")->series(0)->y(3), 7.5);
    // Point 4 is the sum of the absolute values in row 4: three times 3.0 plus three times 0.5
    // makes 10.5.
    EXPECT_DOUBLE_EQ(chartOf("Chart15")->series(0)->y(4), 10.5);
    // The corner adds up the absolute values of all cells: 9 * (1 + 2 + 3 + 0.5) = 58.5.
    EXPECT_DOUBLE_EQ(chartOf("Chart16")->series(0)->y(0), 58.5);
    EXPECT_EQ(chartOf("Chart8")->series(0)->label(0), QStringLiteral("Баланс потоков"));
    EXPECT_EQ(chartOf("Chart3")->series(0)->count(), 6);
}
