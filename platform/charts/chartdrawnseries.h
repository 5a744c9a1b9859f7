#pragma once
// The series kinds the plotting library does not draw as we need them (bars with a
// colour per bar, pie and donut, radar, bubble, arrows, Gantt segments, colour grid)
// and the point marks of any kind, drawn with our own painter code inside the plot
// so that they share its axes, layers and output devices.

#include "platform/charts/chartseries.h"

#include <qcustomplot.h>

#include <memory>
#include <vector>

class DrawnSeries : public QCPAbstractPlottable {
public:
    enum class Mode { Series, Marks };
    DrawnSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, Mode mode);

    // The plot draws from its own copy, so a redraw started by the library itself
    // (a resize) never reads a series the window is changing or has removed.
    void setSnapshot(std::unique_ptr<ChartSeries> snapshot);
    const ChartSeries* snapshot() const { return snapshot_.get(); }
    // Side-by-side placement among the bar series of one chart.
    void setBarSlot(int index, int count, double spacing);
    // Radar: the value at the rim, and whether this series draws the web.
    void setRadarScale(double maxValue, bool drawWeb);
    // The boxes of the marks already drawn on this plot, shared by its mark series so that
    // no mark covers another; the plot's first mark series fills it with the plot's data at
    // every drawing, so that no mark covers data either.
    using MarkBoard = std::vector<QRectF>;
    void setMarkBoard(std::shared_ptr<MarkBoard> board, bool first);

    // Bars and horizontal bars: each bar's rectangle in plot pixels and the middle of its
    // value end (the foot stands on the value 0).
    struct Bar {
        QRectF rect;
        QPointF end;
        QPointF foot;
    };
    std::vector<Bar> bars() const;
    // Arrows: each shaft from its tail to its head's base, its head, and the point it shows.
    struct Arrow {
        QLineF shaft;
        QPolygonF head;
        int point = 0;
    };
    std::vector<Arrow> arrows() const;
    // A pie or donut: the bounds of its outer ellipse in plot pixels (empty for other kinds).
    QRectF pieBounds() const;

    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain = QCP::sdBoth,
                           const QCPRange& = QCPRange()) const override;

protected:
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    QPointF toPixel(double x, double y) const;
    QRectF plotRect() const;
    void drawBars(QCPPainter* p);
    void drawPie(QCPPainter* p);
    void drawRadar(QCPPainter* p);
    void drawBubbles(QCPPainter* p);
    void drawArrows(QCPPainter* p);
    void drawGantt(QCPPainter* p);
    void drawColorGrid(QCPPainter* p);
    void drawSmoothGrid(QCPPainter* p);
    void drawMarks(QCPPainter* p);
    // Where the plot's data lies, in plot pixels: graph points, bar ends, arrow heads, pies.
    std::vector<QRectF> dataObstacles() const;
    // The pie's centre and radii in plot pixels.
    void pieShape(QPointF& centre, double& rx, double& ry) const;

    Mode mode_;
    std::unique_ptr<ChartSeries> snapshot_;
    int barIndex_ = 0;
    int barCount_ = 1;
    double barSpacing_ = 1.0;
    double radarMax_ = 1.0;
    bool radarWeb_ = true;
    std::shared_ptr<MarkBoard> board_;
    bool firstOnBoard_ = false;
};

// Where a mark goes: `wanted` if it is free, else the nearest free place tried around it,
// moved inside `bounds`; an empty rectangle when every place is taken (the mark is left
// out: marks drawn earlier keep their places).
QRectF placeMark(const QRectF& wanted, const QRectF& bounds, const std::vector<QRectF>& taken);

// Text of a point's mark: its label, else its value.
QString markText(const ChartSeries& s, int i);
