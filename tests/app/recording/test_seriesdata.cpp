// The sweep writer and the rate histogram of the recording window, on plain chart models.

#include "app/recording/seriesdata.h"
#include "platform/charts/chartmodel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets up a writer on a chart whose bottom axis runs from 0 to 100, so that the tests can follow
// samples into a series point by point. Write can first reshape the series to the axis, then puts
// samples in at writePos, wraps at the axis end and returns a ratio of old to new level. SetSeries
// has to come before any write that should have an effect. The rate histogram is tested apart from
// this, on values alone.
struct Sweep {
    ChartModel chart;
    ChartSeries* series = nullptr;
    TSERIESDATA w;
    Sweep() {
        chart.axis(AxisId::Bottom).setMinMax(0, 100);
        series = chart.addSeries(SeriesKind::FastLine);
        w.SetSeries(&chart, series);
    }
    std::vector<double> ys() const {
        std::vector<double> out;
        for (int i = 0; i < series->count(); ++i)
            out.push_back(series->y(i));
        return out;
    }
};

} // namespace

TEST(TSERIESDATA, ReshapeFillsAndCutsToTheAxis) {
    Sweep s;
    s.w.baseline = 72.0;
    // With no samples the call just reshapes: it adds 100 points at the baseline and returns the
    // neutral ratio 1.
    EXPECT_DOUBLE_EQ(s.w.Write(nullptr, 0, 0.5, 1, true), 1.0);
    ASSERT_EQ(s.series->count(), 100);
    EXPECT_DOUBLE_EQ(s.series->y(0), 72.0);
    EXPECT_DOUBLE_EQ(s.series->y(99), 72.0);
    EXPECT_DOUBLE_EQ(s.series->x(37), 37.0);
    // A label is the point's index times the step, two decimals in six characters: 3 x 0.5 gives "
    // 1.50" and 99 x 0.5 gives " 49.50".
    EXPECT_EQ(s.series->label(3), QStringLiteral("  1.50"));
    EXPECT_EQ(s.series->label(99), QStringLiteral(" 49.50"));
    // Without reshape nothing is added.
    Sweep plain;
    plain.w.Write(nullptr, 0, 1.0, 1, false);
    EXPECT_EQ(plain.series->count(), 0);

    for (int i = 0; i < 20; ++i)
        s.series->add(100 + i, 1.0);
    ASSERT_EQ(s.series->count(), 120);
    const double one = 5.0;
    // Reshape cuts the 120 points back to 100 before the sample is written. The empty write above
    // left writePos at 0, so the 5 lands in point 0.
    s.w.Write(&one, 1, 1.0, 1, true);
    EXPECT_EQ(s.series->count(), 100);
    EXPECT_DOUBLE_EQ(s.series->y(0), 5.0);
}

TEST(TSERIESDATA, WritesWrapAtTheAxisEnd) {
    Sweep s;
    s.w.Write(nullptr, 0, 1.0, 1, true);
    s.w.writePos = 98;
    const std::vector<double> xs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // From 98, the samples 1 and 2 replace points 98 and 99, and 3 is added as point 100, since
    // the axis end itself is included. The other seven go to points 0 to 6, which leaves writePos
    // at 7 and the old 0 in point 7.
    s.w.Write(xs.data(), 10, 1.0, 1, false);
    const std::vector<double> ys = s.ys();
    ASSERT_EQ(ys.size(), 101u);
    EXPECT_EQ(std::vector<double>(ys.begin() + 98, ys.end()), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>(ys.begin(), ys.begin() + 8),
              (std::vector<double>{4, 5, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(s.w.writePos, 7);
    EXPECT_EQ(s.series->label(100), QStringLiteral("100.00"));
    EXPECT_DOUBLE_EQ(s.w.value, 10.0);
}

TEST(TSERIESDATA, PointAtTheAxisEndIsLabelledWithTheCurrentStep) {
    Sweep s;
    s.w.Write(nullptr, 0, 1.0, 1, true);
    struct Case {
        double step;
        int decimation;
        const char* label;
    };
    // The expected label is 100 x step x decimation, so 0.5 gives 50.00 with decimation 1 and
    // 100.00 with 2. Repeating the first case last shows that no earlier step is remembered.
    const Case cases[] = {{1.0, 1, "100.00"}, {1.0, 1, "100.00"}, {0.5, 1, " 50.00"},
                          {0.5, 2, "100.00"}, {2.0, 1, "200.00"}, {1.0, 1, "100.00"}};
    for (const Case& c : cases) {
        // Each write first cuts the point the previous one added past the axis.
        s.w.writePos = 100;
        const double y = 3.0;
        s.w.Write(&y, 1, c.step, c.decimation, true);
        ASSERT_EQ(s.series->count(), 101);
        EXPECT_EQ(s.series->label(100), QLatin1String(c.label)) << c.step << " x" << c.decimation;
        EXPECT_EQ(s.series->label(99), QStringLiteral(" 99.00")) << "the fillers keep theirs";
    }
}

TEST(TSERIESDATA, NegativeStartDelaysAndBackwardOrderAndRatio) {
    Sweep s;
    // A negative start counts writes, not samples: -2 swallows two whole calls of three samples
    // each. Both return 0 and leave the series empty, even with reshape on.
    s.w.startPos = -2;
    s.w.Reset();
    const std::vector<double> xs{1, 2, 4};
    EXPECT_DOUBLE_EQ(s.w.Write(xs.data(), 3, 1.0, 1, true), 0.0);
    EXPECT_DOUBLE_EQ(s.w.Write(xs.data(), 3, 1.0, 1, true), 0.0);
    EXPECT_EQ(s.series->count(), 0);
    EXPECT_EQ(s.w.writePos, 0);
    // Third write: the series takes the axis, then the samples, last sample first.
    s.w.forward = 0;
    s.series->clear();
    for (int i = 0; i < 100; ++i)
        s.series->add(i, 8.0);
    // The ratio is the old level 8 over the last value written. In backward order that is the
    // first sample, 1, so the result is 8.
    EXPECT_DOUBLE_EQ(s.w.Write(xs.data(), 3, 1.0, 1, true), 8.0 / 1.0);
    const std::vector<double> ys = s.ys();
    EXPECT_EQ(std::vector<double>(ys.begin(), ys.begin() + 4), (std::vector<double>{4, 2, 1, 8}));
    // A last sample of 0 leaves the ratio at 1.
    const double zero = 0.0;
    // Dividing by this sample is not possible, so the neutral ratio comes back instead.
    EXPECT_DOUBLE_EQ(s.w.Write(&zero, 1, 1.0, 1, false), 1.0);
    // Without a series the result is 0.
    TSERIESDATA none;
    EXPECT_DOUBLE_EQ(none.Write(xs.data(), 3, 1.0, 1, true), 0.0);
}

TEST(TVarValue, HistogramOfTheLastHundredRates) {
    TVarValue equal;
    for (int i = 0; i < 100; ++i)
        equal.Add(72.0);
    // Equal rates have no spread, and a width of 0 could not be divided by. The width becomes 1
    // and all the rates fall in bin 0.
    EXPECT_DOUBLE_EQ(equal.binWidth, 1.0);
    EXPECT_DOUBLE_EQ(equal.percent[0], 100.0);
    for (int b = 1; b < 100; ++b)
        EXPECT_DOUBLE_EQ(equal.percent[b], 0.0) << b;

    TVarValue three;
    for (double r : {60.0, 70.0, 80.0})
        three.Add(r);
    EXPECT_DOUBLE_EQ(three.minimum, 60.0);
    EXPECT_DOUBLE_EQ(three.maximum, 80.0);
    // The width is the spread over 100 bins: (80 - 60) / 100 = 0.2. So 60 goes to bin 0 and 70 to
    // about bin 50, as 10 / 0.2 = 50.
    EXPECT_DOUBLE_EQ(three.binWidth, 0.2);
    double sum = 0.0;
    int used = 0;
    for (int b = 0; b < 100; ++b) {
        sum += three.percent[b];
        used += three.percent[b] > 0;
    }
    EXPECT_NEAR(sum, 100.0, 1e-9);
    EXPECT_EQ(used, 3);
    EXPECT_NEAR(three.percent[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(three.percent[99], 100.0 / 3, 1e-9); // the maximum falls in the last bin

    // A zero is never counted; the window keeps only the last 100.
    TVarValue zeros;
    zeros.Add(50.0);
    zeros.Add(0.0);
    EXPECT_DOUBLE_EQ(zeros.percent[0], 100.0);
    // One hundred new rates push out both the 50 and the 0, so the minimum rises to 90.
    for (int i = 0; i < 100; ++i)
        zeros.Add(90.0);
    EXPECT_DOUBLE_EQ(zeros.minimum, 90.0);
    EXPECT_DOUBLE_EQ(zeros.percent[0], 100.0);
}
