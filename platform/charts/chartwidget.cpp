/*
 * Draws a ChartModel on a QCustomPlot and turns mouse input into signals carrying chart
 * coordinates. Model changes, resizes and a postponed first draw go through schedule, which leads
 * to one redrawNow on the next pass of the event loop. redrawNow brings the binder in line with
 * the model, applies the full-screen state and then replots. The widget shows its own model until
 * setModel supplies another.
 */
#include "platform/charts/chartwidget.h"

#include <QTimer>

ChartWidget::ChartWidget(QWidget* parent)
    : QCustomPlot(parent), own_(std::make_unique<ChartModel>()), binder_(*this, true) {
    // Without tracking, Qt sends moves only while a button is held, and the cursor tools that
    // follow the mouse would stand still.
    setMouseTracking(true);
    attach(own_.get());
}

ChartWidget::~ChartWidget() {
    // The listener captures this, so it must be gone before the widget is, as a model passed to
    // setModel may live on.
    if (model_) model_->removeListener(listener_);
}

// Null goes back to the widget's own model, which is kept alive, with its contents, while another
// one is shown.
void ChartWidget::setModel(ChartModel* model) {
    attach(model ? model : own_.get());
}

void ChartWidget::attach(ChartModel* model) {
    // listener_ belongs to the old model, so it has to be removed before model_ is replaced.
    if (model_) model_->removeListener(listener_);
    model_ = model;
    binder_.reset();
    listener_ = model_->addListener([this](ChartChange) { schedule(); });
    schedule();
}

void ChartWidget::schedule() {
    // Fifty changes within one event handler lead to a single redraw.
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before drawing, so a change made during the redraw can schedule another one.
        scheduled_ = false;
        redrawNow();
    });
}

void ChartWidget::redrawNow() {
    binder_.sync(*model_);
    applyFullScreen();
    // The paint buffers of an empty area cannot be painted on: every layer would warn.
    if (width() <= 0 || height() <= 0) {
        // The binder is already in step with the model; only the replot is owed, and showEvent
        // picks that up from this flag.
        pending_ = true;
        return;
    }
    pending_ = false;
    replot(QCustomPlot::rpImmediateRefresh);
}

QSize ChartWidget::minimumSizeHint() const { return {kMinimumWidth, kMinimumHeight}; }

QSize ChartWidget::sizeHint() const { return {2 * kMinimumWidth, 2 * kMinimumHeight}; }

void ChartWidget::applyFullScreen() {
    bool want = false;
    for (const ChartTool& t : model_->settings().tools)
        if (t.kind == ToolKind::FullScreen && t.active) want = true;
    // The window and the signal are touched only when the wanted state changes, since this runs on
    // every redraw.
    if (want == fullScreen_) return;
    fullScreen_ = want;
    // A hidden window is left alone because showFullScreen or showNormal would make it appear. The
    // state is still recorded and the signal sent.
    if (QWidget* w = window(); w && w->isVisible()) {
        if (want)
            w->showFullScreen();
        else
            w->showNormal();
    }
    emit fullScreenChanged(want);
}

double ChartWidget::pixelToX(double px, AxisId axis) const {
    return binder_.plotAxis(axis)->pixelToCoord(px);
}

double ChartWidget::pixelToY(double py, AxisId axis) const {
    return binder_.plotAxis(axis)->pixelToCoord(py);
}

// Returns the series index and the cell index, or -1 for both. Series are tried from last to
// first, and the pixel is converted anew for each because every series names its own axes.
std::pair<int, int> ChartWidget::cellAt(const QPointF& pixel) const {
    for (int i = model_->seriesCount() - 1; i >= 0; --i) {
        const ChartSeries* s = model_->series(i);
        if (!s->active() || s->kind() != SeriesKind::ColorGrid) continue;
        const double x = pixelToX(pixel.x(), s->style().horizontalAxis);
        const double z = pixelToY(pixel.y(), s->style().verticalAxis);
        const int cell = s->cellAt(x, z);
        if (cell >= 0) return {i, cell};
    }
    return {-1, -1};
}

ChartMouse ChartWidget::mouseAt(const QPointF& pos, Qt::MouseButton button,
                                Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) const {
    ChartMouse m;
    m.pixel = pos;
    m.x = pixelToX(pos.x());
    m.y = pixelToY(pos.y());
    m.button = button;
    m.buttons = buttons;
    m.modifiers = mods;
    return m;
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    const QPointF pos = event->position();
    // An axis arrow takes the press for itself: neither chartClicked nor cellClicked follows,
    // though the release is still reported.
    for (const auto& hit : binder_.axisArrowHits()) {
        if (hit.rect.contains(pos)) {
            emit axisArrowClicked(hit.tool, hit.atStart);
            return;
        }
    }
    emit chartClicked(mouseAt(pos, event->button(), event->buttons(), event->modifiers()));
    // Looked up after chartClicked, so it sees what directly connected slots have changed in the
    // model.
    const auto cell = cellAt(pos);
    if (cell.first >= 0) emit cellClicked(cell.first, cell.second);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    emit chartReleased(
        mouseAt(event->position(), event->button(), event->buttons(), event->modifiers()));
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QCustomPlot::mouseDoubleClickEvent(event);
    emit chartDoubleClicked(
        mouseAt(event->position(), event->button(), event->buttons(), event->modifiers()));
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    const ChartMouse m =
        mouseAt(event->position(), Qt::NoButton, event->buttons(), event->modifiers());
    {
        // The inner block ends the batch before chartMoved is emitted, so slots run outside it.
        ChartModel::Batch batch(*model_);
        const auto& tools = model_->settings().tools;
        for (int i = 0; i < static_cast<int>(tools.size()); ++i) {
            const ChartTool& t = tools[static_cast<std::size_t>(i)];
            if (t.kind == ToolKind::Cursor && t.active && t.followMouse)
                model_->setToolPosition(i, m.x, m.y);
        }
    }
    emit chartMoved(m);
}

void ChartWidget::wheelEvent(QWheelEvent* event) {
    QCustomPlot::wheelEvent(event);
    ChartMouse m = mouseAt(event->position(), Qt::NoButton, event->buttons(), event->modifiers());
    m.wheelDelta = event->angleDelta().y();
    emit chartWheel(m);
}

void ChartWidget::leaveEvent(QEvent* event) {
    QCustomPlot::leaveEvent(event);
    emit chartLeft();
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
    // The library would replot here, inside the resize, while the layouts around the chart
    // are still placing widgets; the draw waits for the next pass of the event loop, once
    // for a whole series of resizes.
    Q_UNUSED(event);
    // The base handler is not called, so the viewport has to be updated here.
    setViewport(rect());
    if (width() > 0 && height() > 0) schedule();
}

void ChartWidget::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (pending_) schedule();
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && fullScreen_) {
        // Every full-screen tool is switched off, because a single active one would keep the
        // window full screen. Calling redrawNow directly applies this at once, and the key is not
        // passed on.
        for (ChartTool& t : model_->editSettings().tools)
            if (t.kind == ToolKind::FullScreen) t.active = false;
        redrawNow();
        return;
    }
    QCustomPlot::keyPressEvent(event);
}
