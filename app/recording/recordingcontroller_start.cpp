// The start and stop commands and the close query. The driver's open retries and its
// "Run" commands wait with the event loop running, so anything can happen meanwhile: the
// user stops, starts again or closes the window. A start is therefore a job: a stop
// cancels it once the driver call it is in returns, a second start waits for it, and a
// close is carried out when it has ended.

#include "app/recording/recordingcontroller.h"

#include "app/shell/shelllinks.h"
#include "core/signal/beatcollector.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"

namespace {

// Sensor panel pages.
constexpr int kSignalPage = 2;
constexpr int kPulsePage = 3;
constexpr int kLogPage = 4;

} // namespace

void RecordingController::BtnStartClick() {
    if (starting_) {
        startWaiting_ = true;
        return;
    }
    const std::shared_ptr<bool> alive = alive_;
    do {
        startWaiting_ = false;
        startCancelled_ = false;
        starting_ = true;
        const bool stillHere = runStart(alive);
        if (!stillHere) return;
        starting_ = false;
        if (startCancelled_ && SensorPort && SensorPort->StreamState() >= 0) SensorPort->Close();
        startCancelled_ = false;
    } while (startWaiting_ && !closeWaiting_);
    startWaiting_ = false;
    notifyChanged();
    if (closeWaiting_) {
        closeWaiting_ = false;
        BtnStopClick();
        if (hooks_.closeWindow) hooks_.closeWindow();
    }
}

bool RecordingController::runStart(const std::shared_ptr<bool>& alive) {
    if (!SensorPort) return true;
    bindCurrentArchivePatient();
    const std::string port = main_.activeTabPort().trimmed().toStdString();

    PanelState = 0;
    PanelPage = 0;
    if (panel_.panelVisible()) {
        if (panel_.shownPage() == kLogPage)
            panel_.ShowSensorPage(taskPage == TaskPage::Monitor ? kSignalPage : kPulsePage);
        PanelState = 1;
        PanelPage = panel_.shownPage();
    }
    panel_.ShowSensorPage(kLogPage);
    if (Frame) Frame->Reset();
    Positions.sensorText = main_.activeTabHint();
    Positions.SelectChannel(manualMode() ? -1 : Positions.selected);
    panel_.ApplyAllSettings();
    if (!*alive) return false;
    UpdateCaptionAndMethod(1);
    {
        ChartModel::Batch batch(Chart1);
        recorderSweep.writePos = 0;
        Series1->clear();
        recorderSweep.Write(nullptr, 0, SampleStep, 1, true);
    }
    panel_.showPanel();

    if (SensorPort->StreamState() < 1) {
        RunRequested = 1;
        const int opened = SensorPort->Open(port);
        if (!*alive) return false;
        if (!opened || startCancelled_) return true;
    }
    if (!Chart1.axis(AxisId::Left).automatic) {
        ApplyLeftAxisAuto(-1);
        setTimer1Start(true);
    }
    if (SensorPort->StreamState() < 1) {
        panel_.ShowSensorPage(kLogPage);
        SensorPort->Run();
        if (!*alive) return false;
        if (startCancelled_) return true;
    }
    if (!panel_.filtersLoaded()) panel_.LoadSensorFilters();
    return *alive;
}

void RecordingController::BtnStopClick() {
    SetPause(0);
    RunRequested = 0;
    if (starting_) {
        // The running start closes the port once its driver call returns; a start that
        // was waiting before this stop is dropped.
        startCancelled_ = true;
        startWaiting_ = false;
        notifyChanged();
        return;
    }
    if (SensorPort && SensorPort->StreamState() >= 0) SensorPort->Close();
    notifyChanged();
}

bool RecordingController::FormCloseQuery() {
    if (starting_) {
        closeWaiting_ = true;
        return false;
    }
    // Stopped before the question: nothing is stored or handed over while it waits.
    BtnStopClick();
    return askBeforeClose();
}
