/*
 * Follows stored result blocks from the list rows to the printed page. BuildStatSummary turns the
 * selected rows into trend rows, scaled sums and rank orders, BuildTopCharts draws the leading
 * entries as chart series, and fillKrvStatReport puts the three charts with their captions on
 * report pages. The steps must run in that order, since each reads what the one before it filled.
 * The fixture holds the list, the summary and the charts, so a test only adds rows and calls
 * build().
 */
#include "core/text/daytime.h"
#include "krvstat_fixture.h"
#include "platform/charts/chartmodel.h"
#include "platform/reports/report.h"
#include "views/statistics/krvstatreport.h"
#include "views/statistics/krvstatsummary.h"
#include "views/statistics/krvstattexts.h"

#include <gtest/gtest.h>

namespace {

struct SummaryFixture : ::testing::Test {
    // Members are initialised in the order they stand: list needs the folder of dir, and t refers
    // into list. Destruction runs in reverse, so the folder outlives the list.
    QTemporaryDir dir;
    KrvStatList list{dir.path()};
    Dataset& t = list.TableList;
    TDataStat stat;
    ChartModel c1, c3, c4;
    const double date = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 5)));

    void SetUp() override { list.OpenListFile(); }
    void row(const QByteArray& block, int check, double when) {
        ListRecording r;
        r.FIO = QStringLiteral("Иванов Иван Иванович");
        r.date = when;
        appendListRow(t, r);
        const std::int64_t rid = listRowId(t.currentRow());
        // A null block leaves DataMC unwritten, which makes a row without a result; a short block
        // is still written. These edits rely on the appended row being the current one.
        if (!block.isNull()) {
            t.edit();
            t.field(u"DataMC").setBytes(block);
            t.post();
        }
        t.edit();
        t.field(u"CheckRecord").setInt(check);
        t.post();
        (void)rid;
    }
    void build() {
        // On failure this leaves build() before the charts are drawn, but the calling test goes
        // on.
        ASSERT_GT(BuildStatSummary(t, stat), 0);
        BuildTopCharts(stat, krvStatMemoText(), {&c1, &c3, &c4});
    }
};

std::vector<int> head(const std::array<int, 72>& order, int n) {
    return std::vector<int>(order.begin(), order.begin() + n);
}

TEST_F(SummaryFixture, OneRowRanksDrawsAndTitlesTheTopTen) {
    // Ranking goes by magnitude: -4 leads with 100 percent, then 2 with 50 and 1 with 25. An index
    // is row * 6 + organ, plus 36 in the second half, so {2, 8} becomes 15 = 2 * 6 + 3. The 9 at
    // {5, 10} enters neither order as a value; otherwise it would outrank all the others.
    row(blockWithT({{0, 0, 2}, {0, 1, -4}, {2, 8, 1}, {5, 6, -3}, {5, 10, 9}}), 1, date);
    build();
    EXPECT_EQ(stat.N, 1);
    // Equal sums rank by falling index. The zeros start at 65, because 66 to 71 belong to row 5
    // with its own order, and end at 1, because 0 is already placed. Without the twelve indexes of
    // row 5, 60 of 72 places are used and the rest hold -1.
    EXPECT_EQ(head(stat.order1, 10), (std::vector<int>{36, 0, 15, 65, 64, 63, 62, 61, 60, 59}));
    EXPECT_EQ(stat.order1[59], 1);
    for (int p = 60; p < 72; ++p)
        EXPECT_EQ(stat.order1[p], -1) << p;
    EXPECT_EQ(head(stat.order3, 13), (std::vector<int>{31, 71, 70, 69, 68, 67, 66, 35, 34, 33, 32, 30, -1}));
    EXPECT_EQ(stat.S3[35], 0.0);

    struct Want {
        ChartModel* chart;
        int series;
        const char* title;
        Qt::PenStyle line;
        QColor pointer, colour;
        double y;
    } wants[] = {
        {&c1, 0, " 100.0%  Ветер Печень", Qt::DashLine, QColor(255, 0, 0), QColor(255, 0, 0), -4},
        {&c1, 1, "  50.0%  Ветер Желчный пуз.", Qt::SolidLine, QColor(255, 0, 0), QColor(255, 0, 0), 2},
        {&c1, 2, "  25.0%  Влажность Толстый киш.", Qt::SolidLine, QColor(0, 128, 0), QColor(0, 0, 0), 1},
        {&c1, 3, "   0.0%  Холод Перикард", Qt::DashLine, QColor(0, 0, 255), QColor(255, 0, 255), 0},
        {&c4, 0, " 100.0%  Огонь Тонкий киш.", Qt::SolidLine, QColor(255, 0, 255), QColor(216, 101, 46), -3},
    };
    // The point keeps the sign that the ranking ignores. Indexes of the second half, such as 36
    // and 65, get a dashed line and an outlined pointer, those of the first half a solid line
    // without outline. Pointer and line colour can differ.
    for (const Want& w : wants) {
        SCOPED_TRACE(w.title);
        ASSERT_EQ(w.chart->seriesCount(), 10);
        const ChartSeries* s = w.chart->series(w.series);
        const SeriesStyle& st = s->style();
        EXPECT_EQ(st.title, QString::fromUtf8(w.title));
        EXPECT_EQ(st.lineStyle, w.line);
        EXPECT_TRUE(st.pointerVisible);
        EXPECT_EQ(st.pointerColor, w.pointer);
        EXPECT_EQ(st.pointerOutlineVisible, w.line == Qt::DashLine);
        EXPECT_EQ(st.pointerOutlineWidth, 2);
        EXPECT_EQ(st.color, w.colour);
        ASSERT_EQ(s->count(), 1);
        EXPECT_EQ(s->point(0).y, w.y);
        EXPECT_EQ(s->label(0), QStringLiteral("2026-12-17 10:05"));
    }
}

TEST_F(SummaryFixture, UnselectedRowsShiftNothingAndShortBlocksCountWithZeros) {
    row(QByteArray(), 1, date);                            // no result
    row(blockWithT({{0, 0, 5}}), 0, date + 1);             // not selected
    row(blockWithT({{0, 0, 1}, {1, 2, 3}}), 1, date + 2);  // trend row 0
    row(QByteArray(), 1, date + 3);
    row(blockWithT({{0, 0, 4}}), 1, date + 4);             // trend row 1
    row(QByteArray(100, '\x01'), 1, date + 5);             // counts, zeros
    build();
    // Three of the six rows count and close up into trend rows 0 to 2. Sum 0 is 1 + 4 = 5 and is
    // scaled to 100, so the 3 at index 8 becomes 60. Taking in the unselected 5 would make that
    // 30.
    ASSERT_EQ(stat.N, 3);
    EXPECT_EQ(stat.rows[0].date, date + 2);
    EXPECT_EQ(stat.rows[1].date, date + 4);
    EXPECT_EQ(stat.rows[2].date, date + 5);
    EXPECT_EQ(stat.rows[0].value(0), 1.0);
    EXPECT_EQ(stat.rows[0].value(6 + 2), 3.0);
    EXPECT_EQ(stat.rows[1].value(0), 4.0);
    EXPECT_EQ(stat.rows[2].value(0), 0.0);
    EXPECT_EQ(c1.series(0)->count(), 3);
    EXPECT_EQ(stat.order1[0], 0);
    EXPECT_DOUBLE_EQ(stat.S1[0], 100.0);
    EXPECT_DOUBLE_EQ(stat.S1[8], 60.0);
}

TEST_F(SummaryFixture, AllSumsZeroStayUnscaledAndNothingSelectedDrawsNothing) {
    row(blockWithT({}), 1, date);
    // The largest sum is zero and cannot serve as a divisor, so the percentages stay 0.0 and the
    // tie rule puts index 65 first.
    build();
    EXPECT_EQ(c1.series(0)->style().title, QStringLiteral("   0.0%  Холод Перикард"));
    // Nothing selected: the charts keep their drawing.
    t.edit();
    t.field(u"CheckRecord").setInt(0);
    t.post();
    // Called directly, because build() demands a positive count. With nothing selected the earlier
    // summary stays in place, as the unchanged N shows.
    EXPECT_EQ(BuildStatSummary(t, stat), 0);
    EXPECT_EQ(stat.N, 1);
}

TEST(KrvStatColours, ColourTable) {
    struct Case {
        int row, set;
        QColor want;
    } cases[] = {
        {0, 0, QColor(255, 0, 0)},     {2, 0, QColor(0, 128, 0)},   {1, 1, QColor(255, 255, 128)},
        {3, 1, QColor(150, 150, 150)}, {7, 5, QColor(255, 128, 255)}, {-1, -1, QColor(255, 0, 0)},
    };
    // One object serves all cases, so each call has to replace colour. A row and set of -1 give
    // red.
    TColorCi c;
    for (const Case& k : cases) {
        EXPECT_EQ(c.Colour(k.row, k.set), k.want) << k.row << "," << k.set;
        EXPECT_EQ(c.colour, k.want);
    }
    // 65 - 36 = 29 = 4 * 6 + 5, hence row 4 and organ 5. Index 36 is the first of the second half.
    EXPECT_EQ(TopIndexRow(65), 4);
    EXPECT_FALSE(TopIndexIsFirstHalf(36));
    EXPECT_EQ(TopIndexOrgan(65), 5);
}

TEST_F(SummaryFixture, ReportPagesCarryHeadingFooterAndTheCurrentRow) {
    row(blockWithT({{0, 0, 2}}), 1, date);
    build();
    auto report = makeKrvStatReport();
    KrvStatReportInput in;
    in.heading = krvStatReportHeading();
    in.footer = QStringLiteral("КРВ 2.3.71SG");
    in.pageCaptions = krvStatTopCaptions();
    in.fio = QStringLiteral("Иванов Иван Иванович");
    in.dateText = QStringLiteral("17.12.2026 10:05:00");
    fillKrvStatReport(*report, {&c1, &c3, &c4}, in);
    ASSERT_EQ(report->pageCount(), 3);
    // Looks through all pages by object name, so the checks do not depend on which page holds a
    // memo. An unknown name yields a text that shows up in the failed comparison.
    auto memo = [&](const char* name) {
        for (int p = 0; p < report->pageCount(); ++p)
            for (int i = 0; i < report->page(p)->objectCount(); ++i)
                if (report->page(p)->object(i)->name() == QLatin1String(name))
                    if (auto* m = dynamic_cast<ReportMemo*>(report->page(p)->object(i))) return m->text();
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(memo("Memo3"), QStringLiteral("Toп 10 - Иванов Иван Иванович 17.12.2026 10:05:00"));
    EXPECT_EQ(memo("Memo12"), QStringLiteral("Топ 10 ABS - Иванов Иван Иванович 17.12.2026 10:05:00"));
    EXPECT_EQ(memo("Memo15"), QStringLiteral("Топ 10 S6 - Иванов Иван Иванович 17.12.2026 10:05:00"));
    for (const char* name : {"Memo14", "Memo11", "Memo13"})
        EXPECT_EQ(memo(name), QStringLiteral("КРВ статистика"));
    for (const char* name : {"Memo5", "Memo4", "Memo8"})
        EXPECT_EQ(memo(name), QStringLiteral("КРВ 2.3.71SG"));
    for (int p = 0; p < 3; ++p) {
        ReportChart* chart = nullptr;
        for (int i = 0; i < report->page(p)->objectCount(); ++i)
            if (auto* c = dynamic_cast<ReportChart*>(report->page(p)->object(i))) chart = c;
        ASSERT_TRUE(chart);
        EXPECT_GT(chart->chart.seriesCount(), 0) << p;
    }
}

} // namespace
