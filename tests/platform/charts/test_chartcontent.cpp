// Charts that show all of their content: fixed ranges widened to their data, marks that
// never cover each other nor leave the chart, category labels that never run together, and
// the shared content check that finds each of these faults.
#include "platform/charts/chartdrawnseries.h"
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartpaint.h"
#include "platform/charts/chartutils.h"
#include "support/contentchecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using contentcheck::mentions;

TEST(CoverSeriesData, WidensAFixedRangeToItsDataWithAMargin) {
    struct Case {
        const char* what;
        bool automatic;
        double lo, hi;
        std::vector<double> ys;
        bool grows;
        double wantLo, wantHi; // checked when it grows: the data inside, with the margin
    };
    const Case cases[] = {
        {"data inside: unchanged", false, -100, 100, {-80, 99}, false, -100, 100},
        {"above: the top grows", false, -100, 100, {50, 150}, true, -100, 150},
        {"below and above", false, 0, 1, {-1, 2}, true, -1, 2},
        {"automatic axes follow the data anyway", true, 0, 1, {5}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel m;
        ChartSeries* s = m.addSeries(SeriesKind::Bar);
        for (double y : c.ys)
            s->addValue(y);
        ChartAxis& left = m.axis(AxisId::Left);
        left.minimum = c.lo;
        left.maximum = c.hi;
        left.automatic = c.automatic;
        EXPECT_EQ(CoverSeriesData(m, AxisId::Left), c.grows);
        const ChartAxis& a = std::as_const(m).axis(AxisId::Left);
        if (!c.grows) {
            EXPECT_EQ(a.minimum, c.lo);
            EXPECT_EQ(a.maximum, c.hi);
            continue;
        }
        EXPECT_FALSE(a.automatic);
        EXPECT_LT(a.minimum, c.wantLo + 1e-9);
        EXPECT_GT(a.maximum, c.wantHi - 1e-9);
        const double span = a.maximum - a.minimum;
        // A margin on the side that grew, about 5 % of the new span.
        if (c.wantHi > c.hi) {
            EXPECT_NEAR(a.maximum - c.wantHi, 0.05 * span, 1e-9);
        }
        if (c.wantLo < c.lo) {
            EXPECT_NEAR(c.wantLo - a.minimum, 0.05 * span, 1e-9);
        }
    }
    // An inverted axis keeps its direction.
    ChartModel m;
    m.addSeries(SeriesKind::Line)->add(0, 9);
    m.axis(AxisId::Left).setMinMax(8, 1);
    EXPECT_TRUE(CoverSeriesData(m, AxisId::Left));
    EXPECT_GT(m.axis(AxisId::Left).minimum, m.axis(AxisId::Left).maximum);
    EXPECT_GT(m.axis(AxisId::Left).minimum, 9.0);
}

TEST(PlaceMark, KeepsAFreePlaceMovesAroundTakenOnesAndGivesUpWhenFull) {
    const QRectF bounds(0, 0, 200, 100);
    const QRectF wanted(80, 40, 40, 14);
    EXPECT_EQ(placeMark(wanted, bounds, {}), wanted);
    // Taken: moved next to it, still inside and clear of it.
    const std::vector<QRectF> taken{wanted};
    const QRectF moved = placeMark(wanted, bounds, taken);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_TRUE(bounds.contains(moved));
    EXPECT_LE(moved.intersected(wanted).height() * moved.intersected(wanted).width(), 1.0);
    // Outside the chart: pulled in.
    const QRectF out = placeMark(QRectF(190, -10, 40, 14), bounds, {});
    EXPECT_TRUE(bounds.contains(out));
    // Nowhere to go: left out.
    EXPECT_TRUE(placeMark(wanted, bounds, {bounds}).isEmpty());
    // Wider than the whole plot: left out too.
    EXPECT_TRUE(placeMark(QRectF(0, 0, 300, 14), bounds, {}).isEmpty());
}

// The check itself: each fault it exists for, on a small chart that has it.
TEST(ChartContentCheck, FindsDataOutsideTheRangeOverlappingTextsAndTextsOffTheChart) {
    {
        ChartModel m;
        ChartSeries* s = m.addSeries(SeriesKind::Bar, QStringLiteral("Cut"));
        s->addValue(0.5);
        s->addValue(1.4);
        m.axis(AxisId::Left).setMinMax(0, 1);
        const QStringList problems = contentcheck::chart(m, QSize(300, 200));
        EXPECT_TRUE(mentions(problems, QStringLiteral("\"Cut\" spans"))) << problems.join('\n').toStdString();
        CoverSeriesData(m, AxisId::Left);
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, QSize(300, 200)));

    }
    {
        // Labels of two thin slices next to each other fall on one spot.
        ChartModel m;
        ChartSeries* pie = m.addSeries(SeriesKind::Pie);
        pie->editStyle().marksVisible = true;
        pie->addValue(100, QStringLiteral("Large"));
        pie->addValue(0.5, QStringLiteral("Thin one"));
        pie->addValue(0.5, QStringLiteral("Thin two"));
        const QStringList problems = contentcheck::chart(m, QSize(300, 300));
        EXPECT_TRUE(mentions(problems, QStringLiteral("overlap"))) << problems.join('\n').toStdString();
    }
    {
        // A title wider than its chart.
        ChartModel m;
        m.editSettings().title = QStringList{QStringLiteral("A title much wider than the little chart it sits on")};
        m.addSeries(SeriesKind::Line)->add(0, 0);
        const QStringList problems = contentcheck::chart(m, QSize(120, 120));
        EXPECT_TRUE(mentions(problems, QStringLiteral("leaves the chart"))) << problems.join('\n').toStdString();
    }
}

TEST(ChartContentCheck, FindsTextsOverDataTextsCutAtThePlotAndLinesAlongItsEdge) {
    {
        // A slice's label much wider than the room beside its pie: it runs over the pie and
        // past the plot, where the plot's clip cuts it.
        ChartModel m;
        ChartSeries* pie = m.addSeries(SeriesKind::Pie, QStringLiteral("Pie"));
        pie->editStyle().marksVisible = true;
        pie->addValue(1, QStringLiteral("A label far wider than the room beside its slice"));
        pie->addValue(0.001);
        const QStringList problems = contentcheck::chart(m, QSize(300, 300));
        EXPECT_TRUE(mentions(problems, QStringLiteral("covers data of \"Pie\""))) << problems.join('\n').toStdString();
        EXPECT_TRUE(mentions(problems, QStringLiteral("is cut at the plot's edge"))) << problems.join('\n').toStdString();
    }
    {
        // A fixed range that ends exactly at the line's values: it runs along the frame.
        ChartModel m;
        ChartSeries* line = m.addSeries(SeriesKind::Line, QStringLiteral("Flat"));
        for (int i = 0; i < 8; ++i)
            line->add(i, i % 4 < 2 ? 1.0 : -1.0);
        m.axis(AxisId::Left).setMinMax(-1, 1);
        const QStringList problems = contentcheck::chart(m, QSize(300, 200));
        EXPECT_TRUE(mentions(problems, QStringLiteral("\"Flat\" at"))) << problems.join('\n').toStdString();
        // Left to the chart, the range keeps room for the pen.
        m.axis(AxisId::Left).automatic = true;
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, QSize(300, 200)));
    }
}

TEST(ChartContent, CategoryLabelsAndMarksNeverRunTogether) {
    // Twelve long category labels on a narrow bar chart, with a mark on every bar.
    struct Case {
        const char* what;
        int width;
        double angle;
        bool mixed; // every other bar below zero, some of them short
    };
    const Case cases[] = {{"narrow, flat labels", 260, 0, false}, {"wide, flat labels", 900, 0, false},
                          {"narrow, upright labels", 260, 90, false}, {"tiny", 120, 0, false},
                          {"wide, bars both ways", 900, 0, true}, {"narrow, bars both ways", 260, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel m;
        ChartSeries* s = m.addSeries(SeriesKind::Bar, QStringLiteral("Bars"));
        s->editStyle().marksVisible = true;
        const char* names[] = {"Огонь", "Ветер", "Влажность", "Сухость", "Холод", "Жар",
                               "Огонь-министр", "Дерево", "Земля", "Металл", "Вода", "Перикард"};
        for (int i = 0; i < 12; ++i) {
            const double v = 10.0 + 7.0 * (i % 5);
            s->add(i, c.mixed && i % 2 ? -v / 4.0 : v, QString::fromUtf8(names[i]));
        }
        m.axis(AxisId::Bottom).labelAngle = c.angle;
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, QSize(c.width, 240)));

    }
}

TEST(ChartContent, ArrowLabelsSitOnTheirShaftsAndNeverCoverEachOther) {
    // A star of arrows from one centre: the labels at their tails would all fall on it.
    ChartModel m;
    ChartSeries* arrows = m.addSeries(SeriesKind::Arrow, QStringLiteral("Arrows"));
    arrows->editStyle().marksVisible = true;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        arrows->addArrow(0.5, 0.5, 0.5 + 0.4 * std::cos(a), 0.5 + 0.4 * std::sin(a),
                         QStringLiteral("%1").arg(0.25 * k, 6, 'f', 2));
    }
    m.axis(AxisId::Left).setMinMax(0, 1);
    m.axis(AxisId::Bottom).setMinMax(0, 1);
    const auto texts = contentcheck::chartTexts(m, QSize(300, 300));
    int labels = 0;
    for (const auto& t : texts)
        if (t.text.startsWith(QLatin1Char(' '))) ++labels; // "%6.2f": the axes' numbers have no blanks
    EXPECT_EQ(labels, 8);
    EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, QSize(300, 300)));
}

namespace {

// Lines with a mark on every point that reach every corner of their range, as the Qi rows do.
void zigzagLines(ChartModel& m, int lines) {
    for (int k = 0; k < lines; ++k) {
        ChartSeries* s = m.addSeries(SeriesKind::Line, QStringLiteral("Row %1").arg(k));
        s->editStyle().title = s->name();
        s->editStyle().pointerVisible = true;
        for (int i = 0; i < 12; ++i)
            s->add(i, ((i + k) % 2 ? 160.0 : -180.0) * (1.0 - 0.1 * k));
    }
}

} // namespace

TEST(ChartContent, MarksAndBarEndsKeepRoomAndTheLegendHidesNoData) {
    struct Case {
        const char* what;
        QSize size;
        int lines;
        int bars; // bars per series, two series, all below zero
    };
    const Case cases[] = {{"marked lines on every corner", QSize(680, 300), 7, 0},
                          {"few marked lines", QSize(680, 300), 1, 0},
                          {"low bars under a legend", QSize(680, 190), 0, 6},
                          {"small chart", QSize(320, 200), 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel m;
        m.editSettings().legendVisible = true;
        zigzagLines(m, c.lines);
        for (int k = 0; k < (c.bars > 0 ? 2 : 0); ++k) {
            ChartSeries* s = m.addSeries(SeriesKind::Bar, QStringLiteral("Bars %1").arg(k));
            s->editStyle().title = s->name();
            for (int i = 0; i < c.bars; ++i)
                s->add(i, -10.0 - 80.0 * ((i + k) % 2));
        }
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, c.size));
        const ChartDrawnGeometry g = chartGeometry(m, c.size);
        EXPECT_FALSE(g.legend.isEmpty());
        for (const ChartDataShape& d : g.shapes) {
            if (d.kind == ChartDataShape::Segment) {
                EXPECT_FALSE(g.legend.contains(d.segment.center()));
            }
        }
    }
}

TEST(ChartContentCheck, FindsMarksHalfOutsideBarsEndingOnTheEdgeAndALegendOverData) {
    {
        // A fixed range that ends exactly at the data: the outermost marks are cut in half.
        ChartModel m;
        zigzagLines(m, 1);
        m.axis(AxisId::Left).setMinMax(-180, 160);
        m.axis(AxisId::Bottom).setMinMax(0, 11);
        const QStringList problems = contentcheck::chart(m, QSize(400, 240));
        EXPECT_TRUE(mentions(problems, QStringLiteral("touches or passes the plot's edge"))) << problems.join('\n').toStdString();
    }
    {
        ChartModel m;
        ChartSeries* s = m.addSeries(SeriesKind::Bar, QStringLiteral("Low"));
        s->addValue(-50);
        s->addValue(-90);
        m.axis(AxisId::Left).setMinMax(-90, 0);
        const QStringList problems = contentcheck::chart(m, QSize(300, 200));
        EXPECT_TRUE(mentions(problems, QStringLiteral("on or past the plot's edge"))) << problems.join('\n').toStdString();
    }
    {
        // Too small for the legend beside or below the plot, and data in every corner.
        ChartModel m;
        m.editSettings().legendVisible = true;
        zigzagLines(m, 4);
        const QStringList problems = contentcheck::chart(m, QSize(130, 110));
        EXPECT_TRUE(mentions(problems, QStringLiteral("the legend covers data"))) << problems.join('\n').toStdString();
    }
}

TEST(ChartContent, ALegendOutOfThePlotKeepsAGapAndLeavesTheMarksTheirRoom) {
    // Ten marked lines from one date to the next with long titles, as the top-ten trends are:
    // every corner holds data, so the legend goes beside the plot (wide) or below it (narrow).
    struct Case {
        const char* what;
        QSize size;
        bool below;
    };
    const Case cases[] = {{"wide: beside", QSize(660, 400), false}, {"narrow: below", QSize(380, 700), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel m;
        m.editSettings().legendVisible = true;
        m.axis(AxisId::Bottom).labelAngle = 90.0;
        for (int k = 0; k < 10; ++k) {
            ChartSeries* s = m.addSeries(SeriesKind::Line, QStringLiteral("Line %1").arg(k));
            s->editStyle().pointerVisible = true;
            s->editStyle().pointerOutlineVisible = k > 4;
            s->editStyle().pointerOutlineWidth = 2;
            s->editStyle().title = QStringLiteral("%1.0%  Ветер Желчный пуз.").arg(k);
            s->add(0, k - 4, QStringLiteral("2025-12-19 00:00"));
            s->add(1, 3 - k, QStringLiteral("2025-12-20 00:00"));
        }
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chart(m, c.size));
        const ChartDrawnGeometry g = chartGeometry(m, c.size);
        ASSERT_FALSE(g.legend.isEmpty());
        if (c.below) {
            EXPECT_GT(g.legend.top(), g.plot.bottom());
        } else {
            EXPECT_GT(g.legend.left(), g.plot.right() + 5);
        }
    }
}
