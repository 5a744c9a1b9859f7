#pragma once
// The sensor panel's logic, free of widgets: it owns the measuring driver and the
// signal-processing objects of the recording pipeline, holds the values of the panel's
// controls, keeps the run log and the filter archive, and reacts to the driver's
// callbacks. The panel's window shows the values and hands user actions in; everything
// here is also driven directly by tests.

#include "core/signal/beatcollector.h"
#include "core/signal/realcfft.h"
#include "core/signal/wavelhfiltre.h"
#include "core/signal/wavesplit.h"
#include "core/text/charx.h"
#include "sensor/mport.h"
#include "sensor/sensorfilterstore.h"
#include "sensor/sensorlog.h"
#include "sensor/sensoroptions.h"
#include "sensor/sensorpanellinks.h"
#include "sensor/vezinfo.h"

#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

class MainThreadPoster;

// The values of the panel's controls, named after them. Defaults are the panel's.
struct SensorPanelControls {
    // "1. Датчик"
    QString EditTypeSensor;
    double EditFreqSensor = 372.0;
    QString SolveFreqSensor = QStringLiteral("...");
    QString EditErrorS = QStringLiteral("...");
    bool CheckAutoFreq = true;
    QString EditSN;
    QString EditPortDevice;
    // "2. Сигнал": CFT (EditFFT1, EditFFT2 are in `filters`)
    double EditFFTdF = 0.1;
    std::optional<int> EditFFTNum = 109; // nullopt: a blank edit
    bool CheckF2Cft = true;
    int FTRegim = 0;
    bool CheckActiveCFT = true;
    bool CheckAcAsData = true;
    int EditDiffCft = 1;
    bool CheckDiffY = false;
    // "2. Сигнал": "Фильтры" (EdF1, EdF2 are in `filters` too)
    SensorFilterControls filters;
    bool Check1PlsRegim = true;
    // "3. Пульс"
    bool Check1P1 = true;
    int Edit1P1 = 30;
    int Edit1P2 = 30;
    bool Check1Len1 = true;
    int Edit1Len1 = 3;
    bool CheckPozPls1 = true;
    int Edit1PlsPoz = 30;
    bool Check1AveragePls = true;
    int Edit1Len2 = 6;
    int EdType = 0;
    double EddF = 0.25;
    std::optional<int> EdDim = 137;
    bool ChcF2 = true;
    bool CheckLineMonitor = true;
    int EdLineMonitor = 8;
    bool CheckAcAsSplit = true;
    double EditKtRealF = 1.0;
    int MetodPulse = 1; // -1: nothing selected
};

// What the panel's window does for the logic; every call has a do-nothing default.
class SensorPanelView {
public:
    virtual ~SensorPanelView() = default;
    // Control values changed by the logic: show them again.
    virtual void controlsChanged() {}
    virtual void logLineAdded(const QString& /*line*/, int /*dropped*/) {}
    virtual void pageChanged(int /*page*/) {}
    virtual void visibilityChanged(bool /*visible*/) {}
    virtual void lampChanged(bool /*visible*/) {}
    // The filter archive could not be opened (shown to the user once per run).
    virtual void filterArchiveFailed(const QString& /*message*/) {}
    // The hourglass for the life of the returned object.
    virtual std::shared_ptr<void> hourglass() { return {}; }
};

class SensorPanel : public SensorPanelLink {
public:
    struct Setup {
        std::unique_ptr<serial::SerialLine> line = serial::makeSystemSerialLine();
        std::shared_ptr<serial::PortLister> lister = serial::defaultPortLister();
        PortTiming* timing = nullptr; // null: the driver's own clock
        MainThreadPoster* poster = nullptr; // null: the program's own (Qt queued calls)
        SensorPanelHost* host = nullptr;
        SensorRecordingProvider recording;
        QString folder;          // of "sensor.cds"
        SensorLog::Clock clock;  // day numbers; null: now
        bool startTimers = true; // Timer1 and TimerFrequency from creation
    };

    static constexpr int kSaveTimerMs = 3500;
    static constexpr int kStatusTimerMs = 1000;
    static constexpr int kFrequencyTimerMs = 10000;

    // Creation: the driver's callbacks, the host's port pointer, the scanner un-paused.
    explicit SensorPanel(Setup setup);
    ~SensorPanel() override;
    SensorPanel(const SensorPanel&) = delete;
    SensorPanel& operator=(const SensorPanel&) = delete;

    void setView(SensorPanelView* view) { view_ = view; }

    // --- members of the panel, in their order (destroyed in reverse, the driver last)
    TMPort Port;
    TRealCFFT Cft;
    TWAVE_FRAME Frame;
    TWaveSplit Split;
    TWaveLHFiltre InputFilter;
    TMPort* ActivePort = &Port;
    int PulseMethod = 0;
    int AutoRestarts = 0;
    TVEZInfo Info;
    CHARx OptionsText;
    double SetFrequency = 0;
    double MeasuredFrequency = 0;
    double Accuracy = 0;

    SensorPanelControls controls;
    SensorLog log;
    SensorFilterStore store;

    // --- operations
    void LogEvent(const QString& text) override;
    void BtnGetIdClick() override;
    int LoadSensorFilters() override;
    void ApplyAllSettings() override;
    // ApplyAllSettings and the global KtRealF: once after the controls were restored.
    void ApplyRestoredSettings();
    int ShowSensorPage(int n) override;
    int ApplyPulseQualitySettings();
    int ApplyCftSettings();
    int ApplySplitSettings();
    void ApplyFilterSettings();
    // The options text of the filter controls (kept in OptionsText).
    const char* BuildOptionsText();
    void ParseOptionsText(const std::string& text);
    void BtnSaveFitreClick();
    void BtnSetFiltreClick();

    // --- handlers
    void Edit1P1Change() { ApplyPulseQualitySettings(); }
    void EditFFT1Change() { ApplyCftSettings(); }
    void EditKuChange() { ApplyFilterSettings(); }
    void EdTypeClick() { ApplySplitSettings(); }
    void CheckAcAsDataClick();
    void CheckAcAsSplitClick();
    void EditFreqSensorChange();
    void EditKtRealFChange();
    void SolveFreqSensorDblClick();
    void MetodPulseClick();
    void PhotoClick();
    void Timer1Timer();
    void TimerFrequencyTimer();
    // The hidden options write: a right press held on the filter page for one timer
    // interval shows the lamp; a double click on it writes the filter settings into the
    // sensor.
    void TabSheet6MouseDown(Qt::MouseButton button);
    void TabSheet6MouseUp();
    void TimerSaveToSensorTimer();
    void LedSensorDblClick();
    bool saveTimerActive() const { return saveTimer_.isActive(); }
    bool lampVisible() const { return lampVisible_; }
    // Key state the original kept; nothing reads it.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void Label10DblClick() {}

    // --- driver callbacks
    void OnSensorStatus(const QString& text);
    void OnSensorData();
    void OnSensorPortLost();

    int page() const { return page_; }
    // The window reports a page chosen or a visibility changed by the user.
    void setPageFromView(int page) { page_ = page; }
    void setVisibleFromView(bool visible) { visible_ = visible; }

    // --- SensorPanelLink
    TMPort* port() override { return ActivePort; }
    TRealCFFT* cft() override { return &Cft; }
    TWAVE_FRAME* frame() override { return &Frame; }
    TWaveSplit* split() override { return &Split; }
    TWaveLHFiltre* inputFilter() override { return &InputFilter; }
    bool filtersLoaded() const override { return store.isOpen(); }
    int shownPage() const override { return page_; }
    int pulseMethod() const override { return PulseMethod; }
    void setPulseMethod(int method) override { PulseMethod = method; }
    void clearAutoRestarts() override { AutoRestarts = 0; }
    const TVEZInfo& info() const override { return Info; }
    void setSensorTypeText(const QString& text) override;
    double freqSensorValue() const override { return controls.EditFreqSensor; }
    QString freqSensorText() const override;
    // The window gives the translated caption and items; headless they are the sources.
    QString methodCaption() const override;
    QStringList methodItems() const override;
    int methodIndex() const override { return controls.MetodPulse; }
    bool acAsData() const override { return controls.CheckAcAsData; }
    void setAcAsData(bool on) override;
    bool panelVisible() const override { return visible_; }
    void showPanel() override;
    void hidePanel() override;

    // Texts of the method group, for lupdate and the window.
    static const char* const kMethodContext;
    static const char* methodCaptionSource();
    static const char* methodItemSource(int i);

private:
    SensorRecordingLink* recording() const { return recording_ ? recording_() : nullptr; }
    std::shared_ptr<void> hourglass() { return view_ ? view_->hourglass() : nullptr; }
    void changed() {
        if (view_) view_->controlsChanged();
    }
    bool openAndIdle() const { return Port.IsOpen && Port.StreamState() == 0; }
    std::string sensorTypeText(const TVEZInfo& info) const;
    void postRestart();
    void restartRecording();
    double now() const;

    SensorPanelHost* host_;
    SensorRecordingProvider recording_;
    MainThreadPoster* poster_;
    SensorLog::Clock clock_;
    SensorPanelView* view_ = nullptr;
    std::shared_ptr<SensorPanel*> alive_;
    QTimer timer1_, timerFrequency_, saveTimer_, restartRetry_;
    int page_ = 1;
    bool visible_ = true;
    bool lampVisible_ = false;
    bool archiveErrorShown_ = false;
    // Re-entry guards of the set-ups (the tags of Edit1P1, EditFFT2, EdF2, MetodPulse).
    bool inPulseQuality_ = false, inCft_ = false, inSplit_ = false, inMethod_ = false;
    int lastKey_ = 0;
    Qt::KeyboardModifiers lastModifiers_;
};
