/*
 * Builds the sensor panel's window in code and connects its controls with the SensorPanel logic.
 * The constructor creates the controls, fills in texts and values, attaches itself as the logic's
 * view, and then restores the stored settings and passes them through the logic. The page builders
 * make one tab each and leave the translated captions to retranslateUi, which finds the tabs by
 * index, so the order of the addTab calls matters. The grid of the filter archive gets its model
 * later, once the logic reports the filters as loaded.
 */
#include "app/sensor/sensorform.h"

#include "core/text/daytime.h"
#include "platform/datasets/dataset_model.h"
#include "platform/widgets/datasetgrid.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/ledpanel.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/waitcursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one expression. The object name is the key by which control() finds a widget.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The number of decimals is set ahead of the range because a Qt spin box rounds its limits to the
// decimals in force. With keyboard tracking off, typing 150 does not report 1 and 15 on the way;
// the value is reported when the entry is finished.
DecimalEdit* decimalEdit(QWidget* parent, const char* name, double min, double max, int decimals,
                         double step = 0.1) {
    auto* e = named(new DecimalEdit(parent), name);
    e->setDecimals(decimals);
    e->setRange(min, max);
    e->setSingleStep(step);
    e->setKeyboardTracking(false);
    return e;
}

// Whole-number counterpart of decimalEdit, with the same late reporting of typed values. The
// percent fields pass a step of 5, so 20 steps lead from 0 to 100.
IntEdit* intEdit(QWidget* parent, const char* name, int min, int max, int step = 1) {
    auto* e = named(new IntEdit(parent), name);
    e->setRange(min, max);
    e->setSingleStep(step);
    e->setKeyboardTracking(false);
    return e;
}

// Boxes made without a text get their caption in retranslateUi; those with a text given here keep
// it in every language.
QCheckBox* check(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* c = named(new QCheckBox(text, parent), name);
    return c;
}

// Read-only instead of disabled: the user can still select and copy the value.
QLineEdit* readOnly(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

// A radio group: the buttons in a group box, ids 0.. in order.
QButtonGroup* radioGroup(QGroupBox* box, const char* name, const QStringList& items,
                         std::vector<QRadioButton*>* buttons = nullptr) {
    // The box owns the group, the layout and the buttons, so callers have nothing to free.
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        // The button name is the group name plus the id: the second button of EdType is called
        // "EdType_1".
        r->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        // The id equals the position in items, so reordering the list changes which mode a given
        // id stands for.
        group->addButton(r, i);
        layout->addWidget(r);
        // Lets the caller keep the buttons whose captions must be set again on translation.
        if (buttons) buttons->push_back(r);
    }
    return group;
}

} // namespace

// The logic is created in the initializer list, before the body runs, because buildUi already
// binds the archive navigator to the dataset in panel_->store. The steps of the body depend on one
// another and should keep their order.
TSensorForm::TSensorForm(SensorPanel::Setup setup, const QString& iniPath, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      panel_(std::make_unique<SensorPanel>(std::move(setup))),
      storage_(QStringLiteral("SensorForm"), iniPath) {
    setObjectName(QStringLiteral("SensorForm"));
    buildUi();
    retranslateUi();
    // Puts the logic's own values into the controls before the restore. A control that the restore
    // leaves untouched then still gives the logic its own value back in readControls.
    showControls();
    // From here on the logic can call back into this window, which is why the controls have to
    // exist by now.
    panel_->setView(this);
    bindHandlers();
    bindStorage();
    storage_.restore();
    // The restore wrote to the controls alone; this copies their state into the logic's record
    // before the settings are applied.
    readControls();
    // Tabs count from 0 and the logic's pages from 1: tab index 2, the pulse page, is passed as
    // page 3.
    panel_->setPageFromView(PageControl1->currentIndex() + 1);
    // The restore fired no handler: everything the controls drive is set once, here.
    panel_->ApplyRestoredSettings();
    // Shows the record once more, since applying the settings may have changed values in it.
    showControls();
    updateArchiveButtons();
}

// The members, panel_ and its dataset among them, are destroyed before the QWidget base deletes
// the child widgets. Whatever refers to the dataset therefore has to go here, while the dataset
// still exists.
TSensorForm::~TSensorForm() {
    // Detached first, so that the logic no longer calls into a window that is being taken apart.
    panel_->setView(nullptr);
    // The grid lets go of the model before the model is deleted. Without loaded filters there is
    // no model, and both this step and the delete do nothing.
    if (gridModel_) DBGrid1->setModel(nullptr);
    delete gridModel_;
    gridModel_ = nullptr;
    // The navigator holds a pointer to the dataset too. Deleting it now also removes it from its
    // parent, so Qt does not delete it a second time.
    delete DBNavigator1;
    DBNavigator1 = nullptr;
}

// Puts the ID and port row above the four main tabs. The tabs are added in the order sensor,
// signal, pulse, log; retranslateUi relies on these indexes, and the constructor derives the
// logic's page number from them.
void TSensorForm::buildUi() {
    auto* top = new QVBoxLayout(this);
    auto* panel3 = named(new QWidget(this), "Panel3");
    auto* row = new QHBoxLayout(panel3);
    row->setContentsMargins(0, 0, 0, 0);
    Label10 = named(new QLabel(QStringLiteral("ID"), panel3), "Label10");
    EditSN = readOnly(panel3, "EditSN");
    Label14 = named(new QLabel(panel3), "Label14");
    EditPortDevice = named(new QLineEdit(panel3), "EditPortDevice");
    // Disabled, so the port is displayed here but cannot be typed in.
    EditPortDevice->setEnabled(false);
    row->addWidget(Label10);
    row->addWidget(EditSN, 2);
    row->addWidget(Label14);
    row->addWidget(EditPortDevice, 1);
    top->addWidget(panel3);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // The pages are created without a parent; addTab takes ownership of them. The captions stay
    // empty until retranslateUi runs.
    PageControl1->addTab(buildSensorPage(), QString());
    auto* signalPage = named(new QWidget, "TabSheet2");
    auto* signalLayout = new QVBoxLayout(signalPage);
    signalPages_ = named(new QTabWidget(signalPage), "PageControl3");
    // The signal page holds a second set of tabs: index 0 is the CFT page and index 1 the filters.
    signalPages_->addTab(buildCftPage(), QString());
    signalPages_->addTab(buildFilterPage(), QString());
    signalLayout->addWidget(signalPages_);
    PageControl1->addTab(signalPage, QString());
    PageControl1->addTab(buildPulsePage(), QString());
    PageControl1->addTab(buildLogPage(), QString());
    top->addWidget(PageControl1);
    resize(640, 520);
}

// Builds the first page: sensor type, sampling frequency and the two device buttons. The
// parameters sit in an inner tab widget that has a single tab.
QWidget* TSensorForm::buildSensorPage() {
    auto* page = named(new QWidget, "TabSheet1");
    auto* layout = new QVBoxLayout(page);
    sensorPages_ = named(new QTabWidget(page), "PageControl2");
    auto* params = named(new QWidget, "TabSheet5");
    auto* grid = new QGridLayout(params);
    Label1 = named(new QLabel(params), "Label1");
    EditTypeSensor = readOnly(params, "EditTypeSensor");
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditTypeSensor, 0, 1, 1, 2);

    GroupBox1 = named(new QGroupBox(params), "GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    // These three column headings get no object name, so control() cannot find them; they are kept
    // as members for translation.
    setLabel_ = new QLabel(GroupBox1);
    measuredLabel_ = new QLabel(GroupBox1);
    accuracyLabel_ = new QLabel(GroupBox1);
    // The only frequency field here that can be edited. It takes 1.0 to 2000.0 Hz with one
    // decimal, so zero cannot be entered; the measured value and the accuracy beside it are
    // read-only.
    EditFreqSensor = decimalEdit(GroupBox1, "EditFreqSensor", 1.0, 2000.0, 1);
    SolveFreqSensor = readOnly(GroupBox1, "SolveFreqSensor");
    EditErrorS = readOnly(GroupBox1, "EditErrorS");
    CheckAutoFreq = check(GroupBox1, "CheckAutoFreq");
    g->addWidget(setLabel_, 0, 0);
    g->addWidget(EditFreqSensor, 1, 0);
    g->addWidget(measuredLabel_, 0, 1);
    g->addWidget(SolveFreqSensor, 1, 1);
    g->addWidget(accuracyLabel_, 0, 2);
    g->addWidget(EditErrorS, 1, 2);
    g->addWidget(CheckAutoFreq, 2, 0, 1, 3);
    grid->addWidget(GroupBox1, 1, 0, 1, 3);

    Photo = named(new QPushButton(QStringLiteral("Init Dev"), params), "Photo");
    BtnGetId = named(new QPushButton(params), "BtnGetId");
    grid->addWidget(Photo, 2, 0);
    grid->addWidget(BtnGetId, 2, 2);
    // The empty row 3 takes up the spare height and keeps the controls together at the top.
    grid->setRowStretch(3, 1);
    sensorPages_->addTab(params, QString());
    layout->addWidget(sensorPages_);
    return page;
}

// Builds the CFT page. Its short technical captions are literals that are not translated, which is
// why their labels need no member pointers.
QWidget* TSensorForm::buildCftPage() {
    auto* page = named(new QWidget, "TabSheet7");
    auto* grid = new QGridLayout(page);
    EditFFT1 = decimalEdit(page, "EditFFT1", 0.0, 200.0, 2);
    // The lower limit of 0.01 keeps a zero or negative dF out, and the step is 0.01 instead of the
    // usual 0.1 so that small values can be reached with the arrows.
    EditFFTdF = decimalEdit(page, "EditFFTdF", 0.01, 50.0, 2, 0.01);
    // At least 1, so the dimension cannot be set to zero.
    EditFFTNum = intEdit(page, "EditFFTNum", 1, 1000);
    CheckF2Cft = check(page, "CheckF2Cft", QStringLiteral("F2, Hz"));
    EditFFT2 = decimalEdit(page, "EditFFT2", 0.0, 1000.0, 2);
    grid->addWidget(new QLabel(QStringLiteral("F1, Hz"), page), 0, 0);
    grid->addWidget(EditFFT1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("dF, Hz"), page), 1, 0);
    grid->addWidget(EditFFTdF, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dim"), page), 2, 0);
    grid->addWidget(EditFFTNum, 2, 1);
    grid->addWidget(CheckF2Cft, 3, 0);
    grid->addWidget(EditFFT2, 3, 1);
    FTRegimBox = named(new QGroupBox(page), "FTRegimBox");
    // The ids follow the list: 0 is CftLow, 1 CftHigh, 2 FFT. The EdType group on the pulse page
    // uses the same order.
    FTRegim =
        radioGroup(FTRegimBox, "FTRegim",
                   {QStringLiteral("CftLow"), QStringLiteral("CftHigh"), QStringLiteral("FFT")});
    // The mode box spans rows 0 to 3, beside the F1, dF, Dim and F2 fields.
    grid->addWidget(FTRegimBox, 0, 2, 4, 1);
    CheckActiveCFT = check(page, "CheckActiveCFT");
    CheckAcAsData = check(page, "CheckAcAsData", QStringLiteral("SLF_T"));
    EditDiffCft = intEdit(page, "EditDiffCft", 0, 4);
    CheckDiffY = check(page, "CheckDiffY", QStringLiteral("Diff"));
    grid->addWidget(CheckActiveCFT, 4, 0, 1, 2);
    grid->addWidget(CheckAcAsData, 5, 0, 1, 2);
    grid->addWidget(EditDiffCft, 6, 0);
    grid->addWidget(CheckDiffY, 6, 1);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Builds the filter page: the switches and filter settings on the left, the filter archive on the
// right. It needs panel_ to exist, because the navigator is bound to the dataset at once.
QWidget* TSensorForm::buildFilterPage() {
    TabSheet6 = named(new QWidget, "TabSheet6");
    auto* outer = new QHBoxLayout(TabSheet6);
    auto* left = new QVBoxLayout;
    // The left side has stretch 3 and the archive 4: as far as minimum sizes allow, a width of 700
    // pixels is split into about 300 and 400.
    outer->addLayout(left, 3);

    auto* gainRow = new QHBoxLayout;
    CheckInvertY = check(TabSheet6, "CheckInvertY");
    CheckKu = check(TabSheet6, "CheckKu");
    EditKu = decimalEdit(TabSheet6, "EditKu", 0.0, 1000.0, 3);
    gainRow->addWidget(CheckInvertY);
    gainRow->addWidget(CheckKu);
    gainRow->addWidget(EditKu);
    left->addLayout(gainRow);

    superLowBox_ = named(new QGroupBox(TabSheet6), "GroupBoxS");
    auto* s = new QGridLayout(superLowBox_);
    CheckS0 = check(superLowBox_, "CheckS0", QStringLiteral("S0"));
    CheckS1 = check(superLowBox_, "CheckS1", QStringLiteral("S1"));
    CheckS2 = check(superLowBox_, "CheckS2", QStringLiteral("S2"));
    // The lengths share the limit kMaxLength with the logic's filter controls. Zero is accepted as
    // a length.
    EditS0 = intEdit(superLowBox_, "EditS0", 0, SensorFilterControls::kMaxLength);
    EditS1 = intEdit(superLowBox_, "EditS1", 0, SensorFilterControls::kMaxLength);
    EditS2 = intEdit(superLowBox_, "EditS2", 0, SensorFilterControls::kMaxLength);
    // Only S1 and S2 have a gain field; row 0 for S0 ends after its length.
    EditS1u = decimalEdit(superLowBox_, "EditS1u", 0.0, 1000.0, 1);
    EditS2u = decimalEdit(superLowBox_, "EditS2u", 0.0, 1000.0, 1);
    s1uLabel_ = new QLabel(superLowBox_);
    s2uLabel_ = new QLabel(superLowBox_);
    s->addWidget(CheckS0, 0, 0);
    s->addWidget(EditS0, 0, 1);
    s->addWidget(CheckS1, 1, 0);
    s->addWidget(EditS1, 1, 1);
    s->addWidget(s1uLabel_, 1, 2);
    s->addWidget(EditS1u, 1, 3);
    s->addWidget(CheckS2, 2, 0);
    s->addWidget(EditS2, 2, 1);
    s->addWidget(s2uLabel_, 2, 2);
    s->addWidget(EditS2u, 2, 3);
    left->addWidget(superLowBox_);

    auto* kinds = new QHBoxLayout;
    lowBox_ = named(new QGroupBox(TabSheet6), "GroupBoxLf");
    auto* lf = new QGridLayout(lowBox_);
    highBox_ = named(new QGroupBox(TabSheet6), "GroupBoxHf");
    auto* hf = new QGridLayout(highBox_);
    // Tables of the addresses of the member pointers, so that one loop can create and assign all
    // twelve controls. The pointer tables and the name tables are read with the same index and
    // must keep the same order.
    QCheckBox** lfBoxes[] = {&CheckLf1, &CheckLf2, &CheckLf3};
    IntEdit** lfEdits[] = {&EditLf1, &EditLf2, &EditLf3};
    QCheckBox** hfBoxes[] = {&CheckHf1, &CheckHf2, &CheckHf3};
    DecimalEdit** hfEdits[] = {&EditHf1, &EditHf2, &EditHf3};
    const char* lfBoxNames[] = {"CheckLf1", "CheckLf2", "CheckLf3"};
    const char* lfEditNames[] = {"EditLf1", "EditLf2", "EditLf3"};
    const char* hfBoxNames[] = {"CheckHf1", "CheckHf2", "CheckHf3"};
    const char* hfEditNames[] = {"EditHf1", "EditHf2", "EditHf3"};
    // For i = 1 this creates CheckLf2 and EditLf2 in row 1 of the low box, and CheckHf2 and
    // EditHf2 in row 1 of the high box. The low filters take whole numbers up to kMaxLength, the
    // high filters values with one decimal up to kMaxHf.
    for (int i = 0; i < 3; ++i) {
        *lfBoxes[i] = check(lowBox_, lfBoxNames[i]);
        *lfEdits[i] = intEdit(lowBox_, lfEditNames[i], 0, SensorFilterControls::kMaxLength);
        lf->addWidget(*lfBoxes[i], i, 0);
        lf->addWidget(*lfEdits[i], i, 1);
        *hfBoxes[i] = check(highBox_, hfBoxNames[i]);
        *hfEdits[i] = decimalEdit(highBox_, hfEditNames[i], 0.0, SensorFilterControls::kMaxHf, 1);
        hf->addWidget(*hfBoxes[i], i, 0);
        hf->addWidget(*hfEdits[i], i, 1);
    }
    kinds->addWidget(lowBox_);
    kinds->addWidget(highBox_);
    left->addLayout(kinds);

    auto* switches = new QHBoxLayout;
    FiltreEnabled = check(TabSheet6, "FiltreEnabled");
    NoCheckAllProperty = check(TabSheet6, "NoCheckAllProperty");
    Check1PlsRegim = check(TabSheet6, "Check1PlsRegim");
    LedSensor = named(new LedPanel(TabSheet6), "LedSensor");
    LedSensor->setFixedSize(20, 20);
    // The lamp starts hidden, and a hidden widget takes no room in the row.
    LedSensor->hide();
    // led_ is given the lamp widget before its first value is set.
    led_.SetControl(LedSensor);
    led_.SetValue(100.0);
    // Events of the lamp go through this window's eventFilter before the lamp sees them.
    LedSensor->installEventFilter(this);
    switches->addWidget(FiltreEnabled);
    switches->addWidget(NoCheckAllProperty);
    switches->addWidget(Check1PlsRegim);
    switches->addWidget(LedSensor);
    switches->addStretch(1);
    left->addLayout(switches);
    BtnSaveFitre = named(new QPushButton(TabSheet6), "BtnSaveFitre");
    left->addWidget(BtnSaveFitre);
    left->addStretch(1);

    archiveBox_ = named(new QGroupBox(TabSheet6), "GroupBoxArchive");
    auto* archive = new QVBoxLayout(archiveBox_);
    DBGrid1 = named(new QTableView(archiveBox_), "DBGrid1");
    // A click selects a whole row, and one row at most, so the selection stands for a single
    // archive record.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    // The navigator works on the dataset itself and not on the grid, so it can be created before
    // the grid has a model. The requested buttons cover moving, editing, posting and deleting;
    // none is requested for adding a row.
    DBNavigator1 = named(new DatasetNavigator(&panel_->store.dataset(),
                                              DatasetNavigator::First | DatasetNavigator::Prior |
                                                  DatasetNavigator::Next | DatasetNavigator::Last |
                                                  DatasetNavigator::Edit | DatasetNavigator::Post |
                                                  DatasetNavigator::Delete,
                                              archiveBox_),
                         "DBNavigator1");
    BtnSetFiltre = named(new QPushButton(archiveBox_), "BtnSetFiltre");
    archive->addWidget(DBGrid1, 1);
    archive->addWidget(DBNavigator1);
    archive->addWidget(BtnSetFiltre);
    outer->addWidget(archiveBox_, 4);
    // The page is watched as a whole as well, through the same eventFilter as the lamp.
    TabSheet6->installEventFilter(this);
    return TabSheet6;
}

// Builds the pulse page: the quality limits on the left, the splitting parameters and the
// registration method on the right.
QWidget* TSensorForm::buildPulsePage() {
    auto* page = named(new QWidget, "TabSheet3");
    auto* layout = new QHBoxLayout(page);

    GroupBox3 = named(new QGroupBox(page), "GroupBox3");
    auto* q = new QGridLayout(GroupBox3);
    Check1P1 = check(GroupBox3, "Check1P1");
    // The percent fields of this box run from 0 to 100 in steps of 5, the series lengths from 0 to
    // 50 in steps of 1.
    Edit1P1 = intEdit(GroupBox3, "Edit1P1", 0, 100, 5);
    Check1Len1 = check(GroupBox3, "Check1Len1");
    Edit1P2 = intEdit(GroupBox3, "Edit1P2", 0, 100, 5);
    Label7 = named(new QLabel(GroupBox3), "Label7");
    // A QLabel has no clicked signal; its mouse events can be picked up in eventFilter.
    Label7->installEventFilter(this);
    Edit1Len1 = intEdit(GroupBox3, "Edit1Len1", 0, 50);
    CheckPozPls1 = check(GroupBox3, "CheckPozPls1");
    Edit1PlsPoz = intEdit(GroupBox3, "Edit1PlsPoz", 0, 100, 5);
    Check1AveragePls = check(GroupBox3, "Check1AveragePls");
    Edit1Len2 = intEdit(GroupBox3, "Edit1Len2", 0, 50);
    q->addWidget(Check1P1, 0, 0);
    q->addWidget(Edit1P1, 0, 1);
    q->addWidget(Check1Len1, 1, 0);
    // The names do not pair up here: Check1Len1 stands beside Edit1P2, the P2 percentage, while
    // Edit1Len1 in the next row has only Label7 and no check box. Edit1Len2 belongs to
    // Check1AveragePls.
    q->addWidget(Edit1P2, 1, 1);
    q->addWidget(Label7, 2, 0);
    q->addWidget(Edit1Len1, 2, 1);
    q->addWidget(CheckPozPls1, 3, 0);
    q->addWidget(Edit1PlsPoz, 3, 1);
    q->addWidget(Check1AveragePls, 4, 0);
    q->addWidget(Edit1Len2, 4, 1);
    q->setRowStretch(5, 1);

    auto* right = new QVBoxLayout;
    GroupBox7 = named(new QGroupBox(page), "GroupBox7");
    auto* sp = new QGridLayout(GroupBox7);
    EdTypeBox = named(new QGroupBox(GroupBox7), "EdTypeBox");
    EdType =
        radioGroup(EdTypeBox, "EdType",
                   {QStringLiteral("CftLow"), QStringLiteral("CftHigh"), QStringLiteral("FFT")});
    // F1, dF, Dim and F2 have the same limits as on the CFT page, but they are separate controls
    // with values of their own. If a limit should stay equal in both places, it has to be changed
    // in both.
    EdF1 = decimalEdit(GroupBox7, "EdF1", 0.0, 200.0, 2);
    EddF = decimalEdit(GroupBox7, "EddF", 0.01, 50.0, 2, 0.01);
    EdDim = intEdit(GroupBox7, "EdDim", 1, 1000);
    ChcF2 = check(GroupBox7, "ChcF2", QStringLiteral("F2, Hz"));
    EdF2 = decimalEdit(GroupBox7, "EdF2", 0.0, 1000.0, 2);
    CheckLineMonitor = check(GroupBox7, "CheckLineMonitor");
    EdLineMonitor = intEdit(GroupBox7, "EdLineMonitor", 0, 50);
    CheckAcAsSplit = check(GroupBox7, "CheckAcAsSplit", QStringLiteral("SLF_T"));
    EditKtRealF = decimalEdit(GroupBox7, "EditKtRealF", 0.0, 100.0, 2);
    sp->addWidget(EdTypeBox, 0, 0, 4, 1);
    sp->addWidget(new QLabel(QStringLiteral("F1, Hz"), GroupBox7), 0, 1);
    sp->addWidget(EdF1, 0, 2);
    sp->addWidget(new QLabel(QStringLiteral("dF, Hz"), GroupBox7), 1, 1);
    sp->addWidget(EddF, 1, 2);
    sp->addWidget(new QLabel(QStringLiteral("Dim"), GroupBox7), 2, 1);
    sp->addWidget(EdDim, 2, 2);
    sp->addWidget(ChcF2, 3, 1);
    sp->addWidget(EdF2, 3, 2);
    sp->addWidget(CheckLineMonitor, 4, 0, 1, 2);
    sp->addWidget(EdLineMonitor, 4, 2);
    sp->addWidget(CheckAcAsSplit, 5, 0);
    sp->addWidget(new QLabel(QStringLiteral("Kt"), GroupBox7), 5, 1);
    sp->addWidget(EditKtRealF, 5, 2);
    right->addWidget(GroupBox7);

    MetodPulseBox = named(new QGroupBox(page), "MetodPulseBox");
    std::vector<QRadioButton*> items;
    // The two buttons are created without captions. Their texts come from methodItems(), so this
    // list and that one must both have two entries in the same order.
    MetodPulse = radioGroup(MetodPulseBox, "MetodPulse", {QString(), QString()}, &items);
    methodItem0_ = items[0];
    methodItem1_ = items[1];
    right->addWidget(MetodPulseBox);
    right->addStretch(1);

    layout->addWidget(GroupBox3);
    layout->addLayout(right);
    return page;
}

// Builds the log page. The inner tab gets an empty caption that is never translated, since its tab
// bar is hidden.
QWidget* TSensorForm::buildLogPage() {
    auto* page = named(new QWidget, "TabSheet4");
    auto* layout = new QVBoxLayout(page);
    // The log page shows the log alone: its sub-page tabs are hidden.
    logPages_ = named(new QTabWidget(page), "PageControl4");
    logPages_->tabBar()->hide();
    auto* logSheet = named(new QWidget, "TabSheet8");
    auto* l = new QVBoxLayout(logSheet);
    l->setContentsMargins(0, 0, 0, 0);
    Log = named(new QPlainTextEdit(logSheet), "Log");
    Log->setReadOnly(true);
    // Long entries are not wrapped: an entry without line breaks stays on one line and is read
    // with the horizontal scroll bar.
    Log->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(Log);
    logPages_->addTab(logSheet, QString());
    layout->addWidget(logPages_);
    return page;
}

// Sets the translated texts and leaves the values alone, so it can be repeated at any time after
// buildUi. It runs in the constructor and again when the grid model is created.
void TSensorForm::retranslateUi() {
    setWindowTitle(tr("Управление датчиком пульса"));
    Label14->setText(tr("Порт"));
    PageControl1->setTabText(0, tr("1. Датчик"));
    PageControl1->setTabText(1, tr("2. Сигнал"));
    PageControl1->setTabText(2, tr("3. Пульс"));
    PageControl1->setTabText(3, tr("4. Журнал работы"));
    sensorPages_->setTabText(0, tr("Параметры"));
    Label1->setText(tr("Тип датчика:"));
    GroupBox1->setTitle(tr("Частота записи, Гц:"));
    setLabel_->setText(tr("Установленная"));
    measuredLabel_->setText(tr("Измеренная"));
    accuracyLabel_->setText(tr("Точность, %"));
    CheckAutoFreq->setText(tr("Автокоррекция"));
    BtnGetId->setText(tr("Прочитать ID"));

    signalPages_->setTabText(0, QStringLiteral("CFT"));
    signalPages_->setTabText(1, tr("Фильтры"));
    FTRegimBox->setTitle(tr("Режим"));
    CheckActiveCFT->setText(tr("Включить CFT"));
    CheckInvertY->setText(tr("Инверсия сигнала"));
    CheckKu->setText(tr("Усиление"));
    superLowBox_->setTitle(tr("Супер НЧ фильтры (СНЧ)"));
    s1uLabel_->setText(tr("Усиление S1"));
    s2uLabel_->setText(tr("Усиление S2"));
    lowBox_->setTitle(tr("НЧ фильтры"));
    highBox_->setTitle(tr("ВЧ фильтры"));
    CheckLf1->setText(tr("НЧ1"));
    CheckLf2->setText(tr("НЧ2"));
    CheckLf3->setText(tr("НЧ3"));
    CheckHf1->setText(tr("ВЧ1"));
    CheckHf2->setText(tr("ВЧ2"));
    CheckHf3->setText(tr("ВЧ3"));
    FiltreEnabled->setText(tr("Фильтрация"));
    NoCheckAllProperty->setText(tr("Выключить"));
    Check1PlsRegim->setText(tr("Режим - ПУЛЬС"));
    BtnSaveFitre->setText(tr("Сохранить текущие настройки"));
    archiveBox_->setTitle(tr("Архив фильтров"));
    BtnSetFiltre->setText(tr("Установить фильтры из архива"));
    // There is no model until the filters are loaded. The titles go by column position and must
    // follow the column list in ensureGridModel: NAME, CHANGE, CREATED, SENSOR_ID, Options.
    if (gridModel_)
        gridModel_->setTitles(
            {tr("Название"), tr("Изменено"), tr("Создано"), tr("Сенсор ID"), tr("Настройки")});

    GroupBox3->setTitle(tr("Качество пульса"));
    Check1P1->setText(tr("Уверенность приема -P1, %"));
    Check1Len1->setText(tr("Стабильность серии -P2, %"));
    Label7->setText(tr("Длина стабильной серии"));
    CheckPozPls1->setText(tr("Позиционирование , %"));
    Check1AveragePls->setText(tr("Серия усреднения волны"));
    GroupBox7->setTitle(tr("Параметры расщепления пульса"));
    EdTypeBox->setTitle(tr("Режим расщепления"));
    CheckLineMonitor->setText(tr("Серия усреднения"));
    // The caption and the items come from the same functions that SensorPanelLink offers, so users
    // of that interface get the same wording as this window.
    MetodPulseBox->setTitle(methodCaption());
    const QStringList methods = methodItems();
    methodItem0_->setText(methods[0]);
    methodItem1_->setText(methods[1]);
}

QString TSensorForm::methodCaption() const {
    return tr("Метод регистрации пульса");
}

// The position in the list is the id of the radio button: 0 for the method with 12 positions, 1
// for the one with a single position.
QStringList TSensorForm::methodItems() const {
    return {tr(" Це-Май (Китай) - с 12 позиций"), tr("Триграмм - с 1 позиции")};
}

// The text exactly as the field shows it, whereas freqSensorValue() gets its number from the
// logic.
QString TSensorForm::freqSensorText() const {
    return EditFreqSensor->text();
}

// Creates the grid's model once. It returns at once while the filters are not loaded, and also
// when the model already exists, so it may be called repeatedly.
void TSensorForm::ensureGridModel() {
    if (gridModel_ || !panel_->filtersLoaded()) return;
    Dataset& ds = panel_->store.dataset();
    // Both columns hold their time as a double. The display function turns it into day, month,
    // year and time, where nn stands for the minutes; a null field gives an empty cell instead of
    // a formatted zero.
    for (const char* name : {"CHANGE", "CREATED"}) {
        const int field = ds.fieldIndex(QString::fromLatin1(name));
        // The field index is captured by value because the dataset keeps the function after this
        // loop has ended.
        ds.setDisplayText(field, [field](const RowRef& r) {
            return r.isNull(field)
                       ? QString()
                       : daytime::format(QStringLiteral("dd.mm.yyyy hh:nn:ss"), r.asDouble(field));
        });
    }
    gridModel_ = new DatasetTableModel(&ds,
                                       {QStringLiteral("NAME"), QStringLiteral("CHANGE"),
                                        QStringLiteral("CREATED"), QStringLiteral("SENSOR_ID"),
                                        QStringLiteral("Options")},
                                       this);
    // Only the name and the options can be edited in the grid; the two times and the sensor ID are
    // left out of the list.
    gridModel_->setEditableColumns({QStringLiteral("NAME"), QStringLiteral("Options")});
    DBGrid1->setModel(gridModel_);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Comes after setModel, because a Qt view gets a new selection model at that point and a link
    // made earlier would refer to the old one.
    followDatasetCursor(DBGrid1, gridModel_);
    // The call in the constructor found no model and skipped the column titles, so they are set
    // now.
    retranslateUi();
}

// Saving and applying filters both need the archive, so the two buttons are enabled only while it
// is loaded. To be called again whenever that state changes.
void TSensorForm::updateArchiveButtons() {
    const bool loaded = panel_->filtersLoaded();
    BtnSaveFitre->setEnabled(loaded);
    BtnSetFiltre->setEnabled(loaded);
    DBNavigator1->refresh();
}

// The wait cursor object lives until the last copy of the returned pointer is gone, so the caller
// just holds it during the work. The pointer to void still destroys a TWaitCursor, because the
// shared pointer remembers the type it was made with.
std::shared_ptr<void> TSensorForm::hourglass() {
    return std::make_shared<TWaitCursor>();
}

// Reports the failure without blocking: open() returns at once, unlike exec(), and the caller goes
// on while the box is shown. The box must therefore live on the heap; it deletes itself when
// closed, or goes with this window as its child.
void TSensorForm::filterArchiveFailed(const QString& message) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
