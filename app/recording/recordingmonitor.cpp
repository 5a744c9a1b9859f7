// The pulse monitor page: the filtered signal and five derived series as sweeps, the rate
// of every beat over the last 120 beats, a histogram of the rate, and large buttons. Its
// models, the monitor tick and its handlers; the page's widgets only bind to them.

#include "app/recording/recordingcontroller.h"

#include "core/signal/beatcollector.h"
#include "core/text/numtext.h"
#include "platform/charts/chartutils.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMonitorWidth = 3000.0;
constexpr int kRateBeats = 120;
constexpr double kRateBaseline = 72.0;
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kTeal(0, 128, 128);

ChartAxis customAxisOf(double lo, double hi) {
    ChartAxis a;
    a.setMinMax(lo, hi);
    a.gridVisible = false;
    return a;
}

} // namespace

// Creates the series and binds the sweeps that resetSweeps, MonitorTick and the click handlers use
// through plain pointers, so it has to run before them.
void RecordingController::buildMonitor() {
    {
        ChartModel::Batch batch(ChartMonitor);
        ChartSettings& s = ChartMonitor.editSettings();
        s.axesVisible = false;
        s.background.style = BackgroundStyle::Gradient;
        s.background.gradientStart = QColor(64, 64, 64);
        s.background.gradientEnd = QColor(16, 16, 16);
        ChartTool full;
        full.kind = ToolKind::FullScreen;
        full.name = QStringLiteral("FullScreenMonitor");
        full.active = false;
        ChartMonitor.addTool(full);
    }
    {
        ChartModel::Batch batch(Chart16);
        ChartSettings& s = Chart16.editSettings();
        s.background.color = Qt::black;
        Chart16.axis(AxisId::Left).title = QStringLiteral("mV");
        Chart16.axis(AxisId::Left).visible = false;
        Chart16.axis(AxisId::Bottom).setMinMax(0, kMonitorWidth);
        Chart16.axis(AxisId::Top).setMinMax(0, kMonitorWidth);
        Chart16.axis(AxisId::Top).visible = false;
        // Axis 0 signal (mV), 1 amplitude, 2 dominant frequency (Hz), 3 energy, 4 unused,
        // 5 period (s).
        ChartAxis signal;
        // This axis gets no fixed range, unlike the other custom axes; DimLeftMClick zooms it.
        signal.title = QStringLiteral("mV");
        Chart16.addCustomAxis(signal);
        Chart16.addCustomAxis(customAxisOf(0, 20));
        Chart16.addCustomAxis(customAxisOf(0, 5));
        Chart16.addCustomAxis(customAxisOf(0, 1));
        ChartAxis spare = customAxisOf(0, 1);
        spare.visible = false;
        Chart16.addCustomAxis(spare);
        Chart16.addCustomAxis(customAxisOf(0, 10));
        struct Line {
            ChartSeries** member;
            const char* name;
            int axis;
            QColor colour;
        };
        // The axis numbers are positions in the order of the addCustomAxis calls above, so an axis
        // inserted among them would shift the lines to wrong scales. That is why the spare axis 4
        // keeps its place: without it the period line, on axis 5, would lose its 0 to 10 scale.
        // Both energy lines share axis 3.
        const Line lines[] = {
            {&Series11, "Series11", 0, QColor(0, 255, 0)},
            {&Series12, "Series12", 1, QColor(255, 255, 0)},
            {&Series13, "Series13", 2, QColor(0, 255, 255)},
            {&Series14, "Series14", 3, QColor(255, 128, 0)},
            {&Series33, "Series33", 3, QColor(255, 0, 255)},
            {&Series34, "Series34", 5, QColor(255, 255, 255)},
        };
        for (const Line& l : lines) {
            ChartSeries* series = Chart16.addSeries(SeriesKind::FastLine, QLatin1String(l.name));
            series->editStyle().color = l.colour;
            series->editStyle().verticalAxis = customAxis(l.axis);
            *l.member = series;
        }
        // The period starts hidden; Chart16DblClick shows it in place of the frequency, Series13.
        Series34->setActive(false);
        ChartTool dimLeft;
        dimLeft.kind = ToolKind::AxisArrow;
        dimLeft.name = QStringLiteral("DimLeftM");
        dimLeft.axis = customAxis(0);
        Chart16.addTool(dimLeft);
        ChartTool dimBottom = dimLeft;
        dimBottom.name = QStringLiteral("DimBottomM");
        dimBottom.axis = AxisId::Bottom;
        Chart16.addTool(dimBottom);
        for (const char* name : {"ChartTool2", "ChartTool3"}) {
            ChartTool line;
            line.kind = ToolKind::ColorLine;
            line.name = QLatin1String(name);
            line.axis = AxisId::Bottom;
            line.color = QColor(255, 0, 0);
            Chart16.addTool(line);
        }
    }
    applyZoomLook(Chart16, customAxis(0), QStringLiteral("DimLeftM"));
    {
        ChartModel::Batch batch(Chart20);
        ChartSettings& s = Chart20.editSettings();
        s.title = QStringList{QCoreApplication::translate("TRegForm", "Вариация частоты"),
                              QCoreApplication::translate("TRegForm", "пульса, bpm")};
        Chart20.axis(AxisId::Bottom).setMinMax(0, kRateBeats);
        Chart20.axis(AxisId::Bottom).labelsFromSeries = false;
        Chart20.axis(AxisId::Left).visible = false;
        Series18 = Chart20.addSeries(SeriesKind::FastLine, QStringLiteral("Series18"));
        Series18->editStyle().color = QColor(255, 0, 0);
        Series18->editStyle().verticalAxis = AxisId::Right;
        Series35 = Chart20.addSeries(SeriesKind::FastLine, QStringLiteral("Series35"));
        Series35->editStyle().color = QColor(0, 255, 0);
        Series35->editStyle().verticalAxis = AxisId::Right;
    }
    {
        ChartModel::Batch batch(Chart18);
        // The bars are percentages of the counted beats, hence the fixed 0 to 100.
        Chart18.axis(AxisId::Left).setMinMax(0, 100);
        Chart18.axis(AxisId::Bottom).labelsFromSeries = false;
        Series10 = Chart18.addSeries(SeriesKind::Bar, QStringLiteral("Series10"));
        Series10->editStyle().color = QColor(255, 0, 0);
        Series10->editStyle().barWidthPercent = 90.0;
    }
    // The order must match the data array in MonitorTick, which pairs the two by index. Series34,
    // the period, therefore stands third, before Series13, the frequency, although it was created
    // last.
    const std::array<ChartSeries*, kMonitorSweeps> sweeps{Series11, Series12, Series34,
                                                          Series13, Series14, Series33};
    for (int i = 0; i < kMonitorSweeps; ++i)
        monitorSweeps[static_cast<std::size_t>(i)].SetSeries(&Chart16,
                                                             sweeps[static_cast<std::size_t>(i)]);
    rateSweep.SetSeries(&Chart20, Series18);
    rateSweep.baseline = kRateBaseline;
}

void RecordingController::resetSweeps() {
    {
        ChartModel::Batch batch(Chart1);
        recorderSweep.writePos = 0;
        Series1->clear();
        recorderSweep.Write(nullptr, 0, SampleStep, 1, true);
    }
    ChartModel::Batch batch(Chart16);
    for (std::size_t i = 0; i < monitorSweeps.size(); ++i) {
        TSERIESDATA& w = monitorSweeps[i];
        w.writePos = 0;
        w.series->clear();
        w.Write(nullptr, 0, SampleStep, 1, false);
        if (w.series != Series33) w.Write(nullptr, 0, SampleStep, 1, true);
    }
    ChartModel::Batch rate(Chart20);
    rateSweep.Write(nullptr, 0, 1.0, 1, true);
}

// Written every tick: the text is rebuilt in its own buffer, and only when it changed.
void RecordingController::setEnergyLabel(double energy) {
    const std::string number = numtext::formatFixedWidth(energy, 6, 3);
    const QLatin1StringView digits(number.data(), static_cast<qsizetype>(number.size()));
    const QLatin1StringView prefix("E=");
    // The size and prefix tests come first, so that cutting off the prefix stays within the text.
    // An empty label fails the size test and is built below.
    if (LabelEm.size() == prefix.size() + digits.size() && LabelEm.startsWith(prefix) &&
        QStringView(LabelEm).sliced(prefix.size()) == digits)
        return;
    LabelEm.resize(0);
    LabelEm.append(prefix);
    LabelEm.append(digits);
}

// Runs once per tick from ProcessSampleTick, on the samples that it has already filtered. The
// whole tick is drawn first, then its samples go one by one to the beat collector, and each
// completed beat updates the rate label, the rate chart and the histogram.
void RecordingController::MonitorTick() {
    // Switched off once, with the flag recording that it was on, so that FormClose can restore it.
    // If it was off already, the flag stays 0 and FormClose leaves the panel alone.
    if (panel_.acAsData() && AcAsDataOff == 0) {
        AcAsDataOff = 1;
        panel_.setAcAsData(false);
    }
    if (!Frame) return;
    Frame->setPaused(paused());
    const double f = panel_.freqSensorValue();
    // A rate of zero or less is ignored, and the last good one stays.
    if (f > 0 && f != Positions.samplingFrequency) Positions.samplingFrequency = f;
    const int n = TickCount;
    {
        ChartModel::Batch batch(Chart16);
        const std::array<const double*, kMonitorSweeps> data{
            TickSignal.data(), TickAmplitude.data(), TickPeriod.data(),
            TickFrequency.data(), TickEnergy.data(), TickSmoothedEnergy.data()};
        for (std::size_t i = 0; i < monitorSweeps.size(); ++i)
            monitorSweeps[i].Write(data[i], n, SampleStep, 1, true);
    }
    // The index n - 1 is valid because ProcessSampleTick returns before this call when the tick is
    // empty.
    setEnergyLabel(TickSmoothedEnergy[static_cast<std::size_t>(n - 1)]);
    for (int k = 0; k < n; ++k) {
        // A beat begun before lost samples would get a wrong length, so it is dropped before the
        // first sample after the gap is added.
        if (TickAfterGap[static_cast<std::size_t>(k)]) Frame->ForgetBeatInProgress();
        Frame->AddSample(TickSignal[static_cast<std::size_t>(k)]);
        if (!Frame->TakeBeatDone()) continue;
        // The alarm is off while the beat is worked out and goes on again once LabelBpm holds the
        // new rate; TimerAlarm replaces that rate with dots.
        if (hooks_.setAlarm) hooks_.setAlarm(false);
        double T = Frame->averagedBeat().interval;
        Frame->AverageCollectedWaves();
        // The interval is in samples: 300 of them at 377 per second make 0.796 s, a rate of 75.4.
        T *= SampleStep;
        // Written as a negation so that NaN is caught as well. A period that cannot be used counts
        // as one second, which keeps the division below finite.
        if (!(T > 0) || !std::isfinite(T)) T = 1.0;
        const double rate = 60.0 / T;
        PhaseSpan = Frame->phaseRatio * T;
        // The phase span is set against half a minute, so a phaseRatio of 0.5 gives the same value
        // as the beat rate. With T = 0.8 s and a ratio of 0.4 the span is 0.32 s and rate2 is
        // 93.75, against a rate of 75. A span of zero gives 0 instead of a division by zero.
        const double rate2 = PhaseSpan > 0 ? 30.0 / PhaseSpan : 0.0;
        {
            ChartModel::Batch batch(Chart20);
            // Both rates of a beat share one whole-number x, so the two lines stay aligned beat by
            // beat.
            const double x = std::trunc(ScrollChart(Chart20, kRateBeats));
            Series18->add(x, rate);
            Series35->add(x, rate2);
        }
        // The cap comes before the cast, since converting a double too large for the integer type
        // is undefined. The fraction is cut, not rounded: 75.4 shows as 75.
        LabelBpm = QString::number(static_cast<long long>(std::trunc(std::min(rate, 1e9))));
        if (hooks_.setAlarm) hooks_.setAlarm(true);
        BpmStats.Add(rate);
        Bpm2Stats.Add(rate2);
        ChartModel::Batch bars(Chart18);
        Series10->clear();
        // The clamp draws at least one bar and keeps the index into percent below kSlots.
        const int bins = std::clamp(BpmStats.binCount, 1, TVarValue::kSlots);
        for (int b = 0; b < bins; ++b) {
            const double p = BpmStats.percent[static_cast<std::size_t>(b)];
            // With a minimum of 60 and a bin width of 5, bar 2 stands at 70. An empty bin gets no
            // text above it.
            Series10->add(BpmStats.minimum + b * BpmStats.binWidth, p,
                          p > 0 ? QString::number(p, 'f', 0) : QString());
        }
    }
    notifyChanged();
}

void RecordingController::TimerAlarm() {
    LabelBpm = QStringLiteral("...");
    notifyChanged();
}

void RecordingController::DimLeftMClick(bool up) {
    zoomVertical(Chart16, customAxis(0), QStringLiteral("DimLeftM"), up);
    notifyChanged();
}

void RecordingController::DimBottomMClick(bool wider) {
    // Steps of 1000 with a floor of 100: 3000 narrows to 2000, 1000 and then 100, since 0 would
    // leave no range. Widening from 100 gives 1100.
    const int m = static_cast<int>(Chart16.axis(AxisId::Bottom).maximum);
    const int top = std::max(wider ? m + 1000 : m - 1000, 100);
    ChartModel::Batch batch(Chart16);
    Chart16.axis(AxisId::Bottom).setMinMax(0, top);
    // The hidden top axis keeps the same range as the bottom one, as in buildMonitor.
    Chart16.axis(AxisId::Top).setMinMax(0, top);
    for (ChartSeries* s : {Series11, Series12, Series13, Series14})
        for (TSERIESDATA& w : monitorSweeps)
            if (w.series == s) w.Write(nullptr, 0, SampleStep, 1, true);
}

// Returns the field itself, so that the press and release handlers can assign to it. Sensor leaves
// the switch for the last return, which also gives any other value a valid reference.
QColor& RecordingController::monitorButtonColour(MonitorButton b) {
    switch (b) {
    case MonitorButton::Start: return btnStartMColor;
    case MonitorButton::Pause: return btnPauseMColor;
    case MonitorButton::Stop: return btnStopMColor;
    case MonitorButton::Exit: return btnExitMColor;
    case MonitorButton::Sensor: break;
    }
    return btnSensorColor;
}

void RecordingController::MonitorButtonDown(MonitorButton b) {
    // An invalid colour marks the button as held down until MonitorButtonUp sets black again.
    monitorButtonColour(b) = QColor();
    notifyChanged();
}

void RecordingController::MonitorButtonUp(MonitorButton b) {
    // Black is set before the action runs, so a colour that the action chooses is not overwritten.
    monitorButtonColour(b) = QColor(Qt::black);
    switch (b) {
    case MonitorButton::Exit:
        // notifyChanged still runs after this call, so the hook must not destroy the controller
        // before it returns.
        if (hooks_.closeWindow) hooks_.closeWindow();
        break;
    case MonitorButton::Start: BtnStartClick(); break;
    case MonitorButton::Pause: BtnPauseClick(); break;
    case MonitorButton::Stop: BtnStopClick(); break;
    case MonitorButton::Sensor:
        if (panel_.panelVisible())
            panel_.hidePanel();
        else
            panel_.showPanel();
        break;
    }
    notifyChanged();
}

void RecordingController::Chart16DblClick(Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    if (taskPage != TaskPage::Monitor) return;
    Series13->setActive(!Series13->active());
    // Reads the state just switched on the line above, so exactly one of frequency and period is
    // shown after each double click.
    Series34->setActive(!Series13->active());
    notifyChanged();
}

void RecordingController::Label_O_VEZClick() {
    main_.toggleSplash();
}

void RecordingController::ColourMonitorButtons() {
    // One of the two buttons is lit at a time: start is green while samples stream, stop is red
    // otherwise.
    const bool on = streaming();
    btnStartMColor = on ? kGreen : QColor(Qt::black);
    btnStopMColor = on ? QColor(Qt::black) : kRed;
    const QString tab = main_.activeTabCaption();
    if (LabelBtnSensor != tab) LabelBtnSensor = tab;
    // A tab of a found sensor carries the scanner's entry as its hint.
    btnSensorColor = main_.activeTabHint().trimmed().isEmpty() ? QColor(Qt::black) : kTeal;
}

void RecordingController::FormClose() {
    // Clearing the flag makes a second call do nothing, and lets a later MonitorTick switch the
    // mode off again.
    if (AcAsDataOff) {
        AcAsDataOff = 0;
        panel_.setAcAsData(true);
    }
}

void RecordingController::KeyEscape() {
    // Escape closes the window only while RegMode is 2; in other modes the key does nothing here.
    if (main_.shell().RegMode == 2 && hooks_.closeWindow) hooks_.closeWindow();
}
