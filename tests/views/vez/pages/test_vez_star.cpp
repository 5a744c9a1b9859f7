// The five-phase star without widgets: its geometry, the arrows of the initial values, the
// element relation of its nodes, the node values and the sizes of pies and arrow heads for
// the size of the chart being drawn.
#include "platform/charts/chartmodel.h"
#include "views/vez/vezobjects.h"
#include "views/vez/pages/vezqiviews.h"
#include "views/vez/pages/vezstar.h"

#include <gtest/gtest.h>

using namespace vez;

namespace {

// k must be 0 to 5, as it indexes the table of pie series names directly.
ChartSeries* pie(ChartModel& chart, int k) {
    return chart.findSeries(QString::fromLatin1(kStarPieSeries[static_cast<std::size_t>(k)]));
}
ChartSeries* arrows(ChartModel& chart) {
    return chart.findSeries(QString::fromLatin1(kStarArrowSeries));
}

} // namespace

TEST(VezStar, GeometryAndInitialValues) {
    TSTARXY star;
    // Nodes 1 and 4 mirror each other about x = 0.5, as do 2 and 3, while node 0 sits slightly to
    // the left. Node 5 stands outside the ring at the height of node 0.
    const double x[] = {0.492857, 0.823810, 0.728571, 0.271429, 0.176190, 0.845238};
    const double y[] = {0.164286, 0.485714, 0.828571, 0.828571, 0.485714, 0.164286};
    const double v[] = {1, 1, 0.5, 0, 1, 1};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(star.nodeX[k], x[k], 1e-6) << k;
        EXPECT_NEAR(star.nodeY[k], y[k], 1e-6) << k;
        EXPECT_EQ(star.nodeValue[k], v[k]) << k;
    }
    EXPECT_DOUBLE_EQ(star.unit, 1.0 / 7.0);
    EXPECT_EQ(star.selfElement, 0);
}

TEST(VezStar, ArrowsOfTheInitialValues) {
    ChartModel chart;
    TSTARXY star;
    SetupUSinChart(chart, star);
    // Setting up leaves the initial values and draws their arrows.
    ChartSeries* a = arrows(chart);
    ASSERT_EQ(a->count(), 11);
    // First the ring 0 to 4, each node pointing to the next, then 5 to 0, then the five arrows
    // that skip one node. The position matters, since the colour rule below splits at index 6.
    const std::pair<int, int> order[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 0},
                                         {4, 1}, {2, 4}, {1, 3}, {3, 0}, {0, 2}};
    const auto list = star.arrows(true);
    ASSERT_EQ(list.size(), 11u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].from, order[i].first) << i;
        EXPECT_EQ(list[i].to, order[i].second) << i;
        EXPECT_EQ(a->point(static_cast<int>(i)).x2, list[i].x1) << i;
        EXPECT_EQ(a->label(static_cast<int>(i)), list[i].label) << i;
        EXPECT_EQ(a->pointColor(static_cast<int>(i)), list[i].colour) << i;
        // Generating arrows and Minister Fire's in the source's Yin colour, the others Yang.
        EXPECT_EQ(list[i].colour, i < 6 ? star.yinColour(list[i].from) : star.yangColour(list[i].from))
            << i;
    }
    const ChartPoint& first = a->point(0);
    EXPECT_NEAR(first.x, 0.492857, 1e-6);
    // Chart y runs opposite to nodeY: the start is at 1 - 0.164286 = 0.835714.
    EXPECT_NEAR(first.y, 0.835714, 1e-6);
    EXPECT_NEAR(first.x2, 0.722345, 1e-6);
    EXPECT_NEAR(first.y2, 0.612830, 1e-6);
    EXPECT_EQ(a->label(0).toStdString(), "  0.00");
    EXPECT_EQ(a->pointColor(0), objectEndColour(10));
    // A label is the source's value minus the target's: 0 - 1 for 3 to 4, and 1 - 0 for 1 to 3 at
    // index 8.
    EXPECT_EQ(a->label(3).toStdString(), " -1.00");
    const ChartPoint& minister = a->point(5);
    EXPECT_NEAR(minister.x, 0.845238, 1e-6);
    EXPECT_NEAR(minister.y, 0.835714, 1e-6);
    EXPECT_NEAR(minister.x2, 0.634300, 1e-6);
    EXPECT_NEAR(minister.y2, 0.835714, 1e-6);
    EXPECT_EQ(a->pointColor(5), objectEndColour(18));
    EXPECT_EQ(a->label(8).toStdString(), "  1.00");

    // Without an active Minister Fire pie the 5 -> 0 arrow is not drawn.
    pie(chart, 5)->setActive(false);
    star.DrawArrows();
    EXPECT_EQ(a->count(), 10);
    EXPECT_EQ(list[6].from, 4);
    // The later arrows move up by one, so point 5 is now the former entry 6, from node 4 to node
    // 1.
    EXPECT_EQ(a->point(5).x, list[6].x0);
}

TEST(VezStar, RelationOfTheNodes) {
    TSTARXY star;
    // For nodes 0 to 4 the expected index is (1 - self - node) modulo 5, so self 3 and node 4 give
    // -6, which is 4. Node 5 stays 5. A self of 7 is treated as 0 and not reduced to 2.
    const struct {
        int self;
        int nodes[6];
    } cases[] = {
        {0, {1, 0, 4, 3, 2, 5}}, {1, {0, 4, 3, 2, 1, 5}}, {2, {4, 3, 2, 1, 0, 5}},
        {3, {3, 2, 1, 0, 4, 5}}, {4, {2, 1, 0, 4, 3, 5}}, {7, {1, 0, 4, 3, 2, 5}}, // 7 counts as Wood
    };
    for (const auto& c : cases) {
        star.selfElement = c.self;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(star.RelationIndex(k), c.nodes[k]) << "self " << c.self << " node " << k;
    }
    star.selfElement = 1;
    // The relation index n picks a pair of objects, 7 + 2n for Yang and 8 + 2n for Yin. Here n is
    // 0; in the arrow test node 0 has n = 1 and so object 10.
    EXPECT_EQ(star.yangColour(0), objectEndColour(7));
    EXPECT_EQ(star.yinColour(0), objectEndColour(8));
}

TEST(VezStar, NodeValuesAndPieSlices) {
    ChartModel chart;
    TSTARXY star;
    SetupUSinChart(chart, star);
    // The result tells whether the node index is valid, not whether the value was taken: the
    // negative value further down also returns 1.
    EXPECT_EQ(star.SetNode(0, 1.5, 0.9, false), 1);
    EXPECT_EQ(star.nodeValue[0], 1.5) << "stored as given";
    const ChartSeries* p0 = pie(chart, 0);
    ASSERT_EQ(p0->count(), 2);
    EXPECT_EQ(p0->y(0), 0.9);
    EXPECT_NEAR(p0->y(1), 0.1, 1e-12);
    EXPECT_EQ(p0->pointColor(0), star.yangColour(0));
    EXPECT_EQ(p0->pointColor(1), star.yinColour(0));
    EXPECT_TRUE(p0->label(0).isEmpty());
    chart.runBeforeDraw(QSizeF(630, 350));
    EXPECT_EQ(star.nodeValue[0], 1.0) << "drawn, and stored, as 1";

    star.SetNode(1, 0.3, 0.1, false);
    EXPECT_EQ(star.SetNode(1, -0.2, 0.1, false), 1);
    EXPECT_EQ(star.nodeValue[1], 0.3) << "a negative value keeps the old one";
    EXPECT_EQ(star.SetNode(6, 0.5, 0.5, false), 0);
    EXPECT_EQ(star.SetNode(-1, 0.5, 0.5, false), 0);
}

TEST(VezStar, PiesAndArrowHeadsFollowTheChartSize) {
    TSTARXY star;
    // The radius is a seventh of each side times 0.1 + 0.9 * value, cut to whole pixels. For 0.5
    // that is 90 * 0.55 = 49.5, so 49. Values above 1 count as 1, and 0 keeps a tenth so that the
    // pie remains visible.
    const struct {
        double value;
        int rx, ry;
    } pies[] = {{1.0, 90, 50}, {0.0, 9, 5}, {0.5, 49, 27}, {2.0, 90, 50}};
    for (const auto& c : pies) {
        const StarPie p = star.pieFor(0, c.value, 630, 350);
        EXPECT_EQ(p.xRadius, c.rx) << c.value;
        EXPECT_EQ(p.yRadius, c.ry) << c.value;
    }
    // The drawing rectangle: the node centre (169.99.. truncates to 169) +- one seventh, in
    // whole pixels.
    const StarPie p = star.pieFor(1, 1.0, 630, 350);
    EXPECT_EQ(p.rect, QRectF(QPointF(429, 119), QPointF(609, 219)));

    const struct {
        double w, h;
        int headW, headH;
    } heads[] = {{600, 200, 6, 10}, {600, 100, 5, 7}, {1000, 900, 16, 24}};
    for (const auto& c : heads) {
        const auto [w, h] = TSTARXY::arrowHeadFor(c.w, c.h);
        EXPECT_EQ(w, c.headW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.headH) << c.w << "x" << c.h;
    }

    // On a chart: every drawing places the pies for its own size, also after the arrows
    // were drawn anew (which once left the pies at radius 0).
    ChartModel chart;
    SetupUSinChart(chart, star);
    star.SetNode(0, 1.0, 0.9, true);
    // Radii and head sizes are set by the hook that runs before drawing, so they can be read only
    // after this call.
    chart.runBeforeDraw(QSizeF(630, 350));
    EXPECT_EQ(pie(chart, 0)->style().customXRadius, 90);
    EXPECT_EQ(pie(chart, 0)->style().customYRadius, 50);
    EXPECT_EQ(pie(chart, 3)->style().customXRadius, 9) << "node 3 starts at 0";
    EXPECT_EQ(arrows(chart)->style().arrowHeadWidth, 11);
    EXPECT_EQ(arrows(chart)->style().arrowHeadHeight, 17);
    chart.runBeforeDraw(QSizeF(1260, 700));
    EXPECT_EQ(pie(chart, 0)->style().customXRadius, 180);
    EXPECT_EQ(star.chartWidth, 1260.0);
    star.DrawArrows();
    EXPECT_EQ(star.chartWidth, 1260.0) << "the arrows work in fractions";
}

TEST(VezStar, AStarFreedBeforeItsChartLeavesNoHook) {
    ChartModel chart;
    {
        // The inner scope ends the star's life while the chart still exists. SetupUSinChart ties
        // the chart's drawing hook to the star, and that tie must end with the star.
        TSTARXY star;
        SetupUSinChart(chart, star);
    }
    chart.runBeforeDraw(QSizeF(300, 200)); // must not reach the freed star
    SUCCEED();
}
