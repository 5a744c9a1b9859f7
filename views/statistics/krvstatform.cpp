/*
 * Runs the statistics window: recordings are picked from the archive grids into a list, results
 * are computed for the list's rows, and a summary of the list is drawn in three charts that can be
 * printed. The list comes from a registry and may be shared with other windows, while the engine
 * and its working tables belong to this form. Adding and computing run as jobs that report back
 * through callbacks, and updateControls sets the buttons to match the running job. The list is
 * saved after changes made here and once more on closing. Construction depends on order: the list
 * and jobs come first, then the widgets, then the stored sizes.
 */
#include "views/statistics/krvstatform.h"

#include "archive/archive_data.h"
#include "core/krv/krv_engine.h"
#include "core/system/qtposter.h"
#include "core/text/daytime.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/shell/windowregistry.h"
#include "platform/widgets/datasetgrid.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/recordimages.h"
#include "views/krv/krvopen.h"
#include "views/statistics/krvstatlist.h"
#include "views/statistics/krvstatlistmodel.h"
#include "views/statistics/krvstatreport.h"
#include "views/statistics/krvstattexts.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Milliseconds since the first call, which itself returns about 0. It is used only for
// differences, and a change of the system clock does not disturb it.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

void bindGrid(QTableView* view, DatasetTableModel* model) {
    view->setModel(model);
    setupRecordGrid(view);
    // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter could
    // not give the focus to the grid under the pointer.
    view->setMouseTracking(true);
    followDatasetCursor(view, model);
}

// Gives the position and count, such as "3 / 12", or an empty text when there is no dataset or it
// is not active.
QString recordText(const Dataset* ds) {
    if (!ds || !ds->isActive()) return QString();
    return QStringLiteral("%1 / %2").arg(ds->recNo()).arg(ds->recordCount());
}

} // namespace

// Settles each dependency from the context or a default of its own, then hands over to FormCreate,
// which needs the list registry, the engine and the timer in place.
TKrvStatForm::TKrvStatForm(const KrvStatContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("KrvStatForm"));
    // Closing the window deletes it, so the form has to be created with new and not be used after
    // it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // From here on context_.lists is not null, whether the registry is shared or private to this
    // form.
    if (!context_.lists) {
        ownLists_ = std::make_unique<KrvStatListRegistry>();
        context_.lists = ownLists_.get();
    }
    if (context_.makeQi)
        engine_ = std::make_unique<TKRV4_1>(context_.makeQi(), &ownTables_);
    else
        engine_ = std::make_unique<TKRV4_1>(
            context_.poster ? *context_.poster : applicationPoster(), &ownTables_);
    if (!context_.signFolder.isEmpty()) engine_->SetSignFolder(context_.signFolder);
    timer_ = context_.makeTimer ? context_.makeTimer() : makeEventLoopTimer();
    if (context_.registry) context_.registry->KrvStatForm = this;
    FormCreate();
}

// Only takes things apart; the list and the window sizes are saved by applicationEnds, which
// closeEvent calls.
TKrvStatForm::~TKrvStatForm() {
    // The list outlives this window when another holds it: it must not call back here.
    if (list_) list_->disconnect(this);
    // The jobs let go of the engine and the list before either goes.
    compute_.reset();
    add_.reset();
    engine_.reset();
    // The grids and navigators go while the datasets they watch still exist.
    // (The event filter stands down once PageControl1 is null.)
    QWidget* pages = PageControl1;
    PageControl1 = nullptr;
    delete pages;
}

// The shared tables, from the context or the global set. They are distinct from ownTables_, on
// which this form's engine was built.
TTabChange& TKrvStatForm::tables() const {
    return context_.tables ? *context_.tables : TabChange();
}

// Maps 0 to Chart1 and 1 to Chart3; any other index gives Chart4.
ChartModel& TKrvStatForm::topChart(int i) {
    return (i == 0 ? Chart1 : i == 1 ? Chart3 : Chart4)->model();
}

// Acquires the list, wires the jobs, builds the widgets and restores the sizes, in that order:
// buildListPane binds its grid to list_, and the size bindings read the splitters that build
// creates.
void TKrvStatForm::FormCreate() {
    LoadKrvDefaults(tables());
    QString message;
    const QString folder = context_.archive ? context_.archive->ArchivePath : QString();
    // The list is looked up by the archive's folder, with the default folder when there is no
    // archive or its path is empty. A message from this step is kept until the window is complete.
    list_ = context_.lists->acquire(folder.isEmpty() ? archive::defaultFolder() : folder, &message);
    // The count of running jobs belongs to the list, so a job started in another window that
    // shares it must refresh the buttons here too.
    connect(list_.get(), &KrvStatList::jobsChanged, this, [this] { updateControls(); });

    KrvComputeJob::Setup s;
    s.list = list_.get();
    s.engine = engine_.get();
    s.tables = &ownTables_;
    s.source = &tables();
    // Evaluated when the job asks, not fixed now, so it follows the shell's current setting.
    // Without a main window it is false.
    s.femaleCorrection = [this] { return context_.main && context_.main->shell().wkChecked; };
    s.timer = timer_.get();
    compute_ = std::make_unique<KrvComputeJob>(s);
    compute_->onProgress = [this](int done, int total) { showProgress(done, total); };
    compute_->onFinished = [this](const ComputeOutcome& o) { computeFinished(o); };
    add_ = std::make_unique<KrvAddJob>(list_.get(), timer_.get());
    add_->onProgress = [this](int done, int total) { showProgress(done, total); };
    // Both arguments are ignored, so the rows added so far are saved however the run ended.
    add_->onFinished = [this](int, bool) {
        job_ = Job::None;
        saveList();
        updateControls();
    };

    build();

    storage_ = std::make_unique<FormStorage>(
        QStringLiteral("KrvStatForm"),
        context_.iniPath.isEmpty() ? FormStorage::defaultIniPath() : context_.iniPath);
    // Ties one stored number to a live size. Saving asks current for the widget's size at that
    // moment, while restoring writes only the member; the widgets are resized from the members
    // afterwards.
    auto intKey = [this](const char* key, int* member, std::function<int()> current) {
        storage_->bind(
            QString::fromLatin1(key), [current] { return QString::number(current()); },
            [member](const QString& text) {
                const auto v = FormStorage::parseWhole(text);
                // Text that is not a whole number, or a value outside 0 to 10000, leaves the
                // member at its previous value.
                if (!v || *v < 0 || *v > 10000) return false;
                *member = *v;
                return true;
            });
    };
    intKey("Width", &width_, [this] { return width(); });
    intKey("Height", &height_, [this] { return height(); });
    intKey("Panel3.Width", &panel3Width_, [this] { return Panel3->sizes().value(0); });
    intKey("Panel5.Height", &panel5Height_, [this] { return Panel5->sizes().value(0); });
    storage_->restore();
    // The floor of 200 by 150 keeps the window usable when very small sizes were stored.
    resize(std::max(width_, 200), std::max(height_, 150));
    // The second pane gets the rest, but at least 60: a width of 800 with a first pane of 300
    // gives 300 and 500, while a first pane of 780 gives 780 and 60, which the splitter then
    // scales to the room it has. A value of 0 leaves the split to the layout.
    if (panel3Width_ > 0) Panel3->setSizes({panel3Width_, std::max(60, width_ - panel3Width_)});
    if (panel5Height_ > 0) Panel5->setSizes({panel5Height_, std::max(40, height_ - panel5Height_)});

    // Has to follow build, which adds the tabs and buttons without captions.
    retranslateUi();
    updateControls();
    updateStatus();
    // Comes last because the message may open a modal box, and the window behind it is then
    // already set up.
    if (!message.isEmpty()) inform(message);
}

// Creates the widgets without texts or stored sizes; retranslateUi and FormCreate supply those.
// The default size set first holds until the restored one replaces it.
void TKrvStatForm::build() {
    resize(kDefaultWidth, kDefaultHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* l1 = new QVBoxLayout(TabSheet1);
    l1->setContentsMargins(2, 2, 2, 2);
    Panel3 = new QSplitter(Qt::Horizontal, TabSheet1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->addWidget(buildArchivePane());
    Panel3->addWidget(buildListPane());
    // A larger window widens the archive's grids as well as the list: names and dates cut
    // in a small window are read in full in a maximised one.
    Panel3->setStretchFactor(0, 1);
    Panel3->setStretchFactor(1, 1);
    l1->addWidget(Panel3);
    PageControl1->addTab(TabSheet1, QString());

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* l2 = new QVBoxLayout(TabSheet2);
    l2->setContentsMargins(2, 2, 2, 2);
    PageControl2 = new QTabWidget(TabSheet2);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabSheet3 = buildChartPage(&Chart1, &ButtonGradient1, "TabSheet3");
    TabSheet7 = buildChartPage(&Chart3, &Button1, "TabSheet7");
    TabSheet8 = buildChartPage(&Chart4, &Button2, "TabSheet8");
    // The page order must match krvStatTopCaptions, since retranslateUi assigns the captions by
    // tab index.
    for (QWidget* page : {TabSheet3, TabSheet7, TabSheet8})
        PageControl2->addTab(page, QString());
    l2->addWidget(PageControl2);
    PageControl1->addTab(TabSheet2, QString());
    // The analysis tab stays hidden until BtnPaintClick has charts to show.
    PageControl1->setTabVisible(1, false);
}

// Builds the patients' grid above and the registrations' grid below with one lambda, which fills
// the member pointers passed to it by address.
QWidget* TKrvStatForm::buildArchivePane() {
    Panel5 = new QSplitter(Qt::Vertical);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Dataset* users = context_.archive ? &context_.archive->UserDataSet : nullptr;
    Dataset* regs = context_.archive ? &context_.archive->RegDataSet : nullptr;
    Dataset& none = noArchive_;

    auto pane = [this, &none](QTableView** grid, DatasetNavigator** nav, QLabel** status,
                       QToolButton** button, Dataset* ds, const QStringList& columns,
                       DatasetTableModel** model, const char* gridName, const char* navName,
                       const char* statusName, const char* buttonName, RecordImage image) {
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        *grid = new QTableView(box);
        (*grid)->setObjectName(QString::fromLatin1(gridName));
        *model = new DatasetTableModel(ds ? ds : &none, columns, box);
        bindGrid(*grid, *model);
        v->addWidget(*grid, 1);
        auto* row = new QHBoxLayout;
        *nav = new DatasetNavigator(ds ? ds : &none,
                                    DatasetNavigator::First | DatasetNavigator::Prior |
                                        DatasetNavigator::Next | DatasetNavigator::Last,
                                    box);
        (*nav)->setObjectName(QString::fromLatin1(navName));
        row->addWidget(*nav);
        *status = new QLabel(box);
        (*status)->setObjectName(QString::fromLatin1(statusName));
        row->addWidget(*status, 1);
        *button = new QToolButton(box);
        (*button)->setObjectName(QString::fromLatin1(buttonName));
        (*button)->setIcon(recordImage(image));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->addWidget(*button);
        v->addLayout(row);
        Panel5->addWidget(box);
        (*grid)->viewport()->installEventFilter(this);
        // The status text depends on both the position and the count, so it is renewed when the
        // cursor moves and when the model is reset.
        connect(*model, &DatasetTableModel::currentRowChanged, this, [this] { updateStatus(); });
        connect(*model, &QAbstractItemModel::modelReset, this, [this] { updateStatus(); });
    };
    pane(&DBUserGrid, &DBNavigator3, &DBStatusLabel2, &BtnLoadAll, users,
         {QStringLiteral("GENDER"), QStringLiteral("FIO"), QStringLiteral("BORN"),
          QStringLiteral("MODIFIED")},
         &userModel_, "DBUserGrid", "DBNavigator3", "DBStatusLabel2", "BtnLoadAll",
         RecordImage::JobStart);
    pane(&DBRegGrid, &DBNavigator2, &DBStatusLabel1, &BtnLoad1Rec, regs,
         {QStringLiteral("ID"), QStringLiteral("CREATED"), QStringLiteral("TYPE"),
          QStringLiteral("ID_SENSOR")},
         &regModel_, "DBRegGrid", "DBNavigator2", "DBStatusLabel1", "BtnLoad1Rec",
         RecordImage::Registration);
    // Column 0 shows a picture in place of its value, hence the narrow width of 24 below and the
    // empty title in retranslateUi.
    DBUserGrid->setItemDelegateForColumn(0, new RecordImageDelegate(RecordImageDelegate::Gender, DBUserGrid));
    DBRegGrid->setItemDelegateForColumn(0, new RecordImageDelegate(RecordImageDelegate::Registration, DBRegGrid));
    DBUserGrid->setColumnWidth(0, 24);
    DBRegGrid->setColumnWidth(0, 24);
    // Dates and record types keep their whole text; the names and sensor texts take the room
    // that is left and end in an ellipsis, with the full text as tooltip, when it is short.
    QHeaderView* userColumns = DBUserGrid->horizontalHeader();
    userColumns->setSectionResizeMode(1, QHeaderView::Stretch);
    userColumns->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    userColumns->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    QHeaderView* regColumns = DBRegGrid->horizontalHeader();
    regColumns->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    regColumns->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    regColumns->setSectionResizeMode(3, QHeaderView::Stretch);
    connect(BtnLoadAll, &QToolButton::clicked, this, [this] { BtnLoadAllClick(); });
    connect(BtnLoad1Rec, &QToolButton::clicked, this, [this] { BtnLoad1RecClick(); });
    return Panel5;
}

// Needs list_ to be acquired already, because the model and the navigator are bound directly to
// its TableList.
QWidget* TKrvStatForm::buildListPane() {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    Label2 = new QLabel(box);
    Label2->setObjectName(QStringLiteral("Label2"));
    v->addWidget(Label2);
    DataList = new QTableView(box);
    DataList->setObjectName(QStringLiteral("DataList"));
    listModel = new KrvStatListModel(&list_->TableList, box);
    bindGrid(DataList, listModel);
    DataList->setColumnWidth(0, 36);
    DataList->setColumnWidth(1, 170);
    DataList->setColumnWidth(2, 140);
    // As in the archive's grids: the name takes the room the date and the type leave, so
    // no column goes behind a scroll bar.
    DataList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Two filters are needed: mouse events of a table view arrive at its viewport, key events at
    // the view itself.
    DataList->viewport()->installEventFilter(this);
    DataList->installEventFilter(this);
    v->addWidget(DataList, 1);
    Progress = new QProgressBar(box);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setVisible(false);
    v->addWidget(Progress);
    auto* row = new QHBoxLayout;
    DBNavigator4 = new DatasetNavigator(&list_->TableList,
                                        DatasetNavigator::First | DatasetNavigator::Prior |
                                            DatasetNavigator::Next | DatasetNavigator::Last,
                                        box);
    DBNavigator4->setObjectName(QStringLiteral("DBNavigator4"));
    row->addWidget(DBNavigator4);
    DBStatusLabel4 = new QLabel(box);
    DBStatusLabel4->setObjectName(QStringLiteral("DBStatusLabel4"));
    row->addWidget(DBStatusLabel4, 1);
    BtnClearData = new QPushButton(box);
    BtnClearData->setObjectName(QStringLiteral("BtnClearData"));
    BtnView = new QPushButton(box);
    BtnView->setObjectName(QStringLiteral("BtnView"));
    BtnPaint = new QPushButton(box);
    BtnPaint->setObjectName(QStringLiteral("BtnPaint"));
    for (QPushButton* b : {BtnClearData, BtnView, BtnPaint})
        row->addWidget(b);
    v->addLayout(row);
    connect(BtnClearData, &QPushButton::clicked, this, [this] { BtnClearDataClick(); });
    connect(BtnView, &QPushButton::clicked, this, [this] { BtnViewClick(); });
    connect(BtnPaint, &QPushButton::clicked, this, [this] { BtnPaintClick(); });
    auto refresh = [this] { updateStatus(); };
    connect(listModel, &DatasetTableModel::currentRowChanged, this, refresh);
    connect(listModel, &QAbstractItemModel::modelReset, this, refresh);
    // Rows can come or go while the cursor stays put, which still changes the count: "3 / 12" has
    // to become "3 / 13".
    connect(listModel, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(listModel, &QAbstractItemModel::rowsRemoved, this, refresh);
    return box;
}

// Returns one chart page and hands back its chart and print button. The button on each page leads
// to the same handler, which prints the three charts together, not just the visible one.
QWidget* TKrvStatForm::buildChartPage(ChartWidget** chart, QPushButton** print, const char* name) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    *chart = new ChartWidget(page);
    setupTopChart((*chart)->model());
    v->addWidget(*chart, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    *print = new QPushButton(page);
    row->addWidget(*print);
    v->addLayout(row);
    connect(*print, &QPushButton::clicked, this, [this] { ButtonGradient1Click(); });
    return page;
}

// Sets the visible texts and nothing else, so it can run again on a language change without
// touching data or layout.
void TKrvStatForm::retranslateUi() {
    setWindowTitle(tr("Статистика КРВ"));
    PageControl1->setTabText(0, tr("Статистика"));
    PageControl1->setTabText(1, tr("Анализ"));
    // Reading with value(i) gives an empty caption if the list is shorter than three.
    const QStringList captions = krvStatTopCaptions();
    for (int i = 0; i < 3; ++i)
        PageControl2->setTabText(i, captions.value(i));
    for (QPushButton* b : {ButtonGradient1, Button1, Button2})
        b->setText(tr("Печать"));
    Label2->setText(tr("Список просмотра"));
    BtnClearData->setText(tr("Очистить"));
    BtnView->setText(tr("Расчет"));
    BtnPaint->setText(tr("Показать"));
    BtnLoadAll->setText(tr("Все записи"));
    BtnLoadAll->setToolTip(tr("Добавить в список все регистрации пациента"));
    BtnLoad1Rec->setText(tr("Запись"));
    BtnLoad1Rec->setToolTip(tr("Добавить в список текущую регистрацию"));
    userModel_->setTitles({QString(), tr("ФИО"), tr("Дата рождения"), tr("Изменено")});
    regModel_->setTitles({QString(), tr("Дата"), tr("Тип"), tr("Датчик")});
    listModel->setTitles({tr("№"), tr("ФИО"), tr("Дата"), tr("Тип")});
}

void TKrvStatForm::updateStatus() {
    DBStatusLabel2->setText(recordText(context_.archive ? &context_.archive->UserDataSet : nullptr));
    DBStatusLabel1->setText(recordText(context_.archive ? &context_.archive->RegDataSet : nullptr));
    DBStatusLabel4->setText(recordText(&list_->TableList));
}

// Derives the state of the controls from the running job, so call it after each start or end of a
// job. A button that started a stoppable run stays enabled during it, because a second click asks
// for the stop.
void TKrvStatForm::updateControls() {
    // jobsChanged is connected before build, so a call may arrive while the buttons do not exist
    // yet.
    if (!BtnView) return;
    const bool comp = computing() && job_ == Job::All;
    const bool rowJob = computing() && job_ == Job::Row;
    const bool add = adding();
    const bool archiveOpen = context_.archive && context_.archive->isOpen();
    // Stays enabled during an add run, as the same button then stops it; only the two kinds of
    // computation block it.
    BtnLoadAll->setEnabled(archiveOpen && !comp && !rowJob);
    BtnLoad1Rec->setEnabled(archiveOpen && !busy());
    // Remains usable while the whole list is computed, to stop that run, but not during an add or
    // a single-row computation.
    BtnView->setEnabled(!add && !rowJob);
    BtnPaint->setEnabled(!busy());
    // Clearing also waits for jobs of other windows on the shared list, which may still be working
    // on its rows.
    BtnClearData->setEnabled(!busy() && list_->runningJobs() == 0);
    DBNavigator4->setEnabled(!comp);
    DBNavigator3->setEnabled(!add);
    DBNavigator2->setEnabled(!add);
    if (computing())
        DataList->viewport()->setCursor(Qt::BusyCursor);
    else
        DataList->viewport()->unsetCursor();
    if (!busy()) Progress->setVisible(false);
}

// Redraws at most once in 100 ms, except for the last step, which is always shown. After a redraw
// at 1000 ms, step 5 of 20 at 1050 ms is dropped, but step 20 of 20 at the same moment is drawn.
void TKrvStatForm::showProgress(int done, int total) {
    const qint64 now = monotonicMs();
    if (done < total && now - lastProgressMs_ < 100) return;
    lastProgressMs_ = now;
    Progress->setVisible(true);
    // A range of 0 to 0 would turn the bar into Qt's endless busy animation, so the upper end is
    // at least 1.
    Progress->setRange(0, std::max(total, 1));
    Progress->setValue(done);
}

// A hook in the context replaces the message box, which otherwise blocks until the user confirms
// it.
void TKrvStatForm::inform(const QString& text) {
    if (context_.inform)
        context_.inform(this, text);
    else
        QMessageBox::information(this, windowTitle(), text);
}

// Success is silent; only a failed save is reported.
void TKrvStatForm::saveList() {
    QString error;
    if (!list_->save(&error)) inform(error);
}

// Adds the archive's current registration. The list is saved only if AddRecording reports that it
// took the recording.
void TKrvStatForm::BtnLoad1RecClick() {
    if (busy() || !context_.archive) return;
    ArchiveData& a = *context_.archive;
    if (AddRecording(a.UserDataSet, a.RegDataSet, a.WaveDataSet, list_->TableList)) saveList();
}

// Starts adding the current patient's recordings, or asks a running add to stop. A stop only
// requests the end; the saving and the button refresh follow in the job's onFinished.
void TKrvStatForm::BtnLoadAllClick() {
    if (adding()) {
        add_->requestStop();
        return;
    }
    if (busy() || !context_.archive) return;
    ArchiveData& a = *context_.archive;
    // The recordings are collected before the job starts, and the job then owns them through the
    // move. A patient without recordings starts no job.
    std::vector<ListRecording> rows = readPatientRecordings(a.UserDataSet, a.RegDataSet, a.WaveDataSet);
    if (rows.empty()) return;
    // Puts the last redraw far enough back that the first progress report passes the 100 ms limit,
    // even if the clock has just started at 0.
    lastProgressMs_ = -1000;
    add_->start(std::move(rows));
    updateControls();
}

void TKrvStatForm::startCompute(std::vector<std::int64_t> rows, Job kind) {
    // Set before start, because computeFinished reads it to tell a single-row run from a full one
    // and must find the right kind however soon the run ends.
    job_ = kind;
    lastProgressMs_ = -1000;
    compute_->start(std::move(rows));
    updateControls();
}

// Computes the rows that have no result yet, leaving existing results alone. During such a run the
// click asks for a stop instead, and during another job it does nothing.
void TKrvStatForm::BtnViewClick() {
    if (computing() && job_ == Job::All) {
        compute_->requestStop();
        return;
    }
    if (busy()) return;
    list_->TableList.first();
    startCompute(KrvComputeJob::rowsWithoutResult(list_->TableList), Job::All);
}

// Ends either kind of run: clears the job, saves, reports problems, and opens the row if the run
// was started by a double click. Saving comes before the messages, so results are not held back
// while a box waits for an answer.
void TKrvStatForm::computeFinished(const ComputeOutcome& outcome) {
    // Kept aside because job_ is cleared next, while the test further down still needs the kind of
    // the finished run.
    const Job was = job_;
    job_ = Job::None;
    saveList();
    updateControls();
    if (outcome.missingCells > 0)
        inform(krvStatMissingCellsMessage(outcome.missingCells, tables().Folder()));
    if (outcome.nonFinite > 0) inform(krvStatNonFiniteMessage(outcome.nonFinite));
    if (was == Job::Row && openAfter_ != 0) {
        const std::int64_t rid = openAfter_;
        // Cleared before opening, so one double click opens its row once. If the computation gave
        // no result, openRow returns without opening anything.
        openAfter_ = 0;
        openRow(rid);
    }
}

// Looks the row up again by its id instead of keeping a position, since rows may have been deleted
// or moved during the computation. A row that is gone, or that has no result, is passed over
// silently.
void TKrvStatForm::openRow(std::int64_t rid) {
    Dataset& t = list_->TableList;
    const int at = findListRow(t, rid);
    if (at < 0) return;
    const RowRef row = t.viewRow(at);
    if (!listRowHasResult(t, row)) return;
    OpenKrvForStoredResult(context_.krv, row.asBytes(t.fieldIndex(u"DataMC")),
                           row.asString(t.fieldIndex(u"FIO")), row.asDouble(t.fieldIndex(u"DateT")),
                           row.asString(t.fieldIndex(u"Notes")));
}

// Opens a stored result at once, or computes the row first and opens it afterwards. Alt forces a
// new computation of a row that already has a result. While a job is running nothing new starts,
// so an existing result is opened even with Alt and a row without one is left alone.
void TKrvStatForm::DataListDblClick(bool alt) {
    Dataset& t = list_->TableList;
    if (t.isEmpty()) return;
    const RowRef row = t.currentRow();
    const std::int64_t rid = listRowId(row);
    const bool has = listRowHasResult(t, row);
    if (busy() || (has && !alt)) {
        if (has) openRow(rid);
        return;
    }
    // Must be set before the start, as computeFinished takes the row to open from here.
    openAfter_ = rid;
    startCompute({rid}, Job::Row);
}

// Delete removes the current row and also works during a computation; Space switches the row's
// check mark and is ignored while one is running.
void TKrvStatForm::DataListKeyDown(int key) {
    Dataset& t = list_->TableList;
    if (!t.isActive() || t.isEmpty()) return;
    if (key == Qt::Key_Delete) {
        t.deleteRecord();
        saveList();
    } else if (key == Qt::Key_Space && !computing()) {
        // The mark is treated as a flag: 0 becomes 1, and any other value becomes 0.
        const int check = t.field(u"CheckRecord").asInt();
        if (t.edit()) {
            t.field(u"CheckRecord").setInt(check ? 0 : 1);
            t.post();
        }
        saveList();
    }
}

// Repeats the condition of the button's enabled state, so a call by another route cannot empty a
// list that jobs are using.
void TKrvStatForm::BtnClearDataClick() {
    if (busy() || list_->runningJobs() > 0) return;
    QString error;
    if (!list_->clear(&error)) inform(error);
}

// Rebuilds the charts from the list and brings the analysis tab to the front. When the summary
// count is below 1 it returns before touching the charts or tabs.
void TKrvStatForm::BtnPaintClick() {
    if (BuildStatSummary(list_->TableList, stat) < 1) return;
    BuildTopCharts(stat, krvStatMemoText(), {&Chart1->model(), &Chart3->model(), &Chart4->model()});
    // The axes can be fitted only now, after BuildTopCharts has filled the models.
    for (ChartWidget* c : {Chart1, Chart3, Chart4})
        c->model().computeAutomaticRanges();
    PageControl1->setTabVisible(1, true);
    PageControl1->setCurrentWidget(TabSheet2);
}

// Prints the charts as they were last built, without recomputing them. The name and date in the
// report come from the list's current row; an empty list or a missing date leaves them blank.
void TKrvStatForm::ButtonGradient1Click() {
    auto report = makeKrvStatReport();
    KrvStatReportInput in;
    in.heading = krvStatReportHeading();
    in.footer = context_.main ? context_.main->shell().Caption0 : ShellState().Caption0;
    in.pageCaptions = krvStatTopCaptions();
    Dataset& t = list_->TableList;
    if (!t.isEmpty()) {
        in.fio = t.field(u"FIO").asString();
        if (!t.field(u"DateT").isNull())
            in.dateText = daytime::format(QStringLiteral("dd.mm.yyyy hh:nn:ss"),
                                          t.field(u"DateT").asDouble());
    }
    fillKrvStatReport(*report, {&Chart1->model(), &Chart3->model(), &Chart4->model()}, in);
    // The hook receives the report in place of the preview window; the report itself is released
    // when this method returns.
    if (context_.preview)
        context_.preview(*report, this);
    else
        showReportPreview(*report, this);
}

// Inside an MDI area the subwindow has to be asked, because isActiveWindow is true for the
// children of an active main window, including those in the background.
bool TKrvStatForm::isActiveForm() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return isActiveWindow();
}

// Handles keys and double clicks of the list, and focus following the pointer for the three grids.
// Events it returns true for do not reach the grid's own handling.
bool TKrvStatForm::eventFilter(QObject* watched, QEvent* event) {
    if (!PageControl1) return false;
    if (watched == DataList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Space) {
            DataListKeyDown(key);
            return true;
        }
    }
    if (watched == DataList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex idx = DataList->indexAt(me->position().toPoint());
        if (idx.isValid()) {
            // DataListDblClick works on the dataset's current row, so the clicked row has to
            // become current first.
            listModel->setCurrentRow(idx.row());
            DataListDblClick(me->modifiers().testFlag(Qt::AltModifier));
        }
        // Double clicks are consumed even on empty space below the rows, so none of them starts
        // the view's own action.
        return true;
    }
    // Only the active window moves the focus, so passing the pointer over a background window
    // takes nothing from the one in use. The move event itself still goes on to the grid.
    if (event->type() == QEvent::MouseMove && isActiveForm()) {
        for (QTableView* v : {DBUserGrid, DBRegGrid, DataList})
            if (watched == v->viewport() && !v->hasFocus()) v->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void TKrvStatForm::changeEvent(QEvent* event) {
    // The event can arrive before the widgets exist, hence the two pointer tests.
    if (event->type() == QEvent::LanguageChange && PageControl1 && BtnView) {
        retranslateUi();
        // Chart texts were written into the models when they were built, so shown charts are built
        // again to get them in the new language.
        if (PageControl1->isTabVisible(1)) BtnPaintClick();
    }
    QWidget::changeEvent(event);
}

void TKrvStatForm::closeEvent(QCloseEvent* event) {
    applicationEnds();
    QWidget::closeEvent(event);
}

// Final save, on closing the form or when called from outside as the application ends; closed_
// makes a second call do nothing. The jobs are aborted first, so that the saved list is no longer
// being changed by this form.
void TKrvStatForm::applicationEnds() {
    if (closed_) return;
    closed_ = true;
    compute_->abort();
    add_->abort();
    job_ = Job::None;
    saveList();
    // The sizes are read from the live widgets at this point, so this has to run before the
    // destructor deletes them.
    if (storage_) storage_->save();
}

// Shows the form in the main window's MDI area. Without an area, and if the form has no frame yet,
// the registry's adoptChild hook is given the form first. The restored size is passed on as the
// wanted size.
void TKrvStatForm::ShowInFrame() {
    QMdiArea* area = context_.main ? context_.main->mdiArea() : nullptr;
    if (!area && !childwindow::frameOf(this) && context_.registry && context_.registry->adoptChild)
        context_.registry->adoptChild(this);
    childwindow::present(area, this, QSize(width_, height_), QPoint(1, 1));
}
