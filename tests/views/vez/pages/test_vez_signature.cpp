// The spectral signature of the VEZ analysis window without widgets: the peak, the trace
// of arrows per mode, and the phase with its label as the wheel and the timer turn it.
#include "platform/charts/chartseries.h"
#include "views/vez/pages/vezsignature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vez;

namespace {

// 128 samples of a sum of harmonics {k, amplitude} about a shift.
TEDATA wave(std::initializer_list<std::pair<int, double>> harmonics, double shift = 20.5) {
    std::vector<double> v(128);
    for (int t = 0; t < 128; ++t)
        for (const auto& [k, amp] : harmonics)
            v[static_cast<std::size_t>(t)] +=
                amp * std::cos(2.0 * std::numbers::pi * k * (t - shift) / 128.0);
    TEDATA w(128);
    w.SetData(v.data(), 128);
    return w;
}

struct Trace {
    ChartSeries arrows{SeriesKind::Arrow};
    TSignumFaze s;
    Trace() { s.arrows = &arrows; }
};

} // namespace

TEST(VezSignature, ModeZeroTraceOfACosine) {
    Trace tr;
    SetupSignumFaze(tr.s, wave({{1, 100.0}}), 0, false);
    EXPECT_DOUBLE_EQ(tr.s.peakPosition, 20.5);
    EXPECT_EQ(tr.s.harmonicFrom, 1.0);
    EXPECT_EQ(tr.s.harmonicTo, 16.0);
    EXPECT_EQ(tr.s.endsOnly, 0.0);
    StepSignum(tr.s, 0.0, false);
    ASSERT_EQ(tr.arrows.count(), 512);
    for (int i = 0; i < 512; ++i) {
        EXPECT_EQ(tr.arrows.pointColor(i), i < 256 ? QColor(255, 0, 0) : QColor(255, 255, 0)) << i;
        EXPECT_LT(std::fabs(tr.arrows.point(i).y), 1e-9) << i;
        EXPECT_LT(std::fabs(tr.arrows.point(i).y2), 1e-9) << i;
        EXPECT_TRUE(tr.arrows.label(i).isEmpty());
    }
    const ChartPoint& first = tr.arrows.point(0);
    EXPECT_NEAR(first.x, 200.0, 1e-9);
    EXPECT_NEAR(first.x2, 199.93976, 1e-5);
    EXPECT_NEAR(tr.arrows.point(256).x, -200.0, 1e-9);
}

TEST(VezSignature, ModesOneAndTwoReadOnlyTheirTwoHarmonics) {
    // The cosine has none of the harmonics 2, 8, 4, 6: the value never exceeds 0.
    for (int mode : {1, 2}) {
        Trace tr;
        SetupSignumFaze(tr.s, wave({{1, 100.0}}), mode, false);
        EXPECT_EQ(tr.s.peakPosition, 0.0) << mode;
        EXPECT_EQ(tr.s.endsOnly, 1.0) << mode;
    }
    // The series value of the two end harmonics, in ends-only mode too.
    TSignumFaze s;
    SetupSignumFaze(s, wave({{2, 10.0}, {5, 7.0}, {8, 3.0}}, 0.0), 1, false);
    EXPECT_NEAR(EvalHarmonicRange(s.wave, 0.0, 2, 8, true).LastValue(), 13.0, 1e-9);
    EXPECT_NEAR(EvalHarmonicRange(s.wave, 0.0, 4, 6, true).LastValue(), 0.0, 1e-9);
    EXPECT_NEAR(EvalHarmonicRange(s.wave, 0.0, 1, 16, false).LastValue(), 20.0, 1e-9);

    struct Case {
        int mode;
        int ignored;
        std::pair<int, double> kept1, kept2;
    };
    const Case cases[] = {{1, 5, {2, 40.0}, {8, 15.0}}, {2, 5, {4, 40.0}, {6, 15.0}},
                          {1, 3, {2, 40.0}, {8, 15.0}}, {2, 1, {4, 40.0}, {6, 15.0}}};
    for (const Case& c : cases) {
        Trace plain, extra;
        SetupSignumFaze(plain.s, wave({c.kept1, c.kept2}), c.mode, false);
        SetupSignumFaze(extra.s, wave({c.kept1, c.kept2, {c.ignored, 60.0}}), c.mode, false);
        // Equal maxima of a periodic pair may tie up to rounding: compare at one phase.
        extra.s.peakPosition = plain.s.peakPosition;
        StepSignum(plain.s, 0.0, false);
        StepSignum(extra.s, 0.0, false);
        ASSERT_EQ(extra.arrows.count(), 512);
        for (int i = 0; i < 512; ++i) {
            EXPECT_NEAR(plain.arrows.point(i).x, extra.arrows.point(i).x, 1e-9) << c.mode << "/" << i;
            EXPECT_NEAR(plain.arrows.point(i).y2, extra.arrows.point(i).y2, 1e-9) << c.mode << "/" << i;
        }
    }
    // Mode 2 runs the arrows the other way round: each starts where mode 1's would end.
    TEDATA w = wave({{4, 40.0}, {6, 15.0}});
    Trace two, twoAsOne;
    SetupSignumFaze(two.s, w, 2, false);
    SetupSignumFaze(twoAsOne.s, w, 2, false);
    twoAsOne.s.mode = 1; // the same range, drawn forwards
    StepSignum(two.s, 0.0, false);
    StepSignum(twoAsOne.s, 0.0, false);
    for (int i = 0; i < 512; i += 37) {
        EXPECT_DOUBLE_EQ(two.arrows.point(i).x, twoAsOne.arrows.point(i).x2);
        EXPECT_DOUBLE_EQ(two.arrows.point(i).y, twoAsOne.arrows.point(i).y2);
        EXPECT_DOUBLE_EQ(two.arrows.point(i).x2, twoAsOne.arrows.point(i).x);
    }
}

namespace {
// The window's rules around the steps: a fresh view clears the flag, a wheel or timer step
// sets it after stepping.
struct Window {
    Trace tr;
    bool userStepped = false;
    TEDATA w;
    explicit Window(TEDATA wave) : w(std::move(wave)) { show(); }
    void show() {
        SetupSignumFaze(tr.s, w, 0, userStepped);
        StepSignum(tr.s, 0.0, userStepped);
    }
    void changeView() {
        userStepped = false;
        show();
    }
    void step(double by) {
        StepSignum(tr.s, by, userStepped);
        userStepped = true;
    }
    double drawnAt() const { return tr.arrows.point(0).x; }
};
} // namespace

TEST(VezSignature, PhaseAndLabelAsTheUserTurnsIt) {
    const TEDATA cosine = wave({{1, 100.0}});
    struct Step {
        double by;
        double phase;
        const char* label;
        bool shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"towards", {{0.05, 20.55, "f=16.05%", false}}},
        {"away twice", {{-0.05, 20.45, "f=15.97%", false}, {-0.05, 20.4, "f=15.93%", true}}},
        {"timer", {{0.1, 20.6, "f=16.09%", false}, {0.1, 20.7, "f=16.17%", true}}},
    };
    for (const Case& c : cases) {
        Window win(cosine);
        EXPECT_DOUBLE_EQ(win.tr.s.phase, 20.5) << c.name;
        EXPECT_EQ(win.tr.s.phaseLabel.text, QStringLiteral("f=16.01%")) << c.name;
        EXPECT_FALSE(win.tr.s.phaseLabel.visible) << c.name;
        for (const Step& s : c.steps) {
            win.step(s.by);
            EXPECT_NEAR(win.tr.s.phase, s.phase, 1e-12) << c.name;
            EXPECT_EQ(win.tr.s.phaseLabel.text, QString::fromUtf8(s.label)) << c.name;
            EXPECT_EQ(win.tr.s.phaseLabel.visible, s.shown) << c.name;
        }
    }

    // Drawn at the phase reached: the second timer tick draws at 20.6, not at the peak.
    Window win(cosine);
    win.step(0.1);
    const double atPeak = win.drawnAt();
    win.step(0.1);
    EXPECT_NE(win.drawnAt(), atPeak);
    EXPECT_NEAR(win.drawnAt(), 200.0 * std::cos(2.0 * std::numbers::pi * 0.1 / 128.0), 1e-9);
    // Another object keeps the phase the user set; a view change goes back to the peak.
    win.w = wave({{1, 100.0}}, 50.0);
    win.show();
    EXPECT_NEAR(win.tr.s.phase, 20.7, 1e-12);
    EXPECT_TRUE(win.tr.s.phaseLabel.visible);
    win.changeView();
    EXPECT_DOUBLE_EQ(win.tr.s.phase, 50.0);
    EXPECT_FALSE(win.tr.s.phaseLabel.visible);
}

TEST(VezSignature, PhaseBelowZeroWrapsToTheEndOnly) {
    Window win(wave({{1, 0.0}})); // a flat wave is never above 0: peak 0
    EXPECT_EQ(win.tr.s.peakPosition, 0.0);
    win.step(-0.05);
    EXPECT_EQ(win.tr.s.phase, 128.0);
    EXPECT_EQ(win.tr.s.phaseLabel.text, QStringLiteral("f=100%"));
    // No upper wrap: the label passes 100 %.
    for (int i = 0; i < 3; ++i)
        win.step(0.1);
    EXPECT_NEAR(win.tr.s.phase, 128.3, 1e-9);
    EXPECT_EQ(win.tr.s.phaseLabel.text, QStringLiteral("f=100.23%"));

    // A wave without values draws nothing and leaves the label.
    Trace empty;
    empty.s.phaseLabel = {QStringLiteral("f=1%"), true};
    SetupSignumFaze(empty.s, TEDATA(128), 0, true);
    StepSignum(empty.s, 0.1, true);
    EXPECT_EQ(empty.arrows.count(), 0);
    EXPECT_EQ(empty.s.phaseLabel.text, QStringLiteral("f=1%"));
}
