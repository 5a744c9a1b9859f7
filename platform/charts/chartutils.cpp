#include "platform/charts/chartutils.h"

#include "platform/charts/chartmodel.h"

#include <utility>

void ClearAllSeries(ChartModel& chart) {
    ChartModel::Batch batch(chart);
    for (int i = 0; i < chart.seriesCount(); ++i)
        chart.series(i)->clear();
}

double ScrollChart(ChartModel& chart, int maxPoints) {
    ChartModel::Batch batch(chart);
    const ChartAxis& bottom = std::as_const(chart).axis(AxisId::Bottom);
    const double axisMax = bottom.maximum;
    const double axisMin = bottom.minimum;
    const bool wasAutomatic = bottom.automatic;

    const int keep = maxPoints < 0 ? 0 : maxPoints;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries* s = chart.series(i);
        if (s->count() > keep) s->deleteFirst(s->count() - keep);
    }
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries* s = chart.series(i);
        int stale = 0;
        while (stale < s->count() && s->x(stale) < axisMin)
            ++stale;
        s->deleteFirst(stale);
    }

    double next = 0.0;
    if (chart.seriesCount() > 0 && !chart.series(0)->isEmpty())
        next = chart.series(0)->x(chart.series(0)->count() - 1) + 1.0;

    if (next <= axisMax && axisMax - axisMin == static_cast<double>(maxPoints)) return next;
    ChartAxis& axis = chart.axis(AxisId::Bottom);
    if (static_cast<double>(maxPoints) <= axisMax) {
        axis.setMinMax(next - maxPoints, next);
        if (wasAutomatic) axis.automatic = true;
    } else {
        axis.setMinMax(0.0, maxPoints);
    }
    return next;
}
