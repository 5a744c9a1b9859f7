/*
 * Pins down how ScrollChart keeps a moving window of maxPoints on the bottom axis, and that
 * ClearAllSeries empties series without removing them. ScrollChart returns the x that follows the
 * first series' last point, or 0 if that series is empty. It trims the series and then leaves,
 * moves or resets the axis depending on the range found there, so each test sets or computes that
 * range before the call.
 */
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartutils.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Both ends are included, so 0 to 130 makes 131 points; y is twice x, which shows that x and y are
// trimmed together.
void fill(ChartSeries* s, int from, int to) {
    for (int x = from; x <= to; ++x)
        s->add(x, x * 2.0);
}

// The const reference picks the read-only axis overload, so that looking at the result does not
// touch the model.
const ChartAxis& bottom(const ChartModel& m) {
    return m.axis(AxisId::Bottom);
}

} // namespace

TEST(ScrollChart, EmptyFirstSeriesGivesZeroAndPlacesTheAxisByItsMaximum) {
    struct Case {
        const char* what;
        bool automatic;
        double lo, hi;
        double wantLo, wantHi;
        bool wantAutomatic;
    };
    const Case cases[] = {
        {"already spans maxPoints up to 0", false, -120, 0, -120, 0, false},
        {"maximum below maxPoints: fixed [0, maxPoints]", true, 0, 0, 0, 120, false},
        {"maximum above maxPoints: [-maxPoints, 0], automatic kept", true, 0, 500, -120, 0, true},
        {"maximum above maxPoints, fixed axis stays fixed", false, 0, 500, -120, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel m;
        m.addSeries(SeriesKind::Line);
        ChartAxis& a = m.axis(AxisId::Bottom);
        // The fields are set one by one because setMinMax would turn the automatic flag off and
        // spoil the cases that start with it on.
        a.minimum = c.lo;
        a.maximum = c.hi;
        a.automatic = c.automatic;
        EXPECT_EQ(ScrollChart(m, 120), 0.0);
        EXPECT_EQ(bottom(m).minimum, c.wantLo);
        EXPECT_EQ(bottom(m).maximum, c.wantHi);
        EXPECT_EQ(bottom(m).automatic, c.wantAutomatic);
    }
}

TEST(ScrollChart, TrimsEverySeriesOnItsOwnAndDropsPointsLeftOfTheAxis) {
    ChartModel m;
    ChartSeries* a = m.addSeries(SeriesKind::Line);
    ChartSeries* b = m.addSeries(SeriesKind::Line);
    ChartSeries* c = m.addSeries(SeriesKind::Line);
    fill(a, 0, 130);   // 131 points: the 11 oldest go
    fill(b, 100, 130); // short: untouched by the count rule
    fill(c, 0, 20);    // below the axis minimum read before trimming
    m.axis(AxisId::Bottom).setMinMax(5, 125);

    // The last x of the first series is 130, so the next one is 131.
    EXPECT_EQ(ScrollChart(m, 120), 131.0);
    EXPECT_EQ(a->count(), 120);
    EXPECT_EQ(a->x(0), 11.0);
    EXPECT_EQ(a->y(0), 22.0);
    EXPECT_EQ(b->count(), 31);
    EXPECT_EQ(b->x(0), 100.0);
    // The cut uses the minimum of 5 from before the call, leaving 5 to 20, which is 16 points.
    // With the new minimum of 11 only 10 would remain.
    EXPECT_EQ(c->x(0), 5.0);
    EXPECT_EQ(c->count(), 16);
    // next (131) is past the maximum: the window moves to [next - 120, next], still fixed.
    EXPECT_EQ(bottom(m).minimum, 11.0);
    EXPECT_EQ(bottom(m).maximum, 131.0);
    EXPECT_FALSE(bottom(m).automatic);
}

TEST(ScrollChart, LeavesAnAxisThatAlreadyShowsTheWindow) {
    ChartModel m;
    ChartSeries* s = m.addSeries(SeriesKind::Line);
    // Exactly 120 points, with 150 as the next x: neither the count rule nor the axis has anything
    // to do.
    fill(s, 30, 149);
    m.axis(AxisId::Bottom).setMinMax(30, 150);
    int notices = 0;
    m.addListener([&](ChartChange) { ++notices; });
    EXPECT_EQ(ScrollChart(m, 120), 150.0);
    EXPECT_EQ(bottom(m).minimum, 30.0);
    EXPECT_EQ(bottom(m).maximum, 150.0);
    EXPECT_EQ(s->count(), 120);
    EXPECT_EQ(notices, 0); // nothing changed, nothing to redraw
}

TEST(ScrollChart, RestoresTheAutomaticFlagOnlyWhenScrolling) {
    {
        SCOPED_TRACE("data range wider than the window: scroll, automatic again");
        ChartModel m;
        fill(m.addSeries(SeriesKind::Line), 0, 200);
        // ScrollChart decides by the axis maximum, so the range must be up to date first. Here 200
        // exceeds 120 and the window becomes [201 - 120, 201].
        m.computeAutomaticRanges();
        ASSERT_TRUE(bottom(m).automatic);
        ASSERT_EQ(bottom(m).maximum, 200.0);
        EXPECT_EQ(ScrollChart(m, 120), 201.0);
        EXPECT_EQ(bottom(m).minimum, 81.0);
        EXPECT_EQ(bottom(m).maximum, 201.0);
        EXPECT_TRUE(bottom(m).automatic);
    }
    {
        SCOPED_TRACE("data range narrower than the window: [0, maxPoints], fixed");
        ChartModel m;
        fill(m.addSeries(SeriesKind::Line), 0, 50);
        // The maximum is now 50, below 120, so the axis is reset to a full window from 0 and no
        // longer follows the data.
        m.computeAutomaticRanges();
        EXPECT_EQ(ScrollChart(m, 120), 51.0);
        EXPECT_EQ(bottom(m).minimum, 0.0);
        EXPECT_EQ(bottom(m).maximum, 120.0);
        EXPECT_FALSE(bottom(m).automatic);
    }
}

TEST(ScrollChart, OneRedrawNoticePerCall) {
    ChartModel m;
    ChartSeries* a = m.addSeries(SeriesKind::Line);
    ChartSeries* b = m.addSeries(SeriesKind::Line);
    fill(a, 0, 999);
    fill(b, 0, 999);
    m.axis(AxisId::Bottom).setMinMax(0, 1000);
    int notices = 0;
    // Added after the filling, whose notices would otherwise be counted. The call removes 900
    // points from each series and still reports once.
    m.addListener([&](ChartChange) { ++notices; });
    ScrollChart(m, 100);
    EXPECT_EQ(a->count(), 100);
    EXPECT_EQ(b->count(), 100);
    EXPECT_EQ(notices, 1);
}

TEST(ClearAllSeries, EmptiesEverySeriesAndKeepsThem) {
    ChartModel m;
    fill(m.addSeries(SeriesKind::Line), 0, 9);
    m.addSeries(SeriesKind::Pie)->addValue(3, "a");
    // A series that is already empty must survive the clearing as well.
    m.addSeries(SeriesKind::Bar);
    ClearAllSeries(m);
    ASSERT_EQ(m.seriesCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.series(i)->isEmpty());
}
