// The twelve-position set on chart models: storing, clearing, drawing, scaling, titles.

#include "app/recording/pulseloadmanager.h"
#include "app/recording/recordingtexts.h"
#include "platform/charts/chartmodel.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Checks how a set of twelve pulse positions keeps its stored waves and shows them, on in-memory
// chart models with no window. The fixture owns the charts and lends raw pointers to the manager
// through Attach; the manager is declared last, so it is destroyed before the charts it points to.
// StoreWave fills a position's wave, period and mark, DrawPositionChart puts them on the chart,
// and SelectChannel, SetMode and UpdateTitles decide which names the charts carry. The tests
// compare the manager's public fields with the points, axes and titles that result.
struct SetFixture {
    std::array<std::unique_ptr<ChartModel>, 12> positions;
    ChartModel average;
    ChartModel navigation;
    ChartSeries* bubbles = nullptr;
    TPulseLoadManager set;

    SetFixture() {
        std::array<ChartModel*, 12> raw{};
        for (int i = 0; i < 12; ++i) {
            positions[i] = std::make_unique<ChartModel>();
            // The order of these two calls matters: the tests read the trace as series(0) and the
            // arrow as series(1).
            positions[i]->addSeries(SeriesKind::FastLine);
            positions[i]->addSeries(SeriesKind::Arrow)->editStyle().horizontalAxis = AxisId::Top;
            raw[i] = positions[i].get();
        }
        average.addSeries(SeriesKind::Line);
        average.addSeries(SeriesKind::Arrow);
        bubbles = navigation.addSeries(SeriesKind::Bubble);
        // Six bubbles at (0, 0), (10, 100) up to (50, 500): no two share a coordinate, so an
        // exchange of bubbles shows in x and in y.
        for (int b = 0; b < 6; ++b)
            bubbles->addBubble(10 * b, 100 * b, 250);
        set.Attach(raw, &average, &navigation, bubbles,
                   [](int line) { return recordingtexts::positionNames().line(line); });
        set.ResetAll(0);
    }
    QString title(int i) const { return positions[i]->settings().title.join('\n'); }
};

// The value comes first in Fill and the count second, the reverse of this helper's own parameters.
TEDATA waveOf(int n, double value) {
    TEDATA w;
    w.Fill(value, n);
    return w;
}

// Value i at index i, so a shifted, resampled or inverted copy differs from the input.
TEDATA ramp(int n) {
    TEDATA w;
    for (int i = 0; i < n; ++i)
        w.Append(i);
    return w;
}

} // namespace

TEST(PulseLoadManager, StoreWaveTable) {
    SetFixture f;
    // A wave too short marks the set unsaved and stores nothing.
    EXPECT_EQ(f.set.StoreWave(waveOf(9, 1.0), 100, 3), 0);
    EXPECT_EQ(f.set.unsaved, 1);
    // The returned 0 is also the number of a real position, as the store into position 0 below
    // shows, so the refusal is read from the marks and not from the result.
    EXPECT_EQ(f.set.filled[3], 0);
    EXPECT_EQ(f.set.current, -1);

    // -1 after a reset stores at current + 1 = 0.
    f.set.ResetAll(0);
    EXPECT_EQ(f.set.unsaved, 0);
    EXPECT_EQ(f.set.StoreWave(ramp(128), 377, -1), 0);
    EXPECT_EQ(f.set.filled[0], 1);
    EXPECT_EQ(f.set.lastStored, 0);
    // The sampling frequency is still the manager's default here: 377 samples at 380 per second
    // last about 0.992 s.
    EXPECT_DOUBLE_EQ(f.set.period[0], 377.0 / 380.0);

    // 128 values are copied exactly; 377 samples at 377.0 give 1 s.
    f.set.samplingFrequency = 377.0;
    EXPECT_EQ(f.set.StoreWave(ramp(128), 377, 4), 4);
    ASSERT_EQ(f.set.waves[4].count(), 128);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(f.set.waves[4].values()[i], i);
    EXPECT_DOUBLE_EQ(f.set.period[4], 1.0);

    // A period not above 0 is taken as one second.
    EXPECT_EQ(f.set.StoreWave(ramp(128), 0, 5), 5);
    EXPECT_DOUBLE_EQ(f.set.period[5], 1.0);
    EXPECT_EQ(f.set.StoreWave(ramp(128), -7, 6), 6);
    EXPECT_DOUBLE_EQ(f.set.period[6], 1.0);

    // 64 values of c come back as 128 values of -c (the level of the resampling is taken off).
    EXPECT_EQ(f.set.StoreWave(waveOf(64, 3.0), 200, 7), 7);
    ASSERT_EQ(f.set.waves[7].count(), 128);
    for (double v : f.set.waves[7].values())
        ASSERT_DOUBLE_EQ(v, -3.0);

    // Position 11 and then -1: the set is full, nothing stored, current stays 12.
    EXPECT_EQ(f.set.StoreWave(ramp(128), 100, 11), 11);
    // At this point position 0 is filled and position 1 is not, so the sum is 1. The store at -1
    // aims at current + 1 = 12, one past the last position.
    const int filledBefore = f.set.filled[0] + f.set.filled[1];
    EXPECT_EQ(f.set.StoreWave(ramp(128), 100, -1), 12);
    EXPECT_EQ(f.set.current, 12);
    EXPECT_EQ(f.set.filled[0] + f.set.filled[1], filledBefore);
    // Position 0 was filled already, so the sum above could not show a store that wrapped round to
    // it; lastStored still being 11 does.
    EXPECT_EQ(f.set.lastStored, 11);
}

TEST(PulseLoadManager, ClearPositionAndResetAll) {
    SetFixture f;
    f.set.StoreWave(ramp(128), 300, 5);
    // Drawn first, so that the clearing has a trace and an arrow to take off the chart.
    f.set.DrawPositionChart(5);
    EXPECT_EQ(f.set.ClearPosition(5), 5);
    EXPECT_EQ(f.set.filled[5], 0);
    EXPECT_EQ(f.set.period[5], 0.0);
    EXPECT_EQ(f.set.unsaved, 0);
    // A cleared wave is not empty: it keeps its 128 values, all of them zero.
    ASSERT_EQ(f.set.waves[5].count(), 128);
    for (double v : f.set.waves[5].values())
        ASSERT_EQ(v, 0.0);
    // A cleared chart holds a trace of 1200 points, whereas a drawn wave has far fewer (148 in the
    // drawing test below), so the count tells the two apart.
    EXPECT_EQ(f.positions[5]->series(0)->count(), 1200);
    EXPECT_EQ(f.positions[5]->series(1)->count(), 0);

    // Fill every other position: the cleared one is the first empty.
    for (int i = 0; i < 12; ++i)
        if (i != 5) f.set.StoreWave(ramp(128), 300, i);
    EXPECT_EQ(f.set.FirstEmptyChannel(), 5);
    EXPECT_EQ(f.set.AllFilled(), 0);
    f.set.StoreWave(ramp(128), 300, 5);
    EXPECT_EQ(f.set.AllFilled(), 1);
    EXPECT_EQ(f.set.FirstEmptyChannel(), 12);

    // Out of range: 0 and nothing changes.
    f.set.unsaved = 1;
    // unsaved is set by hand just before, because a clear that does take place puts it back to 0,
    // as seen above with position 5.
    EXPECT_EQ(f.set.ClearPosition(16), 0);
    EXPECT_EQ(f.set.ClearPosition(-1), 0);
    EXPECT_EQ(f.set.unsaved, 1);
    EXPECT_EQ(f.set.AllFilled(), 1);

    f.set.SelectChannel(7);
    // The argument decides about the selection: 1 keeps position 7, while 0 further down sends it
    // back to position 0. Both take the filled marks off.
    f.set.ResetAll(1);
    EXPECT_EQ(f.set.selected, 7);
    EXPECT_EQ(f.set.current, -1);
    EXPECT_EQ(f.set.navigation, 1);
    EXPECT_EQ(f.set.AllFilled(), 0);
    // The waves keep their values; only the marks go.
    EXPECT_EQ(f.set.waves[3].values()[10], 10.0);
    f.set.ResetAll(0);
    EXPECT_EQ(f.set.selected, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f.positions[i]->series(0)->count(), 1200) << i;
    EXPECT_EQ(f.average.series(0)->count(), 1200);
}

TEST(PulseLoadManager, SelectChannelKeepsAndClamps) {
    SetFixture f;
    f.set.SelectChannel(9);
    f.set.current = -1;
    // With current at -1 as well, -1 means no change; other values are brought into 0 to 11, so 12
    // becomes 11 and -5 becomes 0.
    f.set.SelectChannel(-1);
    EXPECT_EQ(f.set.selected, 9);
    f.set.SelectChannel(12);
    EXPECT_EQ(f.set.selected, 11);
    f.set.SelectChannel(-5);
    EXPECT_EQ(f.set.selected, 0);
    // A full set gives 12, which selects the last position.
    f.set.SelectChannel(f.set.FirstEmptyChannel());
    // No position is filled in this test, so FirstEmptyChannel gives 0 and position 0 is selected.
    EXPECT_EQ(f.set.selected, 0);
    f.set.current = 3;
    EXPECT_EQ(f.set.PositionsChanged(), 1);
    f.set.current = 0;
    EXPECT_EQ(f.set.PositionsChanged(), 0);
}

TEST(PulseLoadManager, TitlesFollowTheFigure) {
    SetFixture f;
    f.set.SetMode(0);
    EXPECT_EQ(f.title(0), "Толстый кишечник, Gi");
    EXPECT_EQ(f.title(1), "Легкие, P");
    EXPECT_EQ(f.title(6), "Тонкий кишечник, Ig");
    EXPECT_EQ(f.title(7), "Сердце, C");
    EXPECT_EQ(f.title(2), "Желчный пузырь, Vb");
    // Figure 1 takes the names in their source order. Figure 0 exchanges the two halves of the
    // table, so position 0 shows name 6 and position 7 shows name 1.
    f.set.SetMode(1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(f.title(i), QString::fromUtf8(recordingtexts::positionNames().source(i))) << i;

    f.set.SelectChannel(3);
    EXPECT_EQ(f.average.settings().title.join(""), "Печень, F");
    EXPECT_EQ(f.navigation.settings().title.join(""), "Печень, F");
    // The first argument is the figure whose names are used. A second argument of 12 puts the
    // trigram title on the averaged chart, where -1 further down asks for no such title.
    f.set.UpdateTitles(1, 12);
    EXPECT_EQ(f.average.settings().title.join(""), "Пульс триграмм");
    EXPECT_EQ(f.set.nameIndex[0], 0);
    f.set.UpdateTitles(0, -1);
    EXPECT_EQ(f.set.nameIndex[0], 6);
    EXPECT_EQ(f.set.nameIndex[7], 1);
}

// The navigation page's instruction and the averaged-wave chart name the position that
// receives the wave, whichever comes first: the selection or the figure (a woman's
// recording selects position 0 before her figure is set).
TEST(PulseLoadManager, InstructionNamesTheReceivingPositionAfterAFigureChange) {
    SetFixture f;
    auto average = [&] { return f.average.settings().title.join(""); };
    auto instruction = [&] { return f.navigation.settings().title.join(""); };
    f.set.SelectChannel(0);
    f.set.SetMode(0);
    EXPECT_EQ(instruction(), f.title(0));
    EXPECT_EQ(instruction(), "Толстый кишечник, Gi");
    EXPECT_EQ(average(), "Толстый кишечник, Gi");
    f.set.SelectChannel(6);
    EXPECT_EQ(instruction(), "Тонкий кишечник, Ig");
    // Position 6 stays selected while its name changes with the figure, so both titles must be
    // written again without a new selection.
    f.set.SetMode(1);
    EXPECT_EQ(instruction(), f.title(6));
    EXPECT_EQ(average(), "Толстый кишечник, Gi");

    // The trigram title stays through renames and selections until the set follows the
    // selection again.
    f.set.UpdateTitles(1, 12);
    f.set.SetMode(0);
    f.set.SelectChannel(2);
    f.set.UpdateTitles(0, -1);
    EXPECT_EQ(average(), "Пульс триграмм");
    EXPECT_EQ(instruction(), f.title(2));
    f.set.FollowSelectedPosition();
    EXPECT_EQ(average(), f.title(2));
}

TEST(PulseLoadManager, SetModeExchangesBubblesOnlyOnAChange) {
    SetFixture f;
    ASSERT_EQ(f.set.figure, 1);
    f.set.SetMode(0);
    EXPECT_EQ(f.set.figure, 0);
    EXPECT_EQ(f.bubbles->x(0), 30.0);
    EXPECT_EQ(f.bubbles->y(0), 300.0);
    EXPECT_EQ(f.bubbles->x(3), 0.0);
    EXPECT_EQ(f.bubbles->y(3), 0.0);
    // Asking for the same figure again must not exchange the bubbles: a second exchange would
    // bring bubble 0 back from x = 30 to x = 0.
    f.set.SetMode(0);
    EXPECT_EQ(f.bubbles->x(0), 30.0);
    f.set.SetMode(7); // clamped to 1: back again
    EXPECT_EQ(f.set.figure, 1);
    EXPECT_EQ(f.bubbles->x(0), 0.0);
    EXPECT_EQ(f.bubbles->x(3), 30.0);
    EXPECT_EQ(f.bubbles->y(1), 100.0);
}

TEST(PulseLoadManager, DrawPositionChartSpreadsThePeriod) {
    // The second pass runs under a locale with a decimal comma; the label must still read 75.0
    // with a point.
    for (bool commaLocale : {false, true}) {
        if (commaLocale) QLocale::setDefault(QLocale(QLocale::German));
        SetFixture f;
        f.set.samplingFrequency = 380.0;
        TEDATA w = ramp(128);
        // 0.8 * 380 = 304 samples at 380 per second make a period of 0.8 s, so 128 values lie 800
        // / 128 = 6.25 ms apart.
        f.set.StoreWave(w, 0.8 * 380.0, 2);
        f.set.DrawPositionChart(-1); // the last stored
        const ChartSeries* line = f.positions[2]->series(0);
        // The 128 values are followed by 20 more points, which carry the trace past the end of the
        // period. The top axis ends at 148 * 6.25 = 925.
        ASSERT_EQ(line->count(), 148);
        EXPECT_DOUBLE_EQ(line->x(1), 6.25);
        EXPECT_DOUBLE_EQ(line->x(147), 147 * 6.25);
        EXPECT_EQ(line->y(127), 127.0);
        EXPECT_EQ(line->y(128), 0.0);
        const ChartAxis& top = f.positions[2]->axis(AxisId::Top);
        EXPECT_FALSE(top.automatic);
        EXPECT_DOUBLE_EQ(top.minimum, 0.0);
        EXPECT_DOUBLE_EQ(top.maximum, 925.0);
        const ChartSeries* arrows = f.positions[2]->series(1);
        ASSERT_EQ(arrows->count(), 1);
        const ChartPoint& a = arrows->point(0);
        // The arrow is vertical, with both ends at step 123 (123 * 6.25 = 768.75), and it starts
        // at 0.4 of the wave's maximum of 127.
        EXPECT_DOUBLE_EQ(a.x, 768.75);
        EXPECT_DOUBLE_EQ(a.x2, 768.75);
        EXPECT_DOUBLE_EQ(a.y, 0.4 * 127.0);
        EXPECT_DOUBLE_EQ(a.y2, 0.0);
        // 60 / 0.8 s = 75 beats a minute.
        EXPECT_EQ(a.label, "  75.0 bpm");
        // The default locale belongs to the whole process, so it is put back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }
}

TEST(PulseLoadManager, DrawingAnEmptyOrZeroPeriodPosition) {
    SetFixture f;
    // Never stored: the chart is shown cleared, nothing drawn.
    f.set.DrawPositionChart(4);
    EXPECT_EQ(f.positions[4]->series(0)->count(), 1200);
    EXPECT_EQ(f.positions[4]->series(1)->count(), 0);
    // A period of 0 (a refused trigram store) draws with a one-second rate.
    f.set.waves[8] = ramp(128);
    f.set.period[8] = 0.0;
    f.set.DrawPositionChart(8);
    ASSERT_EQ(f.positions[8]->series(1)->count(), 1);
    EXPECT_EQ(f.positions[8]->series(1)->label(0), "  60.0 bpm");
}

TEST(PulseLoadManager, CommonScale) {
    SetFixture f;
    for (int i = 0; i < 12; ++i)
        f.positions[i]->axis(AxisId::Left).automatic = true;
    // Every value within ±1: the axes stay automatic.
    f.set.StoreWave(waveOf(128, 0.5), 300, 1);
    f.set.DrawPositionChart(1);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(f.positions[i]->axis(AxisId::Left).automatic) << i;

    f.set.StoreWave(waveOf(128, 50.0), 300, 3);
    f.set.DrawPositionChart(3);
    // The second wave is larger and negative. The scale follows the largest absolute value of the
    // set, so it grows from 50 to 80 and stays symmetric.
    f.set.StoreWave(waveOf(128, -80.0), 300, 9);
    f.set.DrawPositionChart(9);
    // Charts without a wave take the common range too, so heights can be compared across the
    // twelve positions.
    for (int i = 0; i < 12; ++i) {
        const ChartAxis& left = f.positions[i]->axis(AxisId::Left);
        EXPECT_FALSE(left.automatic) << i;
        EXPECT_EQ(left.minimum, -80.0) << i;
        EXPECT_EQ(left.maximum, 80.0) << i;
    }
}
