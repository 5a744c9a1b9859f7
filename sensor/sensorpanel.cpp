/*
 * Turns driver callbacks, timer ticks and user actions into settings for the signal chain and
 * requests to the recording. Control values are the shared state: the set-ups read them, push them
 * into the driver, input filter, pulse frame and two frequency analysers, and write derived values
 * back for the view. Sensor options travel from an identified port through the filter archive into
 * the controls and then the filter. Driver waits can run the event loop, so handlers test Busy
 * first, and restarts are posted instead of run inside a callback.
 */
#include "sensor/sensorpanel.h"

#include "core/signal/realf.h"
#include "core/system/mainthreadposter.h"
#include "core/system/qtposter.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Marks a set-up as running for its scope; a set-up that finds its mark set returns at once,
// so changing its own controls never runs it again inside itself.
class Reentry {
public:
    // entered_ takes the old state of the mark before the body sets it. A nested guard therefore
    // reads true, reports not entered, and leaves the mark alone when it ends, so only the
    // outermost one clears it.
    explicit Reentry(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~Reentry() {
        if (entered_) flag_ = false;
    }
    bool entered() const { return entered_; }
    Reentry(const Reentry&) = delete;
    Reentry& operator=(const Reentry&) = delete;

private:
    bool& flag_;
    bool entered_;
};

// How often a restart waits for the driver to finish what it is doing.
constexpr int kRestartRetryMs = 100;

// A null pointer counts as blank, so callers can pass c_str() results unchecked.
bool isBlank(const char* text) {
    if (!text) return true;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

// Null text becomes an empty QString; the bytes are read as UTF-8.
QString qs(const CHARx& text) {
    return QString::fromUtf8(text.c_str() ? text.c_str() : "");
}

// The set-up mode of a radio item "CftLow", "CftHigh", "FFT".
int setupMode(int item) {
    // Item 0 and values outside the list, such as -1 for nothing selected, share the default mode
    // -2.
    switch (item) {
    case 1:
        return -1;
    case 2:
        return 1;
    default:
        return -2;
    }
}

} // namespace

const char* const SensorPanel::kMethodContext = "TSensorForm";

// The returned source text is also the translation key, so changing one character here detaches
// existing translations from it.
const char* SensorPanel::methodCaptionSource() {
    return QT_TRANSLATE_NOOP("TSensorForm", "Метод регистрации пульса");
}

// Item order is the meaning of MetodPulse: index 0 or 1 is stored as PulseMethod. The leading
// space of the first item belongs to its translation key. An index outside 0 to 1 gives null.
const char* SensorPanel::methodItemSource(int i) {
    static const char* const items[] = {
        QT_TRANSLATE_NOOP("TSensorForm", " Це-Май (Китай) - с 12 позиций"),
        QT_TRANSLATE_NOOP("TSensorForm", "Триграмм - с 1 позиции"),
    };
    return i >= 0 && i < 2 ? items[i] : nullptr;
}

SensorPanel::SensorPanel(Setup setup)
    : Port(std::move(setup.line), std::move(setup.lister)), Split(setup.poster ? *setup.poster : applicationPoster()), log(setup.clock),
      store(setup.folder), host_(setup.host), recording_(std::move(setup.recording)),
      poster_(setup.poster ? setup.poster : &applicationPoster()), clock_(setup.clock ? setup.clock : SensorLog::Clock(&daytime::now)),
      alive_(std::make_shared<SensorPanel*>(this)) {
    // Timing is replaced before anything can use the port; the driver callbacks below capture this
    // and stay set until the destructor clears them.
    if (setup.timing) Port.setTiming(setup.timing);
    Port.OnLog = [this](const QString& text) { OnSensorStatus(text); };
    Port.OnData = [this] { OnSensorData(); };
    Port.OnLost = [this] { OnSensorPortLost(); };
    if (host_) host_->setSensorPort(&Port);
    ActivePort = &Port;
    PulseMethod = 0;
    AutoRestarts = 0;
    if (host_) host_->setScanPaused(false);
    log.onAdded = [this](const QString& line, int dropped) {
        if (view_) view_->logLineAdded(line, dropped);
    };

    timer1_.setInterval(kStatusTimerMs);
    timerFrequency_.setInterval(kFrequencyTimerMs);
    saveTimer_.setInterval(kSaveTimerMs);
    restartRetry_.setInterval(kRestartRetryMs);
    // Single shot, because restartRecording starts it again itself for as long as the driver is
    // busy; a repeating timer would keep stopping and starting the recording.
    restartRetry_.setSingleShot(true);
    QObject::connect(&timer1_, &QTimer::timeout, [this] { Timer1Timer(); });
    QObject::connect(&timerFrequency_, &QTimer::timeout, [this] { TimerFrequencyTimer(); });
    QObject::connect(&saveTimer_, &QTimer::timeout, [this] { TimerSaveToSensorTimer(); });
    QObject::connect(&restartRetry_, &QTimer::timeout, [this] { restartRecording(); });
    // Only the two polling timers start here. The save timer waits for a right press and the retry
    // timer for a busy driver.
    if (setup.startTimers) {
        timer1_.start();
        timerFrequency_.start();
    }
}

SensorPanel::~SensorPanel() {
    // The driver goes last and logs its close: nothing of the panel may hear it.
    Port.OnLog = nullptr;
    // The alive_ slot is emptied as well, so a restart task already queued finds null and does
    // nothing.
    Port.OnData = nullptr;
    Port.OnLost = nullptr;
    *alive_ = nullptr;
}

double SensorPanel::now() const {
    return clock_();
}

// --- log and driver callbacks

void SensorPanel::LogEvent(const QString& text) {
    log.add(text);
}

// Every status text is logged, but only a failed identification during a requested run (both words
// present, error 101 to 103) leads to a restart. Failures one and two each post a restart; the
// third makes AutoRestarts 3, which withdraws the run request and resets the count to 0.
void SensorPanel::OnSensorStatus(const QString& text) {
    LogEvent(text);
    if (!text.contains(QLatin1String("Error")) || !text.contains(QLatin1String("SensorInfo")))
        return;
    SensorRecordingLink* rec = recording();
    if (!rec || !rec->runRequested()) return;
    if (Port.LastError < 101 || Port.LastError > 103) return;
    ++AutoRestarts;
    if (AutoRestarts > 2) {
        rec->clearRunRequested();
        AutoRestarts = 0;
        return;
    }
    // This runs inside the identification that failed; stopping and starting here would
    // be undone by its own clean-up, so the restart runs once it has returned.
    postRestart();
}

void SensorPanel::postRestart() {
    // The task holds only a weak reference, so it neither keeps the panel's slot alive nor touches
    // a panel destroyed before the task runs.
    std::weak_ptr<SensorPanel*> alive = alive_;
    auto task = [alive] {
        if (auto panel = alive.lock(); panel && *panel) (*panel)->restartRecording();
    };
    if (poster_)
        poster_->post(task);
    else
        task();
}

void SensorPanel::restartRecording() {
    // Stopping while the driver is inside an operation would pull the port from under it, so the
    // attempt is repeated after kRestartRetryMs.
    if (Port.Busy()) {
        restartRetry_.start();
        return;
    }
    SensorRecordingLink* rec = recording();
    if (!rec) return;
    rec->BtnStopClick();
    // The link is fetched again because the stop may have ended the recording that the first
    // pointer named.
    if ((rec = recording())) rec->BtnStartClick();
}

void SensorPanel::OnSensorData() {
    if (SensorRecordingLink* rec = recording()) rec->AcceptSampleBlock(ActivePort);
}

void SensorPanel::OnSensorPortLost() {
    // Scanning and the clock are held while the recording stops and the sensor tabs go, then
    // resume in the reverse order. The recording must stop before its tabs are removed.
    if (host_) {
        host_->setScan(0);
        host_->setClockRunning(false);
    }
    if (SensorRecordingLink* rec = recording()) rec->BtnStopClick();
    if (host_) {
        host_->removeSensorTabs();
        host_->setClockRunning(true);
        host_->setScan(1);
    }
    ShowSensorPage(4);
    showPanel();
}

// --- identification

std::string SensorPanel::sensorTypeText(const TVEZInfo& info) const {
    std::string text = info.Name.c_str() ? info.Name.c_str() : "";
    if (!isBlank(info.Options.c_str())) text += " - Auto";
    return text;
}

void SensorPanel::BtnGetIdClick() {
    const auto wait = hourglass();
    // A running stream is left alone: identification closes the port and would cut the recording
    // off.
    if (Port.StreamState() == 1) return;
    // The driver's waits run the event loop: an identification, open, start or options
    // write may be under way below this click. Closing the port now would pull it away.
    if (Port.Busy()) return;
    controls.EditSN = QStringLiteral("...");
    controls.EditTypeSensor = QStringLiteral("...");
    changed();
    // Port name and tab id are taken before the connection attempt, during which the active tab
    // may change.
    const QString portName = host_ ? host_->activeTabPort() : QString();
    const int tabId = host_ ? host_->activeTabId() : 0;

    // The scanner stays paused while this code holds the port; each way out below closes the port
    // first and then resumes scanning.
    if (host_) host_->setScanPaused(true);
    Port.Close();
    Port.Connect(portName.toStdString());
    if (!openAndIdle()) {
        Port.Close();
        if (host_) host_->setScanPaused(false);
        return;
    }
    Port.Close();
    if (host_) host_->setScanPaused(false);
    // The panel's own copy is what info() hands out; Port.Info remains the driver's and is what
    // LoadSensorFilters reads.
    Info.Assign(Port.Info);
    controls.EditSN = qs(Info.SensorId);
    changed();
    // The hint goes to the tab the port came from; a port lost meanwhile removed it.
    if (host_) host_->setTabHint(tabId, portName + QStringLiteral(" - ") + qs(Info.IdText));
    LoadSensorFilters();
}

// --- filter archive

const char* SensorPanel::BuildOptionsText() {
    // The returned pointer belongs to OptionsText and is good only until the next build, so
    // callers copy the text at once.
    OptionsText.SetText(::BuildOptionsText(controls.filters));
    return OptionsText.c_str();
}

void SensorPanel::ParseOptionsText(const std::string& text) {
    ::ParseOptionsText(text, controls.filters);
    // The view is refreshed and the chain reloaded together, so a text from the archive or the
    // sensor takes effect without a further step.
    changed();
    ApplyFilterSettings();
}

void SensorPanel::ApplyFilterSettings() {
    // The driver's sample rate is set along with the filter, so loading any options text also
    // passes on the current EditFreqSensor.
    Port.SampleRate = controls.EditFreqSensor;
    ::ApplyFilterSettings(controls.filters, InputFilter);
}

void SensorPanel::BtnSaveFitreClick() {
    if (!store.isOpen()) return;
    // The row number is one above the rows visible now: with 4 rows shown, the new name ends in
    // "_5".
    const QString name = qs(Port.Info.Serial) + QStringLiteral("_%1").arg(store.visibleCount() + 1);
    store.appendRow(name, qs(Port.Info.SensorId), QString::fromUtf8(BuildOptionsText()), now());
}

void SensorPanel::BtnSetFiltreClick() {
    if (!store.isOpen()) return;
    // With no current row there are no options, and neither the controls nor a time stamp change.
    const auto options = store.currentOptions();
    if (!options) return;
    ParseOptionsText(options->toStdString());
    store.stampCurrent(now());
}

// Chooses the filters for the sensor in Port.Info. Returns 0 only if the archive cannot be opened;
// 1 does not mean that settings were found, since a sensor with no factory row and blank options
// leaves the controls as they were.
int SensorPanel::LoadSensorFilters() {
    if (!store.open()) {
        LogEvent(store.lastError());
        // Each failure is logged, but the view hears of it once, and only a failure met without a
        // view leaves the flag to be set all the same.
        if (!archiveErrorShown_ && view_) view_->filterArchiveFailed(store.lastError());
        archiveErrorShown_ = true;
        return 0;
    }
    QString id = qs(Port.Info.SensorId);
    // A sensor without an id is filed under a single space, so its rows still have a key to be
    // selected by.
    if (id.trimmed().isEmpty()) id = QStringLiteral(" ");
    int factory = 0;
    const int rows = store.selectSensor(id, &factory);
    // A known sensor, one with a factory row, takes the last of its selected rows, so saved user
    // settings can win over the factory ones.
    if (factory >= 1 && rows >= 1) {
        store.dataset().last();
        BtnSetFiltreClick();
        controls.EditTypeSensor = QString::fromStdString(sensorTypeText(Port.Info));
        changed();
    } else if (!isBlank(Port.Info.Options.c_str())) {
        // First meeting with a sensor that carries options: they go into the controls, are saved
        // from there as a row, and that row is then renamed to the factory name that later calls
        // look for. The order matters, as the save writes what the parse has set.
        ParseOptionsText(Port.Info.Options.c_str());
        BtnSaveFitreClick();
        store.renameCurrent(QString::fromLatin1(SensorFilterStore::kFactoryName));
        controls.EditTypeSensor = QString::fromStdString(sensorTypeText(Port.Info));
    }
    changed();
    return 1;
}

// --- set-ups

void SensorPanel::ApplyAllSettings() {
    // MetodPulseClick comes last, so the recording's caption is updated after the processing
    // objects have their settings.
    ApplyFilterSettings();
    ApplyPulseQualitySettings();
    ApplyCftSettings();
    ApplySplitSettings();
    MetodPulseClick();
}

void SensorPanel::ApplyRestoredSettings() {
    ApplyAllSettings();
    EditKtRealFChange();
}

int SensorPanel::ApplyPulseQualitySettings() {
    const Reentry guard(inPulseQuality_);
    if (!guard.entered()) return 0;
    SensorPanelControls& c = controls;
    Frame.mode = c.Check1PlsRegim ? 1 : 0;
    Frame.symmetryCheck = c.Check1P1 ? 1 : 0;
    Frame.symmetryThreshold = c.Edit1P1;
    Frame.correlationThreshold = c.Edit1P2;
    // A switched-off check is passed on as threshold 0, as is the history length below.
    Frame.rateThreshold = c.CheckPozPls1 ? c.Edit1PlsPoz : 0;
    // A rate of 0 or less, or not a number, is replaced by 377 for the frame only; the control
    // keeps its value.
    Frame.sampleRate = c.EditFreqSensor > 0 ? c.EditFreqSensor : 377.0;
    Frame.correlationHistory = c.Check1Len1 ? c.Edit1Len1 : 0;
    if (c.Edit1Len2 < 0) {
        c.Edit1Len2 = 0;
        changed();
    }
    const bool registration = host_ && host_->regMode() == 1;
    // Averaging needs both its box and the host's registration mode 1; otherwise the length is 0.
    Frame.setSeriesLength(registration && c.Check1AveragePls ? c.Edit1Len2 : 0);
    Frame.acceptedRun = 0;
    // The splitter copies the frame's settings, so this must follow the last assignment to Frame.
    Split.CopyFrameSettings(&Frame);
    Split.collector().setSeriesLength(c.CheckLineMonitor ? std::abs(c.EdLineMonitor) : 0);
    return 1;
}

int SensorPanel::ApplyCftSettings() {
    const Reentry guard(inCft_);
    if (!guard.entered()) return 0;
    const auto wait = hourglass();
    SensorPanelControls& c = controls;
    const double f1 = c.filters.EditFFT1;
    const double df = c.EditFFTdF;
    // A blank or zero count stops the set-up with 0 and leaves the present bank as it is, even
    // when the range would come from the upper frequency.
    if (!c.EditFFTNum || *c.EditFFTNum < 1) return 0;
    const double fs = c.EditFreqSensor;
    const int mode = setupMode(c.FTRegim);
    // Either the upper frequency or the count drives the bank, and the other is derived from the
    // result below. After an empty bank EditFFT2 is 0, so the next call goes by the count even
    // with the box on.
    if (c.CheckF2Cft && c.filters.EditFFT2 > 0)
        Cft.SetupRange(f1, df, c.filters.EditFFT2, fs, mode);
    else
        Cft.Setup(f1, df, *c.EditFFTNum, fs, mode);
    Cft.outputMode = c.CheckActiveCFT ? 1 : 0;
    Cft.order = c.EditDiffCft;
    Cft.derivativeOutput = c.CheckDiffY ? 1 : 0;
    // Cleared first, so a bank without detectors shows 0 and not the frequency of an earlier one.
    c.filters.EditFFT2 = 0;
    Cft.SetAcAsData(c.CheckAcAsData ? 1 : 0);
    const int count = Cft.Count();
    if (count > 0) {
        if (c.CheckF2Cft) c.EditFFTNum = count;
        // The last detector's real frequency replaces the one asked for, which need not fall on a
        // step from f1.
        c.filters.EditFFT2 = Cft.Detector(count - 1).Frequency();
    }
    changed();
    return count > 0 ? 1 : 0;
}

int SensorPanel::ApplySplitSettings() {
    const Reentry guard(inSplit_);
    if (!guard.entered()) return 0;
    const auto wait = hourglass();
    SensorPanelControls& c = controls;
    // Set before the count is tested, so the splitter is enabled even when the set-up returns 0
    // below.
    Split.enabled = 1;
    const double f1 = c.filters.EdF1;
    const double df = c.EddF;
    if (!c.EdDim || *c.EdDim < 1) return 0;
    const double fs = c.EditFreqSensor;
    const int mode = setupMode(c.EdType);
    if (c.ChcF2 && c.filters.EdF2 > 0)
        Split.SetupBanksRange(f1, df, c.filters.EdF2, fs, mode);
    else
        Split.SetupBanks(f1, df, *c.EdDim, fs, mode);
    c.filters.EdF2 = 0;
    Split.SetAcAsData(c.CheckAcAsSplit ? 1 : 0);
    // Count and upper frequency shown in the controls are read from bank 0 alone.
    const TRealCFFT& bank = Split.bank(0);
    const int count = bank.Count();
    if (count > 0) {
        if (c.ChcF2) c.EdDim = count;
        c.filters.EdF2 = bank.Detector(count - 1).Frequency();
    }
    changed();
    return count > 0 ? 1 : 0;
}

// --- handlers

void SensorPanel::CheckAcAsDataClick() {
    Cft.SetAcAsData(controls.CheckAcAsData ? 1 : 0);
}

void SensorPanel::CheckAcAsSplitClick() {
    Split.SetAcAsData(controls.CheckAcAsSplit ? 1 : 0);
}

void SensorPanel::EditFreqSensorChange() {
    // Only the driver gets the new rate here; the frame, the CFT and the splitter banks read it at
    // their next set-up.
    Port.SampleRate = controls.EditFreqSensor;
}

void SensorPanel::EditKtRealFChange() {
    KtRealF = controls.EditKtRealF;
}

void SensorPanel::SolveFreqSensorDblClick() {
    CHARx shown(controls.SolveFreqSensor.toStdString());
    const double v = shown.ToDouble();
    // The field may hold "..." before any measurement; only a positive, finite number may become
    // the working rate.
    if (!(v > 0) || !std::isfinite(v)) return;
    controls.EditFreqSensor = v;
    changed();
    EditFreqSensorChange();
}

void SensorPanel::MetodPulseClick() {
    const Reentry guard(inMethod_);
    if (!guard.entered()) return;
    // PulseMethod is brought into 0 to 1 first because it is the fallback for the control: with -1
    // selected, the control returns to the method in use.
    if (PulseMethod != 0 && PulseMethod != 1) PulseMethod = 1;
    if (controls.MetodPulse != 0 && controls.MetodPulse != 1) {
        controls.MetodPulse = PulseMethod;
        changed();
    }
    PulseMethod = controls.MetodPulse;
    if (SensorRecordingLink* rec = recording()) rec->UpdateCaptionAndMethod(0);
}

void SensorPanel::PhotoClick() {
    if (!Port.IsOpen && host_) host_->forgetScans();
}

void SensorPanel::Timer1Timer() {
    if (!Port.IsOpen) return;
    SensorPanelControls& c = controls;
    c.EditPortDevice = qs(Port.OpenName);
    SetFrequency = c.EditFreqSensor;
    // Cut to two decimals, not rounded, so a quality of 99.128 gives 99.12 and the displayed value
    // never exceeds the measured one.
    Accuracy = std::trunc(Port.Speed.AvgQuality * 100.0) * 0.01;
    CHARx text;
    c.EditErrorS = QString::fromUtf8(text.SetDoubleShort(Accuracy));
    MeasuredFrequency = Port.Speed.Rate;
    c.SolveFreqSensor = QString::fromUtf8(text.SetDoubleShort(MeasuredFrequency));
    c.EditSN = qs(Port.Info.SensorId);
    c.EditTypeSensor = QString::fromStdString(sensorTypeText(Port.Info));
    changed();
}

void SensorPanel::TimerFrequencyTimer() {
    // Uses the values stored by the last Timer1Timer tick, not fresh ones from the driver.
    if (!controls.CheckAutoFreq || Port.StreamState() != 1) return;
    // Written as a negated comparison so that a quality that is not a number is refused too.
    if (!(Accuracy > 99.1) || !(Accuracy > 0)) return;
    // A rate not measured yet (or not a number) would set the frequency to 0.
    if (!(MeasuredFrequency > 0) || !std::isfinite(MeasuredFrequency)) return;
    // Deviations up to 1 percent are ignored. With 372 set, a measured 374 differs by about 0.53
    // percent and changes nothing, while 377 differs by about 1.33 percent and is adopted.
    if (std::abs(1.0 - SetFrequency / MeasuredFrequency) * 100.0 <= 1.0) return;
    controls.EditFreqSensor = MeasuredFrequency;
    changed();
    EditFreqSensorChange();
}

// --- hidden options write

void SensorPanel::TabSheet6MouseDown(Qt::MouseButton button) {
    if (button == Qt::RightButton)
        saveTimer_.start();
    else
        saveTimer_.stop();
}

void SensorPanel::TabSheet6MouseUp() {
    // Releasing before the first tick cancels the gesture. Once the lamp shows, the timer runs on,
    // so the next tick can hide it.
    if (!lampVisible_) saveTimer_.stop();
}

void SensorPanel::TimerSaveToSensorTimer() {
    // The first tick shows the lamp and keeps the timer going; the second hides it and stops the
    // timer, so the lamp is offered for one interval.
    lampVisible_ = !lampVisible_;
    if (view_) view_->lampChanged(lampVisible_);
    if (!lampVisible_) saveTimer_.stop();
}

void SensorPanel::LedSensorDblClick() {
    saveTimer_.stop();
    lampVisible_ = false;
    if (view_) view_->lampChanged(false);
    // The lamp goes out in any case, but nothing is written during a stream or another driver
    // operation.
    if (Port.StreamState() == 1 || Port.Busy()) return;
    CHARx body(BuildOptionsText());
    body.Trim();
    // The sensor is sent the trimmed options text inside square brackets; trimming removes the
    // padding that the fixed field widths leave at the ends.
    std::string text = "[";
    text += body.c_str() ? body.c_str() : "";
    text += ']';
    const QString portName = host_ ? host_->activeTabPort() : QString();
    // A port already open is used as it is, and it too is closed after the write.
    if (!Port.IsOpen) Port.Connect(portName.toStdString());
    if (!openAndIdle()) {
        Port.Close();
        return;
    }
    Port.WriteOptions(text.c_str());
    Port.Close();
    LoadSensorFilters();
}

void SensorPanel::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    lastKey_ = key;
    lastModifiers_ = modifiers;
}

void SensorPanel::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    lastKey_ = key;
    lastModifiers_ = modifiers;
}

// --- pages, visibility, link

int SensorPanel::ShowSensorPage(int n) {
    // Numbers 1 to 4 select a page. Any other number steps back one page and wraps: from 3 to 2,
    // from 1 to 4.
    if (n >= 1 && n <= 4)
        page_ = n;
    else
        page_ = page_ <= 1 ? 4 : page_ - 1;
    if (view_) view_->pageChanged(page_);
    return 1;
}

void SensorPanel::showPanel() {
    visible_ = true;
    if (view_) view_->visibilityChanged(true);
}

void SensorPanel::hidePanel() {
    visible_ = false;
    if (view_) view_->visibilityChanged(false);
}

void SensorPanel::setSensorTypeText(const QString& text) {
    controls.EditTypeSensor = text;
    changed();
}

QString SensorPanel::freqSensorText() const {
    // One decimal, for display; freqSensorValue gives the full value.
    return QString::fromStdString(numtext::formatFixed(controls.EditFreqSensor, 1));
}

QString SensorPanel::methodCaption() const {
    return QCoreApplication::translate(kMethodContext, methodCaptionSource());
}

QStringList SensorPanel::methodItems() const {
    return {QCoreApplication::translate(kMethodContext, methodItemSource(0)),
            QCoreApplication::translate(kMethodContext, methodItemSource(1))};
}

void SensorPanel::setAcAsData(bool on) {
    // Must be set before the handler below, which reads the control. The splitter has its own
    // switch and is not affected.
    controls.CheckAcAsData = on;
    changed();
    CheckAcAsDataClick();
}
