/*
 * Runs ChartWidget in a live Qt application, and renderChartImage without a widget, to check when
 * a chart draws, what it draws and which signals it sends. Model edits and resizes only queue a
 * redraw, which runs once the event loop turns, while redrawNow draws at once. The tests therefore
 * call processEvents to flush earlier work before they count replots, and redraw before they
 * convert between pixels and coordinates.
 */
#include "platform/charts/chartpaint.h"
#include "platform/charts/chartwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <mutex>
#include <gtest/gtest.h>

namespace {

// A visible chart of 600 by 400 whose show events are already handled, so a test starts from a
// settled widget. The pixel checks further down rely on this size.
struct ShownChart {
    ChartWidget w;
    ShownChart() {
        w.resize(600, 400);
        w.show();
        QApplication::processEvents();
    }
    // sendEvent delivers the event before it returns, so the signals a click causes have arrived
    // by the next line. The event can live on the stack, as sendEvent does not take it over.
    void press(const QPointF& at, QEvent::Type type = QEvent::MouseButtonPress) {
        QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
};

} // namespace

TEST(ChartWidget, ManyChangesInOneTickGiveOneRedraw) {
    ShownChart c;
    ChartSeries* s = c.w.model().addSeries(SeriesKind::FastLine);
    for (int i = 0; i < 3000; ++i)
        s->add(i, 0);
    // Flushes the redraw queued by the 3000 additions, so that the counter connected next sees
    // only the one caused by setY.
    QApplication::processEvents();
    int replots = 0;
    QObject::connect(&c.w, &QCustomPlot::afterReplot, [&] { ++replots; });
    for (int i = 0; i < 3000; ++i)
        s->setY(i, i % 50);
    QApplication::processEvents();
    EXPECT_EQ(replots, 1);
    ASSERT_EQ(c.w.graphCount(), 1);
    EXPECT_EQ(c.w.graph(0)->data()->size(), 3000);
    // The points are ordered by x, so the entry at offset 49 is x = 49, and 49 % 50 = 49 shows
    // that the new values were drawn, not the zeros.
    EXPECT_EQ((c.w.graph(0)->data()->constBegin() + 49)->value, 49.0);
}

// Messages of the painting code, gathered while a test runs.
struct PaintWarnings {
    // Static because Qt takes a plain function pointer as message handler: the lambda cannot
    // capture an object. Two instances alive together would thus share one list.
    static inline QStringList seen;
    // Qt calls the handler on whichever thread logs a message, so each access while it is
    // installed takes this lock.
    static inline std::mutex lock;
    QtMessageHandler previous;
    PaintWarnings() {
        seen.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            const std::lock_guard<std::mutex> hold(lock);
            seen << m;
        });
    }
    // The handler passes nothing on, so without this step the messages of later tests would vanish
    // into the list.
    ~PaintWarnings() { qInstallMessageHandler(previous); }
    // Hands over the messages and empties the list under one lock, so each phase of a test sees
    // only its own.
    QStringList take() {
        const std::lock_guard<std::mutex> hold(lock);
        return std::exchange(seen, {});
    }
};

TEST(ChartWidget, AChartWithoutAreaDoesNotPaintAndDrawsOnceItHasOne) {
    // Declared before the window and so destroyed after it: messages from tearing the window down
    // are gathered too.
    PaintWarnings warnings;
    QWidget window; // places the chart itself, as the recording window does
    // The window owns the chart and deletes it. It has no layout, so the sizes set below are not
    // overruled.
    auto* chart = new ChartWidget(&window);
    ChartSeries* s = chart->model().addSeries(SeriesKind::Line);
    s->add(0, 1);
    s->add(1, 2);
    window.resize(400, 300);
    chart->setGeometry(0, 0, 300, 200);
    window.show();
    QApplication::processEvents();
    int replots = 0;
    QObject::connect(chart, &QCustomPlot::afterReplot, [&] { ++replots; });

    // Squeezed to nothing (a window shrunk by its frame), with data still arriving.
    for (const QSize squeezed : {QSize(0, 0), QSize(300, 0), QSize(0, 200)}) {
        chart->resize(squeezed);
        s->add(2, 3);
        chart->redrawNow();
        QApplication::processEvents();
    }
    EXPECT_EQ(replots, 0);
    const QStringList squeezed = warnings.take();
    EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(QLatin1Char('\n')).toStdString();

    chart->resize(300, 200);
    QApplication::processEvents();
    // The points that arrived while there was no area lead to one draw together, not one each.
    EXPECT_EQ(replots, 1);
    const QStringList drawn = warnings.take();
    EXPECT_TRUE(drawn.isEmpty()) << drawn.join(QLatin1Char('\n')).toStdString();
}

// A replot inside a resize, or a size hint that follows the plot, feeds every draw back
// into the layouts around the chart.
TEST(ChartWidget, ResizesDrawOnceAfterwardsAndTheHintsDoNotFollowThePlot) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* chart = new ChartWidget;
    layout->addWidget(chart);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    // Taken before any series exists, as the values to compare with once labels and a legend need
    // room.
    const QSize minimum = chart->minimumSizeHint();
    const QSize hint = chart->sizeHint();
    EXPECT_EQ(minimum, QSize(ChartWidget::kMinimumWidth, ChartWidget::kMinimumHeight));

    int replots = 0;
    // Counts at the start of a replot, so one that begins inside a resize is noticed.
    QObject::connect(chart, &QCustomPlot::beforeReplot, [&] { ++replots; });
    // Ten window sizes, from 600 by 300 to 654 by 354, without a turn of the event loop, so the
    // count must stay at 0 until processEvents below.
    for (int h = 200; h < 260; h += 6) {
        window.resize(400 + h, h + 100);
        EXPECT_EQ(replots, 0) << "drawn inside the resize to " << h;
    }
    QApplication::processEvents();
    EXPECT_EQ(replots, 1);

    // Long tick labels and a legend change nothing the layouts read.
    ChartSeries* s = chart->model().addSeries(SeriesKind::Line);
    s->editStyle().title = QStringLiteral("Инь - Ян Ци, очень длинное название ряда");
    // QCustomPlot takes its size hints from the plot layout, which grows with its labels. Values
    // up to 4.9e10 make those labels wide enough to show whether the chart's own hints stay apart
    // from it.
    for (int i = 0; i < 50; ++i)
        s->add(i * 1.0e7, i * 1.0e9);
    chart->model().editSettings().legendVisible = true;
    chart->redrawNow();
    EXPECT_EQ(chart->minimumSizeHint(), minimum);
    EXPECT_EQ(chart->sizeHint(), hint);
}

TEST(ChartWidget, InactiveSeriesAreNotDrawnAndTheHookSeesTheWidgetSize) {
    ShownChart c;
    QSizeF seen;
    c.w.model().setBeforeDraw([&](ChartModel&, const QSizeF& size) { seen = size; });
    c.w.model().addSeries(SeriesKind::Line)->add(0, 1);
    ChartSeries* off = c.w.model().addSeries(SeriesKind::Line);
    off->add(0, 2);
    off->setActive(false);
    c.w.model().addSeries(SeriesKind::Pie)->addValue(1);
    c.w.redrawNow();
    EXPECT_EQ(c.w.graphCount(), 1);
    // A pie is a plottable but not a graph, hence 2 here and 1 above. The inactive line is in
    // neither count.
    EXPECT_EQ(c.w.plottableCount(), 2); // the line and the pie
    // The hook gets the size of the whole widget, not that of the plot inside its margins.
    EXPECT_EQ(seen, QSizeF(600, 400));
}

TEST(ChartWidget, APlotThatFillsTheChartHasNoMargins) {
    ShownChart c;
    ChartModel& m = c.w.model();
    m.editSettings().axesVisible = false;
    m.axis(AxisId::Left).setMinMax(0.0, 1.0);
    m.axis(AxisId::Bottom).setMinMax(0.0, 1.0);
    m.addSeries(SeriesKind::Arrow)->addArrow(0.1, 0.1, 0.9, 0.9);
    c.w.redrawNow();
    // The axis starts at 0, so a negative coordinate at pixel 0 means that the plot begins further
    // right.
    EXPECT_LT(c.w.pixelToX(0.0), -0.01) << "hidden axes still leave a margin by default";
    m.editSettings().plotFillsChart = true;
    c.w.redrawNow();
    // The tolerance of 0.005 is 3 pixels across 600 and 2 pixels down 400. Pixel rows count
    // downwards, so the top row is y = 1 and the bottom one y = 0.
    EXPECT_NEAR(c.w.pixelToX(0.0), 0.0, 0.005);
    EXPECT_NEAR(c.w.pixelToX(600.0), 1.0, 0.005);
    EXPECT_NEAR(c.w.pixelToY(0.0), 1.0, 0.005);
    EXPECT_NEAR(c.w.pixelToY(400.0), 0.0, 0.005);
    m.editSettings().plotFillsChart = false;
    c.w.redrawNow();
    EXPECT_LT(c.w.pixelToX(0.0), -0.01) << "the margins come back";
}

TEST(ChartWidget, ClicksReportChartCoordinatesCellsAndAxisArrows) {
    ShownChart c;
    ChartModel& m = c.w.model();
    ChartSeries* grid = m.addSeries(SeriesKind::ColorGrid);
    // Rows form the outer loop, so the cell at column x and row z has index z * 12 + x.
    for (int z = 0; z < 6; ++z)
        for (int x = 0; x < 12; ++x)
            grid->addCell(x, z, x - z);
    ChartTool arrows;
    arrows.kind = ToolKind::AxisArrow;
    arrows.name = "DimLeft";
    arrows.axis = AxisId::Left;
    m.addTool(arrows);
    // Needed before coordToPixel and axisRect are used below: both go by the ranges and layout of
    // the last draw.
    c.w.redrawNow();

    std::vector<std::pair<int, int>> cells;
    std::vector<ChartMouse> clicks;
    std::vector<std::pair<QString, bool>> arrowClicks;
    QObject::connect(&c.w, &ChartWidget::cellClicked,
                     [&](int s, int p) { cells.emplace_back(s, p); });
    QObject::connect(&c.w, &ChartWidget::chartClicked,
                     [&](const ChartMouse& e) { clicks.push_back(e); });
    QObject::connect(&c.w, &ChartWidget::axisArrowClicked,
                     [&](const QString& t, bool atStart) { arrowClicks.emplace_back(t, atStart); });
    // The middle of column 3 in row 2, half a cell from each border, so rounding to pixels cannot
    // reach a neighbour. Its index is 2 * 12 + 3 = 27.
    const QPointF cell(c.w.xAxis->coordToPixel(3.5), c.w.yAxis->coordToPixel(2.5));
    c.press(cell);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], std::make_pair(0, 2 * 12 + 3));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].x, 3.5, 0.05);
    EXPECT_NEAR(clicks[0].y, 2.5, 0.05);

    const QRect r = c.w.axisRect()->rect();
    // Five pixels beyond either end of the left axis, outside the plot. The minimum is at the
    // bottom, so this click reports atStart as true and the next one false.
    c.press(QPointF(r.left(), r.bottom() + 5)); // the arrow at the minimum's end
    c.press(QPointF(r.left(), r.top() - 5));
    ASSERT_EQ(arrowClicks.size(), 2u);
    EXPECT_EQ(arrowClicks[0], std::make_pair(QString("DimLeft"), true));
    EXPECT_EQ(arrowClicks[1], std::make_pair(QString("DimLeft"), false));
    EXPECT_EQ(clicks.size(), 1u); // arrow clicks are not chart clicks
}

TEST(ChartWidget, LeavingFullScreenSwitchesTheToolOff) {
    ShownChart c;
    ChartTool fs;
    fs.kind = ToolKind::FullScreen;
    fs.name = "FullScreenMonitor";
    fs.active = true;
    c.w.model().addTool(fs);
    std::vector<bool> changes;
    QObject::connect(&c.w, &ChartWidget::fullScreenChanged,
                     [&](bool on) { changes.push_back(on); });
    // The active tool takes effect during the draw, which sends the first signal.
    c.w.redrawNow();
    EXPECT_EQ(changes, std::vector<bool>{true});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&c.w, &esc);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Escape must clear the flag in the model too, since a draw acts on an active tool.
    EXPECT_FALSE(c.w.model().tool("FullScreenMonitor")->active);
}

TEST(ChartPaint, HookSizesAPieInsideTheChartOnAnyDevice) {
    // The star places its pies from the chart size just before drawing.
    ChartModel m;
    m.editSettings().axesVisible = false;
    ChartSeries* pie = m.addSeries(SeriesKind::Pie);
    pie->addValue(1, QString(), Qt::red);
    pie->addValue(1, QString(), Qt::blue);
    QSizeF seen;
    m.setBeforeDraw([&](ChartModel& chart, const QSizeF& size) {
        seen = size;
        SeriesStyle& st = chart.series(0)->editStyle();
        st.customRect = QRectF(0, 0, size.width() / 4, size.height() / 4);
    });
    // There is no widget here: the hook gets the size of the image, 400 by 400, and makes the
    // pie's rectangle 100 by 100.
    const QImage img = renderChartImage(m, QSize(400, 400));
    EXPECT_EQ(seen, QSizeF(400, 400));
    // The pie sits in the top-left quarter of the top-left quarter.
    EXPECT_EQ(img.pixelColor(50, 30), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(50, 70), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(300, 300), QColor(Qt::white));
}
