// The VEZ analysis window's logic without widgets: objects and their waves, the hour's
// element, captions, the pulse-wave chart, view changes, sizes, the three-matrix plan and
// the routing of keys and double-clicks.
#include "core/krv/channelorder.h"
#include "core/signal/dayperiod.h"
#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"
#include "platform/charts/chartmodel.h"
#include "views/vez/vezcaption.h"
#include "views/vez/vezlayout.h"
#include "views/vez/vezobjects.h"
#include "views/vez/pages/vezpulsewave.h"
#include "views/vez/vezviewcontroller.h"
#include "views/vez/vezviewsizes.h"
#include "views/vez/vezwaves.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vez;

namespace {

// The default of 128 is the length the object-wave builder and the pulse page work with here; the
// short-wave test passes 64 to fall below it.
std::vector<double> constant(double v, int n = 128) {
    return std::vector<double>(static_cast<std::size_t>(n), v);
}

// A mean plus one pure third harmonic of amplitude 100, so the expected code has a single non-zero
// harmonic digit. With mean 20 the first value is 120.
std::vector<double> harmonicWave(double mean) {
    std::vector<double> w(128);
    for (int i = 0; i < 128; ++i) {
        const double th = 2.0 * std::numbers::pi * i / 128.0;
        w[static_cast<std::size_t>(i)] = mean + 100.0 * std::cos(3 * th);
    }
    return w;
}

// Channel s holds 128 values s + 1 with period 0.6 + 0.05 s.
TPulsWavePacket steppedPacket() {
    // The values and periods differ from channel to channel, so a swapped channel shows up in the
    // sums. Channel 1 holds 2 with period 0.65, the twelve values add up to 78, and the periods
    // average 0.6 + 0.05 * 5.5 = 0.875.
    TPulsWavePacket p;
    for (int s = 0; s < 12; ++s) {
        const auto v = constant(s + 1.0);
        p.SetChannel(v.data(), 128, 0.6 + 0.05 * s, s);
    }
    return p;
}

// Goes through the same conversion as the rest of the program, so the expected times need no
// hand-computed day numbers.
double dayNumber(int y, int mo, int d, int h, int mi) {
    return daytime::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi)));
}

} // namespace

// Objects run from 0 to 18: 0 is the whole person, 1 to 6 are the element objects and 7 to 18 the
// organs. Organ 7 + i reads the channel at position i of the channel order, not channel i.
TEST(VezObjects, OrgansTakeTheirChannelsThroughTheChannelOrder) {
    const auto& objects = analysisObjects();
    for (int i = 0; i < 12; ++i) {
        const AnalysisObject& o = objects[static_cast<std::size_t>(7 + i)];
        EXPECT_EQ(o.kind, AnalysisObjectKind::Organ);
        EXPECT_EQ(organChannel(7 + i), ChannelOrder[static_cast<std::size_t>(i)]) << i;
        // Both organs of a pair share the element of their element object.
        EXPECT_EQ(o.elementRow, objects[static_cast<std::size_t>(1 + i / 2)].elementRow) << i;
    }
    // 6 and 19 are the nearest numbers on either side of the organs, and both must give -1 rather
    // than an index into the channel table.
    EXPECT_EQ(organChannel(6), -1);
    EXPECT_EQ(organChannel(19), -1);
    // Fixed numbers at both ends catch a change to the order table itself, which the loop would
    // follow without failing.
    EXPECT_EQ(organChannel(7), 1);
    EXPECT_EQ(organChannel(18), 11);
    // A number outside 0 to 18 gets plain white, so a caller can ask for a colour without checking
    // the range first.
    EXPECT_EQ(objectEndColour(19), QColor(Qt::white));
    EXPECT_EQ(objectEndColour(-1), QColor(Qt::white));
    EXPECT_EQ(objectEndColour(12), QColor(94, 94, 255));
}

// An organ takes its channel as it is. An element object adds the values of its two organs but
// averages their periods, and the whole person does the same over all twelve channels.
TEST(VezObjectWaves, SumsAndMeansOfTheOrgans) {
    const TPulsWavePacket p = steppedPacket();
    ObjectWaveArray waves;
    ObjectPeriodArray periods{};
    BuildObjectWaves(p, waves, periods);
    struct Case {
        int object;
        double value;
        double period;
    };
    // Object 1 joins organs 7 and 8: 2 + 8 = 10, with period (0.65 + 0.95) / 2 = 0.8. Object 2
    // joins 9 and 10: 1 + 7 = 8 and (0.6 + 0.9) / 2 = 0.75. Organ 18 reads channel 11, hence 12
    // and 1.15.
    const Case cases[] = {
        {7, 2, 0.65},  {8, 8, 0.95},   {9, 1, 0.6},    {10, 7, 0.9},
        {1, 10, 0.8},  {2, 8, 0.75},   {0, 78, 0.875}, {18, 12, 1.15},
    };
    for (const Case& c : cases) {
        const TEDATA& w = waves[static_cast<std::size_t>(c.object)];
        ASSERT_EQ(w.count(), 128) << c.object;
        for (double v : w.values())
            ASSERT_NEAR(v, c.value, 1e-12) << c.object;
        EXPECT_NEAR(periods[static_cast<std::size_t>(c.object)], c.period, 1e-12) << c.object;
        // Every wave ends transformed: its mean is the first cosine coefficient.
        ASSERT_TRUE(w.hasCoefficients()) << c.object;
        EXPECT_NEAR(w.cosCoef()[0], c.value, 1e-9) << c.object;
    }
}

TEST(VezObjectWaves, AnEmptyChannelLeavesItsOrganAtZeros) {
    TPulsWavePacket p = steppedPacket();
    // Channel 1 is the one organ 7 reads. Its wave and its period are emptied together, as for a
    // channel that was never recorded.
    p.Channel[1] = TEDATA();
    p.TPLS[1] = 0.0;
    ObjectWaveArray waves;
    ObjectPeriodArray periods{};
    // A previous build's values must not survive.
    waves[7].Fill(5.0, 128);
    BuildObjectWaves(p, waves, periods);
    // The organ still gets a full wave of 128 zeros, so code that draws or adds it up needs no
    // special case for a missing channel.
    ASSERT_EQ(waves[7].count(), 128);
    for (double v : waves[7].values())
        ASSERT_EQ(v, 0.0);
    EXPECT_EQ(periods[7], 0.0);
    EXPECT_NEAR(waves[1].values()[0], 8.0, 1e-12); // element Fire: only the heart
    // The whole person loses just the missing channel's share: 78 - 2 = 76.
    EXPECT_NEAR(waves[0].values()[0], 76.0, 1e-12);
}

// The creation time selects an element, and the element selects the organ whose colours stand for
// the whole person. The element index is not an object number: element 1 leads to organ 7, element
// 0 to organ 9 and element 3 to organ 13.
TEST(VezObjects, HourElementAndTheColoursOfTheWholePerson) {
    const TPULS_MAN dayPeriods;
    struct Case {
        double created;
        int element;
        int organ;
        QColor colour;
    };
    // 23:30 and a creation value of 0.0 both land on element 0, so a recording without a time
    // still gets valid colours.
    const Case cases[] = {
        {dayNumber(2026, 12, 17, 12, 0), 1, 7, QColor(255, 183, 183)},
        {dayNumber(2026, 12, 17, 5, 0), 3, 13, QColor(208, 255, 255)},
        {dayNumber(2026, 12, 17, 23, 30), 0, 9, QColor(179, 255, 198)},
        {0.0, 0, 9, QColor(179, 255, 198)},
    };
    for (const Case& c : cases) {
        const int e = HourElement(dayPeriods, c.created);
        EXPECT_EQ(e, c.element) << c.created;
        EXPECT_EQ(colourObject(0, e), c.organ);
        EXPECT_EQ(objectEndColour(colourObject(0, e)), c.colour);
        // The hour matters for object 0 alone; an organ such as 12 keeps its own colours whatever
        // the element.
        EXPECT_EQ(colourObject(12, e), 12);
    }
}

// The recording caption joins date, time, name, age and the two numbers in a fixed layout, then
// adds one word taken from the recording type.
TEST(VezCaption, RecordingAndCopyCaptions) {
    TPulsWavePacket p;
    p.Created = dayNumber(2026, 12, 17, 12, 0);
    p.FIO = QStringLiteral("Иванов И.П.");
    p.Age = 45;
    p.UserID = 12;
    p.RegID = 345;
    const QString head = QStringLiteral("17.12.2026 12:00  - Иванов И.П.-45 12/345, ");
    // The type is cut at its first space, not at a hyphen, so "Trigram 1-16" gives "Trigram" while
    // "Ce-May 12" keeps "Ce-May". An empty type falls back to "Ce-May".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Trigram 1-16"), QStringLiteral("Trigram")},
        {QString(), QStringLiteral("Ce-May")},
        {QStringLiteral("Ce-May 12"), QStringLiteral("Ce-May")},
    };
    for (const auto& [type, word] : cases) {
        p.Type = type;
        EXPECT_EQ(AnalysisCaption(p), head + word) << type.toStdString();
    }
    // Single digits show the padding: hours, minutes and seconds are filled to two places and
    // milliseconds to three, so 9:05:07 and 42 ms read 09:05:07:042.
    const double now = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7, 42)));
    EXPECT_EQ(CopyCaption(QStringLiteral("A"), QStringLiteral("копия от"), now),
              QStringLiteral("A копия от 09:05:07:042"));
}

namespace {

// The setup has to run before the accessors, because they dereference the result of the series
// lookup without a check. Series3 carries the wave and Series9 the arrow with the pulse rate.
struct PulseChart {
    ChartModel chart;
    PulseChart() { SetupPulseWaveChart(chart); }
    ChartSeries& line() { return *chart.findSeries(QStringLiteral("Series3")); }
    ChartSeries& arrows() { return *chart.findSeries(QStringLiteral("Series9")); }
    QStringList foot() const { return chart.settings().foot; }
};

const PulseWaveTexts kTexts{QStringLiteral("Тонкий кишечник"),
                            QStringLiteral("Идентификационный код")};

// The transform follows the data, so the wave arrives with its coefficients ready, in the same
// state in which BuildObjectWaves leaves its results.
TEDATA waveOf(const std::vector<double>& v) {
    TEDATA w;
    w.SetData(v.data(), static_cast<int>(v.size()));
    w.Transform();
    return w;
}

} // namespace

// Runs the whole path from packet to chart: channel 1 becomes the wave of object 7, which is then
// drawn, coded and coloured.
TEST(VezPulseWave, ObjectSevenThroughTheObjectWaves) {
    TPulsWavePacket p;
    std::vector<double> w(128);
    for (int i = 0; i < 128; ++i) {
        const double th = 2.0 * std::numbers::pi * i / 128.0;
        w[static_cast<std::size_t>(i)] = 100.0 * std::cos(3 * th) + 50.0 * std::sin(5 * th);
    }
    p.SetChannel(w.data(), 128, 0.8, 1);
    ObjectWaveArray waves;
    ObjectPeriodArray periods{};
    BuildObjectWaves(p, waves, periods);

    PulseChart c;
    EXPECT_EQ(ShowPulseWave(c.chart, 7, waves[7], periods[7], 0, kTexts), 1);
    EXPECT_EQ(c.chart.settings().title, QStringList{QStringLiteral("Тонкий кишечник")});
    // The code starts with the pulse rate in hex: 60 / 0.8 = 75 = 4B. Eight cosine digits and
    // eight sine digits follow. The cosine of order 3 puts F in the third place of the first
    // group, the sine of order 5 puts F in the fifth place of the second. Amplitudes 100 and 50
    // both give F.
    EXPECT_EQ(c.foot(), (QStringList{QStringLiteral("Идентификационный код"),
                                     QStringLiteral("4B00F000000000F000")}));
    // The line has the 128 values of the period plus 20 trailing zeros. Points lie 0.8 * 1000 /
    // 128 = 6.25 ms apart, so the axis ends at 148 * 6.25 = 925, one step past the last point.
    ASSERT_EQ(c.line().count(), 148);
    EXPECT_DOUBLE_EQ(c.line().x(1), 6.25);
    EXPECT_DOUBLE_EQ(c.line().x(147), 147 * 6.25);
    for (int i = 0; i < 128; ++i)
        ASSERT_NEAR(c.line().y(i), w[static_cast<std::size_t>(i)], 1e-9) << i;
    for (int i = 128; i < 148; ++i)
        ASSERT_EQ(c.line().y(i), 0.0) << i;
    EXPECT_EQ(c.chart.axis(AxisId::Bottom).minimum, 0.0);
    EXPECT_DOUBLE_EQ(c.chart.axis(AxisId::Bottom).maximum, 925.0);
    EXPECT_TRUE(c.chart.axis(AxisId::Left).automatic);
    const ChartBackground& bg = c.chart.settings().background;
    EXPECT_EQ(bg.style, BackgroundStyle::Gradient);
    EXPECT_EQ(bg.gradientStart, QColor(Qt::white));
    // An invalid middle colour leaves a plain two-colour gradient from white to the object's own
    // end colour.
    EXPECT_FALSE(bg.gradientMiddle.isValid());
    EXPECT_EQ(bg.gradientEnd, QColor(255, 183, 183));
}

// One wave with several periods separates the rate from the shape: the label, the first digits of
// the code and the time scale depend on the period, the fixed left axis on the wave.
TEST(VezPulseWave, ArrowRateAndCode) {
    struct Case {
        std::vector<double> wave;
        double period;
        QString code;  // the foot's second line (prefix when the signature is not pinned)
        bool wholeCode;
        double arrowFrom;
        QString label;
        bool fixedAxis;
    };
    // A period of 0 is drawn as one second, giving 60 = 3C. Period 0.2 means 300 beats: the label
    // shows them, but the code stops at FE. Period 61 gives 60 / 61 = 0.98, which the label rounds
    // to 1.0 and the code cuts to 0. The constant wave has no swing to scale by and gets the fixed
    // axis.
    const Case cases[] = {
        {harmonicWave(20.0), 0.8, QStringLiteral("4B00F0000000000000"), true, 40.0,
         QStringLiteral("  75.0 bpm"), false},
        {harmonicWave(20.0), 0.0, QStringLiteral("3C"), false, 40.0, QStringLiteral("  60.0 bpm"),
         false},
        {harmonicWave(20.0), 0.2, QStringLiteral("FE"), false, 40.0, QStringLiteral(" 300.0 bpm"),
         false},
        {harmonicWave(20.0), 61.0, QStringLiteral("0"), false, 40.0, QStringLiteral("   1.0 bpm"),
         false},
        {constant(3.0), 0.8, QStringLiteral("4B"), false, 40.0, QStringLiteral("  75.0 bpm"), true},
    };
    for (const Case& k : cases) {
        PulseChart c;
        const TEDATA w = waveOf(k.wave);
        ASSERT_EQ(ShowPulseWave(c.chart, 10, w, k.period, 0, kTexts), 1);
        // value() returns an empty string when the foot has no second line, so a missing code
        // fails the comparison instead of reading out of range.
        const QString code = c.foot().value(1);
        if (k.wholeCode)
            EXPECT_EQ(code, k.code);
        else
            EXPECT_TRUE(code.startsWith(k.code)) << code.toStdString();
        // A rate below 16 takes a single hex digit without a leading zero, so here the code has 1
        // + 16 = 17 characters instead of 18.
        if (k.code == QLatin1String("0")) {
            EXPECT_EQ(code.size(), 17) << code.toStdString();
        }
        ASSERT_EQ(c.arrows().count(), 1);
        const ChartPoint& a = c.arrows().point(0);
        // The arrow is vertical and stands at the last sample of the period, for 0.8 s at 127 *
        // 6.25 = 793.75. It runs from 40 down to 0 whatever the wave's values are.
        const double dt = DrawnPeriod(k.period) * 1000.0 / 128.0;
        EXPECT_DOUBLE_EQ(a.x, 127 * dt);
        EXPECT_DOUBLE_EQ(a.x2, 127 * dt);
        EXPECT_NEAR(a.y, k.arrowFrom, 1e-9);
        EXPECT_EQ(a.y2, 0.0);
        EXPECT_EQ(a.label, k.label);
        const ChartAxis& left = c.chart.axis(AxisId::Left);
        EXPECT_EQ(!left.automatic, k.fixedAxis);
        if (k.fixedAxis) {
            // Without a fixed range an automatic axis would have only a flat line to fit.
            EXPECT_EQ(left.minimum, -100.0);
            EXPECT_EQ(left.maximum, 100.0);
        }
    }
}

TEST(VezPulseWave, ShortWavesAndObjectsOutOfRange) {
    PulseChart c;
    // A full drawing comes first, so the empty series below prove that old points are removed and
    // not merely that none were added.
    ASSERT_EQ(ShowPulseWave(c.chart, 7, waveOf(harmonicWave(0.0)), 0.8, 0, kTexts), 1);
    ASSERT_GT(c.line().count(), 0);

    // 64 values: titles set, nothing drawn.
    EXPECT_EQ(ShowPulseWave(c.chart, 7, waveOf(constant(1.0, 64)), 0.8, 0, kTexts), 0);
    EXPECT_EQ(c.chart.settings().title, QStringList{kTexts.title});
    EXPECT_EQ(c.foot().size(), 2);
    EXPECT_EQ(c.line().count(), 0);
    EXPECT_EQ(c.arrows().count(), 0);

    // An unknown object clears the title as well, while a wave that is too short keeps its titles.
    // The chart is filled again on each pass, so both numbers start from a drawn page.
    for (int object : {19, -1}) {
        ASSERT_EQ(ShowPulseWave(c.chart, 7, waveOf(harmonicWave(0.0)), 0.8, 0, kTexts), 1);
        EXPECT_EQ(ShowPulseWave(c.chart, object, waveOf(harmonicWave(0.0)), 0.8, 0, kTexts), 0);
        EXPECT_TRUE(c.chart.settings().title.isEmpty());
        EXPECT_EQ(c.line().count(), 0);
        EXPECT_EQ(c.arrows().count(), 0);
    }
    // The whole person takes the colours of the hour's Yang organ.
    ASSERT_EQ(ShowPulseWave(c.chart, 0, waveOf(harmonicWave(0.0)), 0.8, 3, kTexts), 1);
    // Hour element 3 leads to organ 13, whose end colour this is.
    EXPECT_EQ(c.chart.settings().background.gradientEnd, QColor(208, 255, 255));
}

namespace {

// Stands in for the window and records what the controller asks of it. The controller is declared
// first and so is built before the recording members; its constructor may keep the host reference
// but must not call through it.
struct FakeHost : VezViewHost {
    VezViewController controller{*this};
    struct Run {
        int view, object, type;
    };
    // One entry for each drawing request, which lets the tests count redraws as well as look at
    // the last one.
    std::vector<Run> runs;
    std::vector<int> sizeLoads;
    int page = -1;
    QString status;
    FocusTarget focus = FocusTarget::ObjectList;
    int focusCount = 0;
    int syncs = 0;

    void syncControls() override { ++syncs; }
    void loadViewSize(int view) override { sizeLoads.push_back(view); }
    void runViewOperation(int view, int object, int type) override {
        runs.push_back({view, object, type});
    }
    void showPage(int p) override { page = p; }
    void setStatusText(const QString& text) override { status = text; }
    void focusControl(FocusTarget t) override {
        focus = t;
        ++focusCount;
    }
    VezTexts texts() const override { return TranslatedTexts(); }

    // Sets the control first and reports the click second, the order a real list box follows,
    // because the click handler takes the new view from the controls.
    void choose(int view) {
        controller.controls().view = view;
        controller.PlaneListListBoxClick();
    }
};

} // namespace

// Creation raises the object-list guard and the timer's first display lowers it. In between,
// changes of the list must not draw anything.
TEST(VezViewController, FirstDisplayShowsTheStateMatrixOfTheWholePerson) {
    FakeHost h;
    h.controller.FormCreate();
    EXPECT_TRUE(h.controller.objectListGuard());
    h.controller.controls().object = 5;
    h.controller.ObjectListChange(); // guarded until the first display
    EXPECT_TRUE(h.runs.empty());

    h.controller.TimerActiveTimer();
    EXPECT_FALSE(h.controller.objectListGuard());
    EXPECT_EQ(h.controller.controls().object, 0);
    // The state matrix applies to the whole person only, so the list is forced to 0 and disabled
    // while the earlier choice, 5, is kept for views that use it.
    EXPECT_EQ(h.controller.savedObject(), 5);
    EXPECT_FALSE(h.controller.controls().objectListEnabled);
    EXPECT_EQ(h.focus, FocusTarget::TypeBox);
    EXPECT_EQ(h.status, QStringLiteral("Обьект - Стихии Вид анализа - Матрица состояния"));
    EXPECT_EQ(h.page, 2);
    ASSERT_FALSE(h.runs.empty());
    EXPECT_EQ(h.runs.back().view, 2);

    // With the guard down the same handler draws again, now with the forced object 0.
    h.controller.ObjectListChange();
    EXPECT_EQ(h.runs.back().object, 0);
}

// Some views show the whole person only. Entering one saves the chosen object and leaving it
// brings the object back, here 10 each time.
TEST(VezViewController, ViewChangesRememberTheObject) {
    FakeHost h;
    h.controller.FormCreate();
    h.controller.TimerActiveTimer();
    h.choose(0);
    h.controller.controls().object = 10;
    h.controller.ObjectListChange();
    EXPECT_EQ(h.runs.back().object, 10);

    struct Step {
        int view;
        int object;
        bool enabled;
        FocusTarget focus;
        int page;
        QString status;
    };
    // View 11 shares page 2 with the state matrix but keeps the object list enabled; its status
    // names the matrix type, not object 10. Choosing view 2 twice in a row must not save the
    // forced 0 over the 10. An empty status is not compared.
    const Step steps[] = {
        {2, 0, false, FocusTarget::TypeBox, 2,
         QStringLiteral("Обьект - Стихии Вид анализа - Матрица состояния")},
        {5, 10, true, FocusTarget::ObjectList, 5,
         QStringLiteral("Обьект - Печень Вид анализа - Синдромы")},
        {2, 0, false, FocusTarget::TypeBox, 2, QString()},
        {11, 10, true, FocusTarget::TypeBox, 2,
         QStringLiteral("Обьект - Стихии Вид анализа - Баланс Инь Ян")},
        {2, 0, false, FocusTarget::TypeBox, 2, QString()},
        {2, 0, false, FocusTarget::TypeBox, 2, QString()}, // chosen again: the object stays saved
        {0, 10, true, FocusTarget::ObjectList, 0,
         QStringLiteral("Обьект - Печень Вид анализа - Пульсовая волна")},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Restoring the object changes the list during a view change; the count taken here shows
        // that this does not cause a second drawing.
        const std::size_t before = h.runs.size();
        h.choose(s.view);
        EXPECT_EQ(h.controller.controls().object, s.object) << i;
        EXPECT_EQ(h.controller.controls().objectListEnabled, s.enabled) << i;
        EXPECT_EQ(h.focus, s.focus) << i;
        EXPECT_EQ(h.page, s.page) << i;
        if (!s.status.isEmpty()) {
            EXPECT_EQ(h.status, s.status) << i;
        }
        // The view is drawn once, with the object it shows.
        ASSERT_EQ(h.runs.size(), before + 1) << i;
        EXPECT_EQ(h.runs.back().view, s.view) << i;
        EXPECT_EQ(h.runs.back().object, s.object) << i;
        // Both guards must be down again after each change, or the user's next choice would be
        // ignored.
        EXPECT_FALSE(h.controller.formGuard());
        EXPECT_FALSE(h.controller.objectListGuard());
        ++i;
    }
    // The two views are those of the last two steps, 2 and then 0.
    EXPECT_EQ(h.controller.previousView(), 2);
    EXPECT_EQ(h.controller.currentView(), 0);
}

TEST(VezViewController, ShowViewTypesSizesAndRange) {
    FakeHost h;
    h.controller.FormCreate();
    h.controller.TimerActiveTimer();
    // Types run from 0 to 2, so 7 is brought down to 2 before drawing, and the status text uses
    // the corrected value too.
    h.controller.controls().type = 7; // clamped
    h.controller.ShowView();
    EXPECT_EQ(h.runs.back().type, 2);
    EXPECT_EQ(h.status, QStringLiteral("Обьект - Инь Вид анализа - Матрица состояния"));

    // Choosing a view drops the mark that the user stepped through the signature.
    h.controller.setSignatureUserStepped(true);
    h.choose(9);
    EXPECT_FALSE(h.controller.signatureUserStepped());
    EXPECT_EQ(h.page, 7);

    const std::size_t runs = h.runs.size(), loads = h.sizeLoads.size();
    // 12 and -1 lie just outside the views 0 to 11. ShowView returns 0 for them before it draws or
    // loads anything.
    for (int bad : {12, -1}) {
        h.controller.controls().view = bad;
        EXPECT_EQ(h.controller.ShowView(), 0);
    }
    EXPECT_EQ(h.runs.size(), runs);
    EXPECT_EQ(h.sizeLoads.size(), loads); // no size key looked up for a bad view
    EXPECT_TRUE(h.controller.controls().objectListEnabled);
}

// The decision says whether to leave the maximised state and under which view to store the size;
// -1 means store nothing. The first argument wins: when it is set, the window is restored and no
// size is kept.
TEST(VezViewController, ResizeDecisions) {
    FakeHost h;
    h.controller.FormCreate();
    h.controller.controls().view = 9;
    auto d = h.controller.FormResize(false, true);
    EXPECT_FALSE(d.restoreNormal);
    EXPECT_EQ(d.storeView, 9);
    d = h.controller.FormResize(false, false); // the archive is still building the window
    EXPECT_EQ(d.storeView, -1);
    d = h.controller.FormResize(true, true);
    EXPECT_TRUE(d.restoreNormal);
    EXPECT_EQ(d.storeView, -1);
    // With no view selected the controller falls back to view 0, in the stored key and in the
    // control itself.
    h.controller.controls().view = -1;
    d = h.controller.FormResize(false, true);
    EXPECT_EQ(d.storeView, 0);
    EXPECT_EQ(h.controller.controls().view, 0);
}

// Sizes are kept as text rows, an X and a Y for each size key. A view finds its row through its
// size key, which need not equal the view number.
TEST(VezViewSizes, KeysRowsAndBrokenValues) {
    ViewSizeList sizes;
    const QSize start(300, 250);
    struct Case {
        int view;
        QSize expected;
    };
    // Views 8 and 10 have no stored rows and keep the size passed in.
    const Case cases[] = {
        {0, {512, 355}}, {2, {766, 212}}, {11, {722, 360}}, {6, {460, 358}}, {7, {460, 358}},
        {8, start},      {10, start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizes.apply(AnalysisViews[static_cast<std::size_t>(c.view)].sizeKey, start),
                  c.expected)
            << c.view;

    // Key 7 is new, so its pair is appended after the 16 default rows. View 7 above already had a
    // size, which shows that it uses another key.
    sizes.store(7, QSize(640, 480));
    EXPECT_EQ(sizes.rows().size(), 18);
    EXPECT_EQ(sizes.rows().mid(16), (QStringList{QStringLiteral("X7=640"), QStringLiteral("Y7=480")}));
    EXPECT_EQ(sizes.apply(7, start), QSize(640, 480));
    // A known key is rewritten in place: the row count stays at 18 and X0 remains at index 2.
    sizes.store(0, QSize(600, 400));
    EXPECT_EQ(sizes.rows().size(), 18);
    EXPECT_EQ(sizes.rows().value(2), QStringLiteral("X0=600"));

    // Width and height are judged separately, and a bad one falls back to the starting size. For
    // key 3 the width 20000 is refused but the height 10000 accepted, giving 300 by 10000. Text,
    // signs, zero, fractions, empty values and missing rows are refused.
    sizes.setRows({QStringLiteral("X0=abc"), QStringLiteral("Y0=300"), QStringLiteral("Y1=-5"),
                   QStringLiteral("X1=+7"), QStringLiteral("X3=20000"), QStringLiteral("Y3=10000"),
                   QStringLiteral("X4=0"), QStringLiteral("Y4=1.5"), QStringLiteral("X5=")});
    EXPECT_EQ(sizes.apply(0, start), QSize(300, 300));
    EXPECT_EQ(sizes.apply(1, start), start);
    EXPECT_EQ(sizes.apply(3, start), QSize(300, 10000));
    EXPECT_EQ(sizes.apply(4, start), start);
    EXPECT_EQ(sizes.apply(5, start), start);
}

TEST(VezThreeMatrices, PlanByAvailableHeight) {
    using P = MatrixWindowPlace;
    struct Case {
        int height;
        std::vector<P> plan;
    };
    // A second window needs 424 = 2 * 212 and a third 636 = 3 * 212; 423 and 530 fall short of the
    // next step. Tops are 192 apart. The first window shows type 0 only when all three fit,
    // otherwise it starts at type 1. More height never adds a fourth.
    const Case cases[] = {
        {400, {{false, 0, 1}}},
        {423, {{false, 0, 1}}},
        {424, {{false, 0, 1}, {true, 192, 2}}},
        {530, {{false, 0, 1}, {true, 192, 2}}},
        {636, {{false, 0, 0}, {true, 192, 1}, {true, 384, 2}}},
        {2000, {{false, 0, 0}, {true, 192, 1}, {true, 384, 2}}},
    };
    for (const Case& c : cases) {
        const auto plan = PlanThreeMatrices(c.height);
        ASSERT_EQ(plan.size(), c.plan.size()) << c.height;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].copy, c.plan[i].copy) << c.height << ' ' << i;
            EXPECT_EQ(plan[i].top, c.plan[i].top) << c.height << ' ' << i;
            EXPECT_EQ(plan[i].type, c.plan[i].type) << c.height << ' ' << i;
        }
    }
}

TEST(VezRouting, KeysAndDoubleClicks) {
    const auto none = Qt::NoModifier;
    EXPECT_TRUE(IsThreeMatricesKey(Qt::Key_M, Qt::AltModifier, false));
    EXPECT_TRUE(IsThreeMatricesKey(Qt::Key_M, Qt::AltModifier, true));
    // On a Russian layout the M key types the soft sign, so Alt with that key has to work as well.
    EXPECT_TRUE(IsThreeMatricesKey(kKeySoftSign, Qt::AltModifier, false));
    EXPECT_FALSE(IsThreeMatricesKey(Qt::Key_M, none, false));
    EXPECT_TRUE(IsThreeMatricesKey(Qt::Key_3, none, false));
    EXPECT_TRUE(IsThreeMatricesKey(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier, false));
    // The last argument blocks the plain 3 but not Alt+M. The keypad's 3 is refused, and Shift+3
    // arrives as the number sign, which is not accepted either.
    EXPECT_FALSE(IsThreeMatricesKey(Qt::Key_3, none, true));
    EXPECT_FALSE(IsThreeMatricesKey(Qt::Key_3, Qt::KeypadModifier, false));
    EXPECT_FALSE(IsThreeMatricesKey(Qt::Key_NumberSign, Qt::ShiftModifier, false));

    const Qt::KeyboardModifiers alt = Qt::AltModifier, ctrl = Qt::ControlModifier;
    struct Case {
        const char* chart;
        Qt::KeyboardModifiers mods;
        ChartAction action;
    };
    std::vector<Case> cases;
    // On the five matrix charts Alt alone copies the matrices, while Ctrl or Shift alone act like
    // no modifier. Alt and Ctrl together do nothing.
    for (const char* m : {"Chart6", "Chart7", "Chart8", "Chart9", "Chart11"}) {
        cases.push_back({m, none, ChartAction::ToggleBalanceAndShow});
        cases.push_back({m, ctrl, ChartAction::ToggleBalanceAndShow});
        cases.push_back({m, Qt::ShiftModifier, ChartAction::ToggleBalanceAndShow});
        cases.push_back({m, alt, ChartAction::CopyMatrices});
        cases.push_back({m, alt | ctrl, ChartAction::None});
    }
    // On this chart Alt alone still toggles the timer; only Alt with Ctrl is ignored.
    cases.push_back({"Chart12", none, ChartAction::ToggleSignatureTimer});
    cases.push_back({"Chart12", alt, ChartAction::ToggleSignatureTimer});
    cases.push_back({"Chart12", ctrl, ChartAction::ToggleSignatureTimer});
    cases.push_back({"Chart12", alt | ctrl, ChartAction::None});
    // Charts without a double-click action must answer None for every listed modifier set, 7 * 4 =
    // 28 cases. The cast gives the braced list one element type, which the loop needs to deduce
    // it.
    for (const char* other :
         {"Chart2", "UsinChart", "Chart15", "Chart14", "Chart1", "Chart3", "Chart4"})
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(none), alt, ctrl, alt | ctrl})
            cases.push_back({other, m, ChartAction::None});
    for (const Case& c : cases)
        EXPECT_EQ(RouteChartDoubleClick(QString::fromLatin1(c.chart), c.mods), c.action)
            << c.chart << ' ' << c.mods.toInt();
}
