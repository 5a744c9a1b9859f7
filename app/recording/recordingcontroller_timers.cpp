// The recorder's axis zoom and the steps of the window's timers: state sync, lamp and save
// buttons, the blink of the selected position, the automatic axis after a start, the clock.

#include "app/recording/recordingcontroller.h"

#include "core/signal/beatcollector.h"
#include "core/text/daytime.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kSilver(192, 192, 192);
const QColor kYellow(255, 255, 0);
const QColor kSelectedBack(69, 69, 69);
constexpr double kBubbleRadius = 250.0;
constexpr double kBubbleRadiusLarge = 350.0;

constexpr LedRgb kLampGrey{128, 128, 128};
constexpr LedRgb kLampBlack{0, 0, 0};
constexpr LedRgb kLampYellow{255, 255, 0};
constexpr LedRgb kLampGreen{50, 157, 47};
constexpr LedRgb kLampLightGreen{68, 253, 91};

} // namespace

// --- axes --------------------------------------------------------------------------

void RecordingController::applyZoomLook(ChartModel& chart, AxisId axisId, const QString& tool) {
    // The brush tells the mode (green automatic, grey fixed) and the increment follows it: 0 when
    // automatic, 10 below a maximum of 150, 100 from there on. Callers change the axis first,
    // because the look is read from it as it stands. A chart without the named tool still gets its
    // increment.
    ChartAxis& axis = chart.axis(axisId);
    if (ChartTool* t = chart.tool(tool))
        t->brushColor = axis.automatic ? QColor(0, 128, 0) : QColor(128, 128, 128);
    axis.increment = axis.automatic ? 0.0 : (axis.maximum < 150 ? 10.0 : 100.0);
    chart.editSettings(); // one redraw for the tool and the axis
}

void RecordingController::zoomVertical(ChartModel& chart, AxisId axisId, const QString& tool,
                                       bool up) {
    ChartAxis& axis = chart.axis(axisId);
    const int m = static_cast<int>(axis.maximum);
    // Below 150 the zoom works in tens, from 150 on in hundreds, so 150 goes down to 100 and then
    // to 90.
    const bool small = m < 150;
    if (small) axis.increment = 0.0;
    const int step = small ? 10 : 100;
    // The half step up, or 5/9 of a step down, combines with the 0.5555 rounding below to land on
    // the neighbouring multiple. From 700 up: 750, 7.5 + 0.5555 = 8.05, so 800. From 700 down:
    // 644, 6.44 + 0.5555 = 6.99, so 600.
    const double delta = up ? (small ? 5.0 : 50.0) : -step * 5.0 / 9.0;
    const int n = static_cast<int>(m + delta);
    // Zooming in past the smallest range hands the axis over to automatic scaling: from 10 down, n
    // is 4.
    if (!up && n < 10) {
        axis.automatic = true;
    } else {
        int r = static_cast<int>(n / static_cast<double>(step) + 0.5555555555) * step;
        r = std::max(r, 10);
        axis.setMinMax(-r, r);
    }
    applyZoomLook(chart, axisId, tool);
}

void RecordingController::applyDimLeftLook() {
    applyZoomLook(Chart1, AxisId::Left, QStringLiteral("DimLeft"));
}

void RecordingController::DimLeftClick(bool up) {
    zoomVertical(Chart1, AxisId::Left, QStringLiteral("DimLeft"), up);
    notifyChanged();
}

void RecordingController::DimBottomClick(bool wider) {
    ChartAxis& axis = Chart1.axis(AxisId::Bottom);
    const int m = static_cast<int>(axis.maximum);
    // The floor of 100 makes the steps uneven at the short end: 500 narrows to 100, and 100 widens
    // to 600.
    const int top = std::max(wider ? m + 500 : m - 500, 100);
    axis.setMinMax(0, top);
    Chart1.editSettings();
    // This write carries no samples and is made only when the axis grew.
    if (top > m) recorderSweep.Write(nullptr, 0, SampleStep, 1, false);
    notifyChanged();
}

void RecordingController::ApplyLeftAxisAuto(int v) {
    ChartAxis& axis = Chart1.axis(AxisId::Left);
    // The fixed range is kept before any switch so that a later return restores it: at 300, one
    // toggle goes automatic and the next gives -300 to 300. A maximum under 10 is not remembered.
    if (!axis.automatic && axis.maximum >= 10) AxisRange = static_cast<int>(axis.maximum);
    // v of 1 or more means automatic, 0 means fixed, and a negative v flips the current mode.
    const bool automatic = v >= 1 ? true : (v == 0 ? false : !axis.automatic);
    if (automatic)
        axis.automatic = true;
    else
        axis.setMinMax(-AxisRange, AxisRange);
    applyDimLeftLook();
    notifyChanged();
}

// --- timers ------------------------------------------------------------------------

void RecordingController::TimerParam() {
    if (handingOver_) return;
    UpdateCaptionAndMethod(0);
    UpdateGauge();
    ShellState& shell = main_.shell();
    if (shell.aruTag) {
        // The request is cleared as it is taken, so one change in the shell is applied once and
        // later zooming is not overridden on every tick.
        shell.aruTag = 0;
        ApplyLeftAxisAuto(shell.aruChecked ? 1 : 0);
    }
    const bool trigram = trigramMethod();
    if (!trigram) {
        if (!manualMode() && !autoRegDown) autoRegDown = true;
        // The hidden tab doubles as the mark that the trigram method was active, so SetMode runs
        // once on leaving it, not on each tick.
        if (!navigationTabVisible) {
            navigationTabVisible = true;
            Positions.SetMode(Positions.figure);
        }
    } else {
        navigationTabVisible = false;
    }
    const int state = streamState();
    if (state >= 1) {
        if (trigram) {
            sidePage = SidePage::Pulse;
        } else {
            if (Frame && Frame->beatCount() == 0 && Frame->seriesLength() > 1)
                Positions.navigation = 1;
            // The page follows the recording only while the button is down; otherwise the page
            // chosen last stays.
            if (autoRegDown)
                sidePage = (paused() || Positions.navigation) ? SidePage::Navigation
                                                               : SidePage::Pulse;
        }
    }
    // At state 0 both buttons are enabled, so a port that is open but not yet streaming can be
    // started or stopped.
    startEnabled = state < 1;
    stopEnabled = state >= 0;
    if (state >= 1) {
        // A start leaves 0 if the sensor panel was hidden and 1 if it was shown. Once streaming,
        // that view is restored and 2 marks it done, so the user can show or hide the panel
        // afterwards.
        if (PanelState == 0) {
            PanelState = 2;
            panel_.hidePanel();
        } else if (PanelState == 1 && PanelPage) {
            PanelState = 2;
            panel_.ShowSensorPage(PanelPage);
            PanelPage = 0;
        }
    }
    notifyChanged();
}

void RecordingController::TimerLed() {
    if (handingOver_) return;
    // Leaving full screen ends the monitor.
    if (main_.shell().RegMode == 2 && !fullScreenMonitor) {
        if (hooks_.closeWindow) hooks_.closeWindow();
        return;
    }
    blinkPhase = blinkPhase ? 0 : 1;
    const bool unsaved = Positions.unsaved != 0;
    // Both flags change only when the unsaved state flips. They begin false together, so having
    // nothing unsaved at first does not enable the analysis here.
    if (saveEnabled != unsaved) {
        saveEnabled = unsaved;
        analisEnabled = !unsaved;
    }
    const int state = streamState();
    const bool on = blinkPhase != 0;
    // The stream state is tested before the pause, so a pause shows on the lamp only while
    // streaming.
    if (state < 0)
        lamp = on ? kLampGrey : kLampBlack;
    else if (state == 0)
        lamp = on ? kLampGrey : kLampYellow;
    else if (paused())
        lamp = on ? kLampGreen : kLampYellow;
    else
        lamp = on ? kLampGreen : kLampLightGreen;
    if (taskPage == TaskPage::Monitor) ColourMonitorButtons();
    notifyChanged();
}

void RecordingController::TimerPulseLed() {
    if (handingOver_) return;
    if (streaming()) {
        RunRequested = 0;
        panel_.clearAutoRestarts();
    }
    const bool trigram = trigramMethod();
    const int c = std::clamp(Positions.selected, 0, TPulseLoadManager::kPositions - 1);
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i) {
        // The selected chart is skipped because its title colour holds the blink phase; resetting
        // it here would leave it yellow on every tick.
        if (i == c && !trigram) continue;
        ChartSettings& s = PositionCharts[static_cast<std::size_t>(i)].editSettings();
        s.titleColor = kSilver;
        s.background.color = Qt::black;
    }
    const int selectedItem = panel_.methodIndex();
    if (selectedItem >= 0 && panel_.pulseMethod() != selectedItem)
        panel_.setPulseMethod(selectedItem);
    autoRegVisible = !trigram;
    // A recording the window could not hand over keeps its buttons in reach.
    if (handOverPending && !anyPositionFilled() && Positions.unsaved == 0)
        handOverPending = false;
    panelBtnHandVisible = manualMode() || handOverPending;
    if (!trigram) {
        ChartSettings& s = PositionCharts[static_cast<std::size_t>(c)].editSettings();
        s.background.color = kSelectedBack;
        s.titleColor = s.titleColor == kSilver ? kYellow : kSilver;
    }
    if (sidePage == SidePage::Navigation && Series5) {
        // Two neighbouring positions share one bubble: 6 and 7 both give bubble 3. Its radius is
        // read before the reset below, since that value decides whether it grows to 350 or returns
        // to 250.
        const int b = c / 2;
        const double before = b < Series5->count() ? Series5->point(b).radius : 0.0;
        for (int k = 0; k < Series5->count(); ++k)
            Series5->setRadius(k, kBubbleRadius);
        if (!trigram && b < Series5->count())
            Series5->setRadius(b, before <= kBubbleRadius ? kBubbleRadiusLarge : kBubbleRadius);
    }
    notifyChanged();
}

void RecordingController::Timer1Start() {
    // Switched off before anything else, even during a hand-off, so it fires once; a second run
    // would flip the axis again.
    setTimer1Start(false);
    if (handingOver_) return;
    // The start command turned a fixed axis automatic and started this timer; this flip brings
    // back the range remembered then.
    ApplyLeftAxisAuto(-1);
    if (streaming() && taskPage == TaskPage::Monitor) {
        panel_.hidePanel();
        main_.hideSplash();
    }
}

void RecordingController::LabelClock00GetTime() {
    if (!streaming()) {
        // The window is notified only on the tick that hides the label, and clockText keeps the
        // last time reached.
        if (labelMtimeVisible) {
            labelMtimeVisible = false;
            notifyChanged();
        }
        return;
    }
    clockText = daytime::format(QStringLiteral("hh:nn:ss"), daytime::now() - SensorPort->DataStart);
    LabelMtime = clockText;
    labelMtimeVisible = true;
    notifyChanged();
}
