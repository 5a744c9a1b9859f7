/*
 * Runs the window that analyses one pulse recording and draws it as waves, matrices, hexagram,
 * signature and report. List choices are written into the controls held by controller_, which
 * works back through the host methods here to sync the widgets, load a view's size and draw it
 * with runViewOperation. StartAnalysis fills objectWave and objectPeriod and feeds analyzer; the
 * done event sets the caption and, after a short timer, a view or the three-matrix layout is
 * shown. The report is drawn on the window's own charts, so printing has to restore them
 * afterwards.
 */
#include "views/vez/vezform.h"

#include "core/system/qtposter.h"
#include "core/text/daytime.h"
#include "platform/charts/chartutils.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/reports/reportfeed.h"
#include "platform/reports/reportpreview.h"
#include "platform/translations/languagemanager.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/widgets/flowlayout.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/subwindowmenu.h"
#include "views/vez/currentpagestack.h"
#include "views/vez/vezcaption.h"
#include "views/vez/pages/vezmatrixcharts.h"
#include "views/vez/pages/vezmatrices.h"
#include "views/vez/pages/vezmatrixpage.h"
#include "views/vez/pages/vezpulsewave.h"
#include "views/vez/vezreport.h"
#include "views/vez/veztexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace vez;

namespace {
constexpr int kTimerActiveMs = 10;
// Used twice: as the pause between the done event and the drawing, and as the pause between
// placing the first layout window and making its first copy.
constexpr int kTimerMs3Ms = 300;
constexpr int kCopyStepMs = 100;
} // namespace

// The order of the steps matters. buildUi creates the widgets that retranslateUi fills and
// storage_ binds, restore() then puts the saved values into them, and FormCreate comes last
// because it starts the timer that hands control to the controller.
TVezForm::TVezForm(const VezFormServices& services, QWidget* parent)
    : QMdiSubWindow(parent),
      analyzer(services.poster ? *services.poster : applicationPoster()), services_(services),
      controller_(*this) {
    // The initialiser list already used the same fallback for analyzer. Storing it in services_ as
    // well means that CloneForm, which passes services_ on, hands its copy a poster that is set.
    if (!services_.poster) services_.poster = &applicationPoster();
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VezForm"));
    setMinimumHeight(kMinimumHeight);
    resize(766, kMinimumHeight);
    for (TEDATA& w : objectWave)
        w = TEDATA(kWaveSize);
    buildUi();
    retranslateUi();
    // The caption until the analysis completes (a copy gets its own at once).
    setWindowTitle(tr("ВЕЗ анализ"));

    storage_ = std::make_unique<FormStorage>(
        QStringLiteral("VezForm"), services_.settingsFile.isEmpty() ? FormStorage::defaultIniPath()
                                                                    : services_.settingsFile);
    // The size rows hold no comma: the list is kept as one comma-separated value.
    storage_->bind(
        QStringLiteral("ValueList.Strings"), [this] { return valueList_.rows().join(QLatin1Char(',')); },
        [this](const QString& text) {
            // Empty parts are dropped, so an empty saved value gives no rows instead of one blank
            // row; "a,,b" gives the two rows a and b.
            valueList_.setRows(text.split(QLatin1Char(','), Qt::SkipEmptyParts));
            return true;
        });
    storage_->bindInt(QStringLiteral("Chart3.Width"), &chart3Width_,
                      [](int w) { return w > 0 && w <= ViewSizeList::kLargest; });
    storage_->bindChecked(QStringLiteral("CheckSmoothMC.Checked"), CheckSmoothMC);
    storage_->restore();

    FormCreate();
}

TVezForm::~TVezForm() {
    // A window destroyed with the application, without being closed, keeps its settings too.
    FormClose();
}

// Builds the widget tree once, without any language-dependent text: the lists get empty items here
// and retranslateUi fills them by index. Connections are made near the end, after the initial
// values are set, so those values do not trigger a drawing.
void TVezForm::buildUi() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("VezFormBody"));
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    MenuPanel = new QWidget;
    MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
    MenuPanel->setFixedWidth(kMenuPanelWidth);
    auto* menu = new QVBoxLayout(MenuPanel);
    menu->setContentsMargins(4, 4, 4, 4);
    menu->setSpacing(2);
    LabelObject = new QLabel;
    LabelObject->setObjectName(QStringLiteral("LabelObject"));
    ObjectList = new QComboBox;
    ObjectList->setObjectName(QStringLiteral("ObjectList"));
    ObjectList->setMaxVisibleItems(kObjectCount);
    LabelPlane = new QLabel;
    LabelPlane->setObjectName(QStringLiteral("LabelPlane"));
    PlaneList = new QComboBox;
    PlaneList->setObjectName(QStringLiteral("PlaneList"));
    PlaneList->setMaxVisibleItems(kViewCount);
    ObjectList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    PlaneList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    BtrPrintA = new QPushButton;
    BtrPrintA->setObjectName(QStringLiteral("BtrPrintA"));
    // The number of items is fixed here, and the row index is the object or view number used
    // everywhere else. Later code changes the texts only, which keeps the indexes and the current
    // selection.
    for (int i = 0; i < kObjectCount; ++i)
        ObjectList->addItem(QString());
    for (int i = 0; i < kViewCount; ++i)
        PlaneList->addItem(QString());
    menu->addWidget(LabelObject);
    menu->addWidget(ObjectList);
    menu->addWidget(LabelPlane);
    menu->addWidget(PlaneList);
    menu->addWidget(BtrPrintA);
    menu->addStretch(1);
    row->addWidget(MenuPanel);

    Pages = new CurrentPageStack;
    Pages->setObjectName(QStringLiteral("Pages"));
    // Pages are added in index order, so Pages->widget(n) below and the page number of a view mean
    // the same page. Each page gets a QVBoxLayout, which the casts further down rely on.
    for (int p = 0; p < kPageCount; ++p) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(PageNames[static_cast<std::size_t>(p)]));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Pages->addWidget(page);
    }
    row->addWidget(Pages, 1);

    // Page 0: the pulse wave.
    Chart2 = new ChartWidget;
    Chart2->setObjectName(QStringLiteral("Chart2"));
    SetupPulseWaveChart(Chart2->model());
    Chart2->model().editSettings().legendVisible = false;
    Pages->widget(0)->layout()->addWidget(Chart2);
    buildQiPages();

    // Page 2: the state-matrix controls; the grids come with their view.
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // The controls continue on a second row when a language's texts do not fit one.
    auto* bar = new FlowLayout(Panel2, 4);
    bar->setContentsMargins(2, 2, 2, 2);
    Btn3M = new QPushButton;
    Btn3M->setObjectName(QStringLiteral("Btn3M"));
    CheckSmoothMC = new QCheckBox;
    CheckSmoothMC->setObjectName(QStringLiteral("CheckSmoothMC"));
    TypeBox = new QComboBox;
    TypeBox->setObjectName(QStringLiteral("TypeBox"));
    // The widest item of the current language, not of the language at the first show.
    TypeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < 3; ++i)
        TypeBox->addItem(QString());
    CheckUSin = new QCheckBox;
    CheckUSin->setObjectName(QStringLiteral("CheckUSin"));
    CheckUSin->setChecked(true);
    Label6 = new QLabel;
    Label6->setObjectName(QStringLiteral("Label6"));
    EditReparation = new DecimalEdit;
    EditReparation->setObjectName(QStringLiteral("EditReparation"));
    // The decimals are set before the range and the value because the spin box rounds both to its
    // current number of decimals.
    EditReparation->setDecimals(1);
    EditReparation->setRange(1.0, 100.0);
    EditReparation->setSingleStep(1.0);
    EditReparation->setValue(100.0);
    LabelZero = new QLabel;
    LabelZero->setObjectName(QStringLiteral("LabelZero"));
    LabelZIn = new QLabel;
    LabelZIn->setObjectName(QStringLiteral("LabelZIn"));
    LabelZYn = new QLabel;
    LabelZYn->setObjectName(QStringLiteral("LabelZYn"));
    CheckAbs = new QCheckBox;
    CheckAbs->setObjectName(QStringLiteral("CheckAbs"));
    CheckAbs->setChecked(true);
    bar->addWidget(Btn3M);
    bar->addWidget(CheckSmoothMC);
    bar->addWidget(TypeBox);
    bar->addWidget(CheckUSin);
    bar->addWidget(Label6);
    bar->addWidget(LabelZYn);
    bar->addWidget(LabelZIn);
    bar->addWidget(LabelZero);
    bar->addWidget(EditReparation);
    bar->addWidget(CheckAbs);
    static_cast<QVBoxLayout*>(Pages->widget(2)->layout())->addWidget(Panel2);
    MatrixPage = new VezMatrixPage;
    // The cast is needed because the base QLayout has no addWidget with a stretch factor. The
    // stretch of 1 gives the matrix page the height that the control bar above it leaves.
    static_cast<QVBoxLayout*>(Pages->widget(2)->layout())->addWidget(MatrixPage, 1);

    // Page 6: the hexagram.
    Chart4 = new ChartWidget;
    Chart4->setObjectName(QStringLiteral("Chart4"));
    SetupHexagramChart(Chart4->model());
    Pages->widget(6)->layout()->addWidget(Chart4);

    // Page 7: the signature trace with its phase label over the chart.
    Chart12 = new ChartWidget;
    Chart12->setObjectName(QStringLiteral("Chart12"));
    Chart12->setFocusPolicy(Qt::StrongFocus);
    signum.arrows = Chart12->model().addSeries(SeriesKind::Arrow, QString::fromLatin1(kSignatureSeries));
    signum.arrows->editStyle().arrowHeadWidth = 4;
    signum.arrows->editStyle().arrowHeadHeight = 6;
    Chart12->model().editSettings().legendVisible = false;
    // The label is a child of the chart and sits in no layout, so it is placed by hand here and
    // stepSignature has to call adjustSize after each change of its text.
    LabelFaze = new QLabel(Chart12);
    LabelFaze->setObjectName(QStringLiteral("LabelFaze"));
    LabelFaze->move(8, 8);
    LabelFaze->hide();
    Pages->widget(7)->layout()->addWidget(Chart12);
    TimerSignum.setInterval(kSignatureTimerMs);
    connect(&TimerSignum, &QTimer::timeout, this, [this] { TimerSignumTimer(); });
    connect(Chart12, &ChartWidget::chartWheel, this, [this](const ChartMouse& m) { Chart12MouseWheel(m); });
    connect(Chart12, &ChartWidget::chartMoved, this, [this] { Chart12MouseMove(); });
    connect(Chart12, &ChartWidget::chartLeft, this, [this] { Chart12MouseLeave(); });

    StatusBar = new QLabel;
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);
    StatusBar->setContentsMargins(4, 1, 4, 1);
    // The ignored horizontal policy keeps a long status text from widening the minimum width of
    // the whole window.
    StatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    outer->addWidget(StatusBar);

    setWidget(body);

    TimerActive.setSingleShot(true);
    TimerActive.setInterval(kTimerActiveMs);
    TimerMs3.setSingleShot(true);
    TimerMs3.setInterval(kTimerMs3Ms);
    connect(&TimerActive, &QTimer::timeout, this, [this] { TimerActiveTimer(); });
    connect(&TimerMs3, &QTimer::timeout, this, [this] { TimerMs3Timer(); });

    // Only the user's actions run the handlers: programmatic index changes never emit
    // `activated`, and `clicked` is not emitted by setChecked.
    connect(PlaneList, &QComboBox::activated, this, [this](int i) {
        controller_.controls().view = i;
        PlaneListListBoxClick();
    });
    connect(ObjectList, &QComboBox::activated, this, [this](int i) {
        controller_.controls().object = i;
        ObjectListChange();
    });
    connect(TypeBox, &QComboBox::activated, this, [this](int i) {
        controller_.controls().type = i;
        TypeBoxChange();
    });
    connect(CheckUSin, &QCheckBox::clicked, this, [this] { CheckUSinClick(); });
    connect(CheckAbs, &QCheckBox::clicked, this, [this] { CheckAbsClick(); });
    // Unlike activated and clicked, valueChanged is also emitted when code calls setValue.
    // EditReparationDblClick depends on this to get its redraw.
    connect(EditReparation, &QDoubleSpinBox::valueChanged, this, [this] { CheckUSinClick(); });
    connect(CheckSmoothMC, &QCheckBox::clicked, this, [this] { CheckSmoothMCClick(); });
    connect(Btn3M, &QPushButton::clicked, this, [this] { Btn3MClick(); });
    connect(BtrPrintA, &QPushButton::clicked, this, [this] { BtrPrintAClick(); });
    bindChartDoubleClick(Chart2);
    bindChartDoubleClick(Chart12);
    for (ChartWidget* chart : MatrixPage->matrixCharts())
        bindChartDoubleClick(chart);
    connect(MatrixPage->CopyMStoclipbrd1, &QAction::triggered, this, [this] { CopyMStoclipbrd1Click(); });

    // Alt+M in the Latin and in the Russian layout (the same key).
    for (const QKeySequence& seq : {QKeySequence(Qt::ALT | Qt::Key_M),
                                    QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(kKeySoftSign)))}) {
        auto* shortcut = new QShortcut(seq, this);
        // The shortcut acts only while the focus is in this window or one of its children. Copies
        // of the window carry the same keys, and a wider context would make them ambiguous between
        // the open windows.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { ShowThreeMatrices(); });
    }
    // Delivers the focus that focusControl put aside while the window was in the background. The
    // signal comes before the activation is complete, so the focus is set on the next turn of the
    // event loop; with the control as context, the call is dropped if the control is destroyed
    // first.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (QWidget* control = pendingFocus_) {
            pendingFocus_ = nullptr;
            QTimer::singleShot(0, control, [control] { control->setFocus(); });
        }
    });
    // The window's key preview: every control, also those the later pages add.
    watchKeys(this);
}

// Installs this window as event filter on the object and, recursively, on its child widgets;
// children that are not widgets are skipped. Running it twice over the same widget is harmless,
// because Qt keeps one entry per filter object.
void TVezForm::watchKeys(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) watchKeys(child);
}

// A spin box holds an inner line edit that receives the keys and the mouse, so a hit on a
// descendant counts as well as one on the box itself. A watched object that is not a widget gives
// false.
bool TVezForm::isLevelEdit(QObject* object) const {
    auto* w = qobject_cast<QWidget*>(object);
    return w && (w == EditReparation || EditReparation->isAncestorOf(w));
}

// The lambda passes on the chart's object name, so one handler serves several charts and the
// routing depends on the names set when the charts were built.
void TVezForm::bindChartDoubleClick(ChartWidget* chart) {
    connect(chart, &ChartWidget::chartDoubleClicked, this,
            [this, chart](const ChartMouse& m) { Chart2DblClick(chart->objectName(), m); });
}

void TVezForm::retranslateUi() {
    LabelObject->setText(tr("Обьект"));
    LabelPlane->setText(tr("Вид анализа"));
    BtrPrintA->setText(tr("Печать"));
    Btn3M->setText(tr("3М"));
    CheckSmoothMC->setText(tr("Вид"));
    CheckUSin->setText(tr("У-Син"));
    Label6->setText(tr("Устойчивость"));
    LabelZero->setText(tr("Уровень,%"));
    CheckAbs->setText(tr("[Баланс]"));
    MatrixPage->retranslateUi();
    const VezTexts t = TranslatedTexts();
    for (int i = 0; i < kObjectCount; ++i)
        ObjectList->setItemText(i, t.objects[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kViewCount; ++i)
        PlaneList->setItemText(i, t.views[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 3; ++i)
        TypeBox->setItemText(i, t.types[static_cast<std::size_t>(i)]);
    // Comes after the item texts are set, because the width is measured from the size hints of the
    // lists in the new language.
    fitMenuPanel();
}

// The menu keeps its narrow width unless a view's or an object's name in this language
// needs more: a list box shows its chosen name whole.
void TVezForm::fitMenuPanel() {
    const QMargins m = MenuPanel->layout()->contentsMargins();
    const int lists = std::max(ObjectList->sizeHint().width(), PlaneList->sizeHint().width());
    // The margins are added because the lists sit inside them: with the 4-pixel margins, a widest
    // list of 150 needs 150 + 4 + 4 = 158, which is used if it exceeds kMenuPanelWidth.
    MenuPanel->setFixedWidth(std::max(kMenuPanelWidth, lists + m.left() + m.right()));
}

QString TVezForm::MemoTextSource(int line) const {
    // The qualifier is required here and in the two methods below: inside the class the bare name
    // would find the method itself instead of the text table.
    return vez::MemoTextSource().line(line);
}
QString TVezForm::MemoLang3(int line) const {
    return vez::MemoLang3().line(line);
}
QString TVezForm::MemoLangSindrom(int line) const {
    return vez::MemoLangSindrom().line(line);
}

// --- lifecycle ----------------------------------------------------------------------

void TVezForm::FormCreate() {
    threeMatricesRequested = false;
    controller_.FormCreate();
    Pages->setCurrentIndex(0);
    analyzer.OnProgress = [this](int code) { OnAnalysisEvent(code); };
    TimerActive.start();
}

void TVezForm::TimerActiveTimer() {
    TimerActive.stop();
    controller_.TimerActiveTimer();
}

void TVezForm::saveSettings() {
    if (storage_) storage_->save();
}

// Reached from closeEvent and again from the destructor; settingsSaved_ lets only the first call
// write the settings. closed_ is tested by the deferred layout steps, because a closed window
// lives on until its deferred deletion and its timers can still fire.
void TVezForm::FormClose() {
    // Pending steps of the three-matrix layout end here.
    closed_ = true;
    layoutBusy_ = false;
    if (settingsSaved_) return;
    settingsSaved_ = true;
    saveSettings();
}

void TVezForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QMdiSubWindow::closeEvent(event);
}

void TVezForm::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateSystemMenu(this);
        retranslateUi();
        // A caption already built from a recording, or given to a copy, must survive a change of
        // language; only the placeholder title is translated again.
        if (!captionBuilt_) setWindowTitle(tr("ВЕЗ анализ"));
        // Titles and labels inside the charts were written in the old language, so the current
        // view is drawn again after the widget texts have changed.
        ShowView();
    }
}

// --- analysis -----------------------------------------------------------------------

void TVezForm::BuildObjectWaves() {
    vez::BuildObjectWaves(recording, objectWave, objectPeriod);
}

int TVezForm::hourElement() const {
    return HourElement(dayPeriods, recording.Created);
}

int TVezForm::colourObjectOf(int object) const {
    return colourObject(object, hourElement());
}

// The waves are built first, and the wave of object 0 can be shown before the analyzer has any
// result, because ShowPulseWave reads just objectWave, objectPeriod and the hour element. The
// channels are then handed over one by one, with their number, values and count.
void TVezForm::StartAnalysis() {
    BuildObjectWaves();
    ShowPulseWave(0);
    for (int k = 0; k < TMatrixCi::kChannelCount; ++k) {
        const TEDATA& c = recording.Channel[static_cast<std::size_t>(k)];
        analyzer.StartChannel(k, c.values().data(), c.count());
    }
}

void TVezForm::OnAnalysisEvent(int code) {
    // Progress codes other than the done code are ignored. On completion the drawing is left to
    // TimerMs3; starting a running timer restarts it, so done events in quick succession lead to
    // one drawing.
    if (code != TMatrixCi::kDoneCode) return;
    setWindowTitle(AnalysisCaption(recording));
    captionBuilt_ = true;
    TimerMs3.start();
}

void TVezForm::TimerMs3Timer() {
    TimerMs3.stop();
    if (threeMatricesRequested) {
        // Cleared before the call, so a request made during the analysis is served once and a
        // later timeout shows the normal view.
        threeMatricesRequested = false;
        ShowThreeMatrices();
    } else {
        ShowView();
    }
}

// An object out of range borrows entry 0 to keep the array access valid, but its real number is
// passed on. For object 19, k is 0 and the title is empty, while the drawing function still
// receives 19 and can tell that it is invalid.
int TVezForm::ShowPulseWave(int object) {
    const bool valid = isObject(object);
    const auto k = static_cast<std::size_t>(valid ? object : 0);
    return vez::ShowPulseWave(Chart2->model(), object, objectWave[k], objectPeriod[k],
                              hourElement(),
                              {valid ? ObjectList->itemText(object) : QString(), MemoLang3(1)});
}

// --- views --------------------------------------------------------------------------

int TVezForm::ShowView() {
    return controller_.ShowView();
}

void TVezForm::PlaneListListBoxClick() {
    controller_.PlaneListListBoxClick();
}

void TVezForm::ObjectListChange() {
    controller_.ObjectListChange();
}

void TVezForm::TypeBoxChange() {
    ShowView();
}

void TVezForm::CheckUSinClick() {
    ShowView();
}

void TVezForm::CheckAbsClick() {
    ShowView();
}

void TVezForm::EditReparationDblClick() {
    // Runs the change handler like any other change of the level.
    EditReparation->setValue(100.0);
}

// Changes the style of the series already drawn and recomputes nothing. If the series does not
// exist yet, nothing happens here; ShowStateMatrix reads the box itself when it draws.
void TVezForm::CheckSmoothMCClick() {
    if (ChartSeries* s = MatrixPage->Chart6->model().findSeries(QString::fromLatin1(kMatrixSeries)))
        s->editStyle().smooth = CheckSmoothMC->isChecked();
}

void TVezForm::Btn3MClick() {
    ShowThreeMatrices();
}

void TVezForm::toggleBalanceAndShow() {
    {
        // Silences the box's change signals while it is switched by code. The block ends before
        // ShowView, which reads the new state and draws once.
        const QSignalBlocker block(CheckAbs);
        CheckAbs->setChecked(!CheckAbs->isChecked());
    }
    ShowView();
}

void TVezForm::toggleSignatureTimer() {
    if (TimerSignum.isActive())
        TimerSignum.stop();
    else
        TimerSignum.start();
}

// Advances the trace by step and copies the resulting phase text and visibility to LabelFaze. A
// step of 0.0 moves nothing forward and is how ShowSignature gets the starting position and its
// label drawn.
void TVezForm::stepSignature(double step) {
    ChartModel::Batch batch(Chart12->model());
    StepSignum(signum, step, controller_.signatureUserStepped());
    LabelFaze->setText(signum.phaseLabel.text);
    LabelFaze->adjustSize();
    LabelFaze->setVisible(signum.phaseLabel.visible);
}

// The timer is stopped before the object is checked, so a running animation ends even when the
// object is invalid; in that case 0 is returned and the chart keeps its content. SetupSignumFaze
// must run before the first step, which draws from the state it prepares.
int TVezForm::ShowSignature(int object, int mode) {
    TimerSignum.stop();
    if (!isObject(object)) return 0;
    ChartModel& chart = Chart12->model();
    ChartModel::Batch batch(chart);
    ClearAllSeries(chart);
    chart.editSettings().title = QStringList{ObjectList->itemText(object)};
    applyAnalysisObjectGradient(chart.editSettings().background, colourObjectOf(object));
    SetupSignumFaze(signum, objectWave[static_cast<std::size_t>(object)], mode,
                    controller_.signatureUserStepped());
    stepSignature(0.0);
    return 1;
}

void TVezForm::TimerSignumTimer() {
    stepSignature(kSignatureTimerStep);
    // Set after the step, so this step still sees the old flag and the next one sees true. The
    // wheel handler keeps the same order.
    controller_.setSignatureUserStepped(true);
}

void TVezForm::Chart12MouseWheel(const ChartMouse& mouse) {
    // A wheel delta of -120 steps by +kSignatureWheelStep and one of 120 by -kSignatureWheelStep;
    // zero counts with the negative deltas.
    stepSignature(mouse.wheelDelta < 1 ? kSignatureWheelStep : -kSignatureWheelStep);
    controller_.setSignatureUserStepped(true);
}

void TVezForm::Chart12MouseMove() {
    Chart12->setFocus();
}

void TVezForm::Chart12MouseLeave() {
    // Chart12MouseMove took the focus for the chart; this returns it to a list. Going through
    // focusControl matters when another window is active, because the target is then only
    // remembered.
    focusControl(controller_.controls().view == 2 ? FocusTarget::TypeBox : FocusTarget::ObjectList);
}

void TVezForm::CopyMatrixToClipboard() {
    QGuiApplication::clipboard()->setText(MatrixClipboardText(windowTitle(), analyzer));
}

void TVezForm::CopyMStoclipbrd1Click() {
    CopyMatrixToClipboard();
}

void TVezForm::BtrPrintAClick() {
    PrintReport();
}

// Draws each picture on the window's own charts and copies it to the report straight away, since
// the next pass of the loop overwrites the chart. Afterwards the charts show the last type and
// object drawn, which is why PrintReport restores them.
std::unique_ptr<VezReport> TVezForm::BuildReport() {
    std::unique_ptr<VezReport> built = MakeVezReport();
    Report& report = *built->report;
    for (int t = 0; t < 3; ++t)
        analyzer.ApplyThreshold(100.0, 1, t);
    // Each type as the window would show it: the level and the flag applied again.
    for (int t = 0; t < 3; ++t) {
        ShowStateMatrix(t);
        CopyChartToReport(report, MatrixPage->Chart11->model(),
                          kReportRowCaptionCharts[static_cast<std::size_t>(t)], 1);
    }
    for (int o = kFirstOrganObject; o < kObjectCount; ++o) {
        // Report slots count from 0 while organ objects start at kFirstOrganObject, so that object
        // goes to slot 0 and the next one to slot 1. The two loops below use the same shift.
        const auto k = static_cast<std::size_t>(o - kFirstOrganObject);
        ShowPulseWave(o);
        CopyChartToReport(report, Chart2->model(), kReportWaveCharts[k], 1);
    }
    for (int o = kFirstOrganObject; o < kObjectCount; ++o) {
        const auto k = static_cast<std::size_t>(o - kFirstOrganObject);
        ShowQiCurvature(o);
        CopyChartToReport(report, Chart1->model(), kReportCurvatureCharts[k], 1);
    }
    for (int o = kFirstOrganObject; o < kObjectCount; ++o) {
        const auto k = static_cast<std::size_t>(o - kFirstOrganObject);
        ShowSyndromes(o);
        CopyChartToReport(report, Chart3->model(), kReportSyndromeCharts[k], 1);
        // The memo has to be copied in the same pass as the chart, because ShowSyndromes replaces
        // the text with that of the next object.
        SetReportMemo(report, kReportSyndromeMemos[k], MemoS);
    }
    BindVezReportMatrices(*built, analyzer.results());
    const QLocale locale = services_.languages ? services_.languages->locale()
                                               : LanguageManager::localeOf(LanguageManager::Russian);
    FillVezReportTexts(*built, {EditReparation->value(), windowTitle(),
                                daytime::format(QStringLiteral("dd mmmm yyyy"), daytime::now(), locale)});
    return built;
}

void TVezForm::PrintReport() {
    // The preview is modal: a second press while it is open does nothing.
    if (printing_) return;
    printing_ = true;
    std::unique_ptr<VezReport> built = BuildReport();
    const int object = controller_.controls().object;
    // BuildReport left these charts on the last object, so they are drawn again for the object
    // chosen in the window.
    ShowPulseWave(object);
    ShowQiCurvature(object);
    ShowSyndromes(object);
    // The state-matrix page the report redrew shows the window's type and view again.
    ShowView();
    // The window can be closed and deleted while the preview is open, so the flag is reset only if
    // the window still exists. The report itself is owned by the local variable and stays alive
    // until the preview returns.
    QPointer<TVezForm> self(this);
    QWidget* parent = services_.mainWindow && services_.mainWindow->mdiArea()
                          ? services_.mainWindow->mdiArea()->window()
                          : static_cast<QWidget*>(this);
    if (services_.preview)
        services_.preview(*built->report, parent);
    else
        showReportPreview(*built->report, parent);
    if (self) self->printing_ = false;
}

void TVezForm::ShowStateMatrix(int type) {
    // Undoes what ShowYinYangBalance hides and shows, as both views use the same controls and
    // matrix page.
    MatrixPage->Chart15->hide();
    Btn3M->show();
    CheckSmoothMC->show();
    CheckAbs->show();
    const StateMatrixContent m =
        vez::ShowStateMatrix(analyzer, EditReparation->value(), CheckUSin->isChecked(), type,
                             CheckAbs->isChecked());
    LabelZIn->setText(m.labelZIn);
    LabelZYn->setText(m.labelZYn);
    // The row is laid out for the new texts at once: set while their page was never on
    // screen they would not reach its layout, which would keep the width of empty labels.
    Panel2->layout()->invalidate();
    Panel2->layout()->activate();
    DrawStateMatrix(MatrixPage->charts(), m, StateMatrixCaptionTexts(type),
                    CheckSmoothMC->isChecked());
    // Copies the 3 by 3 balance as nine consecutive values. ShowYinYangBalance draws from this
    // member.
    std::copy(&m.balance[0][0], &m.balance[0][0] + 9, &balance[0][0]);
}

void TVezForm::ShowYinYangBalance(int type) {
    // Has to come first: it fills balance for this type, and it also shows the controls and hides
    // the chart, which the lines below reverse.
    ShowStateMatrix(type);
    Btn3M->hide();
    CheckSmoothMC->hide();
    CheckAbs->hide();
    // Filled at once: the balance grid needs no settled layout to be drawn.
    DrawBalance(MatrixPage->Chart15->model(), balance);
    MatrixPage->Chart15->show();
    MatrixPage->Chart15->raise();
}

int TVezForm::ShowHexagram(int object, int order) {
    const QString text = isObject(object) ? ObjectList->itemText(object) : QString();
    return vez::ShowHexagram(Chart4->model(), analyzer, object, order, hourElement(),
                             {text, MemoLang3(2)});
}

void TVezForm::Chart2DblClick(const QString& chart, const ChartMouse& mouse) {
    switch (RouteChartDoubleClick(chart, mouse.modifiers)) {
    case ChartAction::ToggleBalanceAndShow:
        toggleBalanceAndShow();
        break;
    case ChartAction::CopyMatrices:
        CopyMatrixToClipboard();
        break;
    case ChartAction::ToggleSignatureTimer:
        toggleSignatureTimer();
        break;
    case ChartAction::None:
        break;
    }
}

void TVezForm::StatusBarDblClick() {
    // The status bar stays visible when the menu is hidden, so a second double click on it brings
    // the menu back.
    MenuPanel->setVisible(!MenuPanel->isVisible());
}

void TVezForm::TabSheet1Resize() {
    MatrixPage->TabSheet1Resize();
}

void TVezForm::LabelObjectDblClick() {
    TVezForm* copy = CloneForm();
    if (copy) copy->move(pos() + QPoint(5, 5));
}

// --- VezViewHost --------------------------------------------------------------------

void TVezForm::syncControls() {
    const VezControls& c = controller_.controls();
    const QSignalBlocker b1(ObjectList), b2(PlaneList), b3(TypeBox);
    ObjectList->setCurrentIndex(c.object);
    PlaneList->setCurrentIndex(c.view);
    TypeBox->setCurrentIndex(c.type);
    ObjectList->setEnabled(c.objectListEnabled);
}

void TVezForm::loadViewSize(int view) {
    // The window's minimum is the view's page's: the page comes first, so that a narrow view
    // is not held at the width of the page shown before it.
    if (isView(view)) showPage(AnalysisViews[static_cast<std::size_t>(view)].page);
    SyncViewSize(true, view);
}

// The view must be a valid index, because it is used on the table without a check. Each table row
// gives the operation and, for the hexagram and the signature, an argument that selects the
// variant.
void TVezForm::runViewOperation(int view, int object, int type) {
    const AnalysisView& v = AnalysisViews[static_cast<std::size_t>(view)];
    // An object outside 0..18 draws nothing in any view.
    if (viewTakesObject(view) && !isObject(object)) {
        // These three methods check the object themselves and are still called, so that, for
        // example, a running signature timer is stopped. The other views that take an object are
        // skipped.
        if (v.operation == ViewOperation::PulseWave) ShowPulseWave(object);
        if (v.operation == ViewOperation::Hexagram) ShowHexagram(object, v.argument);
        if (v.operation == ViewOperation::Signature) ShowSignature(object, v.argument);
        return;
    }
    switch (v.operation) {
    case ViewOperation::PulseWave:
        ShowPulseWave(object);
        break;
    case ViewOperation::StateMatrix:
        ShowStateMatrix(type);
        break;
    case ViewOperation::YinYangBalance:
        ShowYinYangBalance(type);
        break;
    case ViewOperation::Hexagram:
        ShowHexagram(object, v.argument);
        break;
    case ViewOperation::Signature:
        ShowSignature(object, v.argument);
        break;
    case ViewOperation::USin:
        ShowUSin(object);
        break;
    case ViewOperation::QiCirculation:
        ShowQiCirculation(object);
        break;
    case ViewOperation::QiCurvature:
        ShowQiCurvature(object);
        break;
    case ViewOperation::Syndromes:
        ShowSyndromes(object);
        break;
    }
}

void TVezForm::showPage(int page) {
    Pages->setCurrentIndex(page);
    // The window's minimum follows the page now, before the view's size is applied.
    Pages->updateGeometry();
    if (QLayout* l = layout()) l->activate();
}

void TVezForm::setStatusText(const QString& text) {
    StatusBar->setText(text);
}

void TVezForm::focusControl(FocusTarget target) {
    // A window in the background only remembers where its focus goes: focusing one of its
    // controls would bring it to the front.
    QWidget* control = target == FocusTarget::TypeBox ? static_cast<QWidget*>(TypeBox) : ObjectList;
    if (mdiArea() && mdiArea()->activeSubWindow() != this) {
        pendingFocus_ = control;
        return;
    }
    // Drops an older target, so that a later activation does not move the focus away from the
    // control chosen now.
    pendingFocus_ = nullptr;
    control->setFocus();
}

VezTexts TVezForm::texts() const {
    return TranslatedTexts();
}

// --- sizes --------------------------------------------------------------------------

void TVezForm::SyncViewSize(bool load, int view) {
    if (!isView(view)) return;
    const int key = AnalysisViews[static_cast<std::size_t>(view)].sizeKey;
    if (load) {
        const QSize wanted = valueList_.apply(key, size());
        // A stored height below the window's minimum is raised to it. The comparison spares a
        // resize, and the resize event that follows it, when the size already fits.
        if (wanted != size()) resize(wanted.width(), std::max(wanted.height(), minimumHeight()));
    } else {
        valueList_.store(key, size());
    }
    TabSheet1Resize();
}

void TVezForm::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    FormResize();
}

void TVezForm::FormResize() {
    // The controller decides what a resize means: it may ask for the window to be set back to
    // normal, and a negative storeView means that no size is stored.
    const auto d = controller_.FormResize(isMinimized() || isMaximized(), ready_);
    if (d.restoreNormal) {
        // Deferred: the window is set back to normal once this resize has been handled.
        QTimer::singleShot(0, this, [this] {
            // Checked again, because the state may have changed between the resize and this
            // deferred call.
            if (isMinimized() || isMaximized()) showNormal();
        });
    }
    if (d.storeView >= 0) SyncViewSize(false, d.storeView);
}

// --- keys and clicks ------------------------------------------------------------------

bool TVezForm::FormKeyDown(QObject* watched, const QKeyEvent& key) {
    // Alt+M goes through the window's shortcut; the 3 comes here.
    if (key.key() != Qt::Key_3 ||
        !IsThreeMatricesKey(key.key(), key.modifiers(), isLevelEdit(watched)))
        return false;
    ShowThreeMatrices();
    return true;
}

bool TVezForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // A new child may bring children of its own, so the whole branch is watched and not just
        // its top widget.
        if (child->isWidgetType()) watchKeys(child);
        break;
    }
    case QEvent::KeyPress:
        if (FormKeyDown(watched, *static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::MouseButtonDblClick:
        // A QLabel has no double-click signal, so the two labels are served here. Returning true
        // consumes the event; for the level field this also keeps its line edit from selecting the
        // text.
        if (watched == StatusBar) {
            StatusBarDblClick();
            return true;
        }
        if (watched == LabelObject) {
            LabelObjectDblClick();
            return true;
        }
        if (isLevelEdit(watched)) {
            EditReparationDblClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

// --- copies and the three-matrix layout ---------------------------------------------

TVezForm* TVezForm::CloneForm() {
    auto* copy = new TVezForm(services_);
    copy->setWindowTitle(CopyCaption(windowTitle(), MemoLang3(0), daytime::now()));
    copy->captionBuilt_ = true;
    copy->objectWave = objectWave;
    copy->objectPeriod = objectPeriod;
    copy->recording.Assign(recording);
    copy->analyzer.SetResults(analyzer.results());
    QMdiArea* area = services_.mainWindow ? services_.mainWindow->mdiArea() : nullptr;
    if (area) area->addSubWindow(copy);
    copy->resize(size());
    copy->show();
    return copy;
}

// Picks the height available for stacking, in this order: the MDI viewport, the parent widget, the
// free area of the screen and, with no screen, the minimum height, which leaves room for one
// window.
int TVezForm::layoutHeight() const {
    if (services_.mainWindow && services_.mainWindow->mdiArea())
        return services_.mainWindow->mdiArea()->viewport()->height();
    if (parentWidget()) return parentWidget()->height();
    const QScreen* s = screen();
    return s ? s->availableGeometry().height() : kMinimumHeight;
}

void TVezForm::placeLayoutWindow(TVezForm* window, int top, int type) {
    window->move(0, top);
    window->controller_.controls().view = 2;
    window->controller_.controls().type = type;
    window->ShowView();
    // The height is set last, so whatever size ShowView leaves is brought to the stacking height
    // while its width is kept.
    window->resize(window->width(), kMinimumHeight);
}

void TVezForm::ShowThreeMatrices() {
    // The button, the shortcut and the 3 key all lead here, and the layout is spread over several
    // timer steps. The flag turns away a second start until layoutFinish or FormClose clears it.
    if (layoutBusy_) return;
    layoutBusy_ = true;
    layoutCopies_.clear();
    if (services_.mainWindow && services_.mainWindow->mdiArea())
        services_.mainWindow->mdiArea()->window()->showMaximized();
    // Measured on the next turn, once the main window has taken its maximised size.
    QTimer::singleShot(0, this, [this] { layoutFirstWindow(); });
}

// This window takes the first entry of the plan, which must therefore not be empty. Each further
// entry becomes a copy, the first one after a pause; a plan with a single entry finishes at once.
void TVezForm::layoutFirstWindow() {
    if (closed_) return;
    layoutPlan_ = PlanThreeMatrices(layoutHeight());
    placeLayoutWindow(this, 0, layoutPlan_.front().type);
    if (layoutPlan_.size() > 1)
        QTimer::singleShot(kTimerMs3Ms, this, [this] { layoutCopy(1); });
    else
        layoutFinish();
}

void TVezForm::layoutCopy(std::size_t step) {
    if (closed_) return;
    TVezForm* copy = CloneForm();
    layoutCopies_.emplace_back(copy);
    // The tops follow from this window's position. With y() at 0, a minimum height of 300 and an
    // overlap of 10, for example, steps 1 and 2 would be placed at 290 and 580.
    const int top = y() + static_cast<int>(step) * (kMinimumHeight - kLayoutOverlap);
    placeLayoutWindow(copy, top, layoutPlan_[step].type);
    if (step + 1 < layoutPlan_.size())
        QTimer::singleShot(kCopyStepMs, this, [this, step] { layoutCopy(step + 1); });
    else
        QTimer::singleShot(0, this, [this] { layoutFinish(); });
}

void TVezForm::layoutFinish() {
    if (closed_) return;
    QMdiArea* area = services_.mainWindow ? services_.mainWindow->mdiArea() : nullptr;
    // The first copy is activated before this window, so this window ends up as the active one
    // with the focus.
    if (!layoutCopies_.empty() && layoutCopies_.front()) {
        TVezForm* first = layoutCopies_.front();
        if (area) area->setActiveSubWindow(first);
        first->setFocus();
    }
    if (area) area->setActiveSubWindow(this);
    setFocus();
    layoutCopies_.clear();
    // Released last, so that a new layout can start only after the list of copies has been
    // cleared.
    layoutBusy_ = false;
}
