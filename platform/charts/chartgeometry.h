#pragma once
// Where a laid-out chart put its data, for placing what must not hide it and for checking it.

#include <QLineF>
#include <QRectF>
#include <QString>

#include <vector>

// A piece of drawn data in plot pixels: a point's mark (as large as it is drawn; an arrow's
// head counts as the mark of its tip), a bar (with the middle of its value end; its foot
// stands on zero, which may lie beyond the axis), a segment of a line or an arrow's shaft
// between two points (with half its pen's width), or a pie's disc (`rect`: its ellipse's
// bounds).
struct ChartDataShape {
    enum Kind { Mark, Bar, Segment, Disc };
    Kind kind = Mark;
    QString series;
    QRectF rect;    // Mark, Bar, Disc
    QPointF end;    // Bar: the middle of its value end
    QPointF foot;   // Bar: the middle of the end on zero
    QLineF segment; // Segment
    double halfPen = 0.5; // Segment
};

// Where the chart's plot area, legend (empty when none is shown) and data lie once laid out.
struct ChartDrawnGeometry {
    QRectF plot;
    QRectF legend;
    std::vector<ChartDataShape> shapes;
};
