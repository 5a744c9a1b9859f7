// The recording window's controls bound to its controller, the links through which the
// shell and the sensor panel reach it, its close, its layout and its stored settings.

#include "app/recording/recordinglayout.h"
#include "app/recording/regform.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/childwindow.h"
#include "platform/widgets/ledpanel.h"
#include "sensor/mport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <cmath>

// Copies the controller's state into the widgets; methods that change that state, such as
// showMonitorPage, call it afterwards. Setting a tab or page may send signals that lead back here,
// and syncing_ turns such a nested call into a no-op. Nothing returns between setting and clearing
// the flag: a return added there would block every later sync.
void TRegForm::syncControls() {
    if (syncing_) return;
    syncing_ = true;
    const RecordingController& r = *rec_;
    setWindowTitle(r.caption);
    if (playIcon_.isNull()) {
        playIcon_ = style()->standardIcon(QStyle::SP_MediaPlay);
        pauseIcon_ = style()->standardIcon(QStyle::SP_MediaPause);
    }
    // QIcon has no equality operator, so the cache keys are compared, and a button that already
    // shows the icon is left alone.
    const auto showIcon = [](QToolButton* button, const QIcon& icon) {
        if (button->icon().cacheKey() != icon.cacheKey()) button->setIcon(icon);
    };
    BtnStart->setEnabled(r.startEnabled);
    showIcon(BtnStart, r.startEnabled ? playIcon_ : pauseIcon_);
    showIcon(BtnPause, r.paused() ? playIcon_ : pauseIcon_);
    BtnStop->setEnabled(r.stopEnabled);
    BtnSave->setEnabled(r.saveEnabled);
    BtnAnalis->setEnabled(r.analisEnabled);
    BtnAutoReg->setChecked(r.autoRegDown);
    BtnAutoReg->setVisible(r.autoRegVisible);
    PanelBtnHand->setVisible(r.panelBtnHandVisible);
    // navigationShown_ holds what was last applied, so the tab is touched only on a change. The
    // choice of the side page below relies on the updated value.
    if (r.navigationTabVisible != navigationShown_) {
        navigationShown_ = r.navigationTabVisible;
        PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), navigationShown_);
    }
    // The navigation sheet is taken only while its tab is shown; otherwise TabSheet1 stands in,
    // even if sidePage still says Navigation.
    QWidget* side = r.sidePage == RecordingController::SidePage::Navigation && navigationShown_
                        ? TabSheet2
                        : TabSheet1;
    if (PageControl1->currentWidget() != side) PageControl1->setCurrentWidget(side);
    QWidget* task = r.taskPage == RecordingController::TaskPage::Monitor ? TabSheetMonitor
                                                                           : TabSheetReg;
    // In full screen setFullScreenMonitor has taken TabSheetMonitor out of this stack. indexOf
    // then gives -1 and the switch is skipped; restoreMonitorPage syncs again once the page is
    // back.
    if (PageTaskControl->currentWidget() != task && PageTaskControl->indexOf(task) >= 0)
        PageTaskControl->setCurrentWidget(task);
    if (Lamp.Color() != r.lamp.colorValue() || !Lamp.Control()) Lamp.SetColor(r.lamp.colorValue());
    LabelClock->setText(r.clockText);
    GaugeSeries->setValue(r.gaugeValue);
    PanelGauge->setVisible(r.gaugeVisible);
    renderFigure();
    syncMonitor();
    syncing_ = false;
}

// --- RecordingShellLink ----------------------------------------------------------------

void TRegForm::setSensorPort(TMPort* port) {
    rec_->SensorPort = port;
}

bool TRegForm::monitorPageShown() const {
    return rec_->taskPage == RecordingController::TaskPage::Monitor;
}

// Only the state is set here, and syncControls turns the stack to match. Turning PageTaskControl
// directly would last no longer than the next sync.
void TRegForm::showMonitorPage() {
    rec_->taskPage = RecordingController::TaskPage::Monitor;
    syncControls();
}

void TRegForm::showRecorderPage() {
    rec_->taskPage = RecordingController::TaskPage::Recorder;
    syncControls();
}

bool TRegForm::fullScreenMonitor() const {
    return rec_->fullScreenMonitor;
}


void TRegForm::BtnStartClick() {
    rec_->BtnStartClick();
}

void TRegForm::BtnStopClick() {
    rec_->BtnStopClick();
}

int TRegForm::FirstEmptyChannel() {
    return rec_->Positions.FirstEmptyChannel();
}

void TRegForm::SelectChannel(int position) {
    rec_->Positions.SelectChannel(position);
    syncControls();
}

void TRegForm::setAutoRegDown() {
    rec_->autoRegDown = true;
    syncControls();
}

bool TRegForm::autoRegDown() const {
    return rec_->autoRegDown;
}

void TRegForm::BindPatient(int ID, double CREATED, const QString& FIO, int GENDER, double BORN) {
    rec_->BindPatient(ID, CREATED, FIO, GENDER, BORN);
}

void TRegForm::UpdateCaptionAndMethod(int force) {
    rec_->UpdateCaptionAndMethod(force);
}

// --- SensorRecordingLink ---------------------------------------------------------------

bool TRegForm::runRequested() const {
    return rec_->RunRequested != 0;
}

void TRegForm::clearRunRequested() {
    rec_->RunRequested = 0;
}

void TRegForm::AcceptSampleBlock(TMPort* port) {
    rec_->AcceptSampleBlock(port);
}

// --- closing ---------------------------------------------------------------------------

bool TRegForm::FormCloseQuery(bool applicationEnding) {
    // Without applicationEnding this only answers the question; storing and FormClose are then
    // left to closeEvent, which asks the controller again.
    const bool allowed = rec_->FormCloseQuery();
    // At the application's end the window is freed without a close of its own.
    if (allowed && applicationEnding) {
        storage_->save();
        rec_->FormClose();
    }
    return allowed;
}

// On consent the settings are stored before the controller's FormClose, the same order as in
// FormCloseQuery, because the bound getters read the controller's charts as well as the widgets.
void TRegForm::closeEvent(QCloseEvent* event) {
    if (!rec_->FormCloseQuery()) {
        // A start is running (the window closes once it has ended), or the user kept the
        // window for its recording.
        event->ignore();
        return;
    }
    storage_->save();
    rec_->FormClose();
    event->accept();
}

// --- layout ----------------------------------------------------------------------------

QWidget* TRegForm::frameWidget() {
    // Inside the main frame it is the sub-window that has a place in the child area; the form's
    // own pos() would be its offset within that frame. Without such a parent the form is its own
    // frame.
    QWidget* p = parentWidget();
    return p && p->inherits("QMdiSubWindow") ? p : this;
}

// Places the window at its first show only, so a later show leaves it where the user has moved it.
void TRegForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_) return;
    placed_ = true;
    // At the stored place, as far as the window stays wholly inside the child area.
    if (QMdiSubWindow* sub = childwindow::frameOf(this); sub && sub->mdiArea())
        sub->setGeometry(childwindow::fitInside(sub->mdiArea()->viewport()->size(),
                                                QPoint(placedLeft_, placedTop_), sub->size(),
                                                sub->minimumSizeHint()));
    else
        frameWidget()->move(placedLeft_, placedTop_);
    // ArrangePanels returns early while the form is hidden, so any resize before the first show
    // had no effect; this call makes up for it.
    ArrangePanels(0);
}

void TRegForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangePanels(0);
}

// Dragging the splitter resizes Panel2 but not the form, so resizeEvent would miss it. The event
// is only watched here and passed on to the base class.
bool TRegForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel2 && event->type() == QEvent::Resize) placePositionCharts();
    return QWidget::eventFilter(watched, event);
}

// Settles the heights of the recorder and Panel2, then places the charts. The first pass waits for
// the splitter's real size and takes the stored height or the default share. After that the
// splitter's current sizes are the input, so a split dragged by the user stays unless
// ArrangeRecorderPanels corrects it.
void TRegForm::ArrangePanels(int force) {
    const QList<int> sizes = RegSplitter->sizes();
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    if (total <= 0 || !isVisible()) return; // not laid out yet
    RecorderPanelSizes in;
    // A stored height is taken once, at the first layout. Without one the recorder gets
    // three fifths over the positions at the window's real size: the split of the built
    // splitter would leave it to shrink alone, down to a strip in a laptop's window.
    const bool laidOut = std::abs(total + RegSplitter->handleWidth() - RegSplitter->height()) <= 2;
    // The sizes leave out the handle: 420 and 275 with a handle of 5 match a splitter 700 high,
    // and a difference of up to two pixels still passes.
    if (!laidOut && !splitChosen_) return;
    // A total of 700 gives Panel2 280 and leaves 420 to the recorder.
    if (!splitChosen_ && panel2Height_ <= 0) panel2Height_ = total * 2 / 5;
    splitChosen_ = true;
    // A height that does not fit falls back to the present split: a stored 900 in a total of 700
    // is passed over.
    in.panel2Height = panel2Height_ > 0 && panel2Height_ < total ? panel2Height_ : sizes[1];
    in.panel10Height = total - in.panel2Height;
    in.panel2Width = Panel2->width();
    // Spent now; the next call starts from the splitter's own sizes.
    panel2Height_ = 0;
    const RecorderPanelLayout out = ArrangeRecorderPanels(in, force);
    if (out.panel2Height != sizes[1] && out.panel2Height < total)
        RegSplitter->setSizes({total - out.panel2Height, out.panel2Height});
    // Needed even when the split stays as it was, since no resize of Panel2 then brings
    // eventFilter here.
    placePositionCharts();
}

void TRegForm::placePositionCharts() {
    const int w = Panel2->width();
    const int h = Panel2->height();
    // Only the two widths of the result are used, so the heights passed in are mere placeholders.
    const RecorderPanelLayout l = ArrangeRecorderPanels({1, 1, w}, 0);
    const int upper = h / 2;
    Panel4->setGeometry(0, 0, w, upper);
    // The lower row takes the remainder, so an odd height leaves no gap: 301 splits into 150 and
    // 151. The right half of a row does the same with the width.
    Panel5->setGeometry(0, upper, w, h - upper);
    auto row = [&](QWidget* left, QWidget* right, int rowHeight) {
        left->setGeometry(0, 0, l.halfWidth, rowHeight);
        right->setGeometry(l.halfWidth, 0, w - l.halfWidth, rowHeight);
    };
    row(Panel6, Panel7, upper);
    row(Panel9, Panel8, h - upper);
    // Keeps the fields that bindStorage hands to bindInt in step with the widths on screen.
    panel6Width_ = Panel6->width();
    panel9Width_ = Panel9->width();
    // Three charts side by side. The outer two are capped at a third, so the middle one is never
    // narrower than they are: in a panel of 300, an outerWidth of 90 gives 90, 120, 90, and one of
    // 120 gives 100 each.
    auto group = [&](QWidget* panel, int a, int b, int c) {
        const int pw = panel->width();
        const int ph = panel->height();
        const int outer = std::min(l.outerWidth, pw / 3);
        positionCharts_[static_cast<std::size_t>(a)]->setGeometry(0, 0, outer, ph);
        positionCharts_[static_cast<std::size_t>(b)]->setGeometry(outer, 0, pw - 2 * outer, ph);
        positionCharts_[static_cast<std::size_t>(c)]->setGeometry(pw - outer, 0, outer, ph);
    };
    // Even indices fill the upper row and odd ones the lower, so chart 0 stands over chart 1, and
    // so on up to 10 over 11.
    group(Panel6, 0, 2, 4);
    group(Panel7, 6, 8, 10);
    group(Panel9, 1, 3, 5);
    group(Panel8, 7, 9, 11);
}

// --- stored settings -------------------------------------------------------------------

namespace {

// Writes minimum, maximum and the automatic flag in the order readAxis expects; the two must
// change together.
QString axisText(const ChartAxis& a) {
    return QString::fromStdString(numtext::formatShortest(a.minimum)) + QLatin1Char(';') +
           QString::fromStdString(numtext::formatShortest(a.maximum)) + QLatin1Char(';') +
           (a.automatic ? QLatin1String("1") : QLatin1String("0"));
}

// Writes to the axis only after all three parts have passed. "0;100;0" gives a fixed axis, while
// "100;100;0" is refused because the minimum must lie below the maximum.
bool readAxis(const QString& text, ChartAxis& a) {
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 3) return false;
    const auto lo = numtext::parseDouble(parts[0].trimmed().toStdString());
    const auto hi = numtext::parseDouble(parts[1].trimmed().toStdString());
    const auto automatic = FormStorage::parseBool(parts[2].trimmed());
    if (!lo || !hi || !automatic || !std::isfinite(*lo) || !std::isfinite(*hi) || !(*lo < *hi))
        return false;
    a.minimum = *lo;
    a.maximum = *hi;
    a.automatic = *automatic;
    return true;
}

} // namespace

// Gives each key a way to produce its text and a way to take one back, where false means the text
// is refused. The lambdas hold the form and pointers to its fields, so they must not be called
// once the form is gone.
void TRegForm::bindStorage() {
    FormStorage& s = *storage_;
    // The position only, of the frame the window sits in (its sub-window in the main frame).
    for (auto [key, member] : {std::pair{"Left", &placedLeft_}, std::pair{"Top", &placedTop_}}) {
        int* target = member;
        const bool left = QLatin1String(key) == QLatin1String("Left");
        s.bind(
            QLatin1String(key),
            [this, left] {
                // Reads where the frame is now, while the setter below fills the field that the
                // first showEvent uses.
                const QPoint at = frameWidget()->pos();
                return QString::number(left ? at.x() : at.y());
            },
            [target](const QString& t) {
                const auto v = FormStorage::parseWhole(t);
                // Both ends are included: -100 is taken, -101 is not.
                if (!v || *v < -100 || *v > 10000) return false;
                *target = *v;
                return true;
            });
    }
    auto withinHeight = [](int v) { return v > 0 && v <= 10000; };
    s.bind(
        QStringLiteral("Panel2.Height"),
        [this] {
            // As the layout rule would leave it: a window that never had its size must not
            // store a strip of a position panel.
            const int h = Panel2->height();
            const int total = RegSplitter->height();
            return QString::number(ArrangeRecorderPanels({total - h, h, Panel2->width()}, 0)
                                       .panel2Height);
        },
        [this, withinHeight](const QString& t) {
            const auto v = FormStorage::parseWhole(t);
            if (!v || !withinHeight(*v) || *v >= height()) return false;
            // Only noted here; ArrangePanels takes it up once the splitter has its real size.
            panel2Height_ = *v;
            return true;
        });
    s.bindInt(QStringLiteral("Panel6.Width"), &panel6Width_,
              [this](int v) { return v > 0 && v <= width(); });
    s.bindInt(QStringLiteral("Panel9.Width"), &panel9Width_,
              [this](int v) { return v > 0 && v <= width(); });
    s.bind(
        QStringLiteral("Panel11.Width"),
        [this] {
            // Raised to the minimum, because the setter below would refuse a smaller width when
            // reading it back.
            return QString::number(std::max(Panel11->width(), Panel11->minimumSizeHint().width()));
        },
        [this](const QString& t) {
            const auto v = FormStorage::parseWhole(t);
            if (!v || *v < Panel11->minimumSizeHint().width() || *v >= width()) return false;
            panel11Width_ = *v;
            Panel10->setSizes({width() - *v, *v});
            return true;
        });
    for (auto [key, id] : {std::pair{"Chart1.BottomAxis", AxisId::Bottom},
                           std::pair{"Chart1.LeftAxis", AxisId::Left}}) {
        const AxisId axisId = id;
        s.bind(
            QLatin1String(key), [this, axisId] { return axisText(rec_->Chart1.axis(axisId)); },
            [this, axisId](const QString& t) {
                // A copy is parsed, so a refused text leaves the chart's axis as it was.
                ChartAxis a = rec_->Chart1.axis(axisId);
                if (!readAxis(t, a)) return false;
                rec_->Chart1.axis(axisId) = a;
                if (axisId == AxisId::Left) rec_->applyDimLeftLook();
                return true;
            });
    }
    s.bind(
        QStringLiteral("Chart16.BottomAxis"),
        [this] { return axisText(rec_->Chart16.axis(AxisId::Bottom)); },
        [this](const QString& t) {
            ChartAxis a = rec_->Chart16.axis(AxisId::Bottom);
            // Stricter than for Chart1: the axis must be fixed, start at 0 and end between 100 and
            // a million. "0;500;0" passes, "0;50;0" does not.
            if (!readAxis(t, a) || a.automatic || a.minimum != 0 || a.maximum < 100 ||
                a.maximum > 1e6)
                return false;
            rec_->Chart16.axis(AxisId::Bottom) = a;
            // The top axis has no key here; it takes the same range so that both edges of the
            // chart agree.
            rec_->Chart16.axis(AxisId::Top).setMinMax(a.minimum, a.maximum);
            return true;
        });
    for (auto [key, which] : {std::pair{"Series13.Active", 13}, std::pair{"Series34.Active", 34}}) {
        const int n = which;
        // Looks the series up at each call instead of holding its pointer, so it follows whatever
        // the controller has there at that time.
        auto series = [this, n] { return n == 13 ? rec_->Series13 : rec_->Series34; };
        s.bind(
            QLatin1String(key),
            [series] { return series()->active() ? QStringLiteral("1") : QStringLiteral("0"); },
            [series](const QString& t) {
                const auto v = FormStorage::parseBool(t.trimmed());
                if (!v) return false;
                series()->setActive(*v);
                return true;
            });
    }
    // Splits by the width the field holds now, so the panes have a defined split even if no stored
    // width is accepted.
    Panel10->setSizes({width() - panel11Width_, panel11Width_});
}
