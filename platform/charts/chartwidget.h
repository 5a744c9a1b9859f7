#pragma once
// Shows a chart model live. Changes to the model are collected and drawn once on
// the next pass of the event loop, so a window may change thousands of points per
// tick. Mouse events arrive with chart coordinates.

#include "platform/charts/chartmodel.h"
#include "platform/charts/chartplot.h"

#include <qcustomplot.h>

#include <memory>

struct ChartMouse {
    QPointF pixel;
    double x = 0.0; // bottom-axis coordinate
    double y = 0.0; // left-axis coordinate
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int wheelDelta = 0;
};

class ChartWidget : public QCustomPlot {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    ChartModel& model() { return *model_; }
    const ChartModel& model() const { return *model_; }
    // Shows another model (not owned; it must outlive the widget or be replaced
    // first); nullptr goes back to the widget's own.
    void setModel(ChartModel* model);

    // Brings the plot in line with the model and draws it now; a chart without an area
    // only remembers that it has to draw once it has one.
    void redrawNow();
    // The same on the next pass of the event loop, once for any number of calls.
    void redrawLater() { schedule(); }

    // Fixed, whatever the plot shows: a hint that followed the tick labels and the legend
    // would make every replot ask the layouts around the chart for another pass.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The least area a chart is drawn in and can be read at.
    static constexpr int kMinimumWidth = 120;
    static constexpr int kMinimumHeight = 80;
    // Coordinates of a pixel on the given axes.
    double pixelToX(double px, AxisId axis = AxisId::Bottom) const;
    double pixelToY(double py, AxisId axis = AxisId::Left) const;
    // Colour-grid cell under a pixel: series and point index, or (-1, -1).
    std::pair<int, int> cellAt(const QPointF& pixel) const;

signals:
    void chartClicked(const ChartMouse& m);
    void chartReleased(const ChartMouse& m);
    void chartDoubleClicked(const ChartMouse& m);
    void chartMoved(const ChartMouse& m);
    void chartWheel(const ChartMouse& m);
    void chartLeft();
    void cellClicked(int seriesIndex, int pointIndex);
    void axisArrowClicked(const QString& toolName, bool atStart);
    // The full-screen tool was switched on or off (also by Esc from full screen).
    void fullScreenChanged(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void attach(ChartModel* model);
    void schedule();
    void applyFullScreen();
    ChartMouse mouseAt(const QPointF& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers mods) const;

    std::unique_ptr<ChartModel> own_;
    ChartModel* model_ = nullptr;
    int listener_ = 0;
    bool scheduled_ = false;
    bool fullScreen_ = false;
    bool pending_ = false; // a draw asked for while the chart had no area
    ChartPlotBinder binder_;
};
Q_DECLARE_METATYPE(ChartMouse)
