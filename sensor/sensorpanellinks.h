#pragma once
// The sensor panel's links to the windows around it. The panel sits below the shell, so
// it reaches the main window and the recording window only through these interfaces; they
// reach it through SensorPanelLink. Each side is handed its links by the application (no
// globals); tests put fakes in their place.

#include <QString>
#include <QStringList>
#include <functional>

class TMPort;
class TRealCFFT;
class TVEZInfo;
class TWAVE_FRAME;
class TWaveLHFiltre;
class TWaveSplit;

// What the panel needs of the main window: its port scanner, its sensor tabs, its clock
// and its mode. Implemented by the main window.
class SensorPanelHost {
public:
    virtual ~SensorPanelHost() = default;

    // The port scanner (TComPortWait): SetScan, the Paused flag, ForgetScans.
    virtual void setScan(int on) = 0;
    virtual void setScanPaused(bool paused) = 0;
    virtual void forgetScans() = 0;
    // The main window's pointer to the measuring driver.
    virtual void setSensorPort(TMPort* port) = 0;
    // The port named by the active sensor tab: the first "-"-separated token of its
    // caption, trimmed; empty when there is no tab.
    virtual QString activeTabPort() const = 0;
    // An id of the active sensor tab that stays the same while the tab lives; 0 for none.
    virtual int activeTabId() const = 0;
    // Sets the hint of that tab; false when the tab is gone.
    virtual bool setTabHint(int tabId, const QString& text) = 0;
    // The main window's mode (TMainForm::RegMode): 1 registration.
    virtual int regMode() const = 0;
    virtual void removeSensorTabs() = 0;
    // The 500 ms clock timer (TimerDateTime).
    virtual void setClockRunning(bool on) = 0;
};

// What the panel needs of the recording window. Implemented by the recording window.
class SensorRecordingLink {
public:
    virtual ~SensorRecordingLink() = default;

    // TRegForm::RunRequested: a start had to open the sensor and it does not stream yet.
    virtual bool runRequested() const = 0;
    virtual void clearRunRequested() = 0;
    virtual void BtnStopClick() = 0;
    virtual void BtnStartClick() = 0;
    // A decoded batch is ready in the driver (valid until its next read).
    virtual void AcceptSampleBlock(TMPort* port) = 0;
    virtual void UpdateCaptionAndMethod(int force) = 0;
};

// The recording window while it exists, null otherwise. Installed by the application.
using SensorRecordingProvider = std::function<SensorRecordingLink*()>;

// What the main, recording, monitor and archive windows use of the sensor panel.
// Implemented by the panel's window.
class SensorPanelLink {
public:
    virtual ~SensorPanelLink() = default;

    // The measuring driver (ActivePort) and the signal-processing objects of the
    // recording pipeline; they live as long as the panel.
    virtual TMPort* port() = 0;
    virtual TRealCFFT* cft() = 0;
    virtual TWAVE_FRAME* frame() = 0;
    virtual TWaveSplit* split() = 0;
    virtual TWaveLHFiltre* inputFilter() = 0;

    // One line of the run log.
    virtual void LogEvent(const QString& text) = 0;
    // Identifies the sensor of the main window's active tab.
    virtual void BtnGetIdClick() = 0;
    // Applies the identified sensor's stored filter settings; 1 done, 0 failed.
    virtual int LoadSensorFilters() = 0;
    // The filter archive is open (DataSetSensor active).
    virtual bool filtersLoaded() const = 0;
    virtual void ApplyAllSettings() = 0;
    // Page n = 1..4; any other n steps one page back, cyclically. Returns 1.
    virtual int ShowSensorPage(int n) = 0;
    // The page shown, 1..4.
    virtual int shownPage() const = 0;

    // 0 twelve positions, 1 trigram.
    virtual int pulseMethod() const = 0;
    virtual void setPulseMethod(int method) = 0;
    virtual void clearAutoRestarts() = 0;
    // The identified sensor (TSensorForm::Info).
    virtual const TVEZInfo& info() const = 0;
    // The sensor-type box (EditTypeSensor).
    virtual void setSensorTypeText(const QString& text) = 0;
    // The set sampling frequency (EditFreqSensor): its value and its text.
    virtual double freqSensorValue() const = 0;
    virtual QString freqSensorText() const = 0;
    // The method group (MetodPulse): its caption, items and selected index (-1: none).
    virtual QString methodCaption() const = 0;
    virtual QStringList methodItems() const = 0;
    virtual int methodIndex() const = 0;
    // The option CheckAcAsData; setting it acts as a click on the box would.
    virtual bool acAsData() const = 0;
    virtual void setAcAsData(bool on) = 0;

    virtual bool panelVisible() const = 0;
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
};
