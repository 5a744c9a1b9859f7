/*
 * Carries out operations that span all the series of a chart: emptying them, scrolling a live
 * chart, and widening an axis to fit its data. ClearAllSeries and ScrollChart hold a
 * ChartModel::Batch for their whole run. The axis functions read the range through const access
 * first and fetch the writable axis only once the range has to move.
 */
#include "platform/charts/chartutils.h"

#include "platform/charts/chartmodel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

    // A negative maxPoints counts as 0 here, which empties the series.
    const int keep = maxPoints < 0 ? 0 : maxPoints;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries* s = chart.series(i);
        if (s->count() > keep) s->deleteFirst(s->count() - keep);
    }
    // Second pass: drops leading points left of the axis minimum as it stood on entry. It stops at
    // the first point inside, so it relies on x ascending.
    for (int i = 0; i < chart.seriesCount(); ++i) {
        ChartSeries* s = chart.series(i);
        int stale = 0;
        while (stale < s->count() && s->x(stale) < axisMin)
            ++stale;
        s->deleteFirst(stale);
    }

    // Only the first series decides the next X: its last x plus 1, or 0 when it is missing or
    // empty.
    double next = 0.0;
    if (chart.seriesCount() > 0 && !chart.series(0)->isEmpty())
        next = chart.series(0)->x(chart.series(0)->count() - 1) + 1.0;

    // With maxPoints 100 and an axis of 0..100, a last x of 41 gives next = 42 and nothing moves.
    // A last x of 100 gives next = 101, and the axis becomes 1..101.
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

namespace {

// The values a series puts on its horizontal (h) or vertical axis.
void collectValues(const ChartSeries& s, bool horizontal, std::vector<double>& out) {
    for (const ChartPoint& p : s.points()) {
        switch (s.kind()) {
        // A horizontal bar stores its length in y and its category in x, so the two swap axes.
        case SeriesKind::HorizBar:
            out.push_back(horizontal ? p.y : p.x);
            break;
        // The radius is in units of the vertical axis, so it widens only the vertical extent.
        case SeriesKind::Bubble:
            if (horizontal) {
                out.push_back(p.x);
            } else {
                out.push_back(p.y - p.radius);
                out.push_back(p.y + p.radius);
            }
            break;
        case SeriesKind::Arrow:
            out.push_back(horizontal ? p.x : p.y);
            out.push_back(horizontal ? p.x2 : p.y2);
            break;
        case SeriesKind::Gantt:
            out.push_back(horizontal ? p.x : p.y);
            if (horizontal) out.push_back(p.x2);
            break;
        case SeriesKind::ColorGrid:
            out.push_back(horizontal ? p.x : p.z);
            out.push_back((horizontal ? p.x : p.z) + 1.0);
            break;
        default:
            out.push_back(horizontal ? p.x : p.y);
            break;
        }
    }
}

} // namespace

bool CoverSeriesData(ChartModel& chart, AxisId id, double margin) {
    if (!chart.hasAxis(id)) return false;
    const ChartAxis& axis = std::as_const(chart).axis(id);
    if (axis.automatic) return false;
    std::vector<double> values;
    for (int i = 0; i < chart.seriesCount(); ++i) {
        const ChartSeries& s = *chart.series(i);
        if (!s.active() || s.isEmpty()) continue;
        // These kinds hold slice or spoke values, not positions along an axis.
        if (s.kind() == SeriesKind::Pie || s.kind() == SeriesKind::Donut || s.kind() == SeriesKind::Radar)
            continue;
        if (s.style().horizontalAxis == id) collectValues(s, true, values);
        else if (s.style().verticalAxis == id) collectValues(s, false, values);
    }
    double lo = axis.minimum, hi = axis.maximum;
    // A reversed axis is turned round for the comparisons and turned back before it is written.
    const bool reversed = lo > hi;
    if (reversed) std::swap(lo, hi);
    // Starting from the current range means the result can only grow, and a chart without matching
    // values returns false below.
    double dataLo = lo, dataHi = hi;
    for (double v : values) {
        if (!std::isfinite(v)) continue;
        dataLo = std::min(dataLo, v);
        dataHi = std::max(dataHi, v);
    }
    if (dataLo >= lo && dataHi <= hi) return false;
    // The margin is a share of the final span: span = data span / (1 - shares).
    const double shares = (dataLo < lo ? margin : 0.0) + (dataHi > hi ? margin : 0.0);
    // For a range of 0..100, data up to 120 and margin 0.05, the span is 120 / 0.95 = 126.3 and hi
    // becomes 120 + 6.3 = 126.3. The floor of 0.5 keeps a large margin from driving the divisor to
    // zero or below.
    const double span = (dataHi - dataLo) / std::max(0.5, 1.0 - shares);
    if (dataLo < lo) lo = dataLo - margin * span;
    if (dataHi > hi) hi = dataHi + margin * span;
    if (reversed) std::swap(lo, hi);
    chart.axis(id).setMinMax(lo, hi);
    return true;
}
