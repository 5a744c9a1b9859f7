#pragma once
// Small operations shared by the windows that draw running or recomputed charts.

class ChartModel;

// Empties every series of the chart, in series order.
void ClearAllSeries(ChartModel& chart);

// Keeps a live chart to its last maxPoints X units and returns the X for the next
// point. Old points leave each series in one step. The bottom axis is moved only
// when it does not already show [.., next] with a span of maxPoints.
double ScrollChart(ChartModel& chart, int maxPoints);
