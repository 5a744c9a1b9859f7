/*
 * Builds and runs the archive window: a patient list beside tabs for patient data, pulse
 * registrations and history pages. Commands go to an ArchiveWindowController, while grids and edit
 * fields follow the datasets of its ArchiveData through ArchiveGridModel and DatasetBinding
 * objects. After a signalled change, an edit or a navigator action, applyState() takes a fresh
 * ArchiveViewState and sets titles and enabled controls from it. Construction has a fixed order:
 * controller, widgets, texts, connections, FormCreate(), then the stored settings. An import of an
 * older archive runs in small steps from a timer on the same thread.
 */
#include "app/archive/archiveform.h"

#include "app/archive/archivedialogs_qt.h"
#include "app/archive/archivegridmodel.h"
#include "core/text/daytime.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/childwindow.h"
#include "platform/widgets/datasetbinding.h"
#include "platform/widgets/datasetgrid.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/datebox.h"
#include "platform/widgets/recordimages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Handed to FormStorage as the section of this window's values; after a change, values stored
// under the old name would no longer be found.
constexpr auto kSection = "ArhiveForm";

// Sets no text: retranslateUi() does that, so a button made here needs its own entry there.
QToolButton* toolButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    // Commands of a bar, as on a tool bar: a key meant for the grids never presses one (a
    // Space on "Новый пациент" would make a patient).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Keeps the source text on the label as a property, and retranslateUi() runs tr() on it for each
// label in the list, so a new label needs no entry of its own there. Callers wrap the text in
// QT_TR_NOOP for lupdate to find it. The label is empty until the first retranslateUi().
QLabel* fieldLabel(QWidget* parent, std::vector<QLabel*>& labels, const char* source) {
    auto* l = new QLabel(parent);
    l->setProperty("sourceText", QByteArray(source));
    labels.push_back(l);
    return l;
}

// A group box repaints itself and every child for a new title, though only the strip above
// its contents changes. The titles carry record counters, so each move from patient to
// patient repainted the patient grid's frame and scroll bars and the buttons over it.
void retitle(QGroupBox* box, const QString& title) {
    // applyState() passes the title on every state change, so an unchanged one has to cost
    // nothing.
    if (box->title() == title) return;
    // A hidden box paints nothing, and a box whose updates are already off has to keep them off:
    // the code below would switch them on again when it clears the attribute.
    if (!box->isVisible() || !box->updatesEnabled()) {
        box->setTitle(title);
        return;
    }
    const QRect contents = box->contentsRect();
    // The attribute is set directly because setUpdatesEnabled(true) would itself ask for a repaint
    // of the whole box, the very thing avoided here. While it is on, the repaint requested by
    // setTitle() is dropped.
    box->setAttribute(Qt::WA_UpdatesDisabled, true);
    box->setTitle(title);
    box->setAttribute(Qt::WA_UpdatesDisabled, false);
    // A title that appears or vanishes can move the contents, and then the whole box is repainted.
    // Otherwise the strip above them is enough: with contents starting at y = 18, the 18 pixel
    // rows from 0 to 17.
    if (box->contentsRect() == contents)
        box->update(0, 0, box->width(), contents.top());
    else
        box->update();
}

} // namespace

// Each step needs the one before it: the controller takes the dialogs, buildUi() binds widgets to
// the controller's datasets, retranslateUi() fills the texts buildUi() leaves out, and
// FormCreate() waits for the connections so that signals it emits find finished widgets.
TArhiveForm::TArhiveForm(Options options, QWidget* parent)
    : QWidget(parent), settingsFile_(options.settingsFile) {
    setObjectName(QStringLiteral("ArhiveForm"));
    ArchiveDialogs* dialogs = options.dialogs;
    // Dialogs given by the caller, such as a test's fake, are used but not owned. Without them the
    // form makes Qt dialogs with itself as their parent and owns them through qtDialogs_.
    if (!dialogs) {
        qtDialogs_ = std::make_unique<QtArchiveDialogs>(this);
        dialogs = qtDialogs_.get();
    }
    controller_ = std::make_unique<ArchiveWindowController>(options.env, *dialogs);
    buildUi();
    retranslateUi();

    connect(controller_.get(), &ArchiveWindowController::stateChanged, this,
            &TArhiveForm::applyState);
    // An edit typed into a bound control enables the save command.
    for (DatasetBinding* b : {userBinding_, regBinding_, historyBinding_})
        connect(b, &DatasetBinding::edited, this, &TArhiveForm::applyState);
    connect(controller_.get(), &ArchiveWindowController::patientPageRequested, this,
            [this](bool focusName) {
                PageControl1->setCurrentWidget(TabSheet1);
                // Selecting the old text lets the first typed letter replace it.
                if (focusName) {
                    NAME1->setFocus();
                    NAME1->selectAll();
                }
            });
    connect(controller_.get(), &ArchiveWindowController::gridsFocusRequested, this, [this] {
        // The second call comes last, so the focus ends on the registration grid when its page is
        // showing.
        DBUserGrid->setFocus();
        DBRegGrid->setFocus();
    });

    controller_->FormCreate();
    bindSettings();
    // With no patient counted the window opens on the page where one is entered, otherwise on the
    // registrations.
    PageControl1->setCurrentWidget(controller_->patientCount() == 0 ? TabSheet1 : TabSheet3);
    applyState();
    // Even a delay of 0 waits for the event loop, so TimerCreateTimer() runs after this
    // constructor and finds the record number and folder that bindSettings() has put into the
    // controller.
    QTimer::singleShot(options.startDelayMs, this, [this] { controller_->TimerCreateTimer(); });
    // The archive's files are checked in the background after every open.
    auto* check = new QTimer(this);
    check->setObjectName(QStringLiteral("TimerCheckFiles"));
    connect(check, &QTimer::timeout, controller_.get(),
            &ArchiveWindowController::checkArchiveFiles);
    // Ticks once a second for as long as the window exists; what there is to do in a tick is left
    // to the controller.
    check->start(1000);
}

// controller_ is a member and dies after this body, while the child widgets are deleted later
// still, by ~QWidget. The bindings and models are therefore deleted by hand while the datasets
// still exist.
TArhiveForm::~TArhiveForm() {
    // The bindings and models observe the controller's datasets: they go first.
    delete userBinding_;
    delete regBinding_;
    delete historyBinding_;
    // The views outlive the models for a moment as children of the form, so they let go of them
    // first.
    for (QTableView* v : {DBUserGrid, DBRegGrid, DBHistoryGrid})
        v->setModel(nullptr);
    delete userModel_;
    delete regModel_;
    delete historyModel_;
}

// ---------------------------------------------------------------- building

void TArhiveForm::buildUi() {
    // The page builders make the grids that fitDateColumns(), buildMenus() and the event filters
    // then work on, so they have to run before those. Widgets are left without texts until
    // retranslateUi().
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    mainSplitter_ = new QSplitter(Qt::Horizontal, this);
    mainSplitter_->setObjectName(QStringLiteral("Splitter1"));
    // A drag could otherwise fold a pane to width 0, a value readWidth() refuses at the next
    // start.
    mainSplitter_->setChildrenCollapsible(false);
    root->addWidget(mainSplitter_);

    ArchiveData& a = controller_->archive();

    PatientsBox = new QGroupBox(mainSplitter_);
    PatientsBox->setObjectName(QStringLiteral("PatientsBox"));
    auto* left = new QVBoxLayout(PatientsBox);
    auto* bar = new QHBoxLayout;
    AddPatientBtn = toolButton(PatientsBox, "AddPatientBtn");
    AddPatientBtn->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(AddPatientBtn, &QToolButton::clicked, controller_.get(),
            &ArchiveWindowController::AddPatientBtnClick);
    bar->addWidget(AddPatientBtn);
    DBNavigator4 = makeNavigator(PatientsBox, "DBNavigator4", a.UserDataSet);
    bar->addWidget(DBNavigator4, 1);
    left->addLayout(bar);
    // A hidden action that takes no place in the bar; applyState() still switches it with
    // recordGateEnabled.
    BtnReg = new QAction(this);
    BtnReg->setObjectName(QStringLiteral("BtnReg"));
    BtnReg->setVisible(false);
    BtnReg->setEnabled(false);

    DBUserGrid = new QTableView(PatientsBox);
    DBUserGrid->setObjectName(QStringLiteral("DBUserGrid"));
    // The order of the names is the order of the columns, and other places count on the numbers: 0
    // is the image, 1 the stretched name with the placeholder, 2 and 3 the dates that
    // fitDateColumns() sizes. Moving a field means changing those numbers and the titles in
    // retranslateUi() too.
    userModel_ = new ArchiveGridModel(&a.UserDataSet, {"GENDER", "FIO", "BORN", "MODIFIED"});
    userModel_->setRightAligned({2, 3});
    // The columns exist only once the view has its model, so delegate, widths and resize mode are
    // set after this call.
    bindGrid(DBUserGrid, userModel_);
    DBUserGrid->setItemDelegateForColumn(
        0, new RecordImageDelegate(RecordImageDelegate::Gender, DBUserGrid));
    DBUserGrid->setColumnWidth(0, 18);
    DBUserGrid->setColumnWidth(1, 173);
    // The dates keep their whole text and the name takes what the box leaves: a narrow box
    // elides names (read in full from the tooltip) instead of pushing the session date
    // behind a scroll bar.
    DBUserGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(DBUserGrid, &QTableView::doubleClicked, this,
            [this] { PageControl1->setCurrentWidget(TabSheet3); });
    left->addWidget(DBUserGrid, 1);

    PageControl1 = new QTabWidget(mainSplitter_);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Counts as a visit only when the user can see the page. The tabs are added while the
        // window is still hidden, and measurePages() turns through them with measuringPages_ set.
        // Once regPageShown_ is true, the settings take the grid's width from the splitter.
        if (PageControl1->currentWidget() == TabSheet3 && isVisible() && !measuringPages_)
            regPageShown_ = true;
    });
    buildPatientPage();
    buildRegistrationPage();
    buildHistoryPage();
    fitDateColumns();
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet3, QString());
    PageControl1->addTab(TabSheet2, QString());
    // Only the pages have a stretch factor, so a wider window gives its extra width to them and
    // the patient list keeps its own. The sizes below hold until bindSettings() restores a stored
    // width.
    mainSplitter_->setStretchFactor(1, 1);
    mainSplitter_->setSizes({370, 560});

    buildMenus();

    // Alt+P reaches the hidden "ВЕЗ анализ" (Qt disables a hidden action's shortcut).
    auto* vez = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    vez->setObjectName(QStringLiteral("BtnVezShortcut"));
    // The keys work while the focus is in this window or one of its children, so other child
    // windows can use Alt+P for themselves.
    vez->setContext(Qt::WidgetWithChildrenShortcut);
    connect(vez, &QShortcut::activated, controller_.get(), &ArchiveWindowController::BtnVezClick);

    // Keys arrive at the grid but mouse moves at its viewport, so the filter sits on both and
    // eventFilter() tells them apart by the watched object. Without tracking, moves would be
    // reported only with a button held down.
    for (QTableView* grid : {DBUserGrid, DBRegGrid, DBHistoryGrid}) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        grid->setMouseTracking(true);
        grid->viewport()->setMouseTracking(true);
    }
    resize(940, 560);
}

// The line edits are bound to their fields at the end. GENDER, DbBORN and BORNTIME work
// differently: a user's change goes to a controller slot, and fillPatientControls() writes the
// record's values back into them.
void TArhiveForm::buildPatientPage() {
    ArchiveData& a = controller_->archive();
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* page = new QVBoxLayout(TabSheet1);
    // Holds the controls that edit a patient, so applyState() can switch them off together through
    // userPanelEnabled.
    UserPanel = new QWidget(TabSheet1);
    UserPanel->setObjectName(QStringLiteral("UserPanel"));
    page->addWidget(UserPanel, 1);
    auto* panel = new QVBoxLayout(UserPanel);
    panel->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    SaveBtn = toolButton(UserPanel, "SaveBtn");
    SaveBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SaveBtn->setEnabled(false);
    connect(SaveBtn, &QToolButton::clicked, controller_.get(),
            &ArchiveWindowController::SaveBtnClick);
    bar->addWidget(SaveBtn);
    NewUserLabel = new QLabel(UserPanel);
    NewUserLabel->setObjectName(QStringLiteral("NewUserLabel"));
    NewUserLabel->setStyleSheet(QStringLiteral("color: #a00000;"));
    NewUserLabel->setVisible(false);
    // The hint wraps in the room it has: were its one line the page's minimum width, its
    // appearance would push the divider between the patient list and the pages.
    NewUserLabel->setWordWrap(true);
    NewUserLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(NewUserLabel, 1);
    panel->addLayout(bar);

    MainDataBox = new QGroupBox(UserPanel);
    MainDataBox->setObjectName(QStringLiteral("GroupBoxMain"));
    auto* mainRow = new QHBoxLayout(MainDataBox);
    auto* names = new QFormLayout;
    NAME1 = new QLineEdit(MainDataBox);
    NAME2 = new QLineEdit(MainDataBox);
    NAME3 = new QLineEdit(MainDataBox);
    NAME1->setObjectName(QStringLiteral("NAME1"));
    NAME2->setObjectName(QStringLiteral("NAME2"));
    NAME3->setObjectName(QStringLiteral("NAME3"));
    names->addRow(fieldLabel(MainDataBox, labels_, QT_TR_NOOP("Фамилия:")), NAME1);
    names->addRow(fieldLabel(MainDataBox, labels_, QT_TR_NOOP("Имя:")), NAME2);
    names->addRow(fieldLabel(MainDataBox, labels_, QT_TR_NOOP("Отчество:")), NAME3);
    mainRow->addLayout(names, 1);
    GENDER = new QGroupBox(MainDataBox);
    GENDER->setObjectName(QStringLiteral("GENDER"));
    auto* genderLay = new QVBoxLayout(GENDER);
    genderGroup_ = new QButtonGroup(GENDER);
    // The button ids are the GENDER values, 0 for the man and 1 for the woman;
    // fillPatientControls() finds the button by the same numbers.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(GENDER);
        r->setObjectName(i == 0 ? QStringLiteral("GenderMan") : QStringLiteral("GenderWoman"));
        genderGroup_->addButton(r, i);
        genderLay->addWidget(r);
    }
    // idClicked() comes from clicks and not from setChecked(), so showing another patient is not
    // taken for a change of gender.
    connect(genderGroup_, &QButtonGroup::idClicked, controller_.get(),
            &ArchiveWindowController::GENDERChange);
    mainRow->addWidget(GENDER);
    Photo = new QToolButton(MainDataBox);
    Photo->setObjectName(QStringLiteral("Photo"));
    // Only displays an image and cannot be pressed; applyState() swaps the icon.
    Photo->setEnabled(false);
    Photo->setIconSize(QSize(56, 56));
    Photo->setIcon(recordImage(RecordImage::Man));
    mainRow->addWidget(Photo);
    panel->addWidget(MainDataBox);

    ExtraDataBox = new QGroupBox(UserPanel);
    ExtraDataBox->setObjectName(QStringLiteral("GroupBoxExtra"));
    auto* extra = new QFormLayout(ExtraDataBox);
    DbBORN = new DateBox(ExtraDataBox);
    DbBORN->setObjectName(QStringLiteral("DbBORN"));
    DbBORN->followLocale([c = controller_.get()] { return c->locale(); });
    connect(DbBORN, &DateBox::dateEdited, this, [this](std::optional<QDate> d) {
        // A birth date once known is not taken back: an emptied box shows it again.
        if (d)
            controller_->DbBORNChange(*d);
        else
            fillPatientControls();
    });
    BORNTIME = new QTimeEdit(ExtraDataBox);
    BORNTIME->setObjectName(QStringLiteral("BORNTIME"));
    BORNTIME->setDisplayFormat(QStringLiteral("HH:mm"));
    // timeChanged() also fires when code calls setTime(). fillPatientControls() blocks this
    // control's signals for that reason; otherwise moving to another patient would arrive here as
    // an edited birth time.
    connect(BORNTIME, &QTimeEdit::timeChanged, controller_.get(),
            &ArchiveWindowController::BORNTIMEChange);
    AGE = new QLabel(ExtraDataBox);
    AGE->setObjectName(QStringLiteral("AGE"));
    auto* bornRow = new QHBoxLayout;
    bornRow->addWidget(DbBORN);
    bornRow->addWidget(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("Время рождения:")));
    bornRow->addWidget(BORNTIME);
    bornRow->addWidget(AGE, 1);
    extra->addRow(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("Дата рождения:")), bornRow);
    // A birth date the box refuses is told here, under the row, until a date is taken.
    BornRefusal = new QLabel(ExtraDataBox);
    BornRefusal->setObjectName(QStringLiteral("BornRefusal"));
    BornRefusal->setWordWrap(true);
    BornRefusal->setStyleSheet(QStringLiteral("color: #b00000;"));
    extra->addRow(BornRefusal);
    // The row is hidden as a whole, not just emptied, so it leaves no gap in the form. An empty
    // reason from refusalChanged() hides it again.
    extra->setRowVisible(BornRefusal, false);
    DbBORN->setNoFutureDates(true);
    connect(DbBORN, &DateBox::refusalChanged, this, [this, extra](const QString& why) {
        BornRefusal->setText(why);
        extra->setRowVisible(BornRefusal, !why.isEmpty());
    });
    // Made in the order of their rows, 1, 3, 2, 4, because Qt's default tab order follows the
    // order of creation.
    DBEdit1 = new QLineEdit(ExtraDataBox);
    DBEdit3 = new QLineEdit(ExtraDataBox);
    DBEdit2 = new QLineEdit(ExtraDataBox);
    DBEdit4 = new QLineEdit(ExtraDataBox);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    extra->addRow(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("Место рождения:")), DBEdit1);
    extra->addRow(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("Контакт:")), DBEdit3);
    extra->addRow(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("Место проживания:")), DBEdit2);
    extra->addRow(fieldLabel(ExtraDataBox, labels_, QT_TR_NOOP("E-mail:")), DBEdit4);
    panel->addWidget(ExtraDataBox);

    panel->addStretch();
    // Outside the patient panel, which is disabled while the archive has no patient: the
    // stop button must stay usable.
    buildImportPanel(TabSheet1, page);

    userBinding_ = new DatasetBinding(&a.UserDataSet);
    userBinding_->bindLineEdit(NAME1, QStringLiteral("NAME1"));
    userBinding_->bindLineEdit(NAME2, QStringLiteral("NAME2"));
    userBinding_->bindLineEdit(NAME3, QStringLiteral("NAME3"));
    // The field names do not match the labels on screen: the birth place is in ADDRESS0, the
    // contact in JOB, the place of residence in ADDRESSX and the e-mail in ADDRESSJ.
    userBinding_->bindLineEdit(DBEdit1, QStringLiteral("ADDRESS0"));
    userBinding_->bindLineEdit(DBEdit3, QStringLiteral("JOB"));
    userBinding_->bindLineEdit(DBEdit2, QStringLiteral("ADDRESSX"));
    userBinding_->bindLineEdit(DBEdit4, QStringLiteral("ADDRESSJ"));
    // Covers the controls that bindLineEdit() cannot serve: BORN alone feeds both the date box and
    // the time box, and GENDER a pair of radio buttons.
    userBinding_->addFiller([this] { fillPatientControls(); });
}

// Builds the progress panel and the timer that drives an import. importStarted shows the panel in
// place of ExtraDataBox and starts the timer, each tick runs one step, importProgressed refreshes
// the figures, and importEnded puts everything back.
void TArhiveForm::buildImportPanel(QWidget* page, QBoxLayout* layout) {
    PanelImportGauge = new QGroupBox(page);
    PanelImportGauge->setObjectName(QStringLiteral("PanelImportGauge"));
    PanelImportGauge->setVisible(false);
    auto* grid = new QGridLayout(PanelImportGauge);
    auto gauge = [this](const char* name) {
        auto* g = new QProgressBar(PanelImportGauge);
        g->setObjectName(QLatin1String(name));
        g->setRange(0, 100);
        g->setValue(0);
        g->setTextVisible(false);
        return g;
    };
    auto countLabel = [this](const char* name) {
        auto* l = new QLabel(PanelImportGauge);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(70);
        return l;
    };
    GaugeUser = gauge("GaugeUser");
    GaugeReg = gauge("GaugeReg");
    LabelCountUser = countLabel("LabelCountUser");
    LabelCountReg = countLabel("LabelCountReg");
    grid->addWidget(fieldLabel(PanelImportGauge, labels_, QT_TR_NOOP("Пациенты:")), 0, 0);
    grid->addWidget(GaugeUser, 0, 1);
    grid->addWidget(LabelCountUser, 0, 2);
    grid->addWidget(fieldLabel(PanelImportGauge, labels_, QT_TR_NOOP("Регистрации:")), 1, 0);
    grid->addWidget(GaugeReg, 1, 1);
    grid->addWidget(LabelCountReg, 1, 2);
    LabelUser = new QLabel(PanelImportGauge);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    grid->addWidget(LabelUser, 2, 0, 1, 2);
    BtnStopImport = new QPushButton(PanelImportGauge);
    BtnStopImport->setObjectName(QStringLiteral("BtnStopImport"));
    grid->addWidget(BtnStopImport, 2, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(PanelImportGauge);
    // The same slot as the ImportButton menu item, so telling a stop from a start is up to the
    // controller.
    connect(BtnStopImport, &QPushButton::clicked, controller_.get(),
            &ArchiveWindowController::ImportButtonClick);

    importSteps_ = new QTimer(this);
    importSteps_->setObjectName(QStringLiteral("TimerImportSteps"));
    // An interval of 0 fires whenever the event loop has dealt with its waiting events. The import
    // thus advances on the GUI thread while painting and the stop button go on working between two
    // steps; one long step would freeze both.
    importSteps_->setInterval(0);
    connect(importSteps_, &QTimer::timeout, this, [this] {
        if (!controller_->runImportStep()) importSteps_->stop();
    });
    connect(controller_.get(), &ArchiveWindowController::importStarted, this, [this] {
        // ImportButton is created later, in buildMenus(). The lambda reads the member only when
        // the signal comes, and by then it is set.
        ImportButton->setIcon(recordImage(RecordImage::JobStop));
        ExtraDataBox->setVisible(false);
        PanelImportGauge->setVisible(true);
        // Replaces the figures an earlier import left in the bars and labels before the first step
        // has run.
        showImportProgress();
        importSteps_->start();
    });
    connect(controller_.get(), &ArchiveWindowController::importProgressed, this,
            &TArhiveForm::showImportProgress);
    connect(controller_.get(), &ArchiveWindowController::importEnded, this, [this] {
        importSteps_->stop();
        ImportButton->setIcon(recordImage(RecordImage::JobStart));
        PanelImportGauge->setVisible(false);
        ExtraDataBox->setVisible(true);
        // The stop button, which may have had the focus, has just been hidden. The focus ends on
        // the patient grid, whose call comes last.
        NAME1->setFocus();
        DBUserGrid->setFocus();
    });
}

// Reads one snapshot for all five controls, so the bars, the counts and the name belong to the
// same moment. The counts arrive as finished text.
void TArhiveForm::showImportProgress() {
    const OlderImportProgress p = controller_->importProgress();
    GaugeUser->setValue(p.userPercent);
    GaugeReg->setValue(p.regPercent);
    LabelCountUser->setText(p.userCount);
    LabelCountReg->setText(p.regCount);
    LabelUser->setText(p.userName);
}

void TArhiveForm::buildRegistrationPage() {
    ArchiveData& a = controller_->archive();
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* page = new QVBoxLayout(TabSheet3);
    RecordsBox = new QGroupBox(TabSheet3);
    RecordsBox->setObjectName(QStringLiteral("RecordsBox"));
    page->addWidget(RecordsBox, 1);
    auto* box = new QVBoxLayout(RecordsBox);
    regSplitter_ = new QSplitter(Qt::Horizontal, RecordsBox);
    regSplitter_->setObjectName(QStringLiteral("Splitter2"));
    regSplitter_->setChildrenCollapsible(false);
    box->addWidget(regSplitter_, 1);

    auto* gridPanel = new QWidget(regSplitter_);
    gridPanel->setObjectName(QStringLiteral("PanelRegGrid"));
    auto* gl = new QVBoxLayout(gridPanel);
    gl->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    OpenAnalysisBtn = toolButton(gridPanel, "OpenAnalysisBtn");
    OpenAnalysisBtn->setIcon(recordImage(RecordImage::Registration));
    connect(OpenAnalysisBtn, &QToolButton::clicked, controller_.get(),
            &ArchiveWindowController::OpenAnalysisBtnClick);
    bar->addWidget(OpenAnalysisBtn);
    DBNavigator3 = makeNavigator(gridPanel, "DBNavigator3", a.RegDataSet);
    bar->addWidget(DBNavigator3, 1);
    gl->addLayout(bar);
    DBRegGrid = new QTableView(gridPanel);
    DBRegGrid->setObjectName(QStringLiteral("DBRegGrid"));
    // Column 0 carries ID but draws an image through its delegate; column 1 is the date that
    // fitDateColumns() sizes. As in the patient grid, changing the order means changing the column
    // numbers elsewhere.
    regModel_ = new ArchiveGridModel(&a.RegDataSet, {"ID", "CREATED", "TYPE", "ID_SENSOR"});
    bindGrid(DBRegGrid, regModel_);
    DBRegGrid->setItemDelegateForColumn(
        0, new RecordImageDelegate(RecordImageDelegate::Registration, DBRegGrid));
    DBRegGrid->setColumnWidth(0, 23);
    // This path does not look at openAnalysisEnabled, which applyState() applies to the button and
    // the menu item only; any condition for a double click lies in the controller's slot.
    connect(DBRegGrid, &QTableView::doubleClicked, controller_.get(),
            &ArchiveWindowController::OpenAnalysisBtnClick);
    gl->addWidget(DBRegGrid, 1);

    auto* notesPanel = new QWidget(regSplitter_);
    notesPanel->setObjectName(QStringLiteral("PanelNotes"));
    auto* nl = new QVBoxLayout(notesPanel);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(fieldLabel(notesPanel, labels_, QT_TR_NOOP("Заметки:")));
    NOTES = new QPlainTextEdit(notesPanel);
    NOTES->setObjectName(QStringLiteral("NOTES"));
    nl->addWidget(NOTES, 1);
    regSplitter_->setStretchFactor(1, 1);
    // regGridWidth_ is also what the settings save until the page has been seen, so the splitter
    // starts from that same value.
    regSplitter_->setSizes({regGridWidth_, 180});

    regBinding_ = new DatasetBinding(&a.RegDataSet);
    regBinding_->bindPlainText(NOTES, QStringLiteral("NOTES"), 250);
}

void TArhiveForm::buildHistoryPage() {
    ArchiveData& a = controller_->archive();
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* page = new QVBoxLayout(TabSheet2);
    auto* bar = new QHBoxLayout;
    AddHistoryBtn = toolButton(TabSheet2, "AddHistoryBtn");
    AddHistoryBtn->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    DelHistoryBtn = toolButton(TabSheet2, "DelHistoryBtn");
    DelHistoryBtn->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    // Has the Post button alone, because pages are added and deleted through the controller's
    // slots. The navigator works on HistoryDataSet itself, so acted is what brings applyState() up
    // to date.
    auto* post = new DatasetNavigator(&a.HistoryDataSet, DatasetNavigator::Post, TabSheet2);
    post->setObjectName(QStringLiteral("DBNavigator1"));
    connect(post, &DatasetNavigator::acted, this, &TArhiveForm::applyState);
    connect(AddHistoryBtn, &QToolButton::clicked, controller_.get(),
            &ArchiveWindowController::AddHistoryBtnClick);
    connect(DelHistoryBtn, &QToolButton::clicked, controller_.get(),
            &ArchiveWindowController::DelHistoryBtnClick);
    bar->addWidget(AddHistoryBtn);
    bar->addWidget(DelHistoryBtn);
    bar->addWidget(post);
    bar->addStretch();
    page->addLayout(bar);

    auto* split = new QSplitter(Qt::Horizontal, TabSheet2);
    split->setChildrenCollapsible(false);
    page->addWidget(split, 1);
    HistoryBox = new QGroupBox(split);
    HistoryBox->setObjectName(QStringLiteral("HistoryBox"));
    auto* hl = new QVBoxLayout(HistoryBox);
    DBHistoryGrid = new QTableView(HistoryBox);
    DBHistoryGrid->setObjectName(QStringLiteral("DBHistoryGrid"));
    historyModel_ = new ArchiveGridModel(&a.HistoryDataSet, {"CREATED"});
    bindGrid(DBHistoryGrid, historyModel_);
    DBHistoryGrid->horizontalHeader()->setStretchLastSection(true);
    hl->addWidget(DBHistoryGrid);
    PageBox = new QGroupBox(split);
    PageBox->setObjectName(QStringLiteral("GroupBoxPage"));
    auto* pl = new QVBoxLayout(PageBox);
    DBHistoryEdit = new QTextEdit(PageBox);
    DBHistoryEdit->setObjectName(QStringLiteral("DBHistoryEdit"));
    pl->addWidget(DBHistoryEdit);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 380});

    historyBinding_ = new DatasetBinding(&a.HistoryDataSet);
    historyBinding_->bindRichText(DBHistoryEdit, QStringLiteral("TEXT"));
}

void TArhiveForm::buildMenus() {
    // A generic lambda, since the pointers to the controller's slots may differ in type. An action
    // made here gets its text in retranslateUi() and, if it can be disabled, its condition in
    // applyState(); a new item needs entries there too.
    auto action = [this](QMenu* menu, const char* name, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, controller_.get(), slot);
        menu->addAction(a);
        return a;
    };
    PopupMenuArhiv = new QMenu(this);
    PopupMenuArhiv->setObjectName(QStringLiteral("PopupMenuArhiv"));
    BtnPathBase = action(PopupMenuArhiv, "BtnPathBase", &ArchiveWindowController::BtnPathBaseClick);
    PopupMenuArhiv->addSeparator();
    BtnImportUserFromFile = action(PopupMenuArhiv, "BtnImportUserFromFile",
                                   &ArchiveWindowController::BtnImportUserFromFileClick);
    BtnImportUserFromBuffer = action(PopupMenuArhiv, "BtnImportUserFromBuffer",
                                     &ArchiveWindowController::BtnImportUserFromBufferClick);
    PopupMenuArhiv->addSeparator();
    N3 = action(PopupMenuArhiv, "N3", &ArchiveWindowController::N3Click);
    PopupMenuArhiv->addSeparator();
    ImportButton = action(PopupMenuArhiv, "ImportButton", &ArchiveWindowController::ImportButtonClick);
    ImportButton->setIcon(recordImage(RecordImage::JobStart));

    PopupMenuReg = new QMenu(this);
    PopupMenuReg->setObjectName(QStringLiteral("PopupMenuReg"));
    BtnKrv = action(PopupMenuReg, "BtnKrv", &ArchiveWindowController::OpenAnalysisBtnClick);
    N5 = action(PopupMenuReg, "N5", &ArchiveWindowController::N5Click);
    BtnVez = action(PopupMenuReg, "BtnVez", &ArchiveWindowController::BtnVezClick);
    BtnVez->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    BtnVez->setVisible(false);
    PopupMenuReg->addSeparator();
    BtnImportRegFromFile = action(PopupMenuReg, "BtnImportRegFromFile",
                                  &ArchiveWindowController::BtnImportRegFromFileClick);
    BtnImportRegFromBuffer = action(PopupMenuReg, "BtnImportRegFromBuffer",
                                    &ArchiveWindowController::BtnImportRegFromBufferClick);
    PopupMenuReg->addSeparator();
    BtnCopyRegToBuffer = action(PopupMenuReg, "BtnCopyRegToBuffer",
                                &ArchiveWindowController::BtnCopyRegToBufferClick);
    BtnExportRegToFile = action(PopupMenuReg, "BtnExportRegToFile",
                                &ArchiveWindowController::BtnExportRegToFileClick);
    PopupMenuReg->addSeparator();
    BtnDeleteReg = action(PopupMenuReg, "BtnDeleteReg", &ArchiveWindowController::BtnDeleteRegClick);

    // PopupMenuArhivPopup, PopupMenuRegPopup: the paste items follow the buffer.
    connect(PopupMenuArhiv, &QMenu::aboutToShow, this, &TArhiveForm::applyState);
    connect(PopupMenuReg, &QMenu::aboutToShow, this, &TArhiveForm::applyState);
    DBUserGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    DBRegGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates. Mapping it from the
    // grid itself would open the menu too high by the height of the header.
    connect(DBUserGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenuArhiv->popup(DBUserGrid->viewport()->mapToGlobal(p));
    });
    connect(DBRegGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenuReg->popup(DBRegGrid->viewport()->mapToGlobal(p));
    });
}

// Offers moving and deleting only; new patients come through AddPatientBtn. Its buttons refuse the
// focus for the same reason as those of toolButton(). Since the navigator acts on the dataset
// directly, acted is tied to applyState() to refresh titles and buttons.
DatasetNavigator* TArhiveForm::makeNavigator(QWidget* parent, const char* name, Dataset& ds) {
    using N = DatasetNavigator;
    auto* nav = new N(&ds, N::First | N::Prior | N::Next | N::Last | N::Delete, parent);
    nav->setObjectName(QLatin1String(name));
    for (QToolButton* b : nav->findChildren<QToolButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    // "Удалить запись?" through the window's dialogs; refused during an import.
    nav->setConfirm([this](QWidget*, const QString&) { return controller_->askDelete(); });
    connect(nav, &N::acted, this, &TArhiveForm::applyState);
    return nav;
}

// One sample can stand for all dates because 28.12.2028 23:58 has two digits in each of day,
// month, hour and minute, and digits are equally wide in usual fonts. It runs after bindGrid(),
// when the columns exist and the 11-pixel font is set.
void TArhiveForm::fitDateColumns() {
    // Any date of the formats: the columns take their widest text, at least their own widths.
    const QVariant sample = daytime::fromDateTime(QDateTime(QDate(2028, 12, 28), QTime(23, 58)));
    fitFixedFormatColumn(DBUserGrid, 2, ArchiveWindowController::bornText(sample), 66);
    fitFixedFormatColumn(DBUserGrid, 3, ArchiveWindowController::modifiedText(sample), 86);
    fitFixedFormatColumn(DBRegGrid, 1, ArchiveWindowController::createdText(sample), 114);
}

void TArhiveForm::bindGrid(QTableView* view, ArchiveGridModel* model) {
    view->setModel(model);
    // The columns keep their pixel widths: a compact font lets the dates fit them.
    QFont small = view->font();
    small.setPixelSize(11);
    view->setFont(small);
    setupRecordGrid(view);
    // Lower than the narrowest columns, the images of 18 and 23 pixels, so that the header's own
    // minimum does not stand in the way of such widths.
    view->horizontalHeader()->setMinimumSectionSize(8);
    view->setAlternatingRowColors(false);
    followDatasetCursor(view, model);
}

// ---------------------------------------------------------------- texts and state

void TArhiveForm::retranslateUi() {
    // Sets the texts that do not depend on the records, once at construction and again on each
    // language change. The caption and the titles with counters come from the controller's state
    // in applyState().
    AddPatientBtn->setText(tr("Новый пациент"));
    BtnReg->setText(tr("Запись пульса"));
    // The tabs stand in the order TabSheet1, TabSheet3, TabSheet2, so the numbers in the names are
    // not positions; indexOf() finds the right one.
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("Пациент"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet3), tr("Регистрации пульса"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), tr("История"));
    MainDataBox->setTitle(tr("Основные данные"));
    ExtraDataBox->setTitle(tr("Дополнительные сведения"));
    GENDER->setTitle(tr("Пол"));
    genderGroup_->button(0)->setText(tr("Муж"));
    genderGroup_->button(1)->setText(tr("Жен"));
    SaveBtn->setText(tr("Записать изменения"));
    NewUserLabel->setText(tr("Введите данные пациента и нажмите Сохранить"));
    OpenAnalysisBtn->setText(tr("Анализ КРВ"));
    PageBox->setTitle(tr("Страница"));
    AddHistoryBtn->setText(tr("Добавить стр."));
    DelHistoryBtn->setText(tr("Удалить стр."));
    for (QLabel* l : labels_)
        l->setText(tr(l->property("sourceText").toByteArray().constData()));

    // Titles go by position and have to match the field lists given to the models in number and
    // order. A single space heads the image columns.
    userModel_->setTitles({QStringLiteral(" "), tr("Фамилия Имя Отчество"), tr("Дата рожд."),
                           tr("Сеанс")});
    regModel_->setTitles({QStringLiteral(" "), tr("Дата"), tr("Тип записи"), tr("Датчик")});
    historyModel_->setTitles({tr("Записи")});
    // The first argument is a column: 1 in the two grids whose column 0 is a narrow image, 0 in
    // the history grid, which has no other.
    userModel_->setPlaceholder(1, ArchiveWindowController::messageMemo(0));
    regModel_->setPlaceholder(1, ArchiveWindowController::messageMemo(0));
    historyModel_->setPlaceholder(0, ArchiveWindowController::messageMemo(0));

    BtnPathBase->setText(tr("Установить папку архива"));
    BtnImportUserFromFile->setText(tr("Импорт пользователя из файла"));
    BtnImportUserFromBuffer->setText(tr("Импорт пользователя из буффера"));
    N3->setText(tr("Копировать пользователя в буффер"));
    ImportButton->setText(tr("Импорт архива из ВЕЗ V3"));
    BtnKrv->setText(tr("КРВ анализ"));
    N5->setText(tr("Статистика КРВ"));
    BtnVez->setText(tr("ВЕЗ анализ"));
    BtnImportRegFromFile->setText(tr("Импорт регистрации из файла"));
    BtnImportRegFromBuffer->setText(tr("Импорт регистрации из буффера"));
    BtnCopyRegToBuffer->setText(tr("Копировать регистрацию в буффер"));
    BtnExportRegToFile->setText(tr("Экспорт регистрации в файл"));
    BtnDeleteReg->setText(tr("Удалить запись пульса"));
    PanelImportGauge->setTitle(tr("Импорт данных"));
    BtnStopImport->setText(tr("Остановить"));
}

// Renews the texts that the controller composes, such as the caption and the age; retranslateUi()
// has dealt with the fixed ones by then.
void TArhiveForm::siLang1ChangeLanguage() {
    applyState();
}

// Brings the controls in line with the controller. It sets everything anew from one snapshot
// instead of tracking what changed, so callers need not say why they call, and the order of their
// calls does not matter. A new condition belongs in ArchiveViewState, with one assignment here.
void TArhiveForm::applyState() {
    const ArchiveViewState s = controller_->state();
    setWindowTitle(s.caption);
    retitle(PatientsBox, s.patientsTitle);
    retitle(RecordsBox, s.recordsTitle);
    retitle(HistoryBox, s.historyTitle);
    UserPanel->setEnabled(s.userPanelEnabled);
    SaveBtn->setEnabled(s.saveEnabled);
    BtnReg->setEnabled(s.recordGateEnabled);
    NOTES->setEnabled(s.notesEnabled);
    OpenAnalysisBtn->setEnabled(s.openAnalysisEnabled);
    BtnKrv->setEnabled(s.openAnalysisEnabled);
    BtnVez->setEnabled(s.openAnalysisEnabled);
    DBHistoryEdit->setEnabled(s.historyEditEnabled);
    AddPatientBtn->setEnabled(s.addPatientEnabled);
    AddHistoryBtn->setEnabled(s.addHistoryEnabled);
    DelHistoryBtn->setEnabled(s.deleteEnabled && s.hasPage);
    BtnDeleteReg->setEnabled(s.deleteEnabled && s.hasRegistration);
    // refresh() comes first and sets the buttons from the dataset; after it Delete can only be
    // narrowed, since it stays on just if it was on and deleteEnabled agrees. In the other order
    // refresh() could undo that restriction.
    for (DatasetNavigator* nav : {DBNavigator4, DBNavigator3}) {
        nav->refresh();
        if (QToolButton* del = nav->button(DatasetNavigator::Delete))
            del->setEnabled(del->isEnabled() && s.deleteEnabled);
    }
    BtnPathBase->setEnabled(s.folderEnabled);
    N3->setEnabled(s.copyEnabled);
    BtnCopyRegToBuffer->setEnabled(s.copyEnabled);
    BtnExportRegToFile->setEnabled(s.exportEnabled);
    BtnImportUserFromBuffer->setEnabled(s.pasteUserEnabled);
    BtnImportRegFromBuffer->setEnabled(s.pasteRegEnabled);
    BtnImportUserFromFile->setEnabled(s.fileImportEnabled);
    // A registration is stored with a patient, so the file import alone is not enough: there has
    // to be a patient to receive it.
    BtnImportRegFromFile->setEnabled(s.fileImportEnabled && s.hasPatient);
    N5->setEnabled(s.archiveOpen);
    ImportButton->setEnabled(s.olderImportEnabled);
    AGE->setText(s.ageText);
    // The icon is replaced only when it changes. The property holds photoIndex + 1, that is 1 or 2
    // for an index of 0 or 1, while an unset property reads as 0. The first call therefore never
    // matches and always sets the icon.
    if (Photo->property("gender").toInt() != s.photoIndex + 1) {
        Photo->setProperty("gender", s.photoIndex + 1);
        Photo->setIcon(recordImage(s.photoIndex ? RecordImage::Woman : RecordImage::Man));
    }
    NewUserLabel->setVisible(s.newUserLabelVisible);
}

// Shows the current record in the controls that have no field binding. It runs as the filler of
// userBinding_ and when the date box has been emptied. Signals are blocked around each change, as
// otherwise showing a record would be reported to the controller as an edit of it.
void TArhiveForm::fillPatientControls() {
    Dataset& users = controller_->archive().UserDataSet;
    // While the very first patient is being entered the dataset can still count as empty, so the
    // Insert state also means that there is a record to show.
    const bool has = users.isActive() && (!users.isEmpty() ||
                                          users.state() == Dataset::State::Insert);
    const QVariant born = has ? users.field(u"BORN").value() : QVariant();
    const int gender = has ? users.field(u"GENDER").asInt() : 0;
    {
        const QSignalBlocker quiet(genderGroup_);
        // Any value other than 0 selects button 1, so an unexpected number still finds a button.
        if (QAbstractButton* b = genderGroup_->button(gender ? 1 : 0)) b->setChecked(true);
    }
    const bool known = ArchiveWindowController::bornKnown(born);
    {
        const QSignalBlocker quiet(DbBORN);
        DbBORN->setDate(known ? std::optional<QDate>(daytime::toDate(born.toDouble()))
                              : std::nullopt);
    }
    {
        const QSignalBlocker quiet(BORNTIME);
        // Date and time are judged separately: the date needs bornKnown(), the time only a BORN
        // that is not null. A time can therefore be shown beside an empty date box.
        const QTime time =
            born.isValid() && !born.isNull() ? daytime::toTime(born.toDouble()) : QTime();
        // QTimeEdit has no empty state and ignores an invalid time, so without the 00:00 the
        // previous patient's time would stay on screen.
        BORNTIME->setTime(time.isValid() ? time : QTime(0, 0));
    }
}

// ---------------------------------------------------------------- events

void TArhiveForm::changeEvent(QEvent* event) {
    // Qt sends this when a translator is installed or removed, so the language can change while
    // the window is open.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        siLang1ChangeLanguage();
    }
    QWidget::changeEvent(event);
}

void TArhiveForm::closeEvent(QCloseEvent* event) {
    // The window lives for the whole run: a close saves and minimises.
    event->ignore();
    // When the controller refuses, the settings are not written and the window stays as it is.
    if (!controller_->FormCloseQuery(false)) return;
    saveSettings();
    // Inside an MDI area the frame to minimise is the QMdiSubWindow around the form; the other
    // branch serves a form that stands alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMinimized();
    else
        showMinimized();
}

// For the end of the application as well as a plain close: the flag is passed on to the
// controller, and closeEvent() passes false there. False means the end has to wait; the settings
// are written only after the controller has agreed.
bool TArhiveForm::FormCloseQuery(bool applicationEnding) {
    if (!controller_->FormCloseQuery(applicationEnding)) return false;
    saveSettings();
    return true;
}

void TArhiveForm::measurePages() {
    // A page that was never on screen asks for no room for its controls: the first visit to
    // the patient page would widen the pages and push the divider the user put. Each page is
    // shown once before the first paint, so the pages ask for their room from the start.
    const QScopedValueRollback<bool> measuring(measuringPages_, true);
    // measuringPages_ is true during the loop, so turning to TabSheet3 here does not set
    // regPageShown_. The page chosen before is put back afterwards.
    QWidget* current = PageControl1->currentWidget();
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setCurrentIndex(i);
    PageControl1->setCurrentWidget(current);
    // Once laid out with that room, the divider's place is the one it keeps: the splitter
    // would otherwise return towards the built place whenever a page asks for less.
    QTimer::singleShot(0, this, [this] { mainSplitter_->setSizes(mainSplitter_->sizes()); });
}

// What follows the placed_ test runs for the first show only. Later ones, such as a return from
// the minimised state, leave focus and position alone.
void TArhiveForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) measurePages();
    // When the window appears with this page already in front, no currentChanged() comes, so the
    // visit is noted here.
    if (PageControl1->currentWidget() == TabSheet3) regPageShown_ = true;
    if (placed_) return;
    placed_ = true;
    // The keys of a new session go to the patient list.
    DBUserGrid->setFocus(Qt::OtherFocusReason);
    // At the stored place as far as the window stays wholly inside the child area (a place
    // stored on a larger screen would leave it partly out of reach).
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // storedPos_ was read by bindSettings() in the constructor, long before there was an area
        // to measure it against. Without an area it is used as it is.
        if (QMdiArea* area = sub->mdiArea())
            sub->setGeometry(childwindow::fitInside(area->viewport()->size(), storedPos_,
                                                    sub->size(), sub->minimumSizeHint()));
        else
            sub->move(storedPos_);
    }
}

bool TArhiveForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // The mask leaves out the keypad modifier, so Del on the keypad works as well. The
            // comparisons are exact: Alt+Shift+Del matches none of them and goes on to the grid.
            const auto mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier |
                                                  Qt::ShiftModifier);
            if (watched == DBUserGrid && mods == Qt::AltModifier) {
                controller_->deletePatient();
                return true;
            }
            // The two combinations on this grid lead to different controller calls. The patient
            // grid answers Alt+Del only and the history grid neither. Returning true keeps the key
            // from the table itself.
            if (watched == DBRegGrid && mods == Qt::AltModifier) {
                controller_->deleteRegistrationKey();
                return true;
            }
            if (watched == DBRegGrid && mods == Qt::ControlModifier) {
                controller_->confirmDeleteRegistration();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove) {
        // While the archive is the active window, the grid under the mouse takes the focus.
        for (QTableView* grid : {DBUserGrid, DBRegGrid, DBHistoryGrid}) {
            // Moves are reported for the viewport, so that is what is compared. A grid that
            // already has the focus is passed over, which keeps a stream of moves cheap.
            if (watched != grid->viewport() || grid->hasFocus()) continue;
            bool active = isActiveWindow();
            // isActiveWindow() speaks of the whole main window, whichever child window is in
            // front. Without asking the area too, moving the mouse over an archive in the
            // background would take the keys from the window being worked in.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                if (QMdiArea* area = sub->mdiArea()) active = active && area->activeSubWindow() == sub;
            if (active) grid->setFocus(Qt::MouseFocusReason);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- settings

void TArhiveForm::bindSettings() {
    // Each value is bound under its name with two functions: one gives the text to save, the other
    // takes a stored text and returns false to refuse it, leaving the present value in force.
    if (settingsFile_.isEmpty()) return;
    storage_ = std::make_unique<FormStorage>(QString::fromLatin1(kSection), settingsFile_);
    FormStorage& st = *storage_;
    // The position of the window in the main window's child area (its size is not kept).
    auto frame = [this]() -> QWidget* {
        // Looked up at each save and not captured once, because the form may be put into its
        // sub-window after the constructor.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
        return nullptr;
    };
    auto position = [this, frame](bool x) {
        return [this, frame, x]() {
            QWidget* f = frame();
            // A minimised sub-window reports the place of its small bar, so the position read at
            // the start is written instead. closeEvent() saves before it minimises, and so records
            // the real one.
            const QPoint p = f && !f->isMinimized() ? f->pos() : storedPos_;
            return QString::number(x ? p.x() : p.y());
        };
    };
    auto readPosition = [this](bool x) {
        return [this, x](const QString& text) {
            const std::optional<int> v = FormStorage::parseWhole(text);
            // Each axis is checked by itself, from -10000 to 20000 inclusive, so Left can be taken
            // while a refused Top keeps the value storedPos_ had.
            if (!v || *v < -10000 || *v > 20000) return false;
            (x ? storedPos_.rx() : storedPos_.ry()) = *v;
            return true;
        };
    };
    st.bind(QStringLiteral("Left"), position(true), readPosition(true));
    st.bind(QStringLiteral("Top"), position(false), readPosition(false));
    // The two widths are splitter positions; a width that is not a positive number below
    // the screen's width is ignored.
    auto width = [](QSplitter* split) {
        // The first size is that of the left pane; value(0) gives 0 instead of failing if the list
        // is empty.
        return [split]() { return QString::number(split->sizes().value(0)); };
    };
    auto readWidth = [](QSplitter* split, int rest) {
        return [split, rest](const QString& text) {
            const std::optional<int> w = FormStorage::parseWhole(text);
            // The widest screen present now sets the limit: with one of 1920 pixels a stored 1919
            // is taken and 1920 refused. If no width is known, the upper limit is left out.
            int screen = 0;
            for (const QScreen* sc : QGuiApplication::screens())
                screen = std::max(screen, sc->geometry().width());
            if (!w || *w <= 0 || (screen > 0 && *w >= screen)) return false;
            const QList<int> sizes = split->sizes();
            // Keeps the sum of both panes, so only the divider moves, but leaves the right one at
            // least rest pixels. With panes of 370 and 560 and a rest of 100, a stored 400 gives
            // 400 and 530; a stored 900 raises the sum from 930 to 1000 and gives 900 and 100.
            const int total = std::max(sizes.value(0) + sizes.value(1), *w + rest);
            split->setSizes({*w, total - *w});
            return true;
        };
    };
    st.bind(QStringLiteral("PatientsBox.Width"), width(mainSplitter_), readWidth(mainSplitter_, 100));
    // The registration grid's splitter is laid out only once its page has been shown: until
    // then its sizes mean nothing and the width read at the start (or the built one) stays.
    auto readRegWidth = readWidth(regSplitter_, 60);
    st.bind(
        QStringLiteral("PanelRegGrid.Width"),
        [this, shown = width(regSplitter_)] {
            return regPageShown_ ? shown() : QString::number(regGridWidth_);
        },
        [this, readRegWidth](const QString& text) {
            if (!readRegWidth(text)) return false;
            // Kept beside the splitter's own size, because the saving function returns it until
            // the page has been seen. A session that never opens the page thus writes back the
            // width it read.
            regGridWidth_ = FormStorage::parseWhole(text).value_or(regGridWidth_);
            return true;
        });
    // The name reads like a property of a control, but the value is the controller's record
    // number: recNoUser() when saving, setStoredRecNo() when reading.
    st.bind(
        QStringLiteral("EditRecNoUser.Tag"),
        [this] { return QString::number(controller_->recNoUser()); },
        [this](const QString& text) {
            const std::optional<int> v = FormStorage::parseWhole(text);
            if (!v) return false;
            controller_->setStoredRecNo(*v);
            return true;
        });
    st.bind(
        QStringLiteral("DialogPathBase.Folder"), [this] { return controller_->lastFolder(); },
        [this](const QString& folder) {
            // A folder that no longer exists, say on a drive that is not plugged in, is refused,
            // and the controller keeps the one it has.
            if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
            controller_->setLastFolder(folder);
            return true;
        });
    // Has to follow the bindings, since their reading functions are what takes the stored values.
    // It runs before the first show, so storedPos_ is ready for showEvent().
    st.restore();
}

// Collects the values at the moment of the call, through the functions bound in bindSettings().
// Without a settings file storage_ is null and nothing is written.
void TArhiveForm::saveSettings() {
    if (storage_) storage_->save();
}
