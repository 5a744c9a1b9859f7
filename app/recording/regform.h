#pragma once
// The recording window "Запись пульса": a child window of the main frame with the
// recorder page (the live sweep, the averaged wave, the navigation picture and the twelve
// position charts) and the monitor page. Its logic lives in RecordingController; this
// widget builds the controls, binds them to the controller's state and forwards the
// buttons, keys and timers. The main window, the archive and the sensor panel reach it
// through their links.

#include "app/recording/recordingcontroller.h"
#include "app/shell/shelllinks.h"
#include "platform/shell/closequery.h"
#include "platform/widgets/led.h"
#include "platform/widgets/ledpanel.h"
#include "sensor/sensorpanellinks.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class ChartWidget;
class FormStorage;
class LedPanel;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;

class TRegForm final : public QWidget,
                       public RecordingShellLink,
                       public SensorRecordingLink,
                       public CloseQuery {
    Q_OBJECT
public:
    // iniPath: the form storage's file ("FormSetting.ini" in the program folder by default).
    TRegForm(SensorPanelLink& panel, MainWindowLink& main,
             RecordingController::ArchiveProvider archive, const QString& iniPath = QString(),
             QWidget* parent = nullptr);
    TRegForm(SensorPanelLink& panel, MainWindowLink& main, ArchiveLink* archive,
             const QString& iniPath = QString(), QWidget* parent = nullptr)
        : TRegForm(panel, main,
                   RecordingController::ArchiveProvider([archive] { return archive; }), iniPath,
                   parent) {}
    ~TRegForm() override;

    RecordingController& controller() { return *rec_; }
    const RecordingController& controller() const { return *rec_; }
    FormStorage& storage() { return *storage_; }

    // --- RecordingShellLink ---
    void setSensorPort(TMPort* port) override;
    bool monitorPageShown() const override;
    void showMonitorPage() override;
    bool fullScreenMonitor() const override;
    void setFullScreenMonitor(bool on) override;
    void BtnStartClick() override;
    void BtnStopClick() override;
    int FirstEmptyChannel() override;
    void SelectChannel(int position) override;
    void showRecorderPage() override;
    void setAutoRegDown() override;
    bool autoRegDown() const override;
    void BindPatient(int ID, double CREATED, const QString& FIO, int GENDER,
                     double BORN) override;
    void UpdateCaptionAndMethod(int force) override;

    // --- SensorRecordingLink ---
    bool runRequested() const override;
    void clearRunRequested() override;
    void AcceptSampleBlock(TMPort* port) override;

    // --- CloseQuery ---
    bool FormCloseQuery(bool applicationEnding) override;

    // ArrangePanels: the proportions of the recorder's panels.
    void ArrangePanels(int force);
    // Brings every control in line with the controller.
    void syncControls();
    // Where "Анализ" opens its KRV window on the unsaved recording.
    void setKrvOpener(std::function<void(const UnsavedRecording&)> open);
    // The monitor page's own top-level window while full screen (null otherwise).
    QWidget* monitorWindow() const { return monitorTop_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildRecorderTop(QWidget* panel10);
    void buildPositionPanel(QWidget* panel2);
    void buildTimers();
    void buildKeys();
    void buildMonitorPage();
    void retranslateMonitor();
    void syncMonitor();
    void showMessage(QWidget* parent, const QString& name, const QString& text);
    // The question before a close that would lose recorded positions (a modal box).
    RecordingController::CloseChoice askBeforeClose(const QString& text);
    // Full screen: the page in a frameless top-level of its own, and back.
    void monitorFullScreenChanged(bool on);
    void restoreMonitorPage();
    void bindStorage();
    void retranslateUi();
    void placePositionCharts();
    void renderFigure();
    // Whether a pixel of the navigation chart lies on the figure of its picture.
    bool onFigure(const QPointF& pixel) const;
    int positionOf(const QObject* chart) const;
    // The widget that is moved: the sub-window of the main frame, else the window itself.
    QWidget* frameWidget();

    std::unique_ptr<RecordingController> rec_;
    std::unique_ptr<FormStorage> storage_;
    TLED Lamp;

    QStackedWidget* PageTaskControl = nullptr;
    QWidget* TabSheetReg = nullptr;
    QWidget* TabSheetMonitor = nullptr;
    QSplitter* RegSplitter = nullptr;
    QSplitter* Panel10 = nullptr;
    QWidget* Panel11 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* Panel6 = nullptr;
    QWidget* Panel7 = nullptr;
    QWidget* Panel8 = nullptr;
    QWidget* Panel9 = nullptr;
    ChartWidget* Chart1 = nullptr;
    ChartWidget* Chart2 = nullptr;
    ChartWidget* Chart15 = nullptr;
    std::array<ChartWidget*, TPulseLoadManager::kPositions> positionCharts_{};
    QLabel* LabelClock = nullptr;
    LedPanel* pLedSensor = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* PanelGauge = nullptr;
    QProgressBar* GaugeSeries = nullptr;
    QWidget* PanelBtnHand = nullptr;
    QToolButton* BtnAutoReg = nullptr;
    QToolButton* BtnStart = nullptr;
    QToolButton* BtnPause = nullptr;
    QToolButton* BtnClear = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnStop = nullptr;
    QToolButton* BtnViewMs = nullptr;
    QToolButton* BtnAnalis = nullptr;
    QTimer* TimerParam = nullptr;
    QTimer* TimerLed = nullptr;
    QTimer* TimerPulseLed = nullptr;
    QTimer* Timer1Start = nullptr;
    QTimer* ClockTimer = nullptr;
    QTimer* TimerVievData = nullptr;
    QTimer* TimerAlarm = nullptr;

    // The monitor page.
    ChartWidget* ChartMonitor = nullptr;
    ChartWidget* Chart16 = nullptr;
    ChartWidget* Chart20 = nullptr;
    ChartWidget* Chart18 = nullptr;
    QLabel* LabelBpm = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LabelEm = nullptr;
    QLabel* Label_O_VEZ = nullptr;
    QLabel* LabelMtime = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* RxClock1 = nullptr;
    QPushButton* BtnStartM = nullptr;
    QPushButton* BtnPauseM = nullptr;
    QPushButton* BtnStopM = nullptr;
    QPushButton* BtnExitM = nullptr;
    QPushButton* BtnSensor = nullptr;
    QWidget* monitorTop_ = nullptr;

    // Stored sizes (the form storage's "Panel2.Height", "Panel6.Width", ...).
    int panel2Height_ = 0;
    int panel6Width_ = 0;
    int panel9Width_ = 0;
    int panel11Width_ = 260;
    int placedLeft_ = 1;
    int placedTop_ = 1;
    bool placed_ = false;
    bool splitChosen_ = false; // the recorder's share of the height set once laid out
    int shownFigure_ = -1;
    QImage figurePicture_; // as stretched over the navigation chart
    bool navigationShown_ = true;
    bool syncing_ = false;
    // The style's icons, made once: the controls are synchronised with every batch of the
    // stream, and a style makes its icons from files each time it is asked.
    QIcon playIcon_, pauseIcon_;
};
