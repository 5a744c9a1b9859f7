/*
 * Builds the recipe window: archive, herb and correlation tabs laid over the datasets and engine
 * that RecipeModel holds. Clicks and edits go from the widgets to model_, which answers through
 * its callbacks; these refresh the controls, redraw the chart, show messages and switch the wait
 * cursor. The constructor creates the model first, then the widgets, and then FormCreate binds
 * datasets, hooks the callbacks and restores the stored settings. The herb base is opened later
 * from a timer, so the code has to work with it closed. Closing stops a running job, settles
 * unsaved herbs and stores the settings, and the destructor removes views before their models.
 */
#include "views/recipe/receptform.h"

#include "archive/archive_data.h"
#include "core/herbs/herbfit.h"
#include "core/system/appfolders.h"
#include "core/system/qtposter.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/datasets/dataset_model.h"
#include "platform/formstorage/formstorage.h"
#include "platform/reports/reportpreview.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/shell/windowregistry.h"
#include "platform/widgets/datasetbinding.h"
#include "platform/widgets/datasetgrid.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/recordimages.h"
#include "platform/widgets/waitcursor.h"
#include "views/recipe/recipediagnosis.h"
#include "views/recipe/recipegridmodel.h"
#include "views/recipe/herbeditorpages.h"
#include "views/recipe/recipereport.h"
#include "views/recipe/recipetexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Period of the timer that runs during a computation and asks the model about its time limit; an
// overrun can go unnoticed for about this long.
constexpr int kLimitCheckMs = 250;

// The texts of the window's own controls, in the order retranslateUi sets them.
const char* const kPanelTexts[] = {
    QT_TRANSLATE_NOOP("TReceptForm", "Корреляция к диагнозу"),
    QT_TRANSLATE_NOOP("TReceptForm", "Сила действия рецепта"),
    QT_TRANSLATE_NOOP("TReceptForm", "Остаточные деформации"),
    QT_TRANSLATE_NOOP("TReceptForm", "Противопоказания D-"),
    QT_TRANSLATE_NOOP("TReceptForm", "Показания D+"),
    QT_TRANSLATE_NOOP("TReceptForm", "Эффективность"),
    QT_TRANSLATE_NOOP("TReceptForm", "Навеска (в долях)"),
};
// Runs parallel to kPanelTexts: entry i is the field whose value stands beside text i, so both
// arrays must keep the same order and length.
const int kPanelFields[] = {HerbDataSet::Kr, HerbDataSet::Fr, HerbDataSet::Fdr, HerbDataSet::Em,
                            HerbDataSet::Ep, HerbDataSet::E, HerbDataSet::As};

// Runs parallel to kHerbFields: label i names the editor of field i.
const char* const kHerbLabels[] = {
    QT_TRANSLATE_NOOP("TReceptForm", "Краткое"),
    QT_TRANSLATE_NOOP("TReceptForm", "полное название ресурса"),
    QT_TRANSLATE_NOOP("TReceptForm", "Используют:"),
    QT_TRANSLATE_NOOP("TReceptForm", "Вкус:"),
    QT_TRANSLATE_NOOP("TReceptForm", "Характер:"),
    QT_TRANSLATE_NOOP("TReceptForm", "Примечание"),
};
// Each name serves twice, as the object name of the editor and as the dataset field it is bound
// to. Position 5 matters as well: buildHerbPage gives that entry a multi-line editor.
const char* const kHerbFields[] = {"NAME", "NAME_FULL", "PARTS", "TASTE", "TEMP", "CINDICATIONS"};

// The column order is tied to the title list in retranslateUi, which goes by position: ten titles
// of its own, then twelve organ names. A column added or moved here needs the same change there.
const QStringList kGridColumns{"NAME", "NAME_FULL", "As", "Kr", "E", "Ep", "Em", "Fr", "Fd", "Fdr",
                               "LIVER", "HEART", "SPLEEN", "LUNGS", "KIDNEYS", "PERICARDIUM",
                               "GALL_BLADDER", "SMALL_INTESTINE", "STOMACH", "LARGE_INTESTINE",
                               "URINARY_BLADDER", "THREE_CAVITIES"};

QString fixed2(double v) {
    return QString::fromStdString(numtext::formatFixed(v, 2));
}

// Every column at least as wide as its title: a title cut short hides what its column holds.
// Columns only grow, so a width the user gave stays.
void widenColumnsToTitles(QTableView* view) {
    QHeaderView* header = view->horizontalHeader();
    // A column 40 wide whose title needs 95 becomes 95, while one already at 150 is left at 150.
    // Hidden columns are passed over.
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}

// The model is set first because the view's columns come from it. Mouse tracking makes the grid
// report moves with no button pressed, which the focus-on-hover code in eventFilter depends on.
// Cursor following is wired just for models that are a DatasetTableModel.
void bindGrid(QTableView* view, QAbstractItemModel* model) {
    view->setModel(model);
    setupRecordGrid(view);
    view->setMouseTracking(true);
    if (auto* m = qobject_cast<DatasetTableModel*>(model)) followDatasetCursor(view, m);
}

} // namespace

TReceptForm::TReceptForm(const RecipeWindowContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("ReceptForm"));
    // An accepted close also deletes the window, so it must be created with new, and nobody may
    // keep using the pointer after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    RecipeEnvironment env;
    env.tables = context_.tables;
    env.clockMs = context_.clockMs;
    // Read at each call rather than once, so a setting changed while the window is open takes
    // effect. Without a main window the answer is false.
    env.femaleCorrection = [main = context_.main] { return main && main->shell().wkChecked; };
    // Runs the function from the event loop, after the current handler has returned. With the form
    // as the timer's context, a call still waiting when the form is destroyed is dropped.
    env.defer = [this](std::function<void()> f) { QTimer::singleShot(0, this, std::move(f)); };
    // The caller may supply its own engine; otherwise the standard one is made, posting through
    // the caller's poster or, without one, the application's.
    std::unique_ptr<RecipeEngine> engine =
        context_.makeEngine ? context_.makeEngine()
                            : std::make_unique<KrvRecipeEngine>(
                                  context_.poster ? *context_.poster : applicationPoster());
    // Must exist before build(), which hands the herb dataset to the navigator and connects the
    // widgets to the model.
    model_ = std::make_unique<RecipeModel>(std::move(env), std::move(engine));
    build();
    FormCreate();
}

// The callbacks are cleared before the job is aborted, so nothing the model reports from here on
// reaches widgets that are about to go.
TReceptForm::~TReceptForm() {
    // The bound views go before the datasets they watch.
    model_->stateChanged = nullptr;
    model_->diagnosisChanged = nullptr;
    model_->jobChanged = nullptr;
    model_->inform = nullptr;
    model_->abortJob();
    if (HerbEditors) HerbEditors->detach();
    // Takes the three pages with it, grids included, so the table models deleted further down have
    // no view left on them.
    delete PageControl1;
    PageControl1 = nullptr;
    // Bindings go before models and datasets. Those of the archive tab are created when its
    // datasets exist; deleting a null pointer does nothing.
    delete regBinding_;
    delete herbBinding_;
    delete userModel_;
    delete regModel_;
    delete herbListModel_;
    delete gridModel;
    // The jobChanged callback is already gone, so the wait cursor of an aborted job has to be
    // released here.
    wait_.reset();
    if (model_->herbs().isOpen()) model_->herbs().closeBase();
    // The entry is cleared if it still points at this window; if another window has registered
    // since, its entry stays.
    if (context_.registry && context_.registry->ReceptForm == this)
        context_.registry->ReceptForm = nullptr;
}

// ---- building

void TReceptForm::build() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    lay->addWidget(PageControl1);
    buildArchivePage();
    buildHerbPage();
    buildCorrelationPage();
    // The pages were made without a parent, and addTab hands them to the tab widget. retranslateUi
    // sets the titles by index 0, 1 and 2, so this order must match it.
    PageControl1->addTab(TabSheet4, QString());
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());

    // Started by BtnSolveDClick. The 100 ms let the correlation tab appear before the computation
    // begins.
    TimerSolveKRV = new QTimer(this);
    TimerSolveKRV->setObjectName(QStringLiteral("TimerSolveKRV"));
    TimerSolveKRV->setSingleShot(true);
    TimerSolveKRV->setInterval(100);
    connect(TimerSolveKRV, &QTimer::timeout, this, &TReceptForm::BtnSolveClick);
    // Repeats while a job runs; the jobChanged callback set in FormCreate starts and stops it.
    limitTimer_ = new QTimer(this);
    limitTimer_->setInterval(kLimitCheckMs);
    connect(limitTimer_, &QTimer::timeout, this, [this] { model_->checkTimeLimit(); });
    resize(900, 640);
}

void TReceptForm::buildArchivePage() {
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto* lay = new QHBoxLayout(TabSheet4);
    DBUserGrid = new QTableView(TabSheet4);
    DBUserGrid->setObjectName(QStringLiteral("DBUserGrid"));
    lay->addWidget(DBUserGrid, 1);
    auto* right = new QVBoxLayout;
    DBRegGrid = new QTableView(TabSheet4);
    DBRegGrid->setObjectName(QStringLiteral("DBRegGrid"));
    right->addWidget(DBRegGrid, 2);
    NOTES = new QPlainTextEdit(TabSheet4);
    NOTES->setObjectName(QStringLiteral("NOTES"));
    NOTES->setReadOnly(true);
    right->addWidget(NOTES, 1);
    BtnSolveD = new QPushButton(TabSheet4);
    BtnSolveD->setObjectName(QStringLiteral("BtnSolveD"));
    connect(BtnSolveD, &QPushButton::clicked, this, &TReceptForm::BtnSolveDClick);
    right->addWidget(BtnSolveD, 0, Qt::AlignRight);
    lay->addLayout(right, 1);
    // A double click in either grid acts as the solve button. It can arrive while that button is
    // disabled, which is why BtnSolveDClick checks the state itself.
    for (QTableView* grid : {DBUserGrid, DBRegGrid})
        connect(grid, &QTableView::doubleClicked, this, &TReceptForm::BtnSolveDClick);
}

void TReceptForm::buildHerbPage() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* lay = new QHBoxLayout(TabSheet1);
    auto* left = new QVBoxLayout;
    RxDBGrid3 = new QTableView(TabSheet1);
    RxDBGrid3->setObjectName(QStringLiteral("RxDBGrid3"));
    // Both the grid and its viewport are watched, because mouse events over the cells go to the
    // viewport and not to the grid.
    RxDBGrid3->installEventFilter(this);
    RxDBGrid3->viewport()->installEventFilter(this);
    left->addWidget(RxDBGrid3, 1);
    auto* pathRow = new QHBoxLayout;
    BtnPathHerb = new QPushButton(TabSheet1);
    BtnPathHerb->setObjectName(QStringLiteral("BtnPathHerb"));
    pathRow->addWidget(BtnPathHerb);
    LabePathlHerb = new QLabel(TabSheet1);
    LabePathlHerb->setObjectName(QStringLiteral("LabePathlHerb"));
    LabePathlHerb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathRow->addWidget(LabePathlHerb, 1);
    left->addLayout(pathRow);
    LabelHerbNotice = new QLabel(TabSheet1);
    LabelHerbNotice->setObjectName(QStringLiteral("LabelHerbNotice"));
    LabelHerbNotice->setWordWrap(true);
    LabelHerbNotice->setStyleSheet(QStringLiteral("color: #a00000"));
    LabelHerbNotice->hide();
    left->addWidget(LabelHerbNotice);
    lay->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    for (int i = 0; i < int(std::size(kHerbFields)); ++i) {
        auto* label = new QLabel(TabSheet1);
        herbLabels_ << label;
        QWidget* edit = nullptr;
        // Entry 5, CINDICATIONS, may run over several lines and gets a memo; the others get a line
        // edit. FormCreate looks at the actual widget type when it binds them.
        if (i == 5) {
            auto* memo = new QPlainTextEdit(TabSheet1);
            memo->setMaximumHeight(90);
            edit = memo;
        } else {
            edit = new QLineEdit(TabSheet1);
        }
        edit->setObjectName(QString::fromLatin1(kHerbFields[i]));
        herbEdits << edit;
        form->addRow(label, edit);
    }
    right->addLayout(form);
    // Takes the dataset while the base is still closed; applyState enables the navigator once the
    // model reports the base as writable.
    HerbNavigator = new DatasetNavigator(
        &model_->herbs().data(),
        DatasetNavigator::First | DatasetNavigator::Prior | DatasetNavigator::Next |
            DatasetNavigator::Last | DatasetNavigator::Insert | DatasetNavigator::Delete |
            DatasetNavigator::Edit | DatasetNavigator::Post | DatasetNavigator::Cancel,
        TabSheet1);
    HerbNavigator->setObjectName(QStringLiteral("HerbNavigator"));
    // The text the navigator offers is ignored in favour of the window's own question, and ask()
    // lets the caller of the window supply the answer.
    HerbNavigator->setConfirm([this](QWidget*, const QString&) {
        return ask(recipetexts::deleteQuestion());
    });
    // Moves and edits are not told apart here: userChanged is called for each action the navigator
    // reports.
    connect(HerbNavigator, &DatasetNavigator::acted, this, [this] { model_->herbs().userChanged(); });
    right->addWidget(HerbNavigator);
    // Room for the herb editors (matrix and tape).
    PageControl2 = new QTabWidget(TabSheet1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    right->addWidget(PageControl2, 1);
    lay->addLayout(right, 3);
}

void TReceptForm::buildCorrelationPage() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* lay = new QVBoxLayout(TabSheet2);
    auto* bar = new QHBoxLayout;
    BtnSolve = new QPushButton(TabSheet2);
    BtnSolve->setObjectName(QStringLiteral("BtnSolve"));
    connect(BtnSolve, &QPushButton::clicked, this, &TReceptForm::BtnSolveClick);
    bar->addWidget(BtnSolve);
    CheckKorrIndex = new QCheckBox(TabSheet2);
    CheckKorrIndex->setObjectName(QStringLiteral("CheckKorrIndex"));
    // The clicked signal comes from the user and not from setChecked, so applyState can set the
    // box without sending the choice back to the model.
    connect(CheckKorrIndex, &QCheckBox::clicked, this,
            [this](bool on) { model_->korrIndexClicked(on); });
    bar->addWidget(CheckKorrIndex);
    CheckEfIndex = new QCheckBox(TabSheet2);
    CheckEfIndex->setObjectName(QStringLiteral("CheckEfIndex"));
    connect(CheckEfIndex, &QCheckBox::clicked, this,
            [this](bool on) { model_->effectIndexClicked(on); });
    bar->addWidget(CheckEfIndex);
    CheckGrayLevel = new QCheckBox(TabSheet2);
    CheckGrayLevel->setObjectName(QStringLiteral("CheckGrayLevel"));
    // After the click the focus goes back to the list, so the keyboard works on the rows again.
    // This is skipped during creation and while the page is not on screen.
    connect(CheckGrayLevel, &QCheckBox::clicked, this, [this](bool on) {
        model_->greyBandClicked(on);
        if (Ready && isVisible() && PageControl1->currentWidget() == TabSheet2 &&
            !GridRecept->hasFocus())
            GridRecept->setFocus();
    });
    bar->addWidget(CheckGrayLevel);
    EditGrayLevel = new DecimalEdit(TabSheet2);
    EditGrayLevel->setObjectName(QStringLiteral("EditGrayLevel"));
    EditGrayLevel->setRange(-100, 100);
    EditGrayLevel->setDecimals(2);
    EditGrayLevel->setValue(20);
    // Connected after the starting value is set, so the 20 is not sent to the model; it equals the
    // ranking's own default level. A value restored from the settings later does pass through
    // here.
    connect(EditGrayLevel, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { model_->greyLevelChanged(v); });
    bar->addWidget(EditGrayLevel);
    bar->addSpacing(12);
    DBEdit1 = new QLineEdit(TabSheet2);
    DBEdit2 = new QLineEdit(TabSheet2);
    DBEdit3 = new QLineEdit(TabSheet2);
    int n = 1;
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3}) {
        e->setObjectName(QStringLiteral("DBEdit%1").arg(n++));
        e->setReadOnly(true);
        e->setMaximumWidth(70);
        e->setAlignment(Qt::AlignRight);
        bar->addWidget(e);
    }
    bar->addStretch(1);
    BtnHrbPrt = new QPushButton(TabSheet2);
    BtnHrbPrt->setObjectName(QStringLiteral("BtnHrbPrt"));
    connect(BtnHrbPrt, &QPushButton::clicked, this, &TReceptForm::BtnHrbPrtClick);
    bar->addWidget(BtnHrbPrt);
    lay->addLayout(bar);

    Panel15 = new QSplitter(Qt::Vertical, TabSheet2);
    Panel15->setObjectName(QStringLiteral("Panel15"));
    // The flag stays set once the page has been current. The storage code reads it before it
    // relies on the splitter's sizes.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TabSheet2) panel15Shown_ = true;
    });
    auto* listPanel = new QWidget(Panel15);
    auto* listLay = new QHBoxLayout(listPanel);
    listLay->setContentsMargins(0, 0, 0, 0);
    GridRecept = new QTableView(listPanel);
    GridRecept->setObjectName(QStringLiteral("GridRecept"));
    GridRecept->installEventFilter(this);
    GridRecept->viewport()->installEventFilter(this);
    // Toggles the panel of measures beside the list. A double click on the panel itself hides it,
    // which eventFilter handles.
    connect(GridRecept, &QTableView::doubleClicked, this,
            [this] { Panel35->setVisible(!Panel35->isVisible()); });
    listLay->addWidget(GridRecept, 1);
    Panel35 = new QWidget(listPanel);
    Panel35->setObjectName(QStringLiteral("Panel35"));
    Panel35->installEventFilter(this);
    auto* panelLay = new QFormLayout(Panel35);
    for (int i = 0; i < int(std::size(kPanelTexts)); ++i) {
        auto* label = new QLabel(Panel35);
        auto* value = new QLabel(Panel35);
        value->setObjectName(QStringLiteral("Panel35Value%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(60);
        value->setFrameShape(QFrame::StyledPanel);
        // Caption and value are stored in pairs: for row i the caption is at 2*i and the value at
        // 2*i+1, so row 3 uses entries 6 and 7. retranslateUi writes the even entries, the herb
        // filler the odd ones.
        panelLabels_ << label << value;
        panelLay->addRow(label, value);
    }
    Panel35->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    Panel35->hide();
    listLay->addWidget(Panel35);

    auto* chartPanel = new QWidget(Panel15);
    auto* chartLay = new QVBoxLayout(chartPanel);
    chartLay->setContentsMargins(0, 0, 0, 0);
    Chart2 = new ChartWidget(chartPanel);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    // The drawing code and retranslateUi find the series by the names given here, so a name
    // changed here must change there too.
    ChartModel& c = Chart2->model();
    ChartSeries* residual = c.addSeries(SeriesKind::Area, QStringLiteral("Series12"));
    residual->editStyle().color = QColor(255, 200, 120);
    ChartSeries* diagnosis = c.addSeries(SeriesKind::Line, QStringLiteral("Series2"));
    diagnosis->editStyle().color = QColor(200, 0, 0);
    diagnosis->editStyle().lineWidth = 2;
    ChartSeries* herb = c.addSeries(SeriesKind::Line, QStringLiteral("Series3"));
    herb->editStyle().color = QColor(0, 110, 0);
    c.axis(AxisId::Bottom).setMinMax(0, 72);
    // A starting range; drawDiagnosis replaces it as soon as there is a diagnosis to scale by.
    c.axis(AxisId::Left).setMinMax(-1, 1);
    c.axis(AxisId::Left).inverted = false;
    connect(Chart2, &ChartWidget::chartMoved, this, [this](const ChartMouse& m) {
        Label9->setText(recipe::chartPointText(m.x, model_->diagnosis()));
    });
    chartLay->addWidget(Chart2, 1);
    Label9 = new QLabel(chartPanel);
    Label9->setObjectName(QStringLiteral("Label9"));
    chartLay->addWidget(Label9);
    Panel15->addWidget(listPanel);
    Panel15->addWidget(chartPanel);
    Panel15->setStretchFactor(0, 1);
    Panel15->setStretchFactor(1, 1);
    lay->addWidget(Panel15, 1);
}

// ---- creation

void TReceptForm::FormCreate() {
    // While this is false, applyState and retranslateUi leave the caption alone and the
    // correlation grid does not grab the focus. It turns true at the end, followed by one caption
    // update.
    Ready = false;
    // A setting shared by the whole class, so it is put in place before the snapshot is taken and
    // before anything is computed.
    TRResource::VectorLength = recipe::kVectorLength;
    if (ArchiveData* archive = context_.archive ? context_.archive() : nullptr)
        model_->takeSnapshot(*archive);

    if (Dataset* users = model_->users()) {
        // The archive window's formats of the same fields.
        const int born = users->fieldIndex(u"BORN");
        const int modified = users->fieldIndex(u"MODIFIED");
        // Null and values below 1.0 give an empty cell, so a stored 0 does not appear as a date.
        // The negated comparison also catches a value that is not a number.
        users->setDisplayText(born, [born](const RowRef& r) {
            if (r.isNull(born) || !(r.asDouble(born) >= 1.0)) return QString();
            return daytime::format(QStringLiteral("dd.mm.yyyy"), r.asDouble(born));
        });
        users->setDisplayText(modified, [modified](const RowRef& r) {
            if (r.isNull(modified)) return QString();
            return daytime::format(QStringLiteral("dd.mm.yy hh:nn "), r.asDouble(modified));
        });
        // The image delegate, the widths and the four titles in retranslateUi go by this column
        // order.
        userModel_ = new DatasetTableModel(users, {"GENDER", "FIO", "BORN", "MODIFIED"});
        bindGrid(DBUserGrid, userModel_);
        DBUserGrid->setItemDelegateForColumn(
            0, new RecordImageDelegate(RecordImageDelegate::Gender, DBUserGrid));
        DBUserGrid->setColumnWidth(0, 18);
        DBUserGrid->setColumnWidth(1, 173);
    }
    if (Dataset* regs = model_->regs()) {
        const int created = regs->fieldIndex(u"CREATED");
        regs->setDisplayText(created, [created](const RowRef& r) {
            if (r.isNull(created)) return QString();
            return daytime::format(QStringLiteral(" dd-mm-yyyy   hh:mm"), r.asDouble(created));
        });
        regModel_ = new DatasetTableModel(regs, {"ID", "CREATED", "TYPE", "ID_SENSOR"});
        bindGrid(DBRegGrid, regModel_);
        DBRegGrid->setItemDelegateForColumn(
            0, new RecordImageDelegate(RecordImageDelegate::Registration, DBRegGrid));
        DBRegGrid->setColumnWidth(0, 23);
        DBRegGrid->setColumnWidth(1, 150);
        regBinding_ = new DatasetBinding(regs);
        regBinding_->bindPlainText(NOTES, QStringLiteral("NOTES"));
        // Set again after the binding, so the notes stay read-only whatever the binding did to the
        // editor.
        NOTES->setReadOnly(true);
    }

    Dataset& herbs = model_->herbs().data();
    herbListModel_ = new DatasetTableModel(&herbs, {"NAME", "NAME_FULL"});
    bindGrid(RxDBGrid3, herbListModel_);
    showRowIndicator(RxDBGrid3);
    // The colour is worked out from the live ranking and diagnosis state whenever the grid asks,
    // and nothing is cached here. An invalid QColor stands for a row without a tone.
    gridModel = new RecipeGridModel(&herbs, kGridColumns, [this](int row) -> QColor {
        const RowRef r = model_->herbs().data().viewRow(row);
        switch (model_->ranking().toneOf(r, model_->hasDiagnosis())) {
        case HerbRanking::Tone::Positive: return QColor(192, 220, 192);
        case HerbRanking::Tone::Negative: return QColor(166, 202, 240);
        case HerbRanking::Tone::Neutral: return palette().color(QPalette::Button);
        case HerbRanking::Tone::None: break;
        }
        return {};
    });
    bindGrid(GridRecept, gridModel);
    GridRecept->setColumnWidth(0, 150);
    herbBinding_ = new DatasetBinding(&herbs);
    for (int i = 0; i < herbEdits.size(); ++i) {
        if (auto* line = qobject_cast<QLineEdit*>(herbEdits[i]))
            herbBinding_->bindLineEdit(line, QString::fromLatin1(kHerbFields[i]));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(herbEdits[i]))
            herbBinding_->bindPlainText(memo, QString::fromLatin1(kHerbFields[i]));
    }
    // Refills the boxes and the panel from the current herb. Without a valid row they are emptied,
    // so the numbers of the previous herb do not linger.
    herbBinding_->addFiller([this] {
        const RowRef r = model_->herbs().data().currentRow();
        const bool has = r.valid();
        DBEdit1->setText(has ? fixed2(r.asDouble(HerbDataSet::Kr)) : QString());
        DBEdit2->setText(has ? fixed2(r.asDouble(HerbDataSet::E)) : QString());
        DBEdit3->setText(has ? fixed2(r.asDouble(HerbDataSet::Fdr)) : QString());
        for (int i = 0; i < int(std::size(kPanelFields)); ++i)
            panelLabels_[2 * i + 1]->setText(has ? fixed2(r.asDouble(kPanelFields[i])) : QString());
    });
    model_->herbs().addDrawListener([this] { drawCurrentHerb(); });
    // A successful automatic save stays silent; a failed one shows the herb set's message.
    model_->herbs().afterAutoSave = [this](bool ok) {
        if (!ok) warn(model_->herbs().message());
    };

    // The callbacks are hooked up once the widgets and bindings they touch exist.
    model_->stateChanged = [this] { applyState(); };
    model_->diagnosisChanged = [this] { drawDiagnosis(); };
    model_->inform = [this](const QString& text) { warn(text); };
    // The wait cursor and the limit timer last exactly as long as the job, so every start has to
    // be followed by a call with false.
    model_->jobChanged = [this](bool running) {
        if (running) {
            wait_ = std::make_unique<TWaitCursor>();
            limitTimer_->start();
        } else {
            limitTimer_->stop();
            wait_.reset();
        }
    };

    storage_ = std::make_unique<FormStorage>(
        QStringLiteral("ReceptForm"),
        context_.iniPath.isEmpty() ? FormStorage::defaultIniPath() : context_.iniPath);
    storage_->bindPlacement(this);
    storage_->bind(
        QStringLiteral("EditGrayLevel.Value"),
        [this] { return FormStorage::formatNumber(EditGrayLevel->value()); },
        [this](const QString& text) {
            const auto v = FormStorage::parseNumber(text);
            // Text that is no number or lies outside the edit's range, such as 150, is refused and
            // the box keeps its value. An accepted value also reaches the model through
            // valueChanged.
            if (!v || *v < -100 || *v > 100) return false;
            EditGrayLevel->setValue(*v);
            return true;
        });
    storage_->bind(
        QStringLiteral("Panel15.Height"),
        [this] {
            // A splitter whose page was never shown has never been laid out: its sizes
            // mean nothing, the height read at the start stays (else the list's own).
            int height = panel15Shown_ ? Panel15->sizes().value(0) : 0;
            if (height <= 0) height = panel15Height_;
            if (height <= 0) height = Panel15->widget(0)->sizeHint().height();
            return QString::number(height);
        },
        [this](const QString& text) {
            const auto v = FormStorage::parseWhole(text);
            // The height is just remembered here and applied after the restore. A 0 is accepted
            // but counts as no stored height, since both places that use it test for more than 0.
            if (!v || *v < 0 || *v > 4000) return false;
            panel15Height_ = *v;
            return true;
        });
    // Restores into the member and not into the label; the label gets its text when
    // TimerActiveTimer has opened a base.
    storage_->bindText(QStringLiteral("LabePathlHerb.Caption"), &storedHerbPath_);
    bindHerbEditors();
    storage_->restore();
    // The level comes back from the settings, but the band starts switched off.
    model_->ranking().setGreyBand(false, EditGrayLevel->value());
    // The chart gets what the list leaves, with a floor of 100: in a window 640 high a stored 300
    // gives 300 and 340, a stored 600 gives 600 and 100.
    if (panel15Height_ > 0) Panel15->setSizes({panel15Height_, std::max(100, height() - panel15Height_)});

    if (context_.registry) context_.registry->ReceptForm = this;
    PageControl1->setCurrentWidget(TabSheet4);
    if (context_.loadTables) LoadKrvDefaults(context_.tables ? *context_.tables : TabChange());
    // Comes after both herb models are made, because it sets their titles without checking for
    // them.
    retranslateUi();
    applyState();
    // Even with a delay of 0 the base is opened from the event loop, after the constructor has
    // returned. If the window is destroyed first, the call is dropped.
    QTimer::singleShot(context_.openDelayMs, this, &TReceptForm::TimerActiveTimer);
    Ready = true;
    UpdateCaption();
}

void TReceptForm::TimerActiveTimer() {
    // The timer may fire after closing has begun or when a base is already open; in both cases
    // nothing is opened.
    if (closing_ || model_->herbs().isOpen()) return;
    const QString folder =
        context_.programFolder.isEmpty() ? appfolders::programFolder() : context_.programFolder;
    const auto r = model_->herbs().openBase(storedHerbPath_, folder);
    if (r != HerbDataSet::OpenResult::Failed) {
        // The path is read back because the base opened need not be the stored one, and this is
        // what the next save writes. After a failure the stored path is kept while the label is
        // blank, so the next start tries it again.
        storedHerbPath_ = model_->herbs().path();
        LabePathlHerb->setText(QDir::toNativeSeparators(storedHerbPath_));
    } else {
        LabePathlHerb->setText(QString());
    }
    showHerbNotice();
    Chart2->model().axis(AxisId::Left).inverted = false;
    drawCurrentHerb();
    applyState();
}

void TReceptForm::showHerbNotice() {
    const QString notice = model_->herbs().notice();
    LabelHerbNotice->setText(notice);
    LabelHerbNotice->setVisible(!notice.isEmpty());
}

// ---- state

void TReceptForm::applyState() {
    const RecipeModel::Controls c = model_->controls();
    BtnSolve->setEnabled(c.solve);
    BtnSolveD->setEnabled(c.solve);
    DBUserGrid->setEnabled(c.archive);
    DBRegGrid->setEnabled(c.archive);
    BtnHrbPrt->setEnabled(c.print);
    HerbNavigator->setEnabled(c.writable);
    for (QWidget* e : herbEdits) e->setEnabled(c.writable);
    if (HerbEditors) HerbEditors->setBaseWritable(c.writable);
    {
        // The boxes show what the ranking holds, which need not be what was last clicked. Signals
        // are blocked so that showing the state is not taken for input.
        const QSignalBlocker a(CheckKorrIndex), b(CheckEfIndex), g(CheckGrayLevel);
        CheckKorrIndex->setChecked(model_->ranking().korrChecked());
        CheckEfIndex->setChecked(model_->ranking().effectChecked());
        CheckGrayLevel->setChecked(model_->ranking().greyBand());
    }
    // Tones depend on the chosen index and on whether a diagnosis is shown. Neither is a change of
    // the dataset, so the grid has to be told.
    if (gridModel) gridModel->refreshTones();
    if (Ready) UpdateCaption();
}

void TReceptForm::UpdateCaption() {
    setWindowTitle(model_->caption());
}

// ---- drawing

void TReceptForm::drawDiagnosis() {
    ChartModel& c = Chart2->model();
    // drawCurrentHerb opens a Batch of its own while this one is still alive, so batches on one
    // chart must be able to nest.
    ChartModel::Batch batch(c);
    ChartSeries* s2 = c.findSeries(QStringLiteral("Series2"));
    s2->clear();
    const std::vector<double>& d = model_->diagnosis();
    if (!d.empty()) {
        // Draws one point more than the vector has values: for length n the last point is (n, 0),
        // which brings the line back to zero at the right end. A diagnosis that is not empty must
        // hold at least kVectorLength values.
        for (int x = 0; x <= recipe::kVectorLength; ++x)
            s2->add(x, x < recipe::kVectorLength ? d[std::size_t(x)] : 0.0);
        // The range keeps room for the line's pen past the largest value.
        const double m = model_->diagnosisRange() * 1.1;
        // A range of 0.8 gives an axis from -0.88 to 0.88. With an empty diagnosis this is skipped
        // and the axis keeps its last range.
        c.axis(AxisId::Left).setMinMax(-m, m);
    }
    // While keepTapeDiagnosis_ is set, the herb editors keep the diagnosis they have. Otherwise
    // they get the new one, even when it is empty.
    if (HerbEditors && !keepTapeDiagnosis_) {
        HerbEditors->setDiagnosis(d);
        HerbEditors->CheckDiagnos->setChecked(model_->diagnosChecked);
    }
    // The residual area depends on the diagnosis as well as on the herb, so it is redrawn with it.
    drawCurrentHerb();
}

void TReceptForm::drawCurrentHerb() {
    ChartModel& c = Chart2->model();
    ChartModel::Batch batch(c);
    ChartSeries* s3 = c.findSeries(QStringLiteral("Series3"));
    ChartSeries* s12 = c.findSeries(QStringLiteral("Series12"));
    s3->clear();
    s12->clear();
    // The current row is asked for just while the dataset is active. With a closed base or no row,
    // both series stay cleared.
    const RowRef r = model_->herbs().data().isActive() ? model_->herbs().data().currentRow()
                                                       : RowRef(nullptr, nullptr);
    if (!r.valid()) return;
    const std::vector<double> v = HerbDataSet::vectorOf(r);
    // A herb vector shorter than kVectorLength is filled up with zeros, and the closing point at
    // zero matches the diagnosis line.
    for (int x = 0; x <= recipe::kVectorLength; ++x)
        s3->add(x, x < recipe::kVectorLength && x < int(v.size()) ? v[std::size_t(x)] : 0.0);
    const std::vector<double> residual = model_->residualOfCurrentHerb();
    for (int x = 0; x < int(residual.size()); ++x) s12->add(x, residual[std::size_t(x)]);
}

// ---- commands

void TReceptForm::BtnSolveDClick() {
    if (!model_->controls().solve) return;
    PageControl1->setCurrentWidget(TabSheet2);
    // A second click within the delay restarts the timer, so a double click leads to one
    // computation.
    TimerSolveKRV->start();
}

void TReceptForm::BtnSolveClick() {
    // Cancels a delayed start still waiting, so pressing the button on the correlation tab is not
    // followed by a second run.
    TimerSolveKRV->stop();
    model_->solve();
}

QString TReceptForm::version() const {
    // Without a main window the caption of a default shell state is used.
    return context_.main ? context_.main->shell().Caption0 : ShellState().Caption0;
}

// The report is given a bare pointer to the herb source, while ownership goes to the caller
// through the second argument. The caller must keep the source for as long as the report is in
// use.
void TReceptForm::FillReport(Report& report, std::unique_ptr<RecipeHerbSource>* source) {
    buildRecipeReport(report);
    report.title = recipetexts::frxPrint().line(13);
    fillRecipeReport(report, {model_->sessionCaption(), version()});
    *source = std::make_unique<RecipeHerbSource>(model_->herbs().data());
    report.setDataSource(QString::fromLatin1(recipeReportSourceName()), source->get());
}

void TReceptForm::BtnHrbPrtClick() {
    if (!model_->controls().print) return;
    Report report;
    std::unique_ptr<RecipeHerbSource> source;
    FillReport(report, &source);
    // Report and source are locals, so whichever preview is used must be finished with both when
    // it returns.
    if (context_.preview)
        context_.preview(report, this);
    else
        showReportPreview(report, this);
}

// ---- messages

void TReceptForm::warn(const QString& text) {
    if (context_.warn)
        context_.warn(this, text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

bool TReceptForm::ask(const QString& text) {
    if (context_.ask) return context_.ask(this, text);
    // Anything but Yes counts as a refusal.
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// ---- language

void TReceptForm::retranslateUi() {
    PageControl1->setTabText(0, tr("Архив"));
    PageControl1->setTabText(1, tr("Ресурсы"));
    PageControl1->setTabText(2, tr("Корреляция"));
    BtnSolveD->setText(tr("Расчет"));
    BtnSolve->setText(tr("Расчет"));
    BtnHrbPrt->setText(tr("Печать"));
    BtnPathHerb->setText(tr("Ресурсы из :"));
    CheckGrayLevel->setText(tr("Серая зона"));
    CheckKorrIndex->setText(tr("Корреляция"));
    CheckEfIndex->setText(tr("Эффективность"));
    for (int i = 0; i < herbLabels_.size(); ++i)
        herbLabels_[i]->setText(QCoreApplication::translate("TReceptForm", kHerbLabels[i]));
    for (int i = 0; i < int(std::size(kPanelTexts)); ++i)
        panelLabels_[2 * i]->setText(QCoreApplication::translate("TReceptForm", kPanelTexts[i]));
    // The archive models are missing when there was no archive data, so their titles depend on
    // them; the herb models below are taken as present.
    if (userModel_)
        userModel_->setTitles({QStringLiteral(" "), tr("Фамилия Имя Отчество"), tr("Дата рожд."),
                               tr("Сеанс")});
    if (regModel_)
        regModel_->setTitles({QStringLiteral(" "), tr("Дата"), tr("Тип записи"), tr("Датчик")});
    // Words, not field names, over every column: the organ columns take the organ names the
    // chart's pointer shows.
    const StringTable& names = recipetexts::textSource();
    QStringList titles{tr("Список ресурсов"),
                       tr("Полное название"),
                       tr("Навеска"),
                       QStringLiteral("Korr"),
                       QStringLiteral("Effect"),
                       tr("Показания D+"),
                       tr("Противопоказания D-"),
                       tr("Сила"),
                       tr("Сила (копия)"),
                       tr("Ост. деформации")};
    for (int organ = 18; organ < 24; ++organ)
        titles << names.line(organ); // yin: liver..pericardium
    for (int organ = 12; organ < 18; ++organ)
        titles << names.line(organ); // yang: gall bladder..
    gridModel->setTitles(titles);
    herbListModel_->setTitles({tr("Список ресурсов"), tr("Полное название")});
    // Done after the titles are set, since a title in the new language may need more room.
    widenColumnsToTitles(GridRecept);
    widenColumnsToTitles(RxDBGrid3);
    ChartModel& c = Chart2->model();
    c.findSeries(QStringLiteral("Series2"))->editStyle().title = tr("Диагноз");
    c.findSeries(QStringLiteral("Series3"))->editStyle().title = tr("Ресурс");
    c.findSeries(QStringLiteral("Series12"))->editStyle().title = tr("Остаточный диагноз");
    Label9->setText(recipe::chartPointText(0, model_->diagnosis()));
    showHerbNotice();
    if (Ready) UpdateCaption();
}

void TReceptForm::changeEvent(QEvent* event) {
    // A language event can arrive before FormCreate has made the models; retranslateUi would then
    // use a null gridModel. The first texts are set by FormCreate itself.
    if (event->type() == QEvent::LanguageChange && gridModel) retranslateUi();
    QWidget::changeEvent(event);
}

// ---- focus on hover

bool TReceptForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // Moving the mouse over the list gives it the focus without a click. The focus test keeps
        // this from being repeated at each move.
        if ((watched == GridRecept || watched == GridRecept->viewport()) && Ready && isVisible() &&
            PageControl1->currentWidget() == TabSheet2 && !GridRecept->hasFocus())
            GridRecept->setFocus();
        if ((watched == RxDBGrid3 || watched == RxDBGrid3->viewport()) && !RxDBGrid3->hasFocus())
            RxDBGrid3->setFocus();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Panel35) {
        Panel35->hide();
    }
    // No event is swallowed here, so the grids still get their mouse moves and double clicks.
    return QWidget::eventFilter(watched, event);
}

// ---- closing

bool TReceptForm::FormCloseQuery(bool) {
    HerbDataSet& herbs = model_->herbs();
    if (!herbs.isOpen()) return true;
    // An edit in progress is settled first, so that it counts in the test for unsaved changes.
    herbs.data().checkBrowseMode();
    // Saving is tried without asking. The question comes up when saving fails, and a yes there
    // closes the window without the changes.
    if (!herbs.hasUnsavedChanges() || herbs.save()) return true;
    return ask(recipetexts::unsavedOnClose());
}

void TReceptForm::applicationEnds() {
    // Stores the settings when the application ends without this window getting a close event.
    if (storage_) storage_->save();
}

void TReceptForm::closeEvent(QCloseEvent* event) {
    // A running computation ends at once: nothing is ranked.
    model_->abortJob();
    // A refusal keeps the window open with its herbs, but the aborted computation is not resumed.
    if (!FormCloseQuery(false)) {
        event->ignore();
        return;
    }
    // From here on a pending TimerActiveTimer does nothing, so the base is not opened in a window
    // that is going away.
    closing_ = true;
    if (storage_) storage_->save();
    // If the user agreed to close with unsaved changes, the base stays open here and the
    // destructor closes it.
    if (model_->herbs().isOpen() && !model_->herbs().hasUnsavedChanges())
        model_->herbs().closeBase();
    QWidget::closeEvent(event);
}
