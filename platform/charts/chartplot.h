#pragma once
// Brings a QCustomPlot in line with a chart model: lines and areas become the
// library's graphs, the other kinds our drawn series; titles, axes, background,
// legend and tools follow the model. A layout change rebuilds the plot; a data
// change only refreshes the series whose points changed, so live traces stay cheap.

#include "platform/charts/chartgeometry.h"
#include "platform/charts/chartmodel.h"

#include <QFont>
#include <QHash>
#include <qcustomplot.h>

#include <vector>

class DrawnSeries;


class ChartPlotBinder {
public:
    // interactive: the widget's tools that only make sense on screen (cursor, axis
    // arrows) are drawn too.
    ChartPlotBinder(QCustomPlot& plot, bool interactive);

    // Runs the model's before-draw hook with the plot's size, then syncs.
    void sync(ChartModel& model);
    // Forget the bound model; the next sync rebuilds.
    void reset();

    QCPAxis* plotAxis(AxisId id) const;

    struct ArrowHit {
        QString tool;
        bool atStart; // the arrow at the axis minimum's end
        QRectF rect;
    };
    std::vector<ArrowHit> axisArrowHits() const;

    // The layout of the last sync (the plot is laid out by the sync itself).
    ChartDrawnGeometry drawnGeometry() const;

private:
    struct Bound {
        const ChartSeries* series = nullptr;
        QCPGraph* graph = nullptr;
        DrawnSeries* drawn = nullptr;
        DrawnSeries* marks = nullptr;
        quint64 revision = 0;
    };
    void rebuild(ChartModel& model);
    void pushData(const ChartModel& model, bool force);
    void applyAxes(const ChartModel& model);
    void applyTools(const ChartModel& model);
    void applyAxisTicker(const ChartModel& model, AxisId id, QCPAxis* axis);
    // Lays the plot out at its viewport's size as a redraw would.
    void layoutNow();
    // Automatic axes leave room for the marks, line points, arrows and bar ends of their
    // outermost points, so that every mark lies wholly inside the plot and no line runs
    // along its edge.
    void padAxesForData(const ChartModel& model);
    // The legend goes to the corner of the plot it covers no data in, else beside or below
    // the plot.
    void placeLegend();
    // Titles and foot texts too wide for the chart take a smaller font, down to a floor.
    void fitTexts();
    // The width the plot gives up for a legend beside it.
    double legendRoomBeside() const;
    void placeLegendBeside();
    // False, and the legend left as it was, when the plot would keep under half its height.
    bool placeLegendBelow(const QRectF& plot);
    // Width of a tick label in the given font. A streaming chart labels every point and is
    // redrawn many times a second with the same labels: shaping them anew each time costs
    // more than the drawing, so widths are kept per font.
    double labelWidth(const QFont& font, const QString& text);

    QCustomPlot& plot_;
    bool interactive_;
    // The plot area's margins unless the chart asks to be filled.
    QMargins defaultMinimumMargins_;
    const ChartModel* model_ = nullptr;
    quint64 layoutRevision_ = 0;
    quint64 dataRevision_ = 0;
    std::vector<Bound> bound_;
    std::vector<QCPAxis*> customAxes_;
    std::vector<QCPLayoutElement*> textElements_;
    std::vector<int> textPoints_; // each text's own size, before fitting
    double fittedWidth_ = -1.0;   // the chart width the texts were fitted to
    QFont measuredFont_;
    QHash<QString, double> labelWidths_;
};
