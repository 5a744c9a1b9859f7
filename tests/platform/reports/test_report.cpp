/*
 * Checks how live data gets into a report template and how the template becomes pages. The copy
 * and memo functions look an object up by name and return 1 when they found one of the right type,
 * otherwise 0, leaving the template as it was. Layout then pulls rows from the data sources set on
 * the report, fills bound charts in a copy, and carries long tables over to further pages. Sources
 * are handed over by pointer, so they have to outlive the layout call.
 */
#include "platform/charts/chartmodel.h"
#include "platform/reports/report.h"
#include "platform/reports/reportfeed.h"
#include "platform/reports/reportlayout.h"
#include "platform/reports/samplereport.h"
#include "tests/support/tempdir.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <utility>

namespace {

ChartModel sourceChart() {
    ChartModel c;
    ChartSettings& st = c.editSettings();
    st.title = QStringList{"Источник", "вторая строка"};
    st.axes[static_cast<int>(AxisId::Left)].setMinMax(-100, 100);
    st.axes[static_cast<int>(AxisId::Bottom)].labelAngle = 90;
    return c;
}

// A template with one chart and one memo, both holding recognisable design content. The "design"
// series shows whether a copy cleared the chart first; the pointers refer to objects inside the
// report.
struct OneChartReport {
    Report report;
    ReportChart* chart;
    ReportMemo* memo;
    OneChartReport() {
        ReportPage* p = report.addPage();
        chart = p->addChart("Chart1", QRectF(10, 10, 100, 60));
        chart->chart.editSettings().title = QStringList{"Шаблон"};
        chart->chart.addSeries(SeriesKind::Line, "design")->add(0, 1);
        memo = p->addMemo("Memo1", QRectF(10, 80, 100, 10), {"как в шаблоне"});
    }
};

} // namespace

// Of the twelve kinds the first seven are copied, in source order; Pie, Donut, HorizBar, Area and
// Gantt are left out. The two extra series are of copied kinds, so what excludes them is being
// inactive, though it has a point, and being empty.
TEST(CopyChartToReport, TakesOnlyActiveNonEmptySeriesOfTheCopiedClasses) {
    ChartModel src = sourceChart();
    const SeriesKind kinds[] = {SeriesKind::FastLine,  SeriesKind::Line,   SeriesKind::Bar,
                                SeriesKind::Radar,     SeriesKind::Bubble, SeriesKind::Arrow,
                                SeriesKind::ColorGrid, SeriesKind::Pie,    SeriesKind::Donut,
                                SeriesKind::HorizBar,  SeriesKind::Area,   SeriesKind::Gantt};
    for (SeriesKind k : kinds)
        src.addSeries(k, ChartSeries::classNameOf(k))->add(1, 2);
    ChartSeries* inactive = src.addSeries(SeriesKind::Line, "inactive");
    inactive->add(1, 1);
    inactive->setActive(false);
    src.addSeries(SeriesKind::Bar, "empty");

    OneChartReport r;
    // The result says that the chart was found, not how many series were copied: seven go over
    // here and it is still 1.
    EXPECT_EQ(CopyChartToReport(r.report, src, "Chart1", 1), 1);
    QStringList copied;
    for (int i = 0; i < r.chart->chart.seriesCount(); ++i)
        copied << r.chart->chart.series(i)->name();
    EXPECT_EQ(copied, (QStringList{"TFastLineSeries", "TLineSeries", "TBarSeries", "TRadarSeries",
                                   "TBubbleSeries", "TArrowSeries", "TColorGridSeries"}));
}

TEST(CopyChartToReport, EmptySourceGivesAnEmptyChartWithTheSourceSettings) {
    ChartModel src = sourceChart();
    src.addSeries(SeriesKind::Line);
    src.addSeries(SeriesKind::Bar);
    OneChartReport r;
    EXPECT_EQ(CopyChartToReport(r.report, src, "Chart1", 1), 1);
    const ChartModel& dst = r.chart->chart;
    EXPECT_EQ(dst.seriesCount(), 0);
    EXPECT_EQ(dst.settings().title, src.settings().title);
    EXPECT_FALSE(dst.axis(AxisId::Left).automatic);
    EXPECT_EQ(dst.axis(AxisId::Left).minimum, -100.0);
    EXPECT_EQ(dst.axis(AxisId::Bottom).labelAngle, 90.0);

    // Without the settings the report chart keeps its own look.
    OneChartReport keep;
    // A last argument of 0 protects the settings, not the series: the "design" series is cleared
    // in this case too.
    EXPECT_EQ(CopyChartToReport(keep.report, src, "Chart1", 0), 1);
    EXPECT_EQ(keep.chart->chart.settings().title, QStringList{"Шаблон"});
    EXPECT_EQ(keep.chart->chart.seriesCount(), 0);
}

TEST(CopyChartToReport, TheCopyKeepsItsPointsWhenTheSourceIsRedrawn) {
    ChartModel wave;
    drawSampleWave(wave, 0, 0.8);
    OneChartReport r;
    ASSERT_EQ(CopyChartToReport(r.report, wave, "Chart1", 1), 1);
    // A snapshot of the report chart, taken before the source is drawn again with other arguments.
    // The report chart must still match it afterwards, which fails if the points are shared with
    // the source.
    const ChartModel before(r.chart->chart);
    drawSampleWave(wave, 5, 0.3);
    {
        const ChartModel& dst = r.chart->chart;
        ASSERT_EQ(dst.seriesCount(), 2);
        EXPECT_EQ(dst.series(0)->count(), 148);
        EXPECT_EQ(dst.settings().title, before.settings().title);
        for (int i = 0; i < 148; ++i)
            ASSERT_EQ(dst.series(0)->y(i), before.series(0)->y(i));
        EXPECT_EQ(dst.series(1)->label(0), before.series(1)->label(0));
        // Proves that the redraw did change the source; otherwise the equal values above would say
        // nothing.
        EXPECT_NE(dst.series(1)->label(0), wave.series(1)->label(0));
    }
}

TEST(ReportFeed, MissingObjectsAreSkippedAndKeepTheirDesign) {
    OneChartReport r;
    ChartModel src = sourceChart();
    src.addSeries(SeriesKind::Line)->add(0, 5);
    EXPECT_EQ(CopyChartToReport(r.report, src, "Chart9", 1), 0);
    EXPECT_EQ(CopyChartToReport(r.report, src, "Memo1", 1), 0); // not a chart
    EXPECT_EQ(SetReportMemoText(r.report, "Memo15", "текст"), 0);
    EXPECT_EQ(SetReportMemoText(r.report, "Chart1", "текст"), 0); // not a memo
    EXPECT_EQ(SetReportMemo(r.report, "Memo15", QStringList{"a"}), 0);
    EXPECT_EQ(r.memo->lines, QStringList{"как в шаблоне"});
    EXPECT_EQ(r.chart->chart.settings().title, QStringList{"Шаблон"});
    ASSERT_EQ(r.chart->chart.seriesCount(), 1);
    EXPECT_EQ(r.chart->chart.series(0)->name(), "design");

    EXPECT_EQ(SetReportMemoText(r.report, "Memo1", "первая\nвторая"), 1);
    EXPECT_EQ(r.memo->lines, (QStringList{"первая", "вторая"}));
    QPlainTextEdit edit;
    edit.setPlainText("один\nдва\nтри");
    EXPECT_EQ(SetReportMemo(r.report, "Memo1", &edit), 1);
    EXPECT_EQ(r.memo->lines, (QStringList{"один", "два", "три"}));
}

TEST(ReportLayout, FillsBoundChartsFromACallbackSourceAndSplitsLongTables) {
    Report report;
    ReportPage* p = report.addPage();
    ReportChart* grid = p->addChart("Chart13", QRectF(10, 10, 80, 60));
    grid->boundSource = "Ms1";
    grid->boundBand = "MS";
    grid->chart.addSeries(SeriesKind::ColorGrid);
    ReportTable* table = p->addTable("Rows", QRectF(10, 100, 100, 30)); // header + 4 rows fit
    table->rowHeightMm = 6;
    table->source = "Rows";
    table->columns = {{"Имя", "NAME", 50}, {"Значение", "VALUE", 50}};
    p->addMemo("Foot", QRectF(10, 280, 100, 6), {"[Page] / [Pages] [Date]"});

    // The callbacks share this counter as their cursor: onFirst rewinds it, onNext moves it on,
    // and the end comes at 36, a grid of 6 by 6. Record 7 gives x = 7 % 6 = 1, z = 7 / 6 = 1, y =
    // 3.5 and the label "7".
    int record = 0;
    std::vector<QString> asked;
    ReportCallbackSource cells;
    cells.onFirst = [&] { record = 0; };
    cells.onNext = [&] { ++record; };
    cells.onCheckEof = [&] { return record >= 36; };
    cells.onGetValue = [&](const QString& name) -> QVariant {
        asked.push_back(name);
        if (name == "MS_X") return record % 6;
        if (name == "MS_Z") return record / 6;
        if (name == "MS_Y") return record * 0.5;
        if (name == "MS_Label") return QString::number(record);
        return {};
    };
    report.setDataSource("Ms1", &cells);
    ReportRowSource rows({"NAME", "VALUE"});
    // The 70 rows split as 4 + 43 + 23. A continuation page has room for 267 / 6 = 44 whole lines,
    // and the repeated header takes one. The last row is r69 with 69 * 0.25 = 17.25.
    for (int i = 0; i < 70; ++i)
        rows.addRow({QString("r%1").arg(i), i * 0.25});
    report.setDataSource("Rows", &rows);

    LaidOutReport laid;
    ReportLayoutOptions options;
    options.printedAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7));
    ASSERT_TRUE(layoutReport(report, laid, options));

    // Items keep the order in which they were added: chart, table, memo. On the continuation pages
    // the table comes first.
    const LaidOutItem& g = laid.pages[0].items[0];
    ASSERT_NE(g.chart, nullptr);
    EXPECT_NE(g.chart, &grid->chart); // the template itself is left as designed
    ASSERT_EQ(g.chart->series(0)->count(), 36);
    const ChartPoint& cell7 = g.chart->series(0)->point(7);
    EXPECT_EQ(cell7.x, 1.0);
    EXPECT_EQ(cell7.z, 1.0);
    EXPECT_EQ(cell7.y, 3.5);
    EXPECT_EQ(cell7.label, "7");
    EXPECT_EQ(asked.front(), "MS_Label");

    // 4 rows on the first page, 43 (267 mm less a header) on each continuation page.
    ASSERT_EQ(laid.pages.size(), 3u);
    EXPECT_EQ(laid.pages[0].items[1].rows.size(), 4u);
    EXPECT_EQ(laid.pages[1].items[0].rows.size(), 43u);
    EXPECT_EQ(laid.pages[2].items[0].rows.size(), 23u);
    EXPECT_EQ(laid.pages[2].items[0].rows.back(), (QStringList{"r69", "17.25"}));
    // The memo on page 1 already shows 3 as the total, so page variables can be resolved only once
    // the table has been split.
    EXPECT_EQ(laid.pages[0].items[2].text, "1 / 3 05.03.2026");
}

TEST(ReportLayout, ASourceThatNeverEndsIsCutOff) {
    Report report;
    ReportTable* t = report.addPage()->addTable("T", QRectF(10, 10, 50, 270));
    t->source = "S";
    t->columns = {{"A", "A", 50}};
    ReportCallbackSource endless;
    // No onFirst or onNext is given and the end is never reported, so maxRowsPerSource alone stops
    // the reading. The layout still succeeds, with the 500 rows it took.
    endless.onCheckEof = [] { return false; };
    endless.onGetValue = [](const QString&) { return QVariant(1); };
    report.setDataSource("S", &endless);
    LaidOutReport laid;
    ReportLayoutOptions options;
    options.maxRowsPerSource = 500;
    ASSERT_TRUE(layoutReport(report, laid, options));
    std::size_t total = 0;
    for (const auto& page : laid.pages)
        total += page.items[0].rows.size();
    EXPECT_EQ(total, 500u);
}
