// The pulse monitor's logic: the monitor tick with its rates and histogram, the sensor
// panel option it switches off, its zoom, its double click, its buttons and their colours.

#include "pipeline_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The hooks capture this, so the fixture must stay where it was built. Close requests are gathered
// in a list and not acted on, which lets a test count them while the controller lives on.
struct Monitor : PipelineFixture {
    QStringList closes;
    bool alarm = false;
    Monitor() : PipelineFixture(4) {
        main.state.RegMode = 2;
        rec->taskPage = RecordingController::TaskPage::Monitor;
        rec->fullScreenMonitor = true;
        RecordingController::WindowHooks hooks;
        hooks.closeWindow = [this] { closes << QStringLiteral("close"); };
        hooks.setAlarm = [this](bool on) { alarm = on; };
        rec->setHooks(hooks);
    }
};

} // namespace

TEST(RecordingMonitor, TickDrawsTheSweepsAndTheRateOfEveryBeat) {
    Monitor f;
    // The rates expected below are worked out with kRate, so the port has to report the same rate.
    f.port().SampleRate = PipelineFixture::kRate;
    ASSERT_EQ(f.rec->Series11->count(), 3000);
    ASSERT_EQ(f.rec->Series33->count(), 0) << "the smoothed energy is not reshaped at creation";
    ASSERT_EQ(f.rec->Series18->count(), 120);
    EXPECT_DOUBLE_EQ(f.rec->Series18->y(50), 72.0);
    int beats = 0;
    double lastRate = 0;
    f.feed(PipelineFixture::pulse(8), [&] {
        // The dots stand for no rate yet, and there is nothing to compare until the first one is
        // shown.
        if (f.rec->LabelBpm == QLatin1String("...")) return;
        const TWAVE_FRAME& c = f.panel.collector;
        const double T = c.averagedBeat().interval / PipelineFixture::kRate;
        const double rate = 60.0 / T;
        // An unchanged rate is skipped, so beats counts changes of the rate. Two beats of exactly
        // equal length count once, which is why the check after the feed is a lower bound.
        if (rate == lastRate) return;
        lastRate = rate;
        ++beats;
        // The label cuts the fraction off and does not round: 71.9 is shown as 71.
        EXPECT_EQ(f.rec->LabelBpm, QString::number(static_cast<int>(rate)));
        EXPECT_DOUBLE_EQ(f.rec->PhaseSpan, c.phaseRatio * T);
        const ChartSeries* s18 = f.rec->Series18;
        EXPECT_DOUBLE_EQ(s18->y(s18->count() - 1), rate);
        // The second rate comes from the phase span: a span of 0.4 s gives 30 / 0.4 = 75. A span
        // of 0 must give a rate of 0 and no division.
        const double rate2 = f.rec->PhaseSpan > 0 ? 30.0 / f.rec->PhaseSpan : 0.0;
        EXPECT_DOUBLE_EQ(f.rec->Series35->y(f.rec->Series35->count() - 1), rate2);
        EXPECT_TRUE(f.alarm);
    });
    EXPECT_GE(beats, 3);
    EXPECT_NEAR(lastRate, 72.0, 1.0);
    EXPECT_EQ(f.rec->Series10->count(), 100);
    // The hundred bins are shares in percent, so together they make 100 however many beats were
    // counted.
    double total = 0.0;
    for (int b = 0; b < 100; ++b)
        total += f.rec->Series10->y(b);
    EXPECT_NEAR(total, 100.0, 1e-9);
    EXPECT_EQ(f.rec->Series11->count(), 3000);
    EXPECT_NE(f.rec->Series11->y(100), 0.0);
    // The curve began with 120 points and took in several new rates, so old points must have
    // dropped out to stay within 121.
    EXPECT_LE(f.rec->Series18->count(), 121);
    // Five seconds without a beat.
    f.rec->TimerAlarm();
    // The alarm's handler was called directly, so the test waits for no timer.
    EXPECT_EQ(f.rec->LabelBpm, QStringLiteral("..."));
    // Nothing reaches the recorder's positions.
    EXPECT_EQ(f.rec->Positions.unsaved, 0);
}

TEST(RecordingMonitor, EnergyLabelAndTheSensorPanelsOption) {
    for (bool wasOn : {true, false}) {
        Monitor f;
        f.panel.acAs = wasOn;
        // Two samples in the tick make index 1 the last one, and that is the value the label
        // shows.
        f.rec->TickCount = 2;
        f.rec->TickSmoothedEnergy[1] = 0.1234;
        f.rec->MonitorTick();
        EXPECT_EQ(f.rec->LabelEm, QStringLiteral("E= 0.123"));
        EXPECT_FALSE(f.panel.acAs);
        if (wasOn) {
            f.panel.acAs = true; // switched on by the user: the monitor switches it once
            f.rec->MonitorTick();
            EXPECT_TRUE(f.panel.acAs);
            f.panel.acAs = false;
        }
        // In the first round the option is off by now through the monitor and the user, and
        // closing must still bring it back. In the second it was off from the start and must stay
        // off.
        f.rec->MonitorTick();
        f.rec->FormClose();
        EXPECT_EQ(f.panel.acAs, wasOn) << "on again at close only when the monitor switched it";
    }
}

TEST(RecordingMonitor, EnergyLabelFollowsEveryTick) {
    Monitor f;
    f.rec->TickCount = 1;
    // The number is padded to six characters with three decimals, so 0.5 gets a leading space.
    // 1234.5678 needs eight and widens the text. The repeated first row covers a tick whose text
    // does not change.
    const struct {
        double energy;
        const char* text;
    } ticks[] = {{0.1234, "E= 0.123"}, {0.1234, "E= 0.123"}, {12.5, "E=12.500"},
                 {0.0, "E= 0.000"},    {1234.5678, "E=1234.568"}, {0.5, "E= 0.500"}};
    for (const auto& t : ticks) {
        // The window keeps a copy of the text it shows; a tick must not write into it.
        const QString shown = f.rec->LabelEm;
        // Built from the characters, this copy has its own storage. The plain copy above shares
        // its storage with the label, so a write in place would alter both and go unseen without
        // this one.
        const QString before(shown.constData(), shown.size());
        f.rec->TickSmoothedEnergy[0] = t.energy;
        f.rec->MonitorTick();
        EXPECT_EQ(f.rec->LabelEm, QLatin1String(t.text)) << t.energy;
        EXPECT_EQ(shown, before) << "the window's copy kept its text";
    }
}

TEST(RecordingMonitor, ZoomAndDoubleClick) {
    Monitor f;
    struct Case {
        int from;
        bool wider;
        int to;
    };
    // A step is 1000 points. Going narrower from 1000 would leave 0, so the zoom stops at 100, and
    // going wider from there gives 1100.
    for (const Case c : {Case{3000, false, 2000}, Case{1000, false, 100}, Case{100, true, 1100}}) {
        f.rec->Chart16.axis(AxisId::Bottom).setMinMax(0, c.from);
        f.rec->DimBottomMClick(c.wider);
        EXPECT_DOUBLE_EQ(f.rec->Chart16.axis(AxisId::Bottom).maximum, c.to);
        EXPECT_DOUBLE_EQ(f.rec->Chart16.axis(AxisId::Top).maximum, c.to);
        EXPECT_EQ(f.rec->Series11->count(), c.to);
        EXPECT_EQ(f.rec->Series14->count(), c.to);
    }
    // The vertical zoom of the signal's axis follows the recorder's rule.
    ChartAxis& signal = f.rec->Chart16.axis(customAxis(0));
    // One step inwards takes a tenth off the maximum, from 100 to 90.
    signal.setMinMax(-100, 100);
    f.rec->DimLeftMClick(false);
    EXPECT_DOUBLE_EQ(signal.maximum, 90.0);
    EXPECT_EQ(f.rec->Chart16.tool(QStringLiteral("DimLeftM"))->brushColor, QColor(128, 128, 128));

    EXPECT_TRUE(f.rec->Series13->active());
    EXPECT_FALSE(f.rec->Series34->active());
    f.rec->Chart16DblClick(Qt::NoModifier);
    EXPECT_FALSE(f.rec->Series13->active());
    EXPECT_TRUE(f.rec->Series34->active());
    f.rec->Chart16DblClick(Qt::ShiftModifier);
    EXPECT_FALSE(f.rec->Series13->active());
    // This plain double click brings the first series back. Had the click with Shift counted as a
    // swap, this one would have hidden it again.
    f.rec->Chart16DblClick(Qt::NoModifier);
    EXPECT_TRUE(f.rec->Series13->active());
    EXPECT_FALSE(f.rec->Series34->active());
}

TEST(RecordingMonitor, ButtonsAndTheirColours) {
    Monitor f;
    using B = RecordingController::MonitorButton;
    // With an empty hint the sensor button stays black and its label falls back to the main
    // window's caption.
    f.main.hint.clear();
    f.main.caption = QStringLiteral("ttyS1-V3.207D4 01234 ");
    f.rec->ColourMonitorButtons();
    EXPECT_EQ(f.rec->btnStartMColor, QColor(Qt::black));
    EXPECT_EQ(f.rec->btnStopMColor, QColor(255, 0, 0));
    EXPECT_EQ(f.rec->btnSensorColor, QColor(Qt::black));
    EXPECT_EQ(f.rec->LabelBtnSensor, f.main.caption);

    f.main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
    f.rec->MonitorButtonDown(B::Start);
    // An invalid QColor means that the button has no colour of its own while it is held down.
    EXPECT_FALSE(f.rec->btnStartMColor.isValid()) << "pressed";
    f.rec->MonitorButtonUp(B::Start);
    // The release starts the stream, which is not running at once. The colours are checked after
    // it runs and TimerLed has had its turn.
    ASSERT_TRUE(f.pumpUntilStreaming());
    f.rec->TimerLed();
    EXPECT_EQ(f.rec->btnStartMColor, QColor(0, 128, 0));
    EXPECT_EQ(f.rec->btnStopMColor, QColor(Qt::black));
    EXPECT_EQ(f.rec->btnSensorColor, QColor(0, 128, 128));

    // The same button pauses and resumes, so the second release must undo the first.
    f.rec->MonitorButtonUp(B::Pause);
    EXPECT_TRUE(f.rec->paused());
    EXPECT_EQ(f.rec->btnPauseMColor, QColor(255, 0, 0));
    f.rec->MonitorButtonUp(B::Pause);
    EXPECT_EQ(f.rec->btnPauseMColor, QColor(Qt::black));

    f.panel.visible = false;
    f.rec->MonitorButtonUp(B::Sensor);
    EXPECT_TRUE(f.panel.visible);
    f.rec->MonitorButtonUp(B::Sensor);
    EXPECT_FALSE(f.panel.visible);

    // Seven seconds after the start: the panel and the splash window go.
    f.panel.visible = true;
    // Called directly in place of waiting for the timer.
    f.rec->Timer1Start();
    EXPECT_FALSE(f.panel.visible);
    EXPECT_TRUE(f.main.calls.contains(QStringLiteral("hideSplash")));

    // Stop ends the stream and leaves the window open; it is Exit that asks for the close.
    f.rec->MonitorButtonUp(B::Stop);
    EXPECT_EQ(f.port().StreamState(), -1);
    EXPECT_TRUE(f.closes.isEmpty());
    f.rec->MonitorButtonUp(B::Exit);
    EXPECT_EQ(f.closes.size(), 1);

    f.rec->Label_O_VEZClick();
    EXPECT_TRUE(f.main.calls.contains(QStringLiteral("toggleSplash")));
}

TEST(RecordingMonitor, LeavingFullScreenOrEscEndsTheMonitor) {
    Monitor f;
    // With full screen still on, the timer asks for nothing. The same call after the flag is
    // cleared asks for one close.
    f.rec->TimerLed();
    EXPECT_TRUE(f.closes.isEmpty());
    f.rec->fullScreenMonitor = false;
    f.rec->TimerLed();
    EXPECT_EQ(f.closes.size(), 1);
    f.rec->KeyEscape();
    EXPECT_EQ(f.closes.size(), 2);
    // In this mode neither Esc nor the timer may close the window, though fullScreenMonitor is
    // still false, so the count stays at 2.
    f.main.state.RegMode = 1;
    f.rec->KeyEscape();
    f.rec->TimerLed();
    EXPECT_EQ(f.closes.size(), 2);
}
