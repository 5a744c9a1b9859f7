// The plot fitted to its data once laid out: room at the axis ends for the marks, line
// points and arrows of the outermost points, and a legend placed where it hides no data.
#include "platform/charts/chartplot.h"

#include "platform/charts/chartdrawnseries.h"

#include <algorithm>
#include <cmath>

namespace {

// A mark's half size: the drawn circle with its outline.
double markRadius(const SeriesStyle& st) {
    return st.pointerSize + (st.pointerOutlineVisible ? st.pointerOutlineWidth / 2.0 : 0.0);
}

double halfPen(const SeriesStyle& st) {
    return std::max(1, st.lineWidth) / 2.0;
}

// Between a legend put beside or below the plot and the plot's axis labels.
constexpr double kLegendGap = 8.0;

// The room kept between a mark or a bar's end and the plot's edge: enough to be seen as room.
constexpr double kRoom = 5.0;

bool segmentHits(const QLineF& line, const QRectF& r) {
    if (r.contains(line.p1()) || r.contains(line.p2())) return true;
    const QLineF edges[4] = {{r.topLeft(), r.topRight()},
                             {r.topRight(), r.bottomRight()},
                             {r.bottomRight(), r.bottomLeft()},
                             {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (line.intersects(e, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

int coverage(const std::vector<ChartDataShape>& shapes, const QRectF& r) {
    int n = 0;
    for (const ChartDataShape& s : shapes) {
        if (s.kind == ChartDataShape::Segment ? segmentHits(s.segment, r) : s.rect.intersects(r)) ++n;
    }
    return n;
}

} // namespace

void ChartPlotBinder::layoutNow() {
    QCPLayoutGrid* layout = plot_.plotLayout();
    layout->setOuterRect(plot_.viewport());
    layout->update(QCPLayoutElement::upPreparation);
    layout->update(QCPLayoutElement::upMargins);
    layout->update(QCPLayoutElement::upLayout);
}

ChartDrawnGeometry ChartPlotBinder::drawnGeometry() const {
    ChartDrawnGeometry g;
    g.plot = plot_.axisRect()->rect();
    if (plot_.legend->visible() && plot_.legend->itemCount() > 0) g.legend = plot_.legend->rect();
    for (const Bound& b : bound_) {
        const ChartSeries& s = *b.series;
        const SeriesStyle& st = s.style();
        const QString name = s.name().isEmpty() ? st.title : s.name();
        if (b.graph) {
            QCPAxis* key = b.graph->keyAxis();
            QCPAxis* value = b.graph->valueAxis();
            QPointF prev;
            for (int i = 0; i < s.count(); ++i) {
                const QPointF p(key->coordToPixel(s.x(i)), value->coordToPixel(s.y(i)));
                if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
                if (st.pointerVisible) {
                    const double r = markRadius(st);
                    g.shapes.push_back({ChartDataShape::Mark, name, QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r), {}, {}, {}});
                }
                if (i > 0 && st.lineStyle != Qt::NoPen)
                    g.shapes.push_back({ChartDataShape::Segment, name, {}, {}, {}, QLineF(prev, p), halfPen(st)});
                prev = p;
            }
        } else if (b.drawn) {
            for (const DrawnSeries::Bar& bar : b.drawn->bars())
                g.shapes.push_back({ChartDataShape::Bar, name, bar.rect, bar.end, bar.foot, {}});
            // An arrow's head is its mark; its shaft carries its own label.
            for (const DrawnSeries::Arrow& arrow : b.drawn->arrows())
                g.shapes.push_back({ChartDataShape::Mark, name, arrow.head.boundingRect(), {}, {}, {}});
            const QRectF disc = b.drawn->pieBounds();
            if (!disc.isEmpty()) g.shapes.push_back({ChartDataShape::Disc, name, disc, {}, {}, {}});
        }
    }
    return g;
}

void ChartPlotBinder::padAxesForData(const ChartModel& model) {
    if (!model_) return;
    struct Need {
        double lo = HUGE_VAL, hi = -HUGE_VAL, room = 0.0;
    };
    const int count = 4 + static_cast<int>(customAxes_.size());
    std::vector<Need> needs(static_cast<std::size_t>(count));
    auto want = [&](AxisId id, double v, double room) {
        const int i = static_cast<int>(id);
        if (i < 0 || i >= count || !std::isfinite(v) || !model.axis(id).automatic) return;
        Need& n = needs[static_cast<std::size_t>(i)];
        n.lo = std::min(n.lo, v);
        n.hi = std::max(n.hi, v);
        n.room = std::max(n.room, room);
    };
    for (const Bound& b : bound_) {
        const ChartSeries& s = *b.series;
        const SeriesStyle& st = s.style();
        if (b.graph && (st.pointerVisible || st.lineStyle != Qt::NoPen)) {
            // A line's points keep their pen off the edge, as marks keep their circles.
            const double reach = std::max(halfPen(st), st.pointerVisible ? markRadius(st) : 0.0);
            const double room = reach + kRoom - 2.0;
            for (const ChartPoint& p : s.points()) {
                want(st.horizontalAxis, p.x, room);
                want(st.verticalAxis, p.y, room);
            }
        } else if (s.kind() == SeriesKind::Arrow) {
            // Both ends, the tip with its head's width.
            const double room = std::max(halfPen(st), st.arrowHeadWidth / 2.0) + kRoom - 2.0;
            for (const ChartPoint& p : s.points()) {
                want(st.horizontalAxis, p.x, room);
                want(st.horizontalAxis, p.x2, room);
                want(st.verticalAxis, p.y, room);
                want(st.verticalAxis, p.y2, room);
            }
        } else if (s.kind() == SeriesKind::Bar || s.kind() == SeriesKind::HorizBar) {
            // Only the bars' value ends: their feet stand on the axis' zero.
            const AxisId valueAxis = s.kind() == SeriesKind::Bar ? st.verticalAxis : st.horizontalAxis;
            for (const ChartPoint& p : s.points())
                if (p.y != 0.0) want(valueAxis, p.y, kRoom);
        }
    }
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        const Need& n = needs[static_cast<std::size_t>(i)];
        if (n.lo > n.hi) continue;
        QCPAxis* ax = plotAxis(static_cast<AxisId>(i));
        const double length = ax->orientation() == Qt::Horizontal ? ax->axisRect()->width()
                                                                  : ax->axisRect()->height();
        if (length <= 4 * n.room) continue; // too small a plot to keep room in
        QCPRange r = ax->range();
        // Each widening shrinks the pixels a unit takes; a few rounds settle it.
        for (int round = 0; round < 4; ++round) {
            const double unit = r.size() / length;
            r.lower = std::min(r.lower, n.lo - n.room * unit);
            r.upper = std::max(r.upper, n.hi + n.room * unit);
        }
        if (r.lower != ax->range().lower || r.upper != ax->range().upper) {
            ax->setRange(r);
            changed = true;
        }
    }
    if (changed) layoutNow();
}

void ChartPlotBinder::placeLegend() {
    QCPLegend* legend = plot_.legend;
    QCPAxisRect* rect = plot_.axisRect();
    QCPLayoutInset* inset = rect->insetLayout();
    const int at = inset->elements(false).indexOf(legend);
    if (at < 0) return;
    // Every sync starts from the usual place, top right inside the plot, in one column.
    inset->setInsetPlacement(at, QCPLayoutInset::ipBorderAligned);
    inset->setInsetAlignment(at, Qt::AlignTop | Qt::AlignRight);
    legend->setWrap(0);
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
    if (model_ && !model_->settings().plotFillsChart) rect->setMinimumMargins(defaultMinimumMargins_);
    if (!legend->visible() || legend->itemCount() == 0) return;
    layoutNow();

    const std::vector<ChartDataShape> shapes = drawnGeometry().shapes;
    const QRectF plot = rect->rect();
    // The legend's box as drawn top right; the other corners keep the same distances.
    const QRectF drawn = legend->rect();
    const double dx = plot.right() - drawn.right(), dy = drawn.top() - plot.top();
    const Qt::Alignment corners[4] = {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                      Qt::AlignBottom | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft};
    for (const Qt::Alignment a : corners) {
        const double x = (a & Qt::AlignLeft) ? plot.left() + dx : plot.right() - dx - drawn.width();
        const double y = (a & Qt::AlignTop) ? plot.top() + dy : plot.bottom() - dy - drawn.height();
        // With a little air around it.
        const QRectF box = QRectF(QPointF(x, y), drawn.size()).adjusted(-2, -2, 2, 2);
        if (coverage(shapes, box) == 0) {
            inset->setInsetAlignment(at, a);
            layoutNow();
            return;
        }
    }
    // Every corner hides data: the legend leaves the plot, which gives up the room. Beside it
    // while the plot keeps half its width; else below it, in as many columns as the chart's
    // width holds, while the plot keeps half its height; else beside a plot down to a third
    // of its width. A chart too small for all of these keeps it in the first corner.
    const double beside = plot.width() - legendRoomBeside();
    if (beside >= plot.width() * 0.5 || (!placeLegendBelow(plot) && beside >= plot.width() / 3.0))
        placeLegendBeside();
    else
        layoutNow();
}

double ChartPlotBinder::legendRoomBeside() const {
    const QCPLegend* legend = plot_.legend;
    // Its texts' rounding may take a pixel or two past the box it was measured for.
    return kLegendGap + legend->outerRect().width() - legend->margins().left() - legend->margins().right() + 4.0;
}

void ChartPlotBinder::placeLegendBeside() {
    QCPLegend* legend = plot_.legend;
    QCPAxisRect* rect = plot_.axisRect();
    QCPLayoutInset* inset = rect->insetLayout();
    const int at = inset->elements(false).indexOf(legend);
    const QSizeF size = legend->outerRect().size();
    const QMargins m = legend->margins();
    // Past the right axis' own labels, if it shows any, with a gap that reads as one.
    const int axisRoom = rect->margins().right();
    const double width = legendRoomBeside() + m.right();
    QMargins margins = rect->minimumMargins();
    margins.setRight(std::max(margins.right(), axisRoom) + static_cast<int>(std::ceil(width)));
    rect->setMinimumMargins(margins);
    layoutNow();
    const QRectF now = rect->rect();
    inset->setInsetPlacement(at, QCPLayoutInset::ipFree);
    inset->setInsetRect(at, QRectF((now.width() + axisRoom + kLegendGap - m.left()) / now.width(), 0.0,
                                   size.width() / now.width(), size.height() / now.height()));
    layoutNow();
}

bool ChartPlotBinder::placeLegendBelow(const QRectF& plot) {
    QCPLegend* legend = plot_.legend;
    QCPAxisRect* rect = plot_.axisRect();
    QCPLayoutInset* inset = rect->insetLayout();
    const int at = inset->elements(false).indexOf(legend);
    // As many items a row as the chart's width holds.
    // Its columns may come out a little wider than measured: some room is kept for that.
    const double available = plot_.viewport().width() - 4.0 * kLegendGap;
    int columns = legend->itemCount();
    for (; columns > 1; --columns) {
        legend->setWrap(columns);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
        if (legend->minimumOuterSizeHint().width() <= available) break;
    }
    legend->setWrap(columns);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    const QSize size = legend->minimumOuterSizeHint();
    const QMargins m = legend->margins();
    const double height = kLegendGap + size.height() - m.top();
    if (size.width() > available || plot.height() - height < plot.height() * 0.5) {
        legend->setWrap(0);
        legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true);
        return false;
    }
    // Past the bottom axis' labels and title.
    const int axisRoom = rect->margins().bottom();
    QMargins margins = rect->minimumMargins();
    margins.setBottom(std::max(margins.bottom(), axisRoom) + static_cast<int>(std::ceil(height)));
    rect->setMinimumMargins(margins);
    layoutNow();
    const QRectF now = rect->rect();
    // Centred under the plot, but never past the chart's left edge.
    const double x = std::max((now.width() - size.width()) / 2.0, plot_.viewport().left() + kLegendGap - now.left());
    inset->setInsetPlacement(at, QCPLayoutInset::ipFree);
    inset->setInsetRect(at, QRectF(x / now.width(), (now.height() + axisRoom + kLegendGap - m.top()) / now.height(),
                                   size.width() / now.width(), size.height() / now.height()));
    layoutNow();
    return true;
}
