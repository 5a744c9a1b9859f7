#pragma once
// TMainForm: the multiple-document frame of the application. Its tool bar and menu hold the
// top-level commands, its bottom panel shows one tab per detected sensor with the date and
// a clock, and its timers run the start-up step, keep the port scanner on exactly while
// the measuring port is closed, turn the scanner's results into tabs and keep the command
// buttons enabled only when they can act. Its decisions live in app/shell/shellsteps.h.

#include "app/shell/sensortabs.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/translations/stringtable.h"
#include "sensor/sensorpanellinks.h"
#include "sensor/vezinfo.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class LanguageManager;
class QAction;
class QDateEdit;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;
class QShortcut;
class QTabBar;
class QToolBar;
class TComPortWait;
class TMPort;
class WindowRegistry;

class TMainForm : public QMainWindow, public SensorPanelHost, public MainWindowLink {
    Q_OBJECT
public:
    // The scanner is owned from here on; iniPath is the form storage's file.
    TMainForm(WindowRegistry& registry, LanguageManager& language,
              std::unique_ptr<TComPortWait> scanner,
              const QString& iniPath = FormStorage::defaultIniPath(), QWidget* parent = nullptr);
    ~TMainForm() override;

    // The stored interface language (section MainForm), 0 when none or not 1..3.
    static int storedLanguage(const QString& iniPath);

    // The sensor panel, once it exists (it is created after the frame).
    void setSensorPanel(SensorPanelLink* panel);
    // The folder that holds the help pages' "manual/" (empty: the executable's folder).
    void setManualFolder(const QString& folder) { manualFolder_ = folder; }

    // --- SensorPanelHost
    void setScan(int on) override;
    void setScanPaused(bool paused) override;
    void forgetScans() override;
    void setSensorPort(TMPort* port) override;
    QString activeTabPort() const override;
    int activeTabId() const override;
    bool setTabHint(int tabId, const QString& text) override;
    int regMode() const override;
    void removeSensorTabs() override;
    void setClockRunning(bool on) override;

    // --- MainWindowLink
    ShellState& shell() override { return shell_; }
    QString activeTabCaption() const override;
    QString activeTabHint() const override;
    QMdiArea* mdiArea() override { return mdi_; }
    void showSplash() override;
    void hideSplash() override;
    void toggleSplash() override;

    // --- the Part's operations (public for the tests that drive them)
    void TimerActiveTimer();
    void TimerDateTimeTimer();
    void TimerInspectSensorsTimer();
    void SensorPageControlMouseUp();
    void BtnSensorClick();
    void BtnAutoStartClick();
    void BtnMonitorClick();
    void BtnStartStopClick();
    void BtnArhiveClick();
    void BtnHelpClick();
    void BtnCloseClick();
    void BtnAutoClick();
    void BtnCloseWClick();
    void N3Click();
    void BtnWkClick();
    void AruSensorClick();
    void Button1Click();
    void Button2Click();
    void IdentifyActiveSensor();
    void ToggleSensorPanel();

    const SensorTabModel& tabs() const { return tabs_; }
    TComPortWait& PortScanner() { return *PortScanner_; }
    TMPort* SensorPort = nullptr;
    TVEZInfo TabInfo;
    QString LastTabHint;

    // The error dialog (error icon, one OK button); tests put a recorder in its place.
    std::function<void(const QString&)> showError;

    QTimer TimerActive;
    QTimer TimerDateTime;
    QTimer TimerInspectSensors;
    // MemoLang1: lines 0 "Режим авто", 1 "Режим ручной", 6 the missing identification.
    const StringTable MemoLang1;

    // Controls, by the Part's names (also their object names).
    QToolBar* ToolBar1 = nullptr;
    QAction* BtnArhive = nullptr;
    QAction* BtnHelp = nullptr;
    QAction* BtnClose = nullptr;
    QAction* BtnReg = nullptr;
    QAction* BtnMonitor = nullptr;
    QAction* Button1 = nullptr;
    QAction* Button2 = nullptr;
    QPushButton* BtnAuto = nullptr;
    QTabBar* SensorPageControl = nullptr;
    QDateEdit* LabelDate00 = nullptr;
    QLabel* LabelClock00 = nullptr;
    QMenu* N1 = nullptr;
    QAction* BtnSensor = nullptr;
    QAction* BtnAutoStart = nullptr;
    QAction* Monitor1 = nullptr;
    QAction* BtnStartStop = nullptr;
    QAction* BtnHelpF1 = nullptr;
    QAction* BtnWk = nullptr;
    QAction* AruSensor = nullptr;
    QAction* N8 = nullptr;
    QAction* N7 = nullptr;
    QMenu* N4 = nullptr;
    QAction* MenuRussianLang = nullptr;
    QAction* MenuEnglishLang = nullptr;
    QAction* MenuFrenchLang = nullptr;
    QAction* Chinese1 = nullptr;
    QMenu* Win1 = nullptr;
    QAction* BtnCloseW = nullptr;
    QAction* N3 = nullptr;

signals:
    // Every child window allowed the close: the application ends.
    void applicationEnding();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void siLang1ChangeLanguage();
    void syncTabs();
    void onTabChanged(int index);
    void rebuildWindowMenu();
    int streamState() const;
    bool isCurrentChild(const QWidget* window) const;
    bool archiveIsCurrent() const;
    // The clock's archive step: normal while the archive is the current child, minimised
    // (and out of the way) while it is not.
    void keepArchiveAside(bool normal);
    bool recordingVisible() const;
    void setActiveImage(int image);
    void adoptChild(QWidget* window);
    void showChild(QWidget* window);
    // The recording window, made when needed and given the driver; null without a factory.
    class RecordingShellLink* ensureRecording();

    WindowRegistry& registry_;
    LanguageManager& language_;
    std::unique_ptr<TComPortWait> PortScanner_;
    SensorPanelLink* panel_ = nullptr;
    ShellState shell_;
    SensorTabModel tabs_;
    FormStorage storage_;
    QMdiArea* mdi_ = nullptr;
    QShortcut* startStopKey_ = nullptr;
    bool syncingTabs_ = false;
    bool closePending_ = false;
    QString manualFolder_;
};
