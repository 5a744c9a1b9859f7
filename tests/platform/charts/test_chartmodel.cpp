/*
 * Exercises the chart model and its series without a widget: copying, automatic axis ranges,
 * change notices and the colour grid. Listeners hear of edits to the series, a Batch gathers those
 * notices into one, and the before-draw hook may edit the model without raising any. Automatic
 * ranges change only when computeAutomaticRanges runs, so the tests call it before they read an
 * axis.
 */
#include "platform/charts/chartmodel.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ChartModel, CopyIsDeepAndLeavesHooksBehind) {
    ChartModel a;
    a.editSettings().title = QStringList{"Пульс", "вторая строка"};
    a.axis(AxisId::Left).setMinMax(-500, 500);
    ChartSeries* s = a.addSeries(SeriesKind::FastLine, "Series1");
    s->add(0, 1, "a");
    s->add(1, 2);
    int hookRuns = 0;
    a.setBeforeDraw([&](ChartModel&, const QSizeF&) { ++hookRuns; });
    int notices = 0;
    a.addListener([&](ChartChange) { ++notices; });

    // Copied only now, with hook and listener in place, so that there is something to leave
    // behind.
    ChartModel b(a);
    ASSERT_EQ(b.seriesCount(), 1);
    EXPECT_NE(b.series(0), s);
    EXPECT_STREQ(b.series(0)->className(), "TFastLineSeries");
    EXPECT_EQ(b.series(0)->name(), "Series1");
    EXPECT_EQ(b.settings().title, a.settings().title);
    EXPECT_EQ(std::as_const(b).axis(AxisId::Left).maximum, 500.0);

    s->setY(0, 99);
    EXPECT_EQ(b.series(0)->y(0), 1.0);
    // The edit of the original above may have raised notices of its own, so only the difference
    // from here on counts.
    const int before = notices;
    b.series(0)->setY(1, 7);
    EXPECT_EQ(notices, before); // the copy does not notify the original's listeners
    b.runBeforeDraw(QSizeF(100, 100));
    EXPECT_EQ(hookRuns, 0);
}

TEST(ChartModel, AutomaticAxesFollowTheDataOfActiveSeriesOnThem) {
    ChartModel m;
    ChartSeries* line = m.addSeries(SeriesKind::Line);
    line->add(2, -3);
    line->add(8, 4);
    ChartSeries* bars = m.addSeries(SeriesKind::Bar);
    bars->editStyle().verticalAxis = AxisId::Right;
    bars->addValue(5);
    bars->addValue(7);
    ChartSeries* off = m.addSeries(SeriesKind::Line);
    off->add(100, 100);
    off->setActive(false);
    ChartSeries* grid = m.addSeries(SeriesKind::ColorGrid);
    grid->editStyle().horizontalAxis = AxisId::Top;
    grid->addCell(0, 1, 0.5);
    grid->addCell(11, 7, -0.5);
    m.axis(AxisId::Left).automatic = true;
    m.computeAutomaticRanges();

    const ChartModel& c = m;
    // The line starts at x = 2, but the bars added without an x sit at 0 and 1 on this axis and
    // pull the minimum to 0. The inactive series at 100 has no say.
    EXPECT_EQ(c.axis(AxisId::Bottom).minimum, 0.0);
    EXPECT_EQ(c.axis(AxisId::Bottom).maximum, 8.0);
    // The colour grid spans whole cells on its own axes.
    EXPECT_EQ(c.axis(AxisId::Left).minimum, -3.0);
    // The line ends at 4; the grid's last row starts at 7 and is one unit high, which gives 8.
    EXPECT_EQ(c.axis(AxisId::Left).maximum, 8.0);
    EXPECT_EQ(c.axis(AxisId::Top).maximum, 12.0);
    // Bars reach down to 0.
    EXPECT_EQ(c.axis(AxisId::Right).minimum, 0.0);
    EXPECT_EQ(c.axis(AxisId::Right).maximum, 7.0);

    // setMinMax also switches the axis to fixed, so the next computation must pass it by.
    m.axis(AxisId::Bottom).setMinMax(-1, 1);
    m.computeAutomaticRanges();
    EXPECT_FALSE(c.axis(AxisId::Bottom).automatic);
    EXPECT_EQ(c.axis(AxisId::Bottom).maximum, 1.0);
}

TEST(ChartModel, BatchAndBeforeDrawHookCoalesceNotices) {
    ChartModel m;
    ChartSeries* s = m.addSeries(SeriesKind::FastLine);
    for (int i = 0; i < 100; ++i)
        s->add(i, 0);
    std::vector<ChartChange> seen;
    m.addListener([&](ChartChange c) { seen.push_back(c); });
    {
        // The notice is counted after this scope closes, because the batch lasts as long as the
        // object.
        ChartModel::Batch batch(m);
        for (int i = 0; i < 100; ++i)
            s->setY(i, i);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], ChartChange::Data);

    seen.clear();
    m.setBeforeDraw([](ChartModel& chart, const QSizeF& size) {
        chart.series(0)->editStyle().customRect = QRectF(QPointF(0, 0), size / 7);
    });
    m.runBeforeDraw(QSizeF(700, 350));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(s->style().customRect, QRectF(0, 0, 100, 50));
}

TEST(ChartSeries, ColourGridPaletteIsSymmetricAndCellsAreFoundByPosition) {
    ChartSeries g(SeriesKind::ColorGrid);
    g.addCell(0, 0, -2.0);
    g.addCell(1, 0, 0.0);
    g.addCell(2, 0, 1.0);
    g.addCell(3, 0, 5.0, QString(), QColor(Qt::yellow));
    double lo = 0, hi = 0;
    // The largest magnitude sets both ends, here 5. The yellow cell counts towards it although its
    // own colour bypasses the palette.
    g.paletteRange(lo, hi);
    EXPECT_EQ(lo, -5.0);
    EXPECT_EQ(hi, 5.0);
    EXPECT_EQ(g.cellColor(1), QColor(225, 225, 225)); // the middle of the range
    EXPECT_GT(g.cellColor(0).red(), g.cellColor(0).blue());
    EXPECT_GT(g.cellColor(2).blue(), g.cellColor(2).red());
    EXPECT_EQ(g.cellColor(3), QColor(Qt::yellow));
    EXPECT_EQ(g.cellAt(2.5, 0.9), 2);
    // A cell includes its left edge but not its right: the last one covers 3 up to, not including,
    // 4.
    EXPECT_EQ(g.cellAt(4.0, 0.5), -1);
}
