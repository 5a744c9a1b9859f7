// The recording window's monitor page: the sweeps, the rate trend and histogram, the rate
// and the large buttons, all on a background chart that carries the full-screen tool. In
// full screen the page sits in a frameless top-level window of its own, since the window
// of a child of the main frame is the main window itself.

#include "app/recording/regform.h"
#include "platform/charts/chartwidget.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The white text is set through the palette, so a caller can recolour a label afterwards, as
// buildMonitorPage does with LabelBpm.
QLabel* monitorLabel(QWidget* parent, const char* name, int pointSize, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// A 3-D panel with its label: the label's text on a gradient around its middle colour.
QPushButton* monitorButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(44);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = b->font();
    f.setPointSize(12);
    f.setBold(true);
    b->setFont(f);
    // Neither a click nor the Tab key gives the button the focus, so it does not receive key
    // presses; Space and Escape are shortcuts of the full-screen window.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An invalid colour stands for a button without a highlight and gives a flat grey, sunken look. A
// valid one gives a raised look with that colour halfway down the gradient: QColor(0, 128, 0) puts
// #008000 in place of %1.
QString buttonStyle(const QColor& middle) {
    if (!middle.isValid())
        return QStringLiteral("QPushButton { color: white; background: #505050; "
                              "border: 2px inset #808080; border-radius: 4px; }");
    return QStringLiteral("QPushButton { color: white; border: 2px outset #808080; "
                          "border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, "
                          "y2:1, stop:0 #a0a0a0, stop:0.5 %1, stop:1 #303030); }")
        .arg(middle.name());
}

// QLabel has no click signal. A plain callback supplies one without the class needing Q_OBJECT; an
// empty callback is passed over.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && clicked) clicked();
    }
};

} // namespace

// Builds the page with ChartMonitor filling it and everything else laid out on top of that chart.
// Because it all hangs below TabSheetMonitor, full screen has to move only that one widget. Must
// run before retranslateMonitor and syncMonitor, which use the pointers set here unchecked.
void TRegForm::buildMonitorPage() {
    RecordingController& r = *rec_;
    auto* page = new QVBoxLayout(TabSheetMonitor);
    page->setContentsMargins(0, 0, 0, 0);
    ChartMonitor = new ChartWidget(TabSheetMonitor);
    ChartMonitor->setObjectName(QStringLiteral("ChartMonitor"));
    // The model is a member of the controller and the widget gets its address, so the controller
    // has to outlive the widget's use of it. The same holds for the other three charts.
    ChartMonitor->setModel(&r.ChartMonitor);
    page->addWidget(ChartMonitor);
    connect(ChartMonitor, &ChartWidget::fullScreenChanged, this,
            [this](bool on) { monitorFullScreenChanged(on); });

    // Row 0 holds the heading and row 3 the buttons, both across two columns; between them Chart16
    // stands on the left and the side box on the right.
    auto* grid = new QGridLayout(ChartMonitor);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);

    auto* head = new QHBoxLayout;
    auto* title = new ClickLabel(ChartMonitor);
    title->setObjectName(QStringLiteral("Label_O_VEZ"));
    {
        QFont f = title->font();
        f.setPointSize(16);
        f.setBold(true);
        title->setFont(f);
        QPalette p = title->palette();
        p.setColor(QPalette::WindowText, QColor(255, 255, 0));
        title->setPalette(p);
    }
    title->clicked = [this] { rec_->Label_O_VEZClick(); };
    Label_O_VEZ = title;
    RxClock1 = monitorLabel(ChartMonitor, "RxClock1", 14, true);
    Label4 = monitorLabel(ChartMonitor, "Label4", 11);
    LabelMtime = monitorLabel(ChartMonitor, "LabelMtime", 14, true);
    // Stays hidden until syncMonitor finds labelMtimeVisible set.
    LabelMtime->hide();
    head->addWidget(Label_O_VEZ);
    head->addStretch(1);
    head->addWidget(RxClock1);
    head->addSpacing(16);
    head->addWidget(Label4);
    head->addWidget(LabelMtime);
    grid->addLayout(head, 0, 0, 1, 2);

    Chart16 = new ChartWidget(ChartMonitor);
    Chart16->setObjectName(QStringLiteral("Chart16"));
    Chart16->setModel(&r.Chart16);
    grid->addWidget(Chart16, 1, 0, 2, 1);
    connect(Chart16, &ChartWidget::chartDoubleClicked, this,
            [this](const ChartMouse& m) { rec_->Chart16DblClick(m.modifiers); });
    // One signal serves both axis tools, told apart by name; other names are ignored. The
    // controller gets the flag inverted: true for the arrow at the axis end, false for the one at
    // its start.
    connect(Chart16, &ChartWidget::axisArrowClicked, this,
            [this](const QString& tool, bool atStart) {
                if (tool == QLatin1String("DimLeftM"))
                    rec_->DimLeftMClick(!atStart);
                else if (tool == QLatin1String("DimBottomM"))
                    rec_->DimBottomMClick(!atStart);
            });

    auto* side = new QVBoxLayout;
    Label8 = monitorLabel(ChartMonitor, "Label8", 12);
    auto* rateRow = new QHBoxLayout;
    LabelBpm = monitorLabel(ChartMonitor, "LabelBpm", 40, true);
    {
        QPalette p = LabelBpm->palette();
        p.setColor(QPalette::WindowText, QColor(255, 64, 64));
        LabelBpm->setPalette(p);
    }
    Label7 = monitorLabel(ChartMonitor, "Label7", 14);
    rateRow->addWidget(LabelBpm);
    rateRow->addWidget(Label7, 0, Qt::AlignBottom);
    rateRow->addStretch(1);
    LabelEm = monitorLabel(ChartMonitor, "LabelEm", 12);
    Label5 = monitorLabel(ChartMonitor, "Label5", 11);
    Chart20 = new ChartWidget(ChartMonitor);
    Chart20->setObjectName(QStringLiteral("Chart20"));
    Chart20->setModel(&r.Chart20);
    Chart18 = new ChartWidget(ChartMonitor);
    Chart18->setObjectName(QStringLiteral("Chart18"));
    Chart18->setModel(&r.Chart18);
    side->addWidget(Label8);
    side->addLayout(rateRow);
    side->addWidget(LabelEm);
    side->addWidget(Label5);
    side->addWidget(Chart20, 1);
    side->addWidget(Chart18, 1);
    auto* sideBox = new QWidget(ChartMonitor);
    sideBox->setObjectName(QStringLiteral("MonitorSide"));
    // Setting the layout also makes sideBox the parent of the labels and charts in it, which were
    // created as children of ChartMonitor.
    sideBox->setLayout(side);
    // With the side fixed and column 0 stretching, Chart16 takes up all the change in width.
    sideBox->setFixedWidth(300);
    grid->addWidget(sideBox, 1, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    using B = RecordingController::MonitorButton;
    // Each entry holds the address of a member pointer, so the loop can create the button and
    // store it in the form at once.
    const std::pair<QPushButton**, std::pair<const char*, B>> list[] = {
        {&BtnStartM, {"BtnStartM", B::Start}}, {&BtnPauseM, {"BtnPauseM", B::Pause}},
        {&BtnStopM, {"BtnStopM", B::Stop}},    {&BtnSensor, {"BtnSensor", B::Sensor}},
        {&BtnExitM, {"BtnExitM", B::Exit}}};
    for (const auto& [member, info] : list) {
        QPushButton* b = monitorButton(ChartMonitor, info.first);
        const B which = info.second;
        // Press and release are reported separately instead of as one click, so the controller
        // learns of both ends of a press.
        connect(b, &QPushButton::pressed, this, [this, which] { rec_->MonitorButtonDown(which); });
        connect(b, &QPushButton::released, this, [this, which] { rec_->MonitorButtonUp(which); });
        buttons->addWidget(b);
        *member = b;
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
}

// Sets the texts that depend on the language alone. BtnSensor is left out because its text comes
// from the controller through syncMonitor.
void TRegForm::retranslateMonitor() {
    Label_O_VEZ->setText(tr("Монитор пульса"));
    Label8->setText(tr("Частота пульса"));
    Label7->setText(tr("Bpm"));
    // The form's text breaks its line with CR LF; the catalogues hold it with LF alone.
    Label5->setText(tr("Вариация частоты \nпульса, bpm").replace(QLatin1Char('\n'),
                                                                  QLatin1String("\r\n")));
    Label4->setText(tr("T, сек."));
    BtnStartM->setText(tr("Старт"));
    BtnPauseM->setText(tr("Пауза"));
    BtnStopM->setText(tr("Стоп"));
    BtnExitM->setText(tr("Закрыть"));
    rec_->Chart20.editSettings().title = QStringList{tr("Вариация частоты"), tr("пульса, bpm")};
}

// The monitor's share of syncControls. It also runs while the page is in its full-screen window,
// as it addresses the widgets directly and not through the stack.
void TRegForm::syncMonitor() {
    const RecordingController& r = *rec_;
    LabelBpm->setText(r.LabelBpm);
    LabelEm->setText(r.LabelEm);
    LabelMtime->setText(r.LabelMtime);
    LabelMtime->setVisible(r.labelMtimeVisible);
    if (BtnSensor->text() != r.LabelBtnSensor) BtnSensor->setText(r.LabelBtnSensor);
    const std::pair<QPushButton*, QColor> colours[] = {{BtnStartM, r.btnStartMColor},
                                                       {BtnPauseM, r.btnPauseMColor},
                                                       {BtnStopM, r.btnStopMColor},
                                                       {BtnExitM, r.btnExitMColor},
                                                       {BtnSensor, r.btnSensorColor}};
    // Setting a style sheet makes Qt work out the widget's style anew, so the text is compared
    // first and set only when the colour has changed.
    for (const auto& [b, c] : colours) {
        const QString style = buttonStyle(c);
        if (b->styleSheet() != style) b->setStyleSheet(style);
    }
    // The clock shows the time of the latest sync, so it moves on only as often as syncControls is
    // called.
    RxClock1->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

// --- full screen -------------------------------------------------------------------------

void TRegForm::setFullScreenMonitor(bool on) {
    // Returns when there is nothing to change. A request to switch on still goes through if the
    // flag is already set but the window has not been built, so the flag alone is enough to ask
    // for it.
    if (on == rec_->fullScreenMonitor && (!on || monitorTop_)) return;
    rec_->fullScreenMonitor = on;
    if (on) {
        if (!monitorTop_) {
            // Qt::Window makes it a top-level window despite its parent, and the parent still
            // deletes it. It is built once; leaving full screen only hides it.
            monitorTop_ = new QWidget(this, Qt::Window | Qt::FramelessWindowHint);
            monitorTop_->setObjectName(QStringLiteral("MonitorFullScreen"));
            monitorTop_->setWindowTitle(windowTitle());
            auto* l = new QVBoxLayout(monitorTop_);
            l->setContentsMargins(0, 0, 0, 0);
            // The window's keys, in the page's own window too.
            auto key = [this](const QKeySequence& seq, auto action) {
                // A QShortcut works by default only in its parent's window, so these two act while
                // the full-screen window is the active one.
                auto* s = new QShortcut(seq, monitorTop_);
                connect(s, &QShortcut::activated, this, action);
            };
            key(QKeySequence(Qt::Key_Space), [this] { rec_->KeySpace(); });
            key(QKeySequence(Qt::Key_Escape), [this] { setFullScreenMonitor(false); });
        }
        // Taking a page out of a stacked widget hides it without deleting it, which is why it
        // needs a show() of its own after the move.
        PageTaskControl->removeWidget(TabSheetMonitor);
        monitorTop_->layout()->addWidget(TabSheetMonitor);
        TabSheetMonitor->show();
        monitorTop_->show();
    }
    // Brings the chart's own tool into line with the flag before the redraw, whichever way the
    // change was asked for.
    for (ChartTool& t : rec_->ChartMonitor.editSettings().tools)
        if (t.kind == ToolKind::FullScreen) t.active = on;
    ChartMonitor->redrawNow();
    if (!on) restoreMonitorPage();
}

// Handles leaving only; going to full screen is done by setFullScreenMonitor.
void TRegForm::monitorFullScreenChanged(bool on) {
    if (on) return;
    // Esc on the chart switched the tool off.
    rec_->fullScreenMonitor = false;
    restoreMonitorPage();
}

void TRegForm::restoreMonitorPage() {
    // Both ways out of full screen end here, so a second call must do no harm: once the page is
    // back in the stack, or if the window was never built, nothing is done.
    if (!monitorTop_ || TabSheetMonitor->parentWidget() == PageTaskControl) return;
    monitorTop_->layout()->removeWidget(TabSheetMonitor);
    // Inserting gives the page the stack as its parent again, which is what the check above looks
    // for.
    PageTaskControl->insertWidget(1, TabSheetMonitor);
    monitorTop_->hide();
    // While the page was away syncControls could not select it, so the stack is now turned to
    // whatever taskPage says.
    syncControls();
}
