#pragma once
// The logic of the recording window, free of widgets: the twelve-position set and the
// recorder's charts as models, the commands, the pause, the axis zoom, the state sync of
// the window's timers, the sensor lamp and the patient the recording belongs to. The window
// binds its controls to this state and calls the operations from its buttons, keys and
// timers; tests call them directly.
//
// The sensor panel, the main window and the archive are reached through their links; the
// driver and the panel's signal objects through pointers, so that a setting changed on the
// panel acts on a running recording at once.

#include "app/recording/pulseloadmanager.h"
#include "app/recording/seriesdata.h"
#include "archive/pulse_record.h"
#include "core/wave/pulswavepacket.h"
#include "core/wave/streamqueue.h"
#include "core/wave/wavefiltr.h"
#include "platform/charts/chartmodel.h"
#include "platform/widgets/ledcolor.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class ArchiveLink;
class MainWindowLink;
class SensorPanelLink;
class TMPort;
class TRealCFFT;
class TWAVE_FRAME;
class TWaveLHFiltre;
class TWaveSplit;
struct UnsavedRecording;

class RecordingController {
public:
    // Pages of PageControl1.
    enum class SidePage { Pulse = 0, Navigation = 1 };
    // Pages of PageTaskControl.
    enum class TaskPage { Recorder = 0, Monitor = 1 };

    // Position charts in position order, by their component names.
    static constexpr std::array<const char*, TPulseLoadManager::kPositions> kPositionChartNames{
        "Chart7", "Chart5", "Chart8",  "Chart4",  "Chart6", "Chart3",
        "Chart11", "Chart14", "Chart10", "Chart13", "Chart9", "Chart12"};
    static constexpr int kInitialAxisRange = 700;

    // The user's answer when a close would lose recorded positions.
    enum class CloseChoice { Save, KeepAsFile, Discard, Cancel };

    // What the window does on the controller's behalf.
    struct WindowHooks {
        // Something shown changed: the window brings its controls in line.
        std::function<void()> changed;
        // Timer1Start on (restarted) or off.
        std::function<void(bool)> setTimer1Start;
        // Tells the user why another patient was not bound (window-modal, no nested loop).
        std::function<void(const QString&)> refuseBinding;
        // Closes the window now (after a close that waited for a start).
        std::function<void()> closeWindow;
        // TimerVievData on or off.
        std::function<void(bool)> setProcessing;
        // TimerAlarm (re)started or off.
        std::function<void(bool)> setAlarm;
        // A message of the window (window-modal, no nested loop) and one on the main window
        // (the recording window may be closing).
        std::function<void(const QString&)> message;
        std::function<void(const QString&)> mainMessage;
        // Opens a KRV window on the unsaved recording.
        std::function<void(const UnsavedRecording&)> openKrvUnsaved;
        // The archive could not keep the recording (text: what happened): offers to keep
        // it as a registration text file instead (on the main window, without a nested
        // loop: the recording window may be closing).
        std::function<void(const QString& text, std::shared_ptr<const TPulseRecord>)>
            offerToKeepAsFile;
        // The question before a close that would lose recorded positions (a modal box: the
        // close waits for the answer); absent, the window closes without asking.
        std::function<CloseChoice(const QString& text)> askBeforeClose;
        // The path of a registration text file, proposing a name; empty when cancelled.
        std::function<QString(const QString& proposed)> chooseRegistrationFile;
    };

    // Samples taken per processing tick.
    static constexpr int kTickSamples = 20;
    static constexpr int kQueueCapacity = 2000;
    static constexpr int kEnergyStages = 4;
    // Trigram wave k shown at position i: kTrigramOrder[i].
    static constexpr std::array<int, TPulseLoadManager::kPositions> kTrigramOrder{
        1, 7, 0, 6, 4, 10, 3, 9, 2, 8, 5, 11};
    // The monitor's buttons, by the Tag of their labels.
    enum class MonitorButton { Start = 1, Pause = 2, Stop = 3, Exit = 4, Sensor = 5 };

    // The archive window while it exists (null otherwise).
    using ArchiveProvider = std::function<ArchiveLink*()>;

    RecordingController(SensorPanelLink& panel, MainWindowLink& main, ArchiveProvider archive);
    RecordingController(SensorPanelLink& panel, MainWindowLink& main, ArchiveLink* archive)
        : RecordingController(panel, main, ArchiveProvider([archive] { return archive; })) {}
    ~RecordingController();
    RecordingController(const RecordingController&) = delete;
    RecordingController& operator=(const RecordingController&) = delete;

    void setHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
    const WindowHooks& hooks() const { return hooks_; }
    // The last step of the window's creation: from now on the language handler acts.
    void finishCreation();

    // --- collaborators ---
    TMPort* SensorPort = nullptr;
    TRealCFFT* Cft = nullptr;
    TWAVE_FRAME* Frame = nullptr;
    TWaveSplit* Split = nullptr;
    TWaveLHFiltre* InputFilter = nullptr;
    double SampleStep = 1.0 / 377.0;

    // --- the recording ---
    TPulseLoadManager Positions;
    int RunRequested = 0;
    int PulseMethod = -1;
    int ShownMethod = -1;
    int AxisRange = kInitialAxisRange;
    int PanelState = 0;
    int PanelPage = 0; // the sensor panel's page to show again once streaming; 0 none

    // --- the patient the recording belongs to (ID 0: none) ---
    int PatientId = 0;
    double PatientCreated = 0.0;
    QString PatientName;
    int PatientGender = 0;
    double PatientBorn = 0.0;

    // --- charts ---
    ChartModel Chart1;  // the recorder's sweep
    ChartModel Chart2;  // the averaged wave
    ChartModel Chart15; // the navigation picture
    std::array<ChartModel, TPulseLoadManager::kPositions> PositionCharts; // position order
    ChartSeries* Series1 = nullptr;
    ChartSeries* Series2 = nullptr;
    ChartSeries* Series3 = nullptr;
    ChartSeries* Series4 = nullptr;
    ChartSeries* Series5 = nullptr;

    // --- window state bound to the controls ---
    int pauseTag = 0; // BtnPause's Tag
    int blinkPhase = 0;
    bool autoRegDown = false;
    bool autoRegVisible = true;
    bool panelBtnHandVisible = false;
    bool navigationTabVisible = true; // TabSheet2
    SidePage sidePage = SidePage::Pulse;
    TaskPage taskPage = TaskPage::Recorder;
    bool fullScreenMonitor = false;
    bool startEnabled = true;
    bool stopEnabled = false;
    bool saveEnabled = false;
    bool analisEnabled = false;
    LedRgb lamp;
    // GaugeSeries: the progress of the current series in percent, and PanelGauge shown.
    int gaugeValue = 0;
    bool gaugeVisible = false;
    QString caption;
    QString clockText = QStringLiteral("00:00:00");
    // A recording the window holds and could not hand over (a refused save or binding):
    // the hand buttons stay reachable in automatic mode too.
    bool handOverPending = false;

    // --- commands ---
    void BtnStartClick();
    void BtnStopClick();
    void BtnPauseClick();
    void SetPause(int v);
    void BtnClearClick();
    // The button's down state after the user's click.
    void BtnAutoRegClick(bool down);
    void ImageManClick();
    void ImageWManClick();
    // Position charts: position 0..11, or -1 for another chart.
    void PositionMouseDown(int position);
    void PositionMouseUp(int position);
    void PositionDoubleClick(int position, Qt::KeyboardModifiers modifiers);
    void DimLeftClick(bool up);
    void DimBottomClick(bool wider);
    void ApplyLeftAxisAuto(int v);
    void UpdateCaptionAndMethod(int force);
    // FormCloseQuery: stops the sensor; false while a start runs (the close is then
    // carried out when the start ends) and when the user keeps the window for positions
    // recorded and not saved (askBeforeClose).
    bool FormCloseQuery();
    // Positions recorded that neither went to the archive nor were handed over.
    bool holdsUnsavedRecording() const;
    // Keys of the window: Space, and Alt with an arrow on the recorder.
    void KeySpace();
    void KeyAltUp() { if (onRecorder()) DimLeftClick(true); }
    void KeyAltDown() { if (onRecorder()) DimLeftClick(false); }
    void KeyAltLeft() { if (onRecorder()) DimBottomClick(false); }
    void KeyAltRight() { if (onRecorder()) DimBottomClick(true); }
    // Esc closes the window in monitor mode.
    void KeyEscape();

    // --- the patient ---
    // Binds the patient; refused (false, the window says why) while positions of another
    // patient are held.
    bool BindPatient(int ID, double CREATED, const QString& FIO, int GENDER, double BORN);
    void UnbindPatient();

    // --- timers ---
    void TimerParam();
    void TimerLed();
    void TimerPulseLed();
    void Timer1Start();
    void LabelClock00GetTime();
    // The language handler, after the window's texts were translated.
    void siLang1ChangeLanguage();

    // --- the sample pipeline ---
    // The sensor panel's data callback: queues the driver's batch (unless paused).
    void AcceptSampleBlock(TMPort* port);
    // TimerVievData: one tick, with the timer off while it runs.
    void TimerVievDataTimer();
    // Returns true when the tick ended in a hand-off (an automatic stop and save).
    bool ProcessSampleTick();
    bool RecordPositionsTick();
    void ShowAverageWave();
    void UpdateGauge();
    void UpdateTrigramGauge();
    void TakeTrigramWaves();
    double sampleStepOfDriver() const;

    StreamQueue SampleQueue{kQueueCapacity};
    std::array<double, kTickSamples> TickSignal{};
    // Whether samples were lost just before the tick's sample k.
    std::array<bool, kTickSamples> TickAfterGap{};
    std::array<double, kTickSamples> TickFrequency{};
    std::array<double, kTickSamples> TickPeriod{};
    std::array<double, kTickSamples> TickAmplitude{};
    std::array<double, kTickSamples> TickEnergy{};
    std::array<double, kTickSamples> TickSmoothedEnergy{};
    int TickCount = 0;
    std::array<LHFilterStage, kEnergyStages> EnergyStages{};
    const TEDATA* AverageWave = nullptr;
    double AveragePeriod = 0.0;
    TSERIESDATA recorderSweep; // on Series1

    // --- the hand-off ---
    void BuildRecording();
    // Returns true when the archive took the recording (the window then closes).
    bool BtnSaveClick();
    // The archive takes the recording (true), without the analysis that follows a save;
    // a refusal is told and leaves the recording in the window.
    bool StoreInArchive();
    // The recording with its patient as a registration text file at a path the user
    // chooses; false when cancelled or not written (*problem: why, empty when cancelled).
    bool KeepAsRegistrationFile(QString* problem);
    void BtnAnalisClick();
    void BtnViewMsClick();
    void OpenArchiveAnalysis(int close, int request);
    void ShowKrvAnalysisOfRecording();
    // The recording went to the archive: the window's timers do nothing until it closes.
    bool handingOver() const { return handingOver_; }
    TPulsWavePacket Recording;
    // Day number of "now"; tests fix it.
    std::function<double()> now;

    // --- the pulse monitor ---
    static constexpr int kMonitorSweeps = 6;
    void MonitorTick();
    void DimLeftMClick(bool up);
    void DimBottomMClick(bool wider);
    void MonitorButtonDown(MonitorButton b);
    void MonitorButtonUp(MonitorButton b);
    void Chart16DblClick(Qt::KeyboardModifiers modifiers);
    void Label_O_VEZClick();
    void TimerAlarm();
    // The button colours of the 300 ms timer.
    void ColourMonitorButtons();
    // FormClose: the panel's option back on when the monitor switched it off.
    void FormClose();

    ChartModel ChartMonitor; // the page's background, with the full-screen tool
    ChartModel Chart16;      // the sweeps
    ChartModel Chart20;      // rate per beat
    ChartModel Chart18;      // rate histogram
    ChartSeries* Series11 = nullptr; // signal
    ChartSeries* Series12 = nullptr; // amplitude
    ChartSeries* Series13 = nullptr; // dominant frequency
    ChartSeries* Series14 = nullptr; // energy
    ChartSeries* Series33 = nullptr; // smoothed energy
    ChartSeries* Series34 = nullptr; // period
    ChartSeries* Series18 = nullptr; // rate
    ChartSeries* Series35 = nullptr; // second rate
    ChartSeries* Series10 = nullptr; // histogram bars
    // Writers of Series11, Series12, Series34, Series13, Series14, Series33.
    std::array<TSERIESDATA, kMonitorSweeps> monitorSweeps;
    TSERIESDATA rateSweep; // on Series18
    TVarValue BpmStats;
    TVarValue Bpm2Stats;
    double PhaseSpan = 0.0;
    int AcAsDataOff = 0;
    QString LabelBpm = QStringLiteral("...");
    QString LabelEm = QStringLiteral("E=0.00");
    QString LabelMtime;
    bool labelMtimeVisible = false;
    QString LabelBtnSensor;
    // The buttons' gradient middle colours (invalid: none, the pressed look).
    QColor btnStartMColor{Qt::black};
    QColor btnPauseMColor{Qt::black};
    QColor btnStopMColor{Qt::black};
    QColor btnExitMColor{Qt::black};
    QColor btnSensorColor{Qt::black};

    // --- state read by the window and the tests ---
    int streamState() const;
    bool streaming() const { return streamState() >= 1; }
    bool paused() const { return pauseTag != 0; }
    bool manualMode() const;
    bool trigramMethod() const;
    bool startRunning() const { return starting_; }
    bool creating() const { return creating_; }
    // The translated texts the window's title and charts use.
    static QString baseCaption();
    static QString positionName(int line);
    QString chart1Title(bool leadingBlanks) const;
    // DimLeft's brush and the axis increment from the vertical axis as it stands.
    void applyDimLeftLook();

private:
    bool onRecorder() const;
    bool anyPositionFilled() const;
    void notifyChanged();
    void setTimer1Start(bool on);
    // One run of the start command; false when the window went away meanwhile.
    bool runStart(const std::shared_ptr<bool>& alive);
    void bindCurrentArchivePatient();
    void setProcessing(bool on);
    void message(const QString& text);
    void buildMonitor();
    void setEnergyLabel(double energy);
    void resetSweeps();
    QColor& monitorButtonColour(MonitorButton b);
    // The vertical zoom rule of DimLeftClick on an axis of a chart, with its tool's brush.
    static void zoomVertical(ChartModel& chart, AxisId axisId, const QString& tool, bool up);
    static void applyZoomLook(ChartModel& chart, AxisId axisId, const QString& tool);
    // Trigram completion at the current sample; true when it handed the recording over.
    bool completeTrigram();
    // The question before a close that would lose recorded positions; true to close.
    bool askBeforeClose();

    SensorPanelLink& panel_;
    MainWindowLink& main_;
    ArchiveProvider archive_;
    WindowHooks hooks_;
    bool creating_ = true;
    // The start job: at most one runs, at most one waits; a stop cancels the running one.
    bool starting_ = false;
    bool startWaiting_ = false;
    bool startCancelled_ = false;
    bool closeWaiting_ = false;
    bool handingOver_ = false;
    // Cleared when the controller goes: a start resuming after a driver wait checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
