#pragma once
// Paints a chart model onto any QPainter (printer, PDF, image, widget) with the same
// look as the live widget: the chart is laid out at screen resolution and scaled
// into the target rectangle, so texts keep their proportions on every device.

#include <QImage>
#include <QRectF>
#include <QSize>

#include "platform/charts/chartgeometry.h"

class ChartModel;
class QPainter;

// target is in the painter's coordinates; pixelsPerUnit tells how many screen
// pixels (96 per inch) one unit of those coordinates holds, so that the chart's
// layout size (and the before-draw hook's size) is target.size() * pixelsPerUnit.
// The default takes it from the painter's device.
void paintChart(ChartModel& chart, QPainter& painter, const QRectF& target,
                double pixelsPerUnit = 0.0);

// The chart drawn into an image of the given pixel size.
QImage renderChartImage(ChartModel& chart, const QSize& size);

// The chart laid out at that pixel size as paintChart draws it: its plot area, its legend and
// where each point's mark, bar and line segment falls.
ChartDrawnGeometry chartGeometry(ChartModel& chart, const QSize& size);
