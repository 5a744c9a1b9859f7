/*
 * Fills chart models from krv records and compares the resulting points, labels, titles and axes
 * with numbers worked out by hand. A record is either derived from a trigram table or filled field
 * by field, then passed to drawKrvViews or drawKrvPulseWave, and the series are read back by name
 * through S and ys. Several tests draw into the same charts more than once, because a redraw has
 * to replace the earlier points and footers instead of adding to them. The caption test works on
 * strings alone and draws nothing.
 */
#include "core/krv/krv_record.h"
#include "core/krv/krv_results.h"
#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"
#include "core/wave/tedata.h"
#include "views/common/analysisobjects.h"
#include "views/krv/krvviews.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Throws on an unknown name, so a renamed series fails the running test with that name in the
// message instead of dereferencing null.
ChartSeries& S(const ChartModel& c, const char* name) {
    ChartSeries* s = c.findSeries(QString::fromLatin1(name));
    if (!s) throw std::runtime_error(name);
    return *s;
}

// Returns a copy of the y values in point order, so a whole series can be compared with a literal
// vector and the count is checked along with the values.
std::vector<double> ys(const ChartModel& c, const char* name) {
    std::vector<double> out;
    for (const ChartPoint& p : S(c, name).points())
        out.push_back(p.y);
    return out;
}

// Fills the table first and derives afterwards, since the derived values are computed from its
// cells. With equal cells, every expected value is a simple multiple or fraction of v.
TKRV2_3 uniform(double v) {
    TKRV2_3 r;
    for (auto& row : r.trigramTable)
        for (double& x : row)
            x = v;
    r.DeriveFromTrigramTable();
    return r;
}

// A wrong count leaves only this helper, because ASSERT returns from the current function; the
// calling test goes on to its next series. The small tolerance absorbs rounding in quotients such
// as 25/6, and what names the series in the failure output.
void expectAll(const std::vector<double>& v, double expected, std::size_t n, const char* what) {
    ASSERT_EQ(v.size(), n) << what;
    for (double x : v)
        EXPECT_NEAR(x, expected, 1e-12) << what;
}

TEST(KrvViews, UniformTrigramTableDrawsEveryPage) {
    KrvCharts c;
    TKRV2_3 r = uniform(5.0);
    // These three are assigned after uniform has run the derivation, so the bars must show exactly
    // these numbers. The negative yin value checks that the sign is kept.
    r.yangPercent = 12.5;
    r.yinPercent = -40;
    r.harmonyIndex = 77;
    const KrvTexts t = sourceKrvTexts();
    drawKrvViews(c, r, t);

    for (const char* n : {"Series24", "Series25", "Series26", "Series27", "Series28", "Series29"})
        expectAll(ys(c.chart9, n), 5.0, 12, n);
    // Six rows of 5 add up to 30 in each column, and the plotted fullness is that sum over 3.5,
    // about 8.57.
    expectAll(ys(c.chart9, "Series23"), 30.0 / 3.5, 12, "fullness");
    expectAll(ys(c.chart8, "Series38"), 25.0 / 6, 6, "yang");
    expectAll(ys(c.chart8, "Series37"), 25.0 / 6, 6, "yin");
    expectAll(ys(c.chart6, "Series12"), 5.0, 12, "Pitta");
    expectAll(ys(c.chart6, "Series13"), 5.0, 12, "Kapha");
    expectAll(ys(c.chart6, "Series14"), 5.0, 12, "Vata");
    // The sum of the three dosha series at the same meridian: 5 + 5 + 5 = 15.
    expectAll(ys(c.chart6, "Series11"), 15.0, 12, "dosha fullness");
    expectAll(ys(c.chart1, "Series15"), 5.0, 3, "dosha second");
    expectAll(ys(c.chart1, "Series16"), 5.0, 3, "dosha first");
    expectAll(ys(c.chart11, "Series1"), 5.0 / 3, 12, "X");
    expectAll(ys(c.chart11, "Series2"), 0.0, 12, "Y");
    expectAll(ys(c.chart11, "Series3"), 5.0 / 6, 12, "Z");
    expectAll(ys(c.chart11, "Series4"), 5.0, 12, "W");
    EXPECT_EQ(ys(c.chart7, "Series9"), std::vector<double>{12.5});
    EXPECT_EQ(ys(c.chart7, "Series8"), std::vector<double>{-40});
    EXPECT_EQ(ys(c.chart7, "Series10"), std::vector<double>{77});
    EXPECT_EQ(S(c.chart7, "Series10").style().verticalAxis, AxisId::Right);

    // Points of the meridian charts carry the meridian labels at x = m.
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(S(c.chart9, "Series24").x(m), m);
        EXPECT_EQ(S(c.chart11, "Series4").label(m), QString::fromLatin1(kKrvMeridians[m]));
        EXPECT_EQ(S(c.chart6, "Series11").label(m), QString::fromLatin1(kKrvMeridians[m]));
    }

    // Titles and labels from the texts.
    EXPECT_EQ(c.chart11.settings().title,
              (QStringList{QStringLiteral("Кислотно-щелочной баланс"),
                           QStringLiteral("Положительные значения соответствуют pH<7.0")}));
    EXPECT_EQ(c.chart7.settings().title, QStringList{t.memo5[12]});
    EXPECT_EQ(c.chart6.settings().title, QStringList{t.memo5[16]});
    EXPECT_EQ(c.chart1.settings().title, (QStringList{t.memo5[17], t.memo5[18]}));
    EXPECT_EQ(c.chart9.settings().title, QStringList{QStringLiteral("Циркуляция Ци")});
    EXPECT_EQ(c.chart8.settings().title, QStringList{t.memo5[20]});
    EXPECT_EQ(c.chart13.settings().title, QStringList{t.memo5[21]});
    EXPECT_EQ(S(c.chart7, "Series8").label(0), QStringLiteral("Инь"));
    EXPECT_EQ(S(c.chart7, "Series9").label(0), QStringLiteral("Ян"));
    // The first seven texts serve two charts: entries 0 to 5 label the pairs here, and chart3 uses
    // the same six plus entry 6 for its last row. Reordering memo5 therefore changes both.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(S(c.chart8, "Series38").label(k), t.memo5[k]);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(S(c.chart1, "Series16").label(k), t.memo5[7 + k]);
    for (int r6 = 0; r6 < 7; ++r6)
        EXPECT_EQ(S(c.chart3, "Series6").label(r6), t.memo5[r6]);
}

// Every input is a different number, so a swapped pair or a shifted index shows up as a wrong
// value. DeriveFromTrigramTable is not called, because the pairs are set directly.
TEST(KrvViews, PairsGoSecondToYinFirstToYangAndTheBalanceChartReordersThem) {
    KrvCharts c;
    TKRV2_3 r;
    for (int k = 0; k < 6; ++k) {
        r.rowPair[k][0] = 10 * k + 1; // yang
        r.rowPair[k][1] = 10 * k + 2; // yin
    }
    for (int p = 0; p < 3; ++p) {
        r.P[p][0] = 100 + p;
        r.P[p][1] = 200 + p;
    }
    drawKrvViews(c, r, sourceKrvTexts());
    EXPECT_EQ(ys(c.chart8, "Series38"), (std::vector<double>{1, 11, 21, 31, 41, 51}));
    EXPECT_EQ(ys(c.chart8, "Series37"), (std::vector<double>{2, 12, 22, 32, 42, 52}));
    EXPECT_EQ(ys(c.chart1, "Series16"), (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(ys(c.chart1, "Series15"), (std::vector<double>{200, 201, 202}));

    // L = GB LR SI HT ST SP LI LU BL KI TE PC, picked in the chart's own order.
    const double L[12] = {1, 2, 11, 12, 21, 22, 31, 32, 41, 42, 51, 52};
    // Each entry is an index into L for the chart position j. For j = 2 it is 7, so the point
    // takes L[7] = 32, the yin half of pair 3, and must carry the label LU. The value and label
    // orders have to change together.
    const int order[12] = {0, 1, 7, 6, 4, 5, 11, 10, 8, 9, 3, 2};
    const char* labels[12] = {"GB", "LR", "LU", "LI", "ST", "SP",
                              "PC", "TE", "BL", "KI", "HT", "SI"};
    const ChartSeries& s = S(c.chart13, "Series7");
    ASSERT_EQ(s.count(), 12);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(s.y(j), L[order[j]]) << j;
        EXPECT_EQ(s.label(j), QString::fromLatin1(labels[j])) << j;
    }
}

// Cells hold row * 100 + m, so no two are equal and a transposed grid cannot pass.
TEST(KrvViews, MatrixGridHoldsSevenRowsAndRedrawsReplaceThePoints) {
    KrvCharts c;
    TKRV2_3 r;
    for (int row = 0; row < 6; ++row)
        for (int m = 0; m < 12; ++m)
            r.trigramTable[row][m] = row * 100 + m;
    r.DeriveFromTrigramTable();
    // The second pass draws into charts that are already filled; if points were appended, the grid
    // would hold 168 instead of 84.
    for (int pass = 0; pass < 2; ++pass)
        drawKrvViews(c, r, sourceKrvTexts());
    const ChartSeries& g = S(c.chart2, "ColorGridSeries1");
    ASSERT_EQ(g.count(), 84);
    for (int row = 0; row < 7; ++row)
        for (int m = 0; m < 12; ++m) {
            // Points are stored row by row, twelve to a row. Row 2, meridian 3 is point 27, with x
            // = 3, z = 3 and y = 203. The seventh row has no trigram cells and shows the column
            // sums instead.
            const ChartPoint& p = g.point(row * 12 + m);
            EXPECT_EQ(p.x, m);
            EXPECT_EQ(p.z, row + 1);
            EXPECT_TRUE(p.label.isEmpty());
            EXPECT_DOUBLE_EQ(p.y, row < 6 ? r.trigramTable[row][m] : r.colSum[m]);
        }
    EXPECT_EQ(S(c.chart9, "Series24").count(), 12);
    const ChartAxis& left = c.chart2.axis(AxisId::Left);
    // Rows occupy z = 1 to 7, so the range 1 to 8 leaves one unit for each row, and the inverted
    // axis puts the first row at the top.
    EXPECT_EQ(left.minimum, 1);
    EXPECT_EQ(left.maximum, 8);
    EXPECT_TRUE(left.inverted);
    EXPECT_EQ(left.increment, 1);
}

TEST(KrvViews, StoredResultDrawsNoTensionBars) {
    KrvCharts c;
    TKRV2_3 r = uniform(5.0);
    r.yangPercent = 50;
    drawKrvViews(c, r, sourceKrvTexts(), true);
    // Drawn over a result that had bars, so this call has to clear the old points as well as skip
    // new ones. The fourth argument decides it; the record is the same in both calls.
    drawKrvViews(c, r, sourceKrvTexts(), false);
    for (const char* n : {"Series8", "Series9", "Series10"})
        EXPECT_EQ(S(c.chart7, n).count(), 0) << n;
    EXPECT_EQ(c.chart7.settings().foot,
              QStringList{QStringLiteral("Напряженность и баланс не хранятся в списке статистики")});
    // A computed result afterwards brings the bars back.
    drawKrvViews(c, r, sourceKrvTexts(), true);
    EXPECT_EQ(ys(c.chart7, "Series9"), std::vector<double>{50});
    EXPECT_TRUE(c.chart7.settings().foot.isEmpty());
}

// The labels are swapped on charts that are already drawn, without another draw call. The Russian
// title of chart9 must survive, which shows that only point labels are touched.
TEST(KrvViews, EnglishLabelsReplaceThePointLabelsOnly) {
    KrvCharts c;
    drawKrvViews(c, uniform(1.0), sourceKrvTexts());
    setKrvPointLabels(c, krvEnglishLabels());
    EXPECT_EQ(S(c.chart3, "Series6").label(6), QStringLiteral("Fulness"));
    EXPECT_EQ(S(c.chart8, "Series38").label(0), QStringLiteral("Wind"));
    EXPECT_EQ(S(c.chart1, "Series16").label(2), QStringLiteral("Vata"));
    EXPECT_EQ(S(c.chart7, "Series8").label(0), QStringLiteral("Yin"));
    EXPECT_EQ(S(c.chart7, "Series9").label(0), QStringLiteral("Yang"));
    EXPECT_EQ(c.chart9.settings().title, QStringList{QStringLiteral("Циркуляция Ци")});
    EXPECT_EQ(krvEnglishLabels().size(), 22);
}

// The time and both ids come from the engine packet, while name and age come from the window
// packet. Filling only those fields in each shows which packet the caption reads.
TEST(KrvViews, CaptionOfAComputedRecording) {
    TPulsWavePacket engine, window;
    engine.Created = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 5, 31)));
    engine.UserID = 12;
    engine.RegID = 345;
    window.FIO = QStringLiteral("Иванов И.");
    window.Age = 45;
    EXPECT_EQ(krvCaption(sourceKrvTexts(), QStringLiteral("КРВ 2.3.71SG"), engine, window),
              QStringLiteral("КРВ анализ КРВ 2.3.71SG-17.12.2026 10:05  - Иванов И.-45 12/345"));
    // An empty name is replaced by three dots, so the caption still has something before the date.
    EXPECT_EQ(storedKrvCaption(QString(), engine.Created), QStringLiteral("... 17.12.2026 10:05"));
    EXPECT_EQ(storedKrvCaption(QStringLiteral("Петров П."), engine.Created),
              QStringLiteral("Петров П. 17.12.2026 10:05"));
    // This form uses dashes and includes the seconds, unlike the two captions above, which stop at
    // minutes.
    EXPECT_EQ(unsavedKrvCaption(engine.Created), QStringLiteral("Reg. data 17-12-2026 10:05:31"));
}

// One row of the table: the inputs and the two texts that depend on the period.
struct WaveCase {
    double period;
    double amplitude; // of the samples
    const char* arrow;
    const char* codePrefix;
};

TEST(KrvViews, PulseWaveTable) {
    // The rate is 60 / period: 0.2 gives 300 and 0.8 gives 75. Periods below 0.01 count as 1.0,
    // hence 60 for both 0 and 0.005. The prefix is the rate in hexadecimal, 75 being 4B; a rate of
    // 300 stops at FE, which is 254, and 60 / 61 is cut down to 0 although the label rounds it to
    // 1.0.
    const WaveCase cases[] = {
        {0.2, 300, " 300.0 bpm", "FE"},
        {61, 300, "   1.0 bpm", "0"},
        {0, 300, "  60.0 bpm", "3C"},
        {0.005, 0.5, "  60.0 bpm", "3C"},
        {0.8, 0.5, "  75.0 bpm", "4B"},
    };
    const KrvTexts t = sourceKrvTexts();
    for (const WaveCase& w : cases) {
        SCOPED_TRACE(w.arrow);
        TDataKRV live{};
        const int i = 9;
        live.w[i] = w.period;
        TEDATA wave;
        std::vector<double> v(128);
        for (int j = 0; j < 128; ++j) {
            // The added third harmonic gives the signature more than one component to work on. The
            // same samples go to the live curve and to the wave, since the plot reads the first
            // and the code needs the second.
            v[static_cast<std::size_t>(j)] = w.amplitude * std::sin(2 * M_PI * j / 128) +
                                             0.3 * w.amplitude * std::cos(2 * M_PI * 3 * j / 128);
            live.curve[i][j] = v[static_cast<std::size_t>(j)];
        }
        wave.SetData(v.data(), 128);
        KrvCharts charts;
        drawKrvPulseWave(charts.chart14, i, live, wave, t);
        const ChartModel& c = charts.chart14;
        const double T = w.period < 0.01 ? 1.0 : w.period;
        // Spacing of the samples along x. A period of 0.8 gives 6.25, and the substituted period
        // of 1.0 gives 7.8125.
        const double dx = T * 1000 / 128;
        const ChartSeries& s = S(c, "Series30");
        // 128 samples followed by 20 zero points, which extend the line beyond the end of the
        // wave.
        ASSERT_EQ(s.count(), 148);
        for (int j = 128; j < 148; ++j)
            EXPECT_EQ(s.y(j), 0.0);
        EXPECT_DOUBLE_EQ(s.x(147), 147 * dx);
        EXPECT_DOUBLE_EQ(s.y(5), live.curve[i][5]);
        const ChartSeries& a = S(c, "Series43");
        ASSERT_EQ(a.count(), 1);
        EXPECT_EQ(a.label(0), QString::fromLatin1(w.arrow));
        // Both ends share the x of the last real sample, index 127, so the arrow is vertical and
        // ends on the zero line.
        EXPECT_DOUBLE_EQ(a.point(0).x, 127 * dx);
        EXPECT_DOUBLE_EQ(a.point(0).x2, 127 * dx);
        EXPECT_EQ(a.point(0).y2, 0.0);
        const ChartAxis& bottom = c.axis(AxisId::Bottom);
        EXPECT_DOUBLE_EQ(bottom.maximum, 148 * dx);
        EXPECT_EQ(bottom.minimum, 0);
        const ChartAxis& left = c.axis(AxisId::Left);
        // Samples of this size would be magnified to full height by automatic scaling, so the axis
        // is fixed at -100 to 100. The arrow then starts at 40, two fifths of that limit.
        if (w.amplitude < 1) {
            EXPECT_FALSE(left.automatic);
            EXPECT_EQ(left.minimum, -100);
            EXPECT_EQ(left.maximum, 100);
            EXPECT_DOUBLE_EQ(a.point(0).y, 40.0);
        } else {
            EXPECT_TRUE(left.automatic);
        }
        EXPECT_EQ(c.settings().title, QStringList{QStringLiteral("Желчный пузырь")});
        ASSERT_EQ(c.settings().foot.size(), 2);
        EXPECT_EQ(c.settings().foot[0], QStringLiteral("Идентификационный код"));
        const QString code = c.settings().foot[1];
        EXPECT_TRUE(code.startsWith(QString::fromLatin1(w.codePrefix))) << code.toStdString();
        // The signature adds 16 characters after the prefix, whose own length varies from one to
        // two.
        EXPECT_EQ(code.size(), static_cast<int>(std::strlen(w.codePrefix)) + 16);
        EXPECT_EQ(c.settings().background.gradientEnd, analysisObjects()[9].endColor);
        EXPECT_EQ(c.settings().background.gradientStart, QColor(Qt::white));
        EXPECT_FALSE(c.settings().background.gradientMiddle.isValid());
    }
}

TEST(KrvViews, PulseWaveOfTheLargestSampleAndOutOfRangeCurves) {
    TDataKRV live{};
    live.w[7] = 1.0;
    // A single negative sample sets the peak, so the height must come from the absolute value: 0.4
    // * 300 = 120.
    live.curve[7][40] = -300;
    TEDATA wave;
    KrvCharts charts;
    drawKrvPulseWave(charts.chart14, 7, live, wave, sourceKrvTexts());
    EXPECT_DOUBLE_EQ(S(charts.chart14, "Series43").point(0).y, 120.0);
    EXPECT_TRUE(charts.chart14.axis(AxisId::Left).automatic);
    // Without coefficients the signature is "...".
    EXPECT_EQ(charts.chart14.settings().foot[1], QStringLiteral("3C..."));

    // Both indexes lie outside the drawable curves and follow a valid drawing, so the old points
    // and title must disappear and the left axis must return to a fixed range.
    for (int i : {19, -1}) {
        drawKrvPulseWave(charts.chart14, i, live, wave, sourceKrvTexts());
        EXPECT_EQ(S(charts.chart14, "Series30").count(), 0);
        EXPECT_EQ(S(charts.chart14, "Series43").count(), 0);
        EXPECT_TRUE(charts.chart14.settings().title.isEmpty());
        EXPECT_EQ(charts.chart14.axis(AxisId::Left).minimum, -500);
        EXPECT_FALSE(charts.chart14.axis(AxisId::Left).automatic);
    }
    // Curves 0..6 have no organ name.
    drawKrvPulseWave(charts.chart14, 3, live, wave, sourceKrvTexts());
    // A list holding one empty string, unlike the empty list expected for an index out of range:
    // the curve is drawn, but its title line is blank.
    EXPECT_EQ(charts.chart14.settings().title, QStringList{QString()});
}

} // namespace
