#pragma once
// The recipe window: ranks the herbs of the herb base against a stored recording. Its
// logic is RecipeModel; this widget binds the archive copy, the herb base, the ranked list,
// the chart and the report to it.

#include "platform/shell/closequery.h"
#include "views/recipe/recipemodel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ArchiveData;
class ChartWidget;
class DatasetBinding;
class DatasetNavigator;
class DatasetTableModel;
class DecimalEdit;
class FormStorage;
class HerbEditorPages;
class HerbExchangeMenu;
class LanguageManager;
class MainThreadPoster;
class MainWindowLink;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;
class RecipeGridModel;
class Report;
class TWaitCursor;
class WindowRegistry;

// What a recipe window is given by whoever opens it. Everything pointed to outlives it.
struct RecipeWindowContext {
    MainWindowLink* main = nullptr;     // `BtnWk` and `Caption0`
    WindowRegistry* registry = nullptr; // its ReceptForm entry names the newest window
    // The archive whose patients, registrations and waves the window copies; null: none.
    std::function<ArchiveData*()> archive;
    TTabChange* tables = nullptr;       // null: the program's TabChange()
    bool loadTables = true;             // load "DefaultConst.txt"/"DefaultChange.txt" at creation
    MainThreadPoster* poster = nullptr; // null: the application's poster
    // Tests hand in a scripted computation; the program leaves it empty (TKRV4_1).
    std::function<std::unique_ptr<RecipeEngine>()> makeEngine;
    std::function<qint64()> clockMs;    // the time limit's clock; empty: a steady clock
    QString iniPath;                    // "FormSetting.ini"; empty: the program folder's
    QString programFolder;              // where "Herb.cds" lives; empty: the program folder
    int openDelayMs = 100;              // the deferred opening of the herb base
    // Shows the report; empty: the report preview.
    std::function<void(Report&, QWidget*)> preview;
    // Messages and questions; empty: message boxes.
    std::function<void(QWidget*, const QString&)> warn;
    std::function<bool(QWidget*, const QString&)> ask;
};

class TReceptForm : public QWidget, public CloseQuery, public EndOfRun {
    Q_OBJECT
public:
    explicit TReceptForm(const RecipeWindowContext& context, QWidget* parent = nullptr);
    ~TReceptForm() override;

    RecipeModel& model() { return *model_; }
    bool ready() const { return Ready; }

    // Handlers.
    void TimerActiveTimer();
    void BtnSolveDClick();
    void BtnSolveClick();
    void BtnHrbPrtClick();
    void UpdateCaption();
    // Builds the report as printed (also for tests).
    void FillReport(Report& report, std::unique_ptr<class RecipeHerbSource>* source);
    bool FormCloseQuery(bool applicationEnding) override;
    // The placement is kept when the program ends with the window open.
    void applicationEnds() override;

    // Controls (public for tests and the editors).
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTableView* DBUserGrid = nullptr;
    QTableView* DBRegGrid = nullptr;
    QPlainTextEdit* NOTES = nullptr;
    QPushButton* BtnSolveD = nullptr;
    QTableView* RxDBGrid3 = nullptr;
    DatasetNavigator* HerbNavigator = nullptr;
    QList<QWidget*> herbEdits;
    QTabWidget* PageControl2 = nullptr;
    QPushButton* BtnPathHerb = nullptr;
    QLabel* LabePathlHerb = nullptr;
    QLabel* LabelHerbNotice = nullptr;
    QTableView* GridRecept = nullptr;
    RecipeGridModel* gridModel = nullptr;
    QWidget* Panel35 = nullptr;
    ChartWidget* Chart2 = nullptr;
    QLabel* Label9 = nullptr;
    QCheckBox* CheckKorrIndex = nullptr;
    QCheckBox* CheckEfIndex = nullptr;
    QCheckBox* CheckGrayLevel = nullptr;
    DecimalEdit* EditGrayLevel = nullptr;
    QPushButton* BtnSolve = nullptr;
    QPushButton* BtnHrbPrt = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QSplitter* Panel15 = nullptr;
    QTimer* TimerSolveKRV = nullptr;
    // The herb editors on PageControl2 and the herb grid's exchange menu.
    HerbEditorPages* HerbEditors = nullptr;
    HerbExchangeMenu* HerbMenu = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildArchivePage();
    void buildHerbPage();
    void buildCorrelationPage();
    void FormCreate();
    void retranslateUi();
    void applyState();
    void drawDiagnosis();
    void drawCurrentHerb();
    void showHerbNotice();
    // The herb editors and the exchange commands (receptformherbs.cpp).
    void bindHerbEditors();
    void herbBaseChanged();
    void warn(const QString& text);
    bool ask(const QString& text);
    QString version() const;

    RecipeWindowContext context_;
    std::unique_ptr<RecipeModel> model_;
    std::unique_ptr<FormStorage> storage_;
    std::unique_ptr<TWaitCursor> wait_;
    DatasetTableModel* userModel_ = nullptr;
    DatasetTableModel* regModel_ = nullptr;
    DatasetTableModel* herbListModel_ = nullptr;
    DatasetBinding* regBinding_ = nullptr;
    DatasetBinding* herbBinding_ = nullptr;
    QTimer* limitTimer_ = nullptr;
    QList<QLabel*> panelLabels_;
    QList<QLabel*> herbLabels_;
    QString storedHerbPath_;
    int panel15Height_ = 0;
    bool panel15Shown_ = false; // Panel15's page has been the current one
    bool Ready = false;
    bool closing_ = false;
    // A stored herb vector drops the ranking's diagnosis, not the one on the tape.
    bool keepTapeDiagnosis_ = false;
};
