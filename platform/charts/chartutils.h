#pragma once
// Small operations shared by the windows that draw running or recomputed charts.

#include "platform/charts/chartseries.h"

class ChartModel;

// Empties every series of the chart, in series order.
void ClearAllSeries(ChartModel& chart);

// Keeps a live chart to its last maxPoints X units and returns the X for the next
// point. Old points leave each series in one step. The bottom axis is moved only
// when it does not already show [.., next] with a span of maxPoints.
double ScrollChart(ChartModel& chart, int maxPoints);

// Widens the fixed range of an axis so that every point and bar of the active series drawn
// against it lies inside, with `margin` (a fraction of the new span) beyond the data on the
// side that grew: a chart never cuts its data silently. A range that already holds the
// data, and an automatic axis, stay as they are. Returns whether the range grew.
bool CoverSeriesData(ChartModel& chart, AxisId axis, double margin = 0.05);
