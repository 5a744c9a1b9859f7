/*
 * Joins a widget tree to the logic object it owns. Other parts of the program use the window
 * through SensorPanelLink, and most of those calls go straight on to panel_; the logic answers
 * through the privately inherited SensorPanelView. Settings move from the controls to the logic
 * with readControls and back with showControls. The control pointers are set by the page builders,
 * so they are null until buildUi has run.
 */
#pragma once
// TSensorForm, "Управление датчиком пульса": the sensor panel's window. A tool window of
// the main window that stays on top; closing only hides it. Its logic is SensorPanel
// (sensor/sensorpanel.h); this class shows the logic's values in the controls, hands the
// user's actions to it and keeps the chosen control properties in "FormSetting.ini".
// Every named control carries its name as object name.

#include "platform/formstorage/formstorage.h"
#include "platform/widgets/led.h"
#include "platform/widgets/ledpanel.h"
#include "sensor/sensorpanel.h"
#include "sensor/sensorpanellinks.h"

#include <QWidget>
#include <memory>

// Declared by name only: the class holds just pointers to these types, so files that include this
// header do not depend on the widget headers.
class DatasetNavigator;
class DatasetTableModel;
class DecimalEdit;
class IntEdit;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

// QWidget has to stay the first base, as Qt's moc requires for the QObject branch. The view base
// is private, so only the class itself can pass this window to the logic as its view.
class TSensorForm : public QWidget, public SensorPanelLink, private SensorPanelView {
    Q_OBJECT
public:
    // `iniPath`: the form-storage file (FormStorage::defaultIniPath() in the program).
    TSensorForm(SensorPanel::Setup setup, const QString& iniPath, QWidget* parent = nullptr);
    // Detaches the logic and deletes the grid model and the navigator by hand, ahead of the
    // members.
    ~TSensorForm() override;

    // The reference is valid only as long as the window, which owns the logic.
    SensorPanel& panel() { return *panel_; }
    FormStorage& storage() { return storage_; }
    // The control of that object name (tests and screenshots).
    template <class T> T* control(const char* name) const { return findChild<T*>(name); }

    // --- SensorPanelLink
    TMPort* port() override { return panel_->port(); }
    TRealCFFT* cft() override { return panel_->cft(); }
    TWAVE_FRAME* frame() override { return panel_->frame(); }
    TWaveSplit* split() override { return panel_->split(); }
    TWaveLHFiltre* inputFilter() override { return panel_->inputFilter(); }
    void LogEvent(const QString& text) override { panel_->LogEvent(text); }
    void BtnGetIdClick() override { panel_->BtnGetIdClick(); }
    int LoadSensorFilters() override { return panel_->LoadSensorFilters(); }
    bool filtersLoaded() const override { return panel_->filtersLoaded(); }
    void ApplyAllSettings() override { panel_->ApplyAllSettings(); }
    int ShowSensorPage(int n) override { return panel_->ShowSensorPage(n); }
    int shownPage() const override { return panel_->shownPage(); }
    int pulseMethod() const override { return panel_->pulseMethod(); }
    void setPulseMethod(int method) override { panel_->setPulseMethod(method); }
    void clearAutoRestarts() override { panel_->clearAutoRestarts(); }
    const TVEZInfo& info() const override { return panel_->info(); }
    void setSensorTypeText(const QString& text) override { panel_->setSensorTypeText(text); }
    double freqSensorValue() const override { return panel_->freqSensorValue(); }
    // These three are answered by the window and not by the logic, since they return the text of a
    // control or translated captions.
    QString freqSensorText() const override;
    QString methodCaption() const override;
    QStringList methodItems() const override;
    int methodIndex() const override { return panel_->methodIndex(); }
    bool acAsData() const override { return panel_->acAsData(); }
    void setAcAsData(bool on) override { panel_->setAcAsData(on); }
    // Visibility is read from the widget itself, while showing and hiding are requested through
    // the logic.
    bool panelVisible() const override { return isVisible(); }
    void showPanel() override { panel_->showPanel(); }
    void hidePanel() override { panel_->hidePanel(); }

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Receives the events of the lamp, the filter page and Label7, on which the builders install
    // this window as filter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // SensorPanelView
    void controlsChanged() override;
    void logLineAdded(const QString& line, int dropped) override;
    void pageChanged(int page) override;
    void visibilityChanged(bool visible) override;
    void lampChanged(bool visible) override;
    void filterArchiveFailed(const QString& message) override;
    // The wait cursor lasts as long as the caller keeps the result.
    std::shared_ptr<void> hourglass() override;

    void buildUi();
    // The page builders return a widget without a parent; the caller must put it into a tab
    // widget, which takes it over.
    QWidget* buildSensorPage();
    QWidget* buildCftPage();
    QWidget* buildFilterPage();
    QWidget* buildPulsePage();
    QWidget* buildLogPage();
    void bindHandlers();
    void bindStorage();
    // Needs all controls to exist, but copes with a missing grid model.
    void retranslateUi();
    // Controls -> logic record, and back (the latter without firing any handler).
    void readControls();
    void showControls();
    // Does nothing until the filters are loaded, and nothing more once the model exists.
    void ensureGridModel();
    void updateArchiveButtons();

    // Declared before storage_ and led_, so it is created before them and destroyed after them.
    // The child widgets outlive it, because the QWidget base deletes them last.
    std::unique_ptr<SensorPanel> panel_;
    FormStorage storage_;
    // Drives LedSensor, the widget it is given in buildFilterPage.
    TLED led_;
    bool showing_ = false;

    // Above the pages
    QLabel* Label10 = nullptr;
    QLineEdit* EditSN = nullptr;
    QLabel* Label14 = nullptr;
    // Stays disabled: it displays the port and takes no input.
    QLineEdit* EditPortDevice = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // 1. Sensor
    QTabWidget* sensorPages_ = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditTypeSensor = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    // Without object names, so they can be reached only through these pointers.
    QLabel *setLabel_ = nullptr, *measuredLabel_ = nullptr, *accuracyLabel_ = nullptr;
    DecimalEdit* EditFreqSensor = nullptr;
    QLineEdit* SolveFreqSensor = nullptr;
    QLineEdit* EditErrorS = nullptr;
    QCheckBox* CheckAutoFreq = nullptr;
    QPushButton* Photo = nullptr;
    QPushButton* BtnGetId = nullptr;
    // 2. Signal: CFT
    QTabWidget* signalPages_ = nullptr;
    DecimalEdit *EditFFT1 = nullptr, *EditFFTdF = nullptr, *EditFFT2 = nullptr;
    IntEdit* EditFFTNum = nullptr;
    QCheckBox* CheckF2Cft = nullptr;
    QGroupBox* FTRegimBox = nullptr;
    // The checked id is the mode: 0 CftLow, 1 CftHigh, 2 FFT; EdType below uses the same numbers.
    QButtonGroup* FTRegim = nullptr;
    QCheckBox *CheckActiveCFT = nullptr, *CheckAcAsData = nullptr, *CheckDiffY = nullptr;
    IntEdit* EditDiffCft = nullptr;
    // 2. Signal: filters
    QWidget* TabSheet6 = nullptr;
    QCheckBox *CheckInvertY = nullptr, *CheckKu = nullptr;
    DecimalEdit* EditKu = nullptr;
    QGroupBox *superLowBox_ = nullptr, *lowBox_ = nullptr, *highBox_ = nullptr;
    QCheckBox *CheckS0 = nullptr, *CheckS1 = nullptr, *CheckS2 = nullptr;
    IntEdit *EditS0 = nullptr, *EditS1 = nullptr, *EditS2 = nullptr;
    // Gains of S1 and S2; S0 has none.
    DecimalEdit *EditS1u = nullptr, *EditS2u = nullptr;
    QLabel *s1uLabel_ = nullptr, *s2uLabel_ = nullptr;
    QCheckBox *CheckLf1 = nullptr, *CheckLf2 = nullptr, *CheckLf3 = nullptr;
    // Whole numbers, whereas the fields of the high filters take one decimal.
    IntEdit *EditLf1 = nullptr, *EditLf2 = nullptr, *EditLf3 = nullptr;
    QCheckBox *CheckHf1 = nullptr, *CheckHf2 = nullptr, *CheckHf3 = nullptr;
    DecimalEdit *EditHf1 = nullptr, *EditHf2 = nullptr, *EditHf3 = nullptr;
    QCheckBox *FiltreEnabled = nullptr, *NoCheckAllProperty = nullptr, *Check1PlsRegim = nullptr;
    QPushButton* BtnSaveFitre = nullptr;
    LedPanel* LedSensor = nullptr;
    QGroupBox* archiveBox_ = nullptr;
    QTableView* DBGrid1 = nullptr;
    // Null until the filters are loaded; retranslateUi and the destructor test for this.
    DatasetTableModel* gridModel_ = nullptr;
    // Points into the logic's dataset, so it must be deleted before panel_.
    DatasetNavigator* DBNavigator1 = nullptr;
    QPushButton* BtnSetFiltre = nullptr;
    // 3. Pulse
    QGroupBox* GroupBox3 = nullptr;
    // Check1Len1 shares its row with Edit1P2, not with Edit1Len1.
    QCheckBox *Check1P1 = nullptr, *Check1Len1 = nullptr, *CheckPozPls1 = nullptr,
              *Check1AveragePls = nullptr;
    IntEdit *Edit1P1 = nullptr, *Edit1P2 = nullptr, *Edit1Len1 = nullptr, *Edit1PlsPoz = nullptr,
            *Edit1Len2 = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QGroupBox* EdTypeBox = nullptr;
    QButtonGroup* EdType = nullptr;
    DecimalEdit *EdF1 = nullptr, *EddF = nullptr, *EdF2 = nullptr, *EditKtRealF = nullptr;
    IntEdit *EdDim = nullptr, *EdLineMonitor = nullptr;
    QCheckBox *ChcF2 = nullptr, *CheckLineMonitor = nullptr, *CheckAcAsSplit = nullptr;
    QGroupBox* MetodPulseBox = nullptr;
    QButtonGroup* MetodPulse = nullptr;
    // Also members of MetodPulse with the ids 0 and 1; kept here so that their captions can be
    // translated.
    QRadioButton *methodItem0_ = nullptr, *methodItem1_ = nullptr;
    // 4. Log
    QTabWidget* logPages_ = nullptr;
    QPlainTextEdit* Log = nullptr;
};
