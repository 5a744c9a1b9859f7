/*
 * Builds the recording window in code and binds it to its RecordingController, which holds the
 * recording state. Clicks, keys and timer ticks go from the widgets to the controller. The
 * controller acts on the window through the WindowHooks set in the constructor: starting and
 * stopping timers, showing messages, closing, and asking for a resync of the controls. The charts
 * draw models owned by the controller, so the destructor cuts both links before either side is
 * freed. Construction order matters: widgets and timers first, then the hooks that use them, then
 * stored settings and the first synchronisation.
 */
#include "app/recording/regform.h"

#include "app/recording/recordingkeepfile.h"
#include "app/recording/recordinglayout.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/widgets/ledpanel.h"
#include "sensor/mport.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The button is created without a caption; retranslateUi() supplies it, so a new button needs an
// entry there too. The expanding width makes all buttons of the column equally wide.
QToolButton* commandButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setAutoRaise(false);
    return b;
}

// The widget keeps a pointer to a model it does not own. The model must stay alive until the
// widget is gone or setModel(nullptr) has been called, as the destructor does.
ChartWidget* chartWidget(QWidget* parent, const char* name, ChartModel& model) {
    auto* w = new ChartWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setModel(&model);
    return w;
}

} // namespace

TRegForm::TRegForm(SensorPanelLink& panel, MainWindowLink& main,
                   RecordingController::ArchiveProvider archive, const QString& iniPath,
                   QWidget* parent)
    : QWidget(parent),
      rec_(std::make_unique<RecordingController>(panel, main, std::move(archive))),
      storage_(std::make_unique<FormStorage>(
          QStringLiteral("RegForm"), iniPath.isEmpty() ? FormStorage::defaultIniPath() : iniPath)) {
    setObjectName(QStringLiteral("RegForm"));
    // Closing destroys the object, so the window must be created on the heap and no plain pointer
    // to it may be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 700);
    // buildUi() comes first because it creates the page widgets and charts. The timers must exist
    // before the hooks below are installed, since the hooks dereference them without a check.
    buildUi();
    buildMonitorPage();
    buildTimers();
    buildKeys();

    RecordingController::WindowHooks hooks;
    hooks.changed = [this] { syncControls(); };
    // Starting a timer that is already running restarts it, so the 7 seconds count from the latest
    // request.
    hooks.setTimer1Start = [this](bool on) {
        if (on)
            Timer1Start->start();
        else
            Timer1Start->stop();
    };
    // open() returns at once and the box deletes itself, so the controller continues without
    // waiting for the user to confirm.
    hooks.refuseBinding = [this](const QString& text) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("BindingRefused"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        box->open();
    };
    // The frame goes with the window: closing only the window would leave it empty.
    hooks.closeWindow = [this] {
        // Closing may delete this window and with it the controller that is calling the hook. The
        // zero timer puts the close off until that call has returned to the event loop, and the
        // context object cancels it if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { childwindow::closeWithFrame(this); });
    };
    // A running timer is left alone here: start() would restart the 30 ms interval, and requests
    // arriving faster than that would keep the tick from ever firing.
    hooks.setProcessing = [this](bool on) {
        if (!on)
            TimerVievData->stop();
        else if (!TimerVievData->isActive())
            TimerVievData->start();
    };
    // The alarm timer repeats, so after switching on it fires every 5 seconds until it is switched
    // off. Switching it on again starts the 5 seconds anew.
    hooks.setAlarm = [this](bool on) {
        if (on)
            TimerAlarm->start();
        else
            TimerAlarm->stop();
    };
    hooks.message = [this](const QString& text) {
        showMessage(this, QStringLiteral("RecordingMessage"), text);
    };
    // `main` is captured by reference and must outlive the hooks. Without an MDI area the box gets
    // no parent and showMessage() makes it application modal.
    hooks.mainMessage = [this, &main](const QString& text) {
        // The recording window is closing: the message stays with the main window.
        QMdiArea* area = main.mdiArea();
        showMessage(area ? area->window() : nullptr, QStringLiteral("RecordingMainMessage"), text);
    };
    // The shared pointer lets the record live on after this window and its controller are gone,
    // for as long as the offer needs it.
    hooks.offerToKeepAsFile = [&main](const QString& text,
                                      std::shared_ptr<const TPulseRecord> record) {
        QMdiArea* area = main.mdiArea();
        offerToKeepRecordingAsFile(area ? area->window() : nullptr,
                                   RecordingController::baseCaption(), text, std::move(record));
    };
    // Unlike the message hooks, this one blocks: the controller has the user's choice when the
    // call returns.
    hooks.askBeforeClose = [this](const QString& text) { return askBeforeClose(text); };
    hooks.chooseRegistrationFile = [this](const QString& proposed) {
        return chooseRegistrationFileWithDialog(this, proposed);
    };
    rec_->setHooks(std::move(hooks));

    // The lamp needs the LED panel that buildRecorderTop() created, so this cannot move above
    // buildUi().
    Lamp.SetControl(pLedSensor);
    PageControl1->setCurrentWidget(TabSheet1);
    retranslateUi();
    bindStorage();
    // Settings are restored before the first ArrangePanels(), and the controller finishes its
    // creation only when widgets, hooks and settings are in place. The last syncControls() then
    // brings the controls in line with the resulting state.
    storage_->restore();
    ArrangePanels(0);
    rec_->finishCreation();
    syncControls();
}

TRegForm::~TRegForm() {
    // The controller's hooks point into this widget, and the chart widgets (freed after
    // this body, with the children) into the controller's models.
    rec_->setHooks({});
    // The search is recursive, so charts nested several panels deep are detached as well.
    for (ChartWidget* chart : findChildren<ChartWidget*>())
        chart->setModel(nullptr);
}

void TRegForm::buildUi() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageTaskControl = new QStackedWidget(this);
    PageTaskControl->setObjectName(QStringLiteral("PageTaskControl"));
    outer->addWidget(PageTaskControl);

    // Both pages are created without a parent; the stacked widget takes ownership when they are
    // added.
    TabSheetReg = new QWidget;
    TabSheetReg->setObjectName(QStringLiteral("TabSheetReg"));
    TabSheetMonitor = new QWidget;
    TabSheetMonitor->setObjectName(QStringLiteral("TabSheetMonitor"));
    PageTaskControl->addWidget(TabSheetReg);
    PageTaskControl->addWidget(TabSheetMonitor);

    auto* regLayout = new QVBoxLayout(TabSheetReg);
    regLayout->setContentsMargins(0, 0, 0, 0);
    RegSplitter = new QSplitter(Qt::Vertical, TabSheetReg);
    RegSplitter->setObjectName(QStringLiteral("RegSplitter"));
    RegSplitter->setChildrenCollapsible(false);
    regLayout->addWidget(RegSplitter);

    Panel10 = new QSplitter(Qt::Horizontal);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel10->setChildrenCollapsible(false);
    buildRecorderTop(Panel10);
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Two rows of six position charts, each one large enough to be read and clicked.
    Panel2->setMinimumSize(6 * ChartWidget::kMinimumWidth, 2 * ChartWidget::kMinimumHeight);
    buildPositionPanel(Panel2);
    RegSplitter->addWidget(Panel10);
    RegSplitter->addWidget(Panel2);
    // When the window is resized, the recorder on top takes the change in height and the position
    // charts keep theirs.
    RegSplitter->setStretchFactor(0, 1);
    RegSplitter->setStretchFactor(1, 0);
    // The recorder over the positions, three to two, until the user moves the divider.
    RegSplitter->setSizes({600, 400});
    // The signal comes from dragging the divider, not from setSizes(), so setting sizes in code
    // does not lead back here.
    connect(RegSplitter, &QSplitter::splitterMoved, this, [this] { ArrangePanels(0); });
    Panel2->installEventFilter(this);
}

// Must run before buildPositionPanel(), which connects a signal of the Chart2 created here.
void TRegForm::buildRecorderTop(QWidget* panel10) {
    RecordingController& r = *rec_;
    Chart1 = chartWidget(panel10, "Chart1", r.Chart1);
    // The LED and the clock are children of the chart and lie over it at fixed coordinates,
    // outside any layout. The LED covers x from 8 to 26 and the clock starts at 32, so widening
    // one means moving the other.
    pLedSensor = new LedPanel(Chart1);
    pLedSensor->setObjectName(QStringLiteral("pLedSensor"));
    pLedSensor->setGeometry(8, 6, 18, 18);
    LabelClock = new QLabel(Chart1);
    LabelClock->setObjectName(QStringLiteral("LabelClock"));
    LabelClock->setGeometry(32, 4, 90, 22);
    // The controller receives the negated flag: an arrow at the end of the axis passes true, one
    // at its start false. Other tool names are ignored.
    connect(Chart1, &ChartWidget::axisArrowClicked, this, [this](const QString& tool, bool atStart) {
        if (tool == QLatin1String("DimLeft"))
            rec_->DimLeftClick(!atStart);
        else if (tool == QLatin1String("DimBottom"))
            rec_->DimBottomClick(!atStart);
    });
    // Position -1 stands for a chart that is not one of the position charts, the same value
    // positionOf() returns when it finds nothing.
    connect(Chart1, &ChartWidget::chartDoubleClicked, this,
            [this](const ChartMouse& m) { rec_->PositionDoubleClick(-1, m.modifiers); });

    Panel11 = new QWidget(panel10);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    auto* side = new QVBoxLayout(Panel11);
    side->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(Panel11);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    side->addWidget(PageControl1, 1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto* pulse = new QVBoxLayout(TabSheet1);
    pulse->setContentsMargins(0, 0, 0, 0);
    Chart2 = chartWidget(TabSheet1, "Chart2", r.Chart2);
    pulse->addWidget(Chart2, 1);
    PanelGauge = new QWidget(TabSheet1);
    PanelGauge->setObjectName(QStringLiteral("PanelGauge"));
    auto* gauge = new QHBoxLayout(PanelGauge);
    gauge->setContentsMargins(2, 0, 2, 2);
    GaugeSeries = new QProgressBar(PanelGauge);
    GaugeSeries->setObjectName(QStringLiteral("GaugeSeries"));
    GaugeSeries->setRange(0, 100);
    GaugeSeries->setValue(0);
    gauge->addWidget(GaugeSeries);
    pulse->addWidget(PanelGauge);
    // While hidden, the gauge takes no room and Chart2 fills the whole tab.
    PanelGauge->hide();

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* nav = new QVBoxLayout(TabSheet2);
    nav->setContentsMargins(0, 0, 0, 0);
    Chart15 = chartWidget(TabSheet2, "Chart15", r.Chart15);
    nav->addWidget(Chart15);
    // The picture is the figure: a click on it changes the figure and clears the set.
    connect(Chart15, &ChartWidget::chartClicked, this, [this](const ChartMouse& m) {
        // The picture fills the chart, the figure only part of it: the background around
        // it (and the axes) must not clear the stored positions.
        if (!onFigure(m.pixel)) return;
        // Uses the same test as renderFigure(): 1 is the man, anything else the woman. The two
        // must stay in step, or a click would act on a figure other than the one shown.
        if (rec_->Positions.figure == 1)
            rec_->ImageManClick();
        else
            rec_->ImageWManClick();
    });
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged and would write sidePage. While syncing_ is set, a tab change is not written
    // back to the controller.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (syncing_) return;
        rec_->sidePage = index == PageControl1->indexOf(TabSheet2)
                             ? RecordingController::SidePage::Navigation
                             : RecordingController::SidePage::Pulse;
    });

    PanelBtnHand = new QWidget(Panel11);
    PanelBtnHand->setObjectName(QStringLiteral("PanelBtnHand"));
    auto* hand = new QVBoxLayout(PanelBtnHand);
    hand->setContentsMargins(0, 0, 0, 0);
    hand->setSpacing(2);
    BtnAutoReg = commandButton(PanelBtnHand, "BtnAutoReg");
    // clicked() carries the new checked state and is emitted for user clicks but not for
    // setChecked(), so setting the button from code does not call the controller again.
    BtnAutoReg->setCheckable(true);
    BtnStart = commandButton(PanelBtnHand, "BtnStart");
    BtnPause = commandButton(PanelBtnHand, "BtnPause");
    BtnClear = commandButton(PanelBtnHand, "BtnClear");
    BtnSave = commandButton(PanelBtnHand, "BtnSave");
    BtnStop = commandButton(PanelBtnHand, "BtnStop");
    BtnViewMs = commandButton(PanelBtnHand, "BtnViewMs");
    BtnAnalis = commandButton(PanelBtnHand, "BtnAnalis");
    for (QToolButton* b : {BtnAutoReg, BtnStart, BtnPause, BtnClear, BtnSave, BtnStop, BtnViewMs,
                           BtnAnalis})
        hand->addWidget(b);
    BtnSave->setEnabled(false);
    BtnStop->setEnabled(false);
    BtnAnalis->setEnabled(false);
    BtnAnalis->hide();
    side->addWidget(PanelBtnHand);

    connect(BtnAutoReg, &QToolButton::clicked, this, [this](bool down) { rec_->BtnAutoRegClick(down); });
    // Start and Stop go through the window's own methods, which are also the RecordingShellLink
    // entry points, so a button and the shell take the same path. The other buttons call the
    // controller directly.
    connect(BtnStart, &QToolButton::clicked, this, [this] { BtnStartClick(); });
    connect(BtnPause, &QToolButton::clicked, this, [this] { rec_->BtnPauseClick(); });
    connect(BtnClear, &QToolButton::clicked, this, [this] { rec_->BtnClearClick(); });
    connect(BtnStop, &QToolButton::clicked, this, [this] { BtnStopClick(); });
    connect(BtnSave, &QToolButton::clicked, this, [this] { rec_->BtnSaveClick(); });
    connect(BtnViewMs, &QToolButton::clicked, this, [this] { rec_->BtnViewMsClick(); });
    connect(BtnAnalis, &QToolButton::clicked, this, [this] { rec_->BtnAnalisClick(); });
}

// Does not wait for an answer: the box is opened, the caller goes on, and the box deletes itself
// when closed. Window modality needs a parent window to block, so without one the box blocks the
// whole application.
void TRegForm::showMessage(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, RecordingController::baseCaption(), text,
                                QMessageBox::Ok, parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

// Runs a nested event loop until the user answers. Only an explicit click on one of the first
// three buttons lets the close go on; every other way out of the box yields Cancel, so a dismissed
// question never discards a recording.
RecordingController::CloseChoice TRegForm::askBeforeClose(const QString& text) {
    using Choice = RecordingController::CloseChoice;
    QMessageBox box(QMessageBox::Question, RecordingController::baseCaption(), text,
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("UnsavedRecordingQuestion"));
    auto add = [&box](const QString& caption, QMessageBox::ButtonRole role, const char* name) {
        QPushButton* b = box.addButton(caption, role);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* save = add(tr("Сохранить в архиве"), QMessageBox::AcceptRole, "SaveButton");
    QPushButton* keep = add(tr("Сохранить в файл…"), QMessageBox::ActionRole, "KeepAsFileButton");
    QPushButton* discard = add(tr("Не сохранять"), QMessageBox::DestructiveRole, "DiscardButton");
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    box.setDefaultButton(save);
    // Escape and the box's close button both count as this button.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return Choice::Save;
    if (box.clickedButton() == keep) return Choice::KeepAsFile;
    if (box.clickedButton() == discard) return Choice::Discard;
    return Choice::Cancel;
}

// Copies the current hooks, replaces one and sets them all again. Passing a fresh WindowHooks
// instead would drop every hook the constructor installed.
void TRegForm::setKrvOpener(std::function<void(const UnsavedRecording&)> open) {
    RecordingController::WindowHooks hooks = rec_->hooks();
    hooks.openKrvUnsaved = std::move(open);
    rec_->setHooks(std::move(hooks));
}

// Even positions go to the two groups under Panel4, odd ones to the two under Panel5. No layout is
// installed here, so this method gives the panels and charts no geometry.
void TRegForm::buildPositionPanel(QWidget* panel2) {
    Panel4 = new QWidget(panel2);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel5 = new QWidget(panel2);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel6 = new QWidget(Panel4);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel7 = new QWidget(Panel4);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel9 = new QWidget(Panel5);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel8 = new QWidget(Panel5);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    // Each group: left, middle, right chart; the middle one takes what the outer two leave.
    struct Group {
        QWidget* panel;
        std::array<int, 3> positions;
    };
    // Each position from 0 to 11 must appear exactly once: a missing one leaves a null entry in
    // positionCharts_, a repeated one overwrites the first chart's entry.
    const Group groups[] = {{Panel6, {0, 2, 4}},
                            {Panel7, {6, 8, 10}},
                            {Panel9, {1, 3, 5}},
                            {Panel8, {7, 9, 11}}};
    for (const Group& g : groups)
        for (int p : g.positions) {
            // One index picks the name, the model and the slot in positionCharts_. Position 4, for
            // example, is the right chart of Panel6 and shows PositionCharts[4].
            auto* w = chartWidget(g.panel, RecordingController::kPositionChartNames[p],
                                  rec_->PositionCharts[static_cast<std::size_t>(p)]);
            positionCharts_[static_cast<std::size_t>(p)] = w;
            // Press and release are forwarded separately, so the controller sees both ends of a
            // click. The position is looked up from the widget when the signal arrives.
            connect(w, &ChartWidget::chartClicked, this, [this, w](const ChartMouse&) {
                rec_->PositionMouseDown(positionOf(w));
            });
            connect(w, &ChartWidget::chartReleased, this, [this, w](const ChartMouse&) {
                rec_->PositionMouseUp(positionOf(w));
            });
            connect(w, &ChartWidget::chartDoubleClicked, this, [this, w](const ChartMouse& m) {
                rec_->PositionDoubleClick(positionOf(w), m.modifiers);
            });
        }
    connect(Chart2, &ChartWidget::chartDoubleClicked, this,
            [this](const ChartMouse& m) { rec_->PositionDoubleClick(-1, m.modifiers); });
}

// Returns the chart's index, or -1 for an object that is not a position chart; callers must not
// use the result as an index unchecked.
int TRegForm::positionOf(const QObject* chart) const {
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i)
        if (positionCharts_[static_cast<std::size_t>(i)] == chart) return i;
    return -1;
}

// Four timers run from creation on: TimerParam, TimerLed, TimerPulseLed and ClockTimer. The other
// three are only prepared here and wait for the controller's hooks.
void TRegForm::buildTimers() {
    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(ms);
        return t;
    };
    TimerParam = timer("TimerParam", 350);
    TimerLed = timer("TimerLed", 300);
    TimerPulseLed = timer("TimerPulseLed", 400);
    Timer1Start = timer("Timer1Start", 7000);
    // Fires once per start; each further run needs a new request through the setTimer1Start hook.
    Timer1Start->setSingleShot(true);
    // The object name differs from the member name, so a lookup by name must use "LabelClock00".
    ClockTimer = timer("LabelClock00", 1000);
    // 30 ms gives about 33 ticks a second, so the work done in one tick has to stay short.
    TimerVievData = timer("TimerVievData", 30);
    TimerAlarm = timer("TimerAlarm", 5000);
    connect(TimerVievData, &QTimer::timeout, this, [this] { rec_->TimerVievDataTimer(); });
    connect(TimerAlarm, &QTimer::timeout, this, [this] { rec_->TimerAlarm(); });
    connect(TimerParam, &QTimer::timeout, this, [this] { rec_->TimerParam(); });
    connect(TimerLed, &QTimer::timeout, this, [this] { rec_->TimerLed(); });
    connect(TimerPulseLed, &QTimer::timeout, this, [this] { rec_->TimerPulseLed(); });
    connect(Timer1Start, &QTimer::timeout, this, [this] { rec_->Timer1Start(); });
    connect(ClockTimer, &QTimer::timeout, this, [this] {
        rec_->LabelClock00GetTime();
        syncMonitor(); // the running clock of the monitor
    });
    TimerParam->start();
    TimerLed->start();
    TimerPulseLed->start();
    ClockTimer->start();
}

void TRegForm::buildKeys() {
    // Returns the shortcut so that a caller can name it. The context limits the keys to when the
    // focus is in this window or its children, so other windows of the frame keep their own use of
    // them.
    auto key = [this](const QKeySequence& seq, auto action) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
        return s;
    };
    // The shortcut takes the key before the focused widget does, so Space reaches the controller
    // instead of pressing whichever button has the focus.
    key(QKeySequence(Qt::Key_Space), [this] { rec_->KeySpace(); })
        ->setObjectName(QStringLiteral("KeySpace"));
    key(QKeySequence(Qt::ALT | Qt::Key_Up), [this] { rec_->KeyAltUp(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Down), [this] { rec_->KeyAltDown(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { rec_->KeyAltLeft(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { rec_->KeyAltRight(); });
    key(QKeySequence(Qt::Key_Escape), [this] { rec_->KeyEscape(); })
        ->setObjectName(QStringLiteral("KeyEscape"));
}

// Called at creation and again on each language change, so it may only set texts and must not
// change any state. Both pages have to be built by then.
void TRegForm::retranslateUi() {
    setWindowTitle(rec_->caption.isEmpty() ? RecordingController::baseCaption() : rec_->caption);
    // Tabs are addressed through their page widget, so the titles stay right if the tab order
    // changes.
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), tr("Пульс"));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), tr("Навигация"));
    TabSheetReg->setWindowTitle(tr("Регистратор"));
    TabSheetMonitor->setWindowTitle(tr("Монитор"));
    PanelGauge->setToolTip(tr("Индикатор заполнения серии"));
    GaugeSeries->setToolTip(tr("Индикатор заполнения серии"));
    BtnAutoReg->setText(tr("Автопозиции"));
    BtnStart->setText(tr("Старт"));
    BtnStart->setToolTip(tr("Старт, клавиша Alt+S"));
    BtnPause->setText(tr("Пауза"));
    BtnPause->setToolTip(tr("Пауза, клавиша Пробел"));
    BtnClear->setText(tr("Очистить"));
    BtnSave->setText(tr("Сохранить в архиве"));
    BtnStop->setText(tr("Стоп"));
    BtnStop->setToolTip(tr("Стоп, клавиша  Alt+S"));
    BtnViewMs->setText(tr("Анализ"));
    BtnAnalis->setText(tr("Анализ"));
    retranslateMonitor();
}

// The window's own texts are renewed first, then the controller is told to renew its own. The
// event goes on to QWidget in every case.
void TRegForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        rec_->siLang1ChangeLanguage();
    }
    QWidget::changeEvent(event);
}

// Redraws only when the figure has changed, so frequent calls cost little. shownFigure_ starts at
// -1, which makes the first call draw for figure 1 as well as for the other one.
void TRegForm::renderFigure() {
    const int figure = rec_->Positions.figure;
    if (figure == shownFigure_) return;
    shownFigure_ = figure;
    QSvgRenderer svg(figure == 1 ? QStringLiteral(":/app/images/man.svg")
                                 : QStringLiteral(":/app/images/woman.svg"));
    // The opaque format and the white fill matter to onFigure(): whatever the drawing leaves
    // uncovered stays exactly white and counts as background.
    QImage picture(500, 500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter before the picture is copied and turned into a pixmap.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    // Kept for onFigure(), which tests clicks against the same pixels the user sees.
    figurePicture_ = picture;
    // The picture is scaled to the whole axis rectangle without keeping its proportions.
    // onFigure() scales x and y separately for that reason; a change here must be made there too.
    Chart15->axisRect()->setBackground(QPixmap::fromImage(picture), true, Qt::IgnoreAspectRatio);
    Chart15->redrawLater();
}

// Maps the click back to a picture pixel and checks its colour. With the area starting at x = 50
// and 250 wide, a click at 150 gives (150 - 50) * 500 / 250 = 200. Before the first renderFigure()
// there is no picture and every click is refused.
bool TRegForm::onFigure(const QPointF& pixel) const {
    if (figurePicture_.isNull()) return false;
    const QRect area = Chart15->axisRect()->rect();
    // The empty check also protects the divisions below from a zero width or height.
    if (area.isEmpty() || !area.contains(pixel.toPoint())) return false;
    // The picture is stretched over the axis rectangle.
    const int x = int((pixel.x() - area.left()) * figurePicture_.width() / area.width());
    const int y = int((pixel.y() - area.top()) * figurePicture_.height() / area.height());
    // Still needed after the check above, which rounds the click. With the area starting at 50 and
    // 100 wide, a click at 49.75 rounds to 50 and passes, yet maps to -0.25 * 500 / 100 = -1.25,
    // which becomes -1.
    if (!figurePicture_.rect().contains(x, y)) return false;
    // Only exact white is background, so the blended pixels along the figure's edge count as hits,
    // while a purely white spot inside the figure does not.
    return figurePicture_.pixel(x, y) != QColor(Qt::white).rgb();
}
