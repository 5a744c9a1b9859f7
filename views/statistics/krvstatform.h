#pragma once
// TKrvStatForm: the KRV statistics window. Recordings of the archive are gathered into the
// list "Statistics.KRV" of the archive folder, their KRV results are computed by a job on
// the window's own engine, each row opens in a KRV window, and the selected results are
// summarised in three top-10 charts and a three-page report. The window reads the archive
// and never writes it; all statistics windows on one list file share that list.

#include "core/krv/krv_tables.h"
#include "platform/datasets/dataset.h"
#include "platform/shell/closequery.h"
#include "views/krv/krvform.h"
#include "views/statistics/krvstatjobs.h"
#include "views/statistics/krvstatsummary.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ArchiveData;
class ChartModel;
class ChartWidget;
class DatasetNavigator;
class DatasetTableModel;
class FormStorage;
class KrvStatList;
class KrvStatListModel;
class KrvStatListRegistry;
class LanguageManager;
class MainThreadPoster;
class MainWindowLink;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class Report;
class WindowRegistry;

// What a statistics window is given. Everything pointed to outlives the window.
struct KrvStatContext {
    MainWindowLink* main = nullptr;       // child area, female-position correction, Caption0
    WindowRegistry* registry = nullptr;   // its KrvStatForm entry names the newest window
    LanguageManager* languages = nullptr; // null: Russian
    KrvStatListRegistry* lists = nullptr; // null: the window keeps its own
    ArchiveData* archive = nullptr;       // the archive window's datasets; null: none
    KrvWindowContext krv;                 // the KRV windows opened on rows
    TTabChange* tables = nullptr;         // the model tables; null: the program's TabChange()
    MainThreadPoster* poster = nullptr;   // null: the application's poster
    // Tests hand the engine a scripted analyser and drive the jobs' timer by hand.
    std::function<std::unique_ptr<KrvQiSource>()> makeQi;
    std::function<std::unique_ptr<JobTimer>()> makeTimer;
    QString iniPath;    // "FormSetting.ini"; empty: the program folder's
    QString signFolder; // where "Signs.txt" is read; empty: the working directory
    // Shows the report modally; empty: the report preview.
    std::function<void(Report&, QWidget*)> preview;
    // Tells the user something; empty: a message box.
    std::function<void(QWidget*, const QString&)> inform;
};

class TKrvStatForm : public QWidget, public EndOfRun {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 674;
    static constexpr int kDefaultHeight = 497;

    explicit TKrvStatForm(const KrvStatContext& context, QWidget* parent = nullptr);
    ~TKrvStatForm() override;

    // Shows the window in the main window's child area with its stored size.
    void ShowInFrame();

    KrvStatList& list() { return *list_; }
    TDataStat stat;
    bool computing() const { return compute_ && compute_->running(); }
    bool adding() const { return add_ && add_->running(); }
    bool busy() const { return computing() || adding(); }
    ChartModel& topChart(int i);
    TKRV4_1& engine() { return *engine_; }

    void BtnLoad1RecClick();
    void BtnLoadAllClick();
    void BtnViewClick();
    void DataListDblClick(bool alt);
    void DataListKeyDown(int key);
    void BtnClearDataClick();
    void BtnPaintClick();
    void ButtonGradient1Click();

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QWidget* TabSheet8 = nullptr;
    QTableView* DBUserGrid = nullptr;
    QTableView* DBRegGrid = nullptr;
    QTableView* DataList = nullptr;
    DatasetNavigator* DBNavigator3 = nullptr;
    DatasetNavigator* DBNavigator2 = nullptr;
    DatasetNavigator* DBNavigator4 = nullptr;
    QLabel* DBStatusLabel2 = nullptr;
    QLabel* DBStatusLabel1 = nullptr;
    QLabel* DBStatusLabel4 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* BtnLoadAll = nullptr;
    QToolButton* BtnLoad1Rec = nullptr;
    QPushButton* BtnClearData = nullptr;
    QPushButton* BtnView = nullptr;
    QPushButton* BtnPaint = nullptr;
    QPushButton* ButtonGradient1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* Progress = nullptr;
    ChartWidget* Chart1 = nullptr;
    ChartWidget* Chart3 = nullptr;
    ChartWidget* Chart4 = nullptr;
    QSplitter* Panel3 = nullptr; // archive grids | list
    QSplitter* Panel5 = nullptr; // patients | registrations
    KrvStatListModel* listModel = nullptr;

    // The list and the placement are kept when the program ends with the window open.
    void applicationEnds() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Job { None, All, Row };
    void build();
    QWidget* buildArchivePane();
    QWidget* buildListPane();
    QWidget* buildChartPage(ChartWidget** chart, QPushButton** print, const char* name);
    void FormCreate();
    void retranslateUi();
    void updateControls();
    void updateStatus();
    void showProgress(int done, int total);
    void startCompute(std::vector<std::int64_t> rows, Job kind);
    void computeFinished(const ComputeOutcome& outcome);
    void openRow(std::int64_t rid);
    void saveList();
    void inform(const QString& text);
    bool isActiveForm() const;
    TTabChange& tables() const;

    KrvStatContext context_;
    Dataset noArchive_; // what the archive grids show without an archive
    std::unique_ptr<KrvStatListRegistry> ownLists_;
    std::shared_ptr<KrvStatList> list_;
    TTabChange ownTables_;
    std::unique_ptr<TKRV4_1> engine_;
    std::unique_ptr<JobTimer> timer_;
    std::unique_ptr<KrvComputeJob> compute_;
    std::unique_ptr<KrvAddJob> add_;
    std::unique_ptr<FormStorage> storage_;
    Job job_ = Job::None;
    std::int64_t openAfter_ = 0;
    qint64 lastProgressMs_ = -1000;
    DatasetTableModel* userModel_ = nullptr;
    DatasetTableModel* regModel_ = nullptr;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    int panel3Width_ = 0;
    int panel5Height_ = 0;
    bool closed_ = false;
};
