// The Qi of an analysis object and what the U-Sin, circulation, curvature and syndrome
// views make of it, without widgets: truncation, the whole person's mean, the bars, the
// star's nodes, and the syndrome texts byte for byte (also under a comma-decimal locale).
#include "core/qi/qiresults.h"
#include "platform/charts/chartmodel.h"
#include "views/vez/vezobjects.h"
#include "views/vez/pages/vezqi.h"
#include "views/vez/pages/vezqiviews.h"
#include "views/vez/pages/vezstar.h"
#include "views/vez/pages/vezsyndromes.h"
#include "tests/views/vez/vez_qi_fixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace vez;

namespace {

constexpr int kGallBladder = 9; // a Wood organ
constexpr int kLiver = 10;      // Wood, zero row
constexpr int kStomach = 15;    // Earth, zero row
constexpr int kTripleBurner = 17;

// qi holds the six shares in percent and dqi their deviations from QiNorm, both in factor order.
// They start at zero, so a failed calculation leaves zeros.
struct ObjectQi {
    FactorValues qi{};
    FactorValues dqi{};
};

// Uses EXPECT because googletest's ASSERT macros need a function returning void. After a failure
// the caller goes on with the zeros.
ObjectQi calc(const QiResults& r, int object) {
    ObjectQi q;
    EXPECT_TRUE(CalcObjectQi(r, object, kFixtureHourElement, q.qi, q.dqi));
    return q;
}

// Compares as many positions as want holds, so a shorter list checks just the leading ones. It
// must not be longer than the six factors.
void expectValues(const FactorValues& got, std::initializer_list<double> want, double tol,
                  const char* what) {
    int j = 0;
    for (double w : want) {
        EXPECT_NEAR(got[j], w, tol) << what << " position " << j;
        ++j;
    }
}

// Computes the syndromes and formats them under the object's translated name. The object also
// indexes ObjectTexts, so it must be a valid one; out-of-range objects are tested on
// ComputeSyndromes directly.
QStringList syndromeText(const QiResults& r, int object) {
    Syndromes s;
    EXPECT_TRUE(ComputeSyndromes(r, object, kFixtureHourElement, s));
    return SyndromeText(s, QStringLiteral("Обьект"),
                        QCoreApplication::translate("TVezForm", ObjectTexts[static_cast<std::size_t>(object)]));
}

SyndromeChart syndromeChart(const QiResults& r, int object) {
    Syndromes s;
    EXPECT_TRUE(ComputeSyndromes(r, object, kFixtureHourElement, s));
    return SyndromeChartValues(s);
}

// An Earth organ with a zero row: equal sides go to Yin, and the empty side reads 0.00 %.
const QStringList kStomachFindings{
    "\t     0.00%  Синдром Инь",
    "\t     0.00%  Пустота Инь",
    "\t   0%  Холод (недостаток Ци Огня)",
    "\t   0%  Ци Холод max избыток",
    "\t   0%  Ци Холод max недостаток",
    "\t   100%  Стабильность обьекта",
};

// The size check comes first because the loop indexes got by the length of want. The ASSERT leaves
// only this helper, so the calling test carries on. Comparing std::string values checks the UTF-8
// bytes.
void expectLines(const QStringList& got, const QStringList& want) {
    ASSERT_EQ(got.size(), want.size()) << got.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i;
}

// Switches the C library to a comma-decimal locale for a scope, when one is installed.
class CommaLocale {
public:
    // Calling setlocale with a null name only queries. Its result is copied at once, since a later
    // call may overwrite that buffer. The first installed name wins; a failed attempt leaves the
    // locale as it was, and active_ stays false if none is found.
    CommaLocale() {
        const char* prev = std::setlocale(LC_ALL, nullptr);
        saved_ = prev ? prev : "C";
        for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
    }
    // The locale belongs to the whole process, so it is put back even when the test leaves early
    // through GTEST_SKIP; later tests would otherwise run with it.
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

} // namespace

TEST(VezQi, TruncationTable) {
    const double big = 1e30;
    // Truncation goes towards zero, so -0.0299 gives -0.02 and not -0.03. Huge inputs stop at the
    // limits of a 32-bit int before scaling back, because converting an out-of-range double to int
    // is undefined in C++. NaN gives 0.
    const struct {
        double x;
        double want;
    } cases[] = {
        {0.29, 0.28}, // the product 28.999999999999996 truncates
        {0.0299, 0.02},
        {-0.0299, -0.02},
        {1.2345, 1.23},
        {-2.0101, -2.01},
        {big, 2147483647 * 0.01},
        {-big, -2147483648.0 * 0.01},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TruncateHundredths(c.x), c.want) << c.x;
    // -0.0 compares equal to 0.0, so the sign bit has to be tested by itself.
    EXPECT_FALSE(std::signbit(TruncateHundredths(-0.004))) << "a truncated zero is +0";
}

TEST(VezQi, ObjectQiOfAnOrganTheWholePersonAndOutOfRange) {
    const QiResults r = qiFixture();
    const ObjectQi organ = calc(r, kGallBladder);
    // Each qi is its norm plus the deviation: 25 + 1.23 = 26.23 and 12.5 - 2.01 = 10.49. The norms
    // behind these rows are 12.5, 25, 12.5, 12.5, 25 and 12.5, which add up to 100.
    expectValues(organ.dqi, {0.02, 1.23, 0.91, -2.01, -0.56, 0.40}, 1e-12, "organ dqi");
    expectValues(organ.qi, {12.52, 26.23, 13.41, 10.49, 24.44, 12.90}, 1e-12, "organ qi");

    // The whole person: the mean over the six elements, each in its own order, untruncated.
    const ObjectQi person = calc(r, 0);
    expectValues(person.qi, {12.5133667, 25.1146167, 12.6983167, 12.299, 25.0380667, 12.3366333},
                 1e-6, "person qi");
    for (int j = 0; j < kFactorCount; ++j)
        EXPECT_NEAR(person.dqi[j], person.qi[j] - QiNorm[static_cast<std::size_t>(j)], 1e-12);

    // Filled with 7 beforehand, so that a write by a rejected call would show.
    FactorValues qi{7, 7, 7, 7, 7, 7}, dqi{7, 7, 7, 7, 7, 7};
    for (int object : {-1, 19, 100})
        EXPECT_FALSE(CalcObjectQi(r, object, 1, qi, dqi)) << object;
    EXPECT_EQ(qi[0], 7.0) << "nothing written for an object outside 0..18";
}

TEST(VezQi, CirculationBarsOfAnOrgan) {
    const ObjectQi q = calc(qiFixture(), kGallBladder);
    // Height and label are both rounded to one decimal, 26.23 becoming 26.2. The last three
    // factors point downwards through a negative height, while their labels stay positive and are
    // padded to a fixed width.
    const auto bars = QiCirculationBars(q.qi, 0);
    const char* labels[] = {"  12.5%", "  26.2%", "  13.4%", "  10.5%", "  24.4%", "  12.9%"};
    const double heights[] = {12.5, 26.2, 13.4, -10.5, -24.4, -12.9};
    const int colourObjects[] = {5, 2, 3, 4, 1, 6};
    for (int j = 0; j < kFactorCount; ++j) {
        const auto& b = bars[static_cast<std::size_t>(j)];
        EXPECT_EQ(b.label.toStdString(), labels[j]) << j;
        EXPECT_DOUBLE_EQ(b.height, heights[j]) << j;
        EXPECT_EQ(b.colour, objectEndColour(colourObjects[j])) << j;
    }
}

TEST(VezQi, CurvatureOrdersAscendingAndLeavesPercentages) {
    // q is not const here, because QiCurvatureBars rewrites dqi in place. Each deviation becomes a
    // percentage of its norm: 0.02 / 12.5 is 0.16 % and -2.01 / 12.5 is -16.08 %.
    ObjectQi q = calc(qiFixture(), kGallBladder);
    const auto bars = QiCurvatureBars(q.dqi, 0);
    const struct {
        const char* name;
        double height;
    } want[] = {{"Сухость", -16.08}, {"Жар", -2.24}, {"Влажность", 0.16},
                {"Огонь", 3.2},      {"Ветер", 4.92}, {"Холод", 7.28}};
    ASSERT_EQ(bars.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(bars[i].label.toStdString(), want[i].name) << i;
        EXPECT_NEAR(bars[i].height, want[i].height, 1e-9) << i;
    }
    // The colour travels with its factor through the sort: this bar is factor 3, which the
    // circulation bars colour by object 4 as well.
    EXPECT_EQ(bars[0].colour, objectEndColour(4));
    // Only the bars are sorted; the percentages left in dqi keep the factor order.
    expectValues(q.dqi, {0.16, 4.92, 7.28, -16.08, -2.24, 3.2}, 1e-9, "dqi in percent");

    // All zero: the factor order stays (a stable sort).
    ObjectQi zero = calc(qiFixture(), kLiver);
    QStringList names;
    for (const QiBar& b : QiCurvatureBars(zero.dqi, 0))
        names << b.label;
    EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), "Влажность,Ветер,Холод,Сухость,Жар,Огонь");
}

TEST(VezQi, USinNodesScaleToTheLargestDeviation) {
    const ObjectQi q = calc(qiFixture(), kGallBladder);
    const USinNodes n = USinNodeValues(q.dqi, 0);
    EXPECT_EQ(n.selfElement, 0);
    // The values are absolute deviations divided by the largest, here 2.01, and rearranged from
    // factor order to node order. Node 0 takes factor 1, 1.23 / 2.01 = 0.61194, and node 1 takes
    // factor 4, 0.56 / 2.01 = 0.27861.
    const double values[] = {0.61194, 0.27861, 0.00995, 1.0, 0.45274, 0.19900};
    // The sign, lost in the value, survives in the share: 0.9 for a positive deviation and 0.1
    // otherwise, so nodes 1 and 3, fed by -0.56 and -2.01, get 0.1.
    const double fractions[] = {0.9, 0.1, 0.9, 0.1, 0.9, 0.9};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(n.value[k], values[k], 1e-5) << k;
        EXPECT_EQ(n.fraction[k], fractions[k]) << k;
    }
    // All zero: radii 0 (the largest counts as 1), every share 0.1.
    const ObjectQi zero = calc(qiFixture(), kLiver);
    const USinNodes z = USinNodeValues(zero.dqi, 0);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(z.value[k], 0.0);
        EXPECT_EQ(z.fraction[k], 0.1);
    }
    // Minister Fire puts Fire at the top.
    EXPECT_EQ(USinNodeValues(zero.dqi, ObjectElement(kTripleBurner, 0)).selfElement, 1);
    EXPECT_EQ(ObjectElement(0, 3), 3) << "the whole person takes the hour's element";
}

TEST(VezQi, SyndromeTextsByteForByte) {
    const QiResults r = qiFixture();
    expectLines(syndromeText(r, kGallBladder), gallBladderSyndromeText());
    expectLines(syndromeText(r, 0), personSyndromeText());
    const QStringList stomach = syndromeText(r, kStomach);
    // The findings start at index 15, after the lines that come before them in the full text.
    expectLines(stomach.mid(15), kStomachFindings);
    // The report's copy: a blank line and the six findings.
    expectLines(SyndromeReportLines(stomach), QStringList{" "} + kStomachFindings);

    Syndromes s;
    EXPECT_FALSE(ComputeSyndromes(r, 19, 1, s));
    EXPECT_FALSE(ComputeSyndromes(r, -1, 1, s));
}

TEST(VezQi, SyndromeTextsIgnoreACommaDecimalLocale) {
    // The locale must be switched before any text is formatted, and the object has to live to the
    // end of the test.
    CommaLocale comma;
    // Without a comma locale the comparison would pass without proving anything, so the test
    // reports a skip instead.
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale is installed";
    const QiResults r = qiFixture();
    expectLines(syndromeText(r, kGallBladder), gallBladderSyndromeText());
    expectLines(syndromeText(r, 0), personSyndromeText());
}

TEST(VezQi, SyndromeChartValues) {
    const QiResults r = qiFixture();
    // Index 0 is Yang and 1 is Yin, and full and rest add up to qi: 43.6395 + 19.5505 = 63.19.
    // Percentages are cut, not rounded, and the partner label is the remainder to 100. For the
    // whole person 62.83 of 99.98 is 62.84 %, shown as 62 %, which makes the other side 38 %;
    // 1.0041 of 37.15 is 2.7 %, shown as 2 % and 98 %.
    const struct {
        int object;
        double qi[2];
        const char* qiLabel[2];
        double full[2];
        const char* fullLabel[2];
        double rest[2];
        const char* restLabel[2];
    } cases[] = {
        {kGallBladder, {63.19, 36.8}, {"Ян 63%", "Инь 37%"}, {43.6395, 14.5205}, {"69%", "39%"},
         {19.5505, 22.2795}, {"31%", "61%"}},
        {0, {62.83, 37.15}, {"Ян 62%", "Инь 38%"}, {62.83, 1.0041}, {"100%", "2%"},
         {0.0, 36.1459}, {"0%", "98%"}},
        // Both sides empty: each shows all of its Qi as the excess share.
        {kStomach, {50, 50}, {"Ян 50%", "Инь 50%"}, {50, 50}, {"100%", "100%"}, {0, 0},
         {"0%", "0%"}},
    };
    for (const auto& c : cases) {
        const SyndromeChart v = syndromeChart(r, c.object);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(v.qi[k], c.qi[k], 1e-4) << c.object << " side " << k;
            EXPECT_EQ(v.qiLabel[k].toStdString(), c.qiLabel[k]) << c.object;
            EXPECT_NEAR(v.full[k], c.full[k], 1e-4) << c.object << " side " << k;
            EXPECT_EQ(v.fullLabel[k].toStdString(), c.fullLabel[k]) << c.object;
            EXPECT_NEAR(v.rest[k], c.rest[k], 1e-4) << c.object << " side " << k;
            EXPECT_EQ(v.restLabel[k].toStdString(), c.restLabel[k]) << c.object;
        }
    }
    // Sides that sum to nothing (never from real data) give a share of 0, not a NaN label.
    Syndromes empty;
    EXPECT_EQ(SyndromeChartValues(empty).qiLabel[0].toStdString(), "Ян 0%");
}

TEST(VezQi, ChartsTakeTheBarsInTheirDesignedSeries) {
    const QiResults r = qiFixture();
    ChartModel circulation;
    ObjectQi q = calc(r, kGallBladder);
    DrawQiCirculation(circulation, QiCirculationBars(q.qi, 0), QStringLiteral("Желчный пузырь"), 9);
    const ChartSeries* s16 = circulation.findSeries(QStringLiteral("Series16"));
    ASSERT_NE(s16, nullptr);
    ASSERT_EQ(s16->count(), 6);
    EXPECT_EQ(s16->y(3), -10.5);
    EXPECT_EQ(s16->label(1).toStdString(), "  26.2%");
    EXPECT_EQ(circulation.settings().title, QStringList{QStringLiteral("Желчный пузырь")});
    EXPECT_EQ(circulation.settings().background.gradientEnd, objectEndColour(9));

    ChartModel curvature;
    DrawQiCurvature(curvature, QiCurvatureBars(q.dqi, 0), QStringLiteral("x"), 9);
    // This call starts from the percentages the first one left in dqi, so the heights differ; the
    // point count is what shows that the series was not appended to.
    DrawQiCurvature(curvature, QiCurvatureBars(q.dqi, 0), QStringLiteral("x"), 9);
    EXPECT_EQ(curvature.findSeries(QStringLiteral("Series7"))->count(), 6) << "cleared and refilled";

    ChartModel syndromes;
    Syndromes s;
    ASSERT_TRUE(ComputeSyndromes(r, kGallBladder, 1, s));
    DrawSyndromeChart(syndromes, SyndromeChartValues(s), QStringLiteral("x"), 9);
    // Each series holds one point per side, Yang and then Yin.
    for (const char* name : kSyndromeSeries) {
        const ChartSeries* series = syndromes.findSeries(QString::fromLatin1(name));
        ASSERT_NE(series, nullptr) << name;
        EXPECT_EQ(series->count(), 2) << name;
    }
    // Point 1 is Yin's full share, 14.5205 of 36.8, cut to 39 %.
    EXPECT_EQ(syndromes.findSeries(QStringLiteral("Series11"))->label(1).toStdString(), "39%");
}
