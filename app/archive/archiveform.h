/*
 * Declares the archive window as a thin shell around one controller. Calls that arrive through the
 * ArchiveLink interface go straight to that controller and its results come back unchanged, so
 * other windows can use the archive without knowing its widgets. The private half holds the Qt
 * side: build steps, raw pointers to the components, and the models and bindings that connect
 * grids to datasets. Order of declaration matters among the owned members, because it fixes the
 * order in which they are destroyed.
 */
#pragma once
// TArhiveForm: the patient archive window, a child window of the main window that lives
// for the whole run. Its logic is ArchiveWindowController; this widget binds the grids,
// edits, menus and buttons to it and shows what its state says.

#include "app/archive/archivecontroller.h"
#include "app/shell/shelllinks.h"
#include "platform/shell/closequery.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ArchiveGridModel;
class DatasetBinding;
class DatasetNavigator;
class FormStorage;
class QAction;
class QBoxLayout;
class QButtonGroup;
class DateBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimeEdit;
class QToolButton;
class QtArchiveDialogs;

// QWidget has to stay first in the base list: moc expects the QObject-derived base there, and the
// two plain interfaces follow it.
class TArhiveForm : public QWidget, public ArchiveLink, public CloseQuery {
    Q_OBJECT
public:
    // The struct is passed by value, but dialogs inside it is still a plain pointer. An object
    // supplied there must therefore stay alive for as long as the window may ask it a question.
    struct Options {
        ArchiveWindowController::Environment env;
        // "FormSetting.ini"; empty keeps no settings.
        QString settingsFile;
        // The window's questions; null: Qt dialogs.
        ArchiveDialogs* dialogs = nullptr;
        // The start-up step's delay (10 ms).
        int startDelayMs = 10;
    };

    explicit TArhiveForm(Options options, QWidget* parent = nullptr);
    // Declared here and defined where QtArchiveDialogs and FormStorage are complete types. This
    // header only forward-declares them, and a unique_ptr cannot delete an incomplete type, so an
    // implicit inline destructor would not compile.
    ~TArhiveForm() override;

    // The window keeps ownership, so the reference must not be held beyond the window's life.
    ArchiveWindowController& controller() { return *controller_; }

    // Stores the position, the two widths, the record number and the folder dialog's last
    // folder in the settings file.
    void saveSettings();

    // ArchiveLink
    int patientCount() const override { return controller_->patientCount(); }
    void setRecordGateEnabled(bool on) override { controller_->setRecordGateEnabled(on); }
    void BtnRegClick() override { controller_->BtnRegClick(); }
    void OpenRecordingForm() override { controller_->OpenRecordingForm(); }
    // The result is an optional, so a caller has to test it before reading the patient.
    std::optional<ArchivePatient> currentPatient() const override {
        return controller_->currentPatient();
    }
    SaveRecordingResult SaveRecording(const TPulsWavePacket& packet, int ID, double CREATED,
                                      const QString& FIO) override {
        return controller_->SaveRecording(packet, ID, CREATED, FIO);
    }
    // Returns shared ownership of a const record: the caller may keep it as long as needed, but
    // cannot change it through this pointer.
    std::shared_ptr<const TPulseRecord> RecordingAsRecord(const TPulsWavePacket& packet, int ID,
                                                          double CREATED) const override {
        return controller_->RecordingAsRecord(packet, ID, CREATED);
    }
    bool HasPatient(int ID, double CREATED) const override {
        return controller_->HasPatient(ID, CREATED);
    }
    void setOpenThreeMatrices(int request) override { controller_->setOpenThreeMatrices(request); }
    void OpenAnalysisBtnClick() override { controller_->OpenAnalysisBtnClick(); }

    // CloseQuery: the application's end (a user's close goes through closeEvent).
    bool FormCloseQuery(bool applicationEnding) override;

protected:
    void changeEvent(QEvent* event) override;
    // In Qt, ignoring the event keeps the window open and accepting it lets the close proceed.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void measurePages();
    // Sees events of the objects this window is installed on as a filter, before they do.
    // Returning true swallows the event, so anything not handled must be passed on.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildPatientPage();
    void buildRegistrationPage();
    void buildHistoryPage();
    void buildMenus();
    void bindGrid(QTableView* view, ArchiveGridModel* model);
    void fitDateColumns();
    DatasetNavigator* makeNavigator(QWidget* parent, const char* name, Dataset& ds);
    void retranslateUi();
    void applyState();
    void fillPatientControls();
    void bindSettings();
    void buildImportPanel(QWidget* page, QBoxLayout* layout);
    void showImportProgress();
    void siLang1ChangeLanguage();

    // Declared before controller_, so it is destroyed after it, and the controller never outlives
    // the dialogs held here. Child widgets still alive at that point go later still, in the
    // QWidget destructor, so their teardown must not reach into the controller.
    std::unique_ptr<QtArchiveDialogs> qtDialogs_;
    std::unique_ptr<ArchiveWindowController> controller_;
    QString settingsFile_;
    // Null until a storage object is created, so code using it must allow for a window that keeps
    // no settings.
    std::unique_ptr<FormStorage> storage_;
    QPoint storedPos_{1, 1};
    bool placed_ = false;
    // The registration page has been on screen (its splitter laid out), and the grid's width
    // to store while it has not.
    bool regPageShown_ = false;
    bool measuringPages_ = false;
    // Starts at 360, so that a save made before the page was ever shown has a width to write
    // instead of the size of a splitter not yet laid out.
    int regGridWidth_ = 360;

    // Components, named as the window's components are.
    QSplitter* mainSplitter_ = nullptr;
    // The component pointers below start null and own nothing by themselves. Qt may deliver events
    // while the constructor is still building, so handlers cannot assume that a component already
    // exists.
    QGroupBox* PatientsBox = nullptr;
    QTableView* DBUserGrid = nullptr;
    QToolButton* AddPatientBtn = nullptr;
    QAction* BtnReg = nullptr;
    DatasetNavigator* DBNavigator4 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* UserPanel = nullptr;
    QGroupBox* MainDataBox = nullptr;
    QGroupBox* ExtraDataBox = nullptr;
    QLineEdit* NAME1 = nullptr;
    QLineEdit* NAME2 = nullptr;
    QLineEdit* NAME3 = nullptr;
    QGroupBox* GENDER = nullptr;
    // Not a visible widget: a QButtonGroup only ties buttons together logically, while the GENDER
    // box is what appears on screen.
    QButtonGroup* genderGroup_ = nullptr;
    QToolButton* Photo = nullptr;
    DateBox* DbBORN = nullptr;
    QTimeEdit* BORNTIME = nullptr;
    QLabel* AGE = nullptr;
    QLabel* BornRefusal = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QLineEdit* DBEdit4 = nullptr;
    QToolButton* SaveBtn = nullptr;
    QLabel* NewUserLabel = nullptr;
    QGroupBox* PanelImportGauge = nullptr;
    QProgressBar* GaugeUser = nullptr;
    QProgressBar* GaugeReg = nullptr;
    QLabel* LabelCountUser = nullptr;
    QLabel* LabelCountReg = nullptr;
    QLabel* LabelUser = nullptr;
    QPushButton* BtnStopImport = nullptr;
    // Because control returns to the event loop between steps, the gauges can repaint and a click
    // on BtnStopImport can be delivered during a long import.
    QTimer* importSteps_ = nullptr; // runs the import's steps from the event loop
    QGroupBox* RecordsBox = nullptr;
    QSplitter* regSplitter_ = nullptr;
    QTableView* DBRegGrid = nullptr;
    QPlainTextEdit* NOTES = nullptr;
    QToolButton* OpenAnalysisBtn = nullptr;
    DatasetNavigator* DBNavigator3 = nullptr;
    QGroupBox* HistoryBox = nullptr;
    QTableView* DBHistoryGrid = nullptr;
    QGroupBox* PageBox = nullptr;
    QTextEdit* DBHistoryEdit = nullptr;
    QToolButton* AddHistoryBtn = nullptr;
    QToolButton* DelHistoryBtn = nullptr;
    QMenu* PopupMenuArhiv = nullptr;
    QMenu* PopupMenuReg = nullptr;
    QAction* BtnPathBase = nullptr;
    QAction* BtnImportUserFromFile = nullptr;
    QAction* BtnImportUserFromBuffer = nullptr;
    QAction* N3 = nullptr;
    QAction* ImportButton = nullptr;
    QAction* BtnKrv = nullptr;
    QAction* N5 = nullptr;
    QAction* BtnVez = nullptr;
    QAction* BtnImportRegFromFile = nullptr;
    QAction* BtnImportRegFromBuffer = nullptr;
    QAction* BtnCopyRegToBuffer = nullptr;
    QAction* BtnExportRegToFile = nullptr;
    QAction* BtnDeleteReg = nullptr;
    std::vector<QLabel*> labels_;

    ArchiveGridModel* userModel_ = nullptr;
    ArchiveGridModel* regModel_ = nullptr;
    ArchiveGridModel* historyModel_ = nullptr;
    DatasetBinding* userBinding_ = nullptr;
    DatasetBinding* regBinding_ = nullptr;
    DatasetBinding* historyBinding_ = nullptr;
};
