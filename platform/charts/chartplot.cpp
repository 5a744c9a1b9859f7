/*
 * Drives a QCustomPlot from a chart model, with sync() as the way in. It runs the model's hook,
 * then either rebuilds plottables, texts and extra axes or refreshes the points that changed, and
 * after that sets axes and tools afresh on every call. The steps depend on their order: ranges
 * come before tickers, axis visibility before the arrow tools, and text sizes before the layout
 * that turns pixels into axis units. The bound list ties a model series to the plottables made for
 * it and lasts until the next rebuild. Arrow positions are worked out from the finished layout
 * when asked for.
 */
#include "platform/charts/chartplot.h"

#include "platform/charts/chartdrawnseries.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

// These kinds become a QCPGraph in rebuild() and the others a DrawnSeries, so a bound series has
// one or the other. A new kind that is not listed here goes to DrawnSeries.
bool isGraphKind(SeriesKind k) {
    return k == SeriesKind::FastLine || k == SeriesKind::Line || k == SeriesKind::Area;
}

// Differs from onAxes() in one kind: a colour grid lies on axes but gets no marks.
bool marksApply(SeriesKind k) {
    return k != SeriesKind::Pie && k != SeriesKind::Donut && k != SeriesKind::Radar &&
           k != SeriesKind::ColorGrid;
}

// The style names a horizontal and a vertical axis whatever the kind, so the kind must be tested
// before a series counts as a user of an axis.
bool onAxes(SeriesKind k) {
    return k != SeriesKind::Pie && k != SeriesKind::Donut && k != SeriesKind::Radar;
}

// In pixels, both the height of a triangle and the width of its base.
constexpr double kArrow = 10.0;

// The axis-arrow tool: a triangle at each end of an axis, clicked to zoom.
class AxisArrowItem : public QCPAbstractItem {
public:
    // The base class registers the item with the plot, which owns it from then on; that is why
    // applyTools() can create one without keeping the pointer.
    AxisArrowItem(QCustomPlot* plot, QCPAxis* axis, const QColor& brush)
        : QCPAbstractItem(plot), axis_(axis), brush_(brush) {
        setLayer(QLatin1String("overlay"));
        // The triangles lie outside the axis rect, so clipping to it would hide them.
        setClipToAxisRect(false);
    }
    // A negative distance tells QCustomPlot that nothing was hit. Clicks are matched against the
    // rectangles from axisArrowHits() instead.
    double selectTest(const QPointF&, bool, QVariant* = nullptr) const override { return -1; }

    // start: the triangle at the minimum's end.
    static QPolygonF triangle(const QCPAxis* axis, bool start) {
        // Works from the laid-out pixel rect and needs no item, so that drawing and
        // axisArrowHits() share one shape. The result holds until the next layout.
        const QRect r = axis->axisRect()->rect();
        const bool reversed = axis->rangeReversed();
        const double h = kArrow;
        QPolygonF t;
        if (axis->orientation() == Qt::Vertical) {
            // The offset follows an axis that was pushed outwards because several share a side, as
            // custom axes do on the left.
            const double x = axis->axisType() == QCPAxis::atLeft ? r.left() - axis->offset()
                                                                 : r.right() + axis->offset();
            // With start true and a normal range this is false, so the triangle goes to the
            // bottom; a reversed range makes both true and moves it to the top.
            const bool top = start == reversed; // the minimum sits at the bottom unless reversed
            if (top)
                t << QPointF(x, r.top() - h) << QPointF(x - h / 2, r.top())
                  << QPointF(x + h / 2, r.top());
            else
                t << QPointF(x, r.bottom() + h) << QPointF(x - h / 2, r.bottom())
                  << QPointF(x + h / 2, r.bottom());
        } else {
            const double y = axis->axisType() == QCPAxis::atBottom ? r.bottom() + axis->offset()
                                                                   : r.top() - axis->offset();
            // The same test for a horizontal axis, whose minimum is at the left unless reversed.
            const bool right = start == reversed;
            if (right)
                t << QPointF(r.right() + h, y) << QPointF(r.right(), y - h / 2)
                  << QPointF(r.right(), y + h / 2);
            else
                t << QPointF(r.left() - h, y) << QPointF(r.left(), y - h / 2)
                  << QPointF(r.left(), y + h / 2);
        }
        return t;
    }

protected:
    void draw(QCPPainter* painter) override {
        painter->setPen(QPen(Qt::black, 0));
        painter->setBrush(brush_);
        painter->drawPolygon(triangle(axis_, true));
        painter->drawPolygon(triangle(axis_, false));
    }

private:
    // Not owned. Items are cleared before rebuild() removes custom axes, so this pointer does not
    // outlive its axis.
    QCPAxis* axis_;
    QColor brush_;
};

QBrush backgroundBrush(const ChartBackground& b) {
    if (b.style == BackgroundStyle::Solid) return QBrush(b.color);
    // The end point is in units of the painted shape, not pixels, which holds only together with
    // the bounding mode set next: (0, 1) runs from top to bottom at whatever size.
    QLinearGradient g(0, 0, b.vertical ? 0 : 1, b.vertical ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0.0, b.gradientStart);
    // An invalid middle colour means a plain blend of two colours.
    if (b.gradientMiddle.isValid()) g.setColorAt(0.5, b.gradientMiddle);
    g.setColorAt(1.0, b.gradientEnd);
    return QBrush(g);
}

} // namespace

ChartPlotBinder::ChartPlotBinder(QCustomPlot& plot, bool interactive)
    : plot_(plot), interactive_(interactive) {
    plot_.setNoAntialiasingOnDrag(true);
    // Taken before any rebuild can set the margins to zero for a chart that fills its plot; later
    // syncs restore them from here.
    defaultMinimumMargins_ = plot_.axisRect()->minimumMargins();
    plot_.setPlottingHint(QCP::phCacheLabels, true);
}

void ChartPlotBinder::reset() {
    // Clearing the pointer is enough to force a rebuild, as sync() compares it with the address of
    // its model. Until then axisArrowHits() returns nothing.
    model_ = nullptr;
    layoutRevision_ = 0;
}

QCPAxis* ChartPlotBinder::plotAxis(AxisId id) const {
    QCPAxisRect* r = plot_.axisRect();
    switch (id) {
    case AxisId::Left:
        return r->axis(QCPAxis::atLeft);
    case AxisId::Right:
        return r->axis(QCPAxis::atRight);
    case AxisId::Top:
        return r->axis(QCPAxis::atTop);
    case AxisId::Bottom:
        return r->axis(QCPAxis::atBottom);
    default:
        break;
    }
    // Custom axes are looked up by their place in the model's list. An id without an axis falls
    // through to the left one, so callers use the result without a null check.
    int k = customAxisIndex(id);
    if (k >= 0 && k < static_cast<int>(customAxes_.size()))
        return customAxes_[static_cast<std::size_t>(k)];
    return r->axis(QCPAxis::atLeft);
}

void ChartPlotBinder::sync(ChartModel& model) {
    // Must come before the revisions are compared, so that changes made by the hook are picked up
    // in this same sync.
    model.runBeforeDraw(QSizeF(plot_.viewport().size()));
    if (&model != model_ || model.layoutRevision() != layoutRevision_) {
        rebuild(model);
    } else if (model.dataRevision() != dataRevision_) {
        pushData(model, false);
    }
    dataRevision_ = model.dataRevision();
    // Has to precede applyAxes(), which reads the minimum and maximum of automatic axes from the
    // model.
    model.computeAutomaticRanges();
    applyAxes(model);
    applyTools(model);
    // Before the layout, because the height of the titles decides how much is left for the plot.
    fitTexts();
    // padAxesForData() converts pixels into axis units and so needs the real size of the axis
    // rect.
    layoutNow();
    padAxesForData(model);
    placeLegend();
    // A legend moved out of the plot took some of its room: the pixels kept for the marks too.
    padAxesForData(model);
}

void ChartPlotBinder::fitTexts() {
    // Below this a title is no longer read at a glance; it is then cut rather than shrunk.
    constexpr int kSmallestPoints = 7;
    // A streaming chart is drawn many times a second at one size: fitted once per size.
    const double room = plot_.viewport().width() - 2.0;
    // The width alone is the key; rebuild() sets it to -1 so that new texts are fitted even at an
    // unchanged size.
    if (room == fittedWidth_) return;
    fittedWidth_ = room;
    for (std::size_t i = 0; i < textElements_.size(); ++i) {
        // The cast holds because addText in rebuild() fills this list with QCPTextElement objects
        // and nothing else does.
        auto* el = static_cast<QCPTextElement*>(textElements_[i]);
        QFont f = el->font();
        auto widest = [&el](const QFont& font) {
            const QFontMetricsF fm(font);
            double w = 0.0;
            for (const QString& line : el->text().split(QLatin1Char('\n')))
                w = std::max(w, fm.horizontalAdvance(line));
            return w;
        };
        // Starts from the size asked for, not the current one, so a title shrunk in a narrow
        // window grows back when the window widens.
        int points = textPoints_[i];
        f.setPointSize(points);
        // A 10 point title is measured at 10, 9 and 8 points; if it is still too wide at 8 it
        // takes 7 without another measurement.
        while (points > kSmallestPoints && widest(f) > room)
            f.setPointSize(--points);
        if (f != el->font()) el->setFont(f);
    }
}

void ChartPlotBinder::rebuild(ChartModel& model) {
    model_ = &model;
    layoutRevision_ = model.layoutRevision();
    const ChartSettings& st = model.settings();

    // Items and plottables hold axis pointers, so both go before the custom axes are removed
    // further down.
    plot_.clearItems();
    plot_.clearPlottables();
    // The plottables these entries point to have just been deleted.
    bound_.clear();
    QCPLayoutGrid* layout = plot_.plotLayout();
    for (QCPLayoutElement* el : textElements_)
        layout->remove(el);
    textElements_.clear();
    textPoints_.clear();
    fittedWidth_ = -1.0;
    // Drops the rows emptied above. Without it each rebuild would leave blank rows behind, since
    // titles insert new ones.
    layout->simplify();
    QCPAxisRect* rect = plot_.axisRect();
    for (QCPAxis* a : customAxes_)
        rect->removeAxis(a);
    customAxes_.clear();
    // One axis per custom entry in the same order, which is what lets plotAxis() find it by index.
    for (std::size_t k = 0; k < st.customAxes.size(); ++k)
        customAxes_.push_back(rect->addAxis(QCPAxis::atLeft));

    auto addText = [&](const QStringList& lines, const QColor& color, int pointSize, bool bold,
                       bool top) {
        // A blank text gets no element, so it takes no row and no height from the plot.
        if (lines.isEmpty() || lines.join(QString()).trimmed().isEmpty()) return;
        QFont f = plot_.font();
        f.setPointSize(pointSize);
        f.setBold(bold);
        auto* el = new QCPTextElement(&plot_, lines.join(QLatin1Char('\n')), f);
        el->setTextColor(color);
        if (top) {
            // Pushes the existing rows down by one, so the text added last ends up highest.
            layout->insertRow(0);
            layout->addElement(0, 0, el);
        } else {
            layout->addElement(layout->rowCount(), 0, el);
        }
        textElements_.push_back(el);
        textPoints_.push_back(pointSize);
    };
    // The subtitle is added first because the title is then inserted above it.
    addText(st.subTitle, st.titleColor, 9, false, true);
    addText(st.title, st.titleColor, 10, true, true);
    addText(st.foot, st.footColor, 8, false, false);

    plot_.setBackground(backgroundBrush(st.background));
    // Leaves the plot area unpainted so that the chart's background shows through in one piece.
    rect->setBackground(Qt::NoBrush);
    if (st.plotFillsChart) {
        // With automatic margins off and the others zero, the plot covers its whole cell and axis
        // labels get no room of their own.
        rect->setAutoMargins(QCP::msNone);
        rect->setMinimumMargins(QMargins());
        rect->setMargins(QMargins());
    } else {
        rect->setAutoMargins(QCP::msAll);
        rect->setMinimumMargins(defaultMinimumMargins_);
    }
    plot_.legend->setVisible(st.legendVisible);

    // Bars of one kind stand side by side.
    std::map<SeriesKind, std::vector<const ChartSeries*>> barGroups;
    // One scale for all active radar series, so that their shapes can be compared. It starts at 0,
    // so negative values do not lower it.
    double radarMax = 0.0;
    const ChartSeries* firstRadar = nullptr;
    // A pass of its own, because a bar needs the size of its whole group, and a radar the common
    // maximum, before the first of them is created.
    for (int i = 0; i < model.seriesCount(); ++i) {
        const ChartSeries* s = model.series(i);
        if (!s->active()) continue;
        if (s->kind() == SeriesKind::Bar || s->kind() == SeriesKind::HorizBar)
            barGroups[s->kind()].push_back(s);
        if (s->kind() == SeriesKind::Radar) {
            if (!firstRadar) firstRadar = s;
            for (const ChartPoint& p : s->points())
                radarMax = std::max(radarMax, p.y);
        }
    }
    const ChartAxis& left = std::as_const(model).axis(AxisId::Left);
    // A fixed left axis wins over the data: points up to 37 with a maximum of 50 give a radar
    // scale of 50.
    if (!left.automatic && left.maximum > 0) radarMax = left.maximum;

    // Shared by the marks plottables of this rebuild; the first of them is told so through the
    // flag passed to setMarkBoard().
    auto markBoard = std::make_shared<DrawnSeries::MarkBoard>();
    bool marksBound = false;
    for (int i = 0; i < model.seriesCount(); ++i) {
        const ChartSeries* s = model.series(i);
        if (!s->active()) continue;
        const SeriesStyle& ss = s->style();
        Bound b;
        b.series = s;
        // Stays at place 0 of 1 for kinds other than bars. For bars it keeps the slot, so that the
        // marks are given the same one as the bars they belong to.
        struct {
            int index = 0;
            int count = 1;
            double spacing = 1.0;
        } barSlot;
        QCPAxis* key = plotAxis(ss.horizontalAxis);
        QCPAxis* value = plotAxis(ss.verticalAxis);
        if (isGraphKind(s->kind())) {
            QCPGraph* g = plot_.addGraph(key, value);
            g->setPen(QPen(ss.color, ss.lineWidth, ss.lineStyle));
            g->setAntialiased(s->kind() != SeriesKind::FastLine);
            // Lets the library merge points that fall on the same pixels, which keeps long series
            // quick to draw.
            g->setAdaptiveSampling(true);
            if (s->kind() == SeriesKind::Area) {
                QColor fill = ss.color;
                // Transparency is a percentage and alpha its opposite: 30 gives 0.7, and values
                // outside 0 to 100 are clamped.
                fill.setAlphaF(
                    static_cast<float>(1.0 - std::clamp(ss.areaTransparency, 0, 100) / 100.0));
                g->setBrush(fill);
            }
            if (ss.pointerVisible) {
                QPen outline = ss.pointerOutlineVisible ? QPen(ss.color, ss.pointerOutlineWidth)
                                                        : QPen(Qt::NoPen);
                QColor fill = ss.pointerColor.isValid() ? ss.pointerColor : ss.color;
                // The scatter style takes a diameter while pointerSize is a radius: 4 gives a
                // circle of 8.
                g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, outline, QBrush(fill),
                                                   ss.pointerSize * 2.0));
            }
            b.graph = g;
        } else {
            auto* d = new DrawnSeries(key, value, DrawnSeries::Mode::Series);
            if (s->kind() == SeriesKind::Bar || s->kind() == SeriesKind::HorizBar) {
                const auto& group = barGroups[s->kind()];
                int index =
                    static_cast<int>(std::find(group.begin(), group.end(), s) - group.begin());
                double spacing = 1.0;
                // The first series of the group sets the spacing for the whole group, so its bars
                // share one width basis. The smallest gap that is not zero counts: x values 0, 1
                // and 3 give 1. When all x are equal, no gap is found and the 1.0 below applies.
                if (!group.empty() && group.front()->count() > 1) {
                    spacing = std::numeric_limits<double>::max();
                    const ChartSeries* f = group.front();
                    for (int k = 1; k < f->count(); ++k) {
                        double dx = std::fabs(f->x(k) - f->x(k - 1));
                        if (dx > 0) spacing = std::min(spacing, dx);
                    }
                    if (spacing == std::numeric_limits<double>::max()) spacing = 1.0;
                }
                d->setBarSlot(index, static_cast<int>(group.size()), spacing);
                barSlot = {index, static_cast<int>(group.size()), spacing};
            }
            if (s->kind() == SeriesKind::Radar) d->setRadarScale(radarMax, s == firstRadar);
            b.drawn = d;
        }
        if (ss.marksVisible && marksApply(s->kind())) {
            // A second plottable over the same axes, so that graphs and drawn kinds get their
            // marks in the same way.
            b.marks = new DrawnSeries(key, value, DrawnSeries::Mode::Marks);
            b.marks->setBarSlot(barSlot.index, barSlot.count, barSlot.spacing);
            b.marks->setMarkBoard(markBoard, !marksBound);
            marksBound = true;
        }
        QCPAbstractPlottable* main =
            b.graph ? static_cast<QCPAbstractPlottable*>(b.graph) : b.drawn;
        main->setName(ss.title);
        // The plot may add new plottables to the legend by itself. Removing first and adding back
        // only titled ones keeps blank entries and duplicates out.
        main->removeFromLegend();
        if (!ss.title.isEmpty()) main->addToLegend();
        if (b.marks) b.marks->removeFromLegend();
        bound_.push_back(b);
    }
    // Forced, since the new plottables are empty whatever revision their entries start with.
    pushData(model, true);
}

void ChartPlotBinder::pushData(const ChartModel&, bool force) {
    for (Bound& b : bound_) {
        // The model's revision only says that something changed; this test finds which series did.
        if (!force && b.series->dataRevision() == b.revision) continue;
        b.revision = b.series->dataRevision();
        const ChartSeries& s = *b.series;
        if (b.graph) {
            auto data = b.graph->data();
            const int n = s.count();
            // With an unchanged number of points the graph's storage is overwritten in place,
            // which saves an allocation on every frame of a live trace.
            if (data->size() == n) {
                bool sorted = true;
                double prev = -std::numeric_limits<double>::infinity();
                int i = 0;
                for (auto it = data->begin(); it != data->end(); ++it, ++i) {
                    const ChartPoint& p = s.point(i);
                    it->key = p.x;
                    it->value = p.y;
                    if (p.x < prev) sorted = false;
                    prev = p.x;
                }
                // The container finds its visible range by binary search over the keys, so they
                // must be in order. Checking while copying avoids sorting data that already is.
                if (!sorted) data->sort();
            } else {
                QVector<QCPGraphData> v(n);
                bool sorted = true;
                for (int i = 0; i < n; ++i) {
                    v[i].key = s.x(i);
                    v[i].value = s.y(i);
                    if (i > 0 && v[i].key < v[i - 1].key) sorted = false;
                }
                // The second argument promises sorted data; a wrong true would break the key
                // searches, hence the check above.
                data->set(v, sorted);
            }
        }
        // A clone for each plottable, so that neither draws from the series that the model goes on
        // changing.
        if (b.drawn) b.drawn->setSnapshot(s.clone());
        if (b.marks) b.marks->setSnapshot(s.clone());
    }
}

void ChartPlotBinder::applyAxisTicker(const ChartModel& model, AxisId id, QCPAxis* axis) {
    const ChartAxis& a = model.axis(id);
    if (a.labelsFromSeries) {
        // The first active series on this axis that labels its points names the ticks.
        for (int i = 0; i < model.seriesCount(); ++i) {
            const ChartSeries* s = model.series(i);
            if (!s->active() || s->isEmpty() || !onAxes(s->kind())) continue;
            if (s->kind() == SeriesKind::ColorGrid || s->kind() == SeriesKind::Arrow ||
                s->kind() == SeriesKind::Gantt)
                continue;
            // Horizontal bars have their categories along the vertical axis, though the points
            // still carry them in x.
            const bool categoryVertical = s->kind() == SeriesKind::HorizBar;
            const AxisId category =
                categoryVertical ? s->style().verticalAxis : s->style().horizontalAxis;
            if (category != id) continue;
            int labelled = 0;
            double widest = 0.0, closest = std::numeric_limits<double>::max(), prev = 0.0;
            const QFont font = axis->tickLabelFont();
            const QFontMetricsF fm(font);
            for (const ChartPoint& p : s->points()) {
                if (p.label.isEmpty()) continue;
                // Points that share an x are skipped, as a gap of zero would leave no room at all
                // and make the step huge.
                if (labelled > 0 && std::fabs(p.x - prev) > 0) closest = std::min(closest, std::fabs(p.x - prev));
                prev = p.x;
                ++labelled;
                widest = std::max(widest, labelWidth(font, p.label));
            }
            if (labelled == 0) continue;
            // Rounds up so that at most 20 labels show: 45 labelled points give a step of 3 and 15
            // labels.
            int step = std::max(1, labelled / 20 + (labelled % 20 ? 1 : 0));
            if (labelled > 1 && closest < std::numeric_limits<double>::max()) {
                // Labels that would run into each other: a horizontal axis first turns them
                // upright, then (like a vertical axis) shows every step-th from the first.
                const QRect view = plot_.viewport();
                const double span = std::max(1e-12, std::fabs(axis->range().size()));
                // Estimated from the viewport less an allowance for the margins, because the
                // layout runs only after the axes are set.
                const double length = isHorizontal(id) ? view.width() - 80.0 : view.height() - 60.0;
                // Pixels between the two closest labels: a length of 600 over a span of 12 with
                // labels 1 apart leaves 50.
                const double room = std::max(1.0, length * closest / span);
                const double line = fm.height() + 2.0;
                // Level labels on a horizontal axis need their width; turned labels and those of a
                // vertical axis need about one line of text.
                double need = isHorizontal(id) && a.labelAngle == 0.0 ? widest + 6.0 : line;
                if (isHorizontal(id) && need > room && line <= room) {
                    // Lasts for this sync only, since applyAxes() sets the model's own angle again
                    // before the next call here.
                    axis->setTickLabelRotation(-90.0);
                    need = line;
                }
                // With 5 pixels between labels and 16 needed, each fourth label is kept. The
                // larger of the two steps wins.
                step = std::max(step, static_cast<int>(std::ceil(need / room)));
            }
            auto ticker = QSharedPointer<QCPAxisTickerText>::create();
            int k = 0;
            for (const ChartPoint& p : s->points()) {
                if (p.label.isEmpty()) continue;
                // The counter runs over labelled points alone, so unlabelled ones in between do
                // not upset the step.
                if (k++ % step == 0) ticker->addTick(p.x, p.label);
            }
            axis->setTicker(ticker);
            // Labels from a series take precedence over a fixed increment.
            return;
        }
    }
    if (a.increment > 0) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(a.increment);
        // Keeps the step exactly as set; the library would otherwise be free to use multiples of
        // it.
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
        axis->setTicker(ticker);
    } else if (axis->ticker().dynamicCast<QCPAxisTickerText>() ||
               axis->ticker().dynamicCast<QCPAxisTickerFixed>()) {
        // Reached when an earlier sync left a text or fixed ticker behind. A plain ticker is kept
        // rather than made anew.
        axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    if (a.increment <= 0 && !axis->ticker().dynamicCast<QCPAxisTickerText>()) {
        // As many numbers as the axis has room for without their labels touching: a small
        // chart (a report's) gets fewer.
        const QFontMetricsF fm(axis->tickLabelFont());
        const QRect view = plot_.viewport();
        // Below 45 degrees the labels mainly take up their width along the axis, beyond that their
        // height.
        const bool across = isHorizontal(id) && std::fabs(a.labelAngle) < 45.0;
        // The plot area is the chart less titles, the other axis' labels and margins; a
        // guess on the safe side, since it is only known once the plot is laid out.
        const double length = isHorizontal(id) ? view.width() - 90.0 : view.height() - 90.0;
        const double per =
            across ? labelWidth(axis->tickLabelFont(), QStringLiteral("-000.00")) + 8.0 : 3.0 * fm.height();
        // A view 400 wide leaves 310 pixels; at 50 a label that is 6, cut to 5. At least 2 are
        // asked for, however small the chart.
        axis->ticker()->setTickCount(std::clamp(static_cast<int>(length / per), 2, 5));
    }
}

double ChartPlotBinder::labelWidth(const QFont& font, const QString& text) {
    // The cache holds widths for one font at a time, as the key is the text alone; another font
    // must empty it first.
    if (!(font == measuredFont_)) {
        labelWidths_.clear();
        measuredFont_ = font;
    }
    const auto known = labelWidths_.constFind(text);
    if (known != labelWidths_.cend()) return *known;
    // Labels of a long run of points change as it scrolls: the cache stays bounded.
    if (labelWidths_.size() >= 8192) labelWidths_.clear();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    labelWidths_.insert(text, width);
    return width;
}

void ChartPlotBinder::applyAxes(const ChartModel& model) {
    const ChartSettings& st = model.settings();
    // A chart of pies and radars alone has no axes to show.
    bool axisSeries = false, anySeries = false;
    for (int k = 0; k < model.seriesCount(); ++k) {
        const ChartSeries* s = model.series(k);
        if (!s->active()) continue;
        anySeries = true;
        if (onAxes(s->kind())) axisSeries = true;
    }
    // A chart with no active series still shows its axes, so that an empty chart does not look
    // blank.
    const bool axesShown = st.axesVisible && (axisSeries || !anySeries);
    // The loop turns numbers into ids, so the four sides must be numbered 0 to 3 with the custom
    // axes following. padAxesForData() relies on the same numbering.
    const int count = 4 + static_cast<int>(customAxes_.size());
    for (int i = 0; i < count; ++i) {
        const AxisId id = static_cast<AxisId>(i);
        QCPAxis* ax = plotAxis(id);
        const ChartAxis& a = model.axis(id);
        bool used = false, bars = false, marked = false;
        for (int k = 0; k < model.seriesCount(); ++k) {
            const ChartSeries* s = model.series(k);
            if (!s->active() || !onAxes(s->kind())) continue;
            if (s->style().horizontalAxis == id || s->style().verticalAxis == id) used = true;
            // Marks the axis that carries the bar categories, not the one that carries their
            // values.
            if ((s->kind() == SeriesKind::Bar && s->style().horizontalAxis == id) ||
                (s->kind() == SeriesKind::HorizBar && s->style().verticalAxis == id))
                bars = true;
            // Marks stand beyond their points along the value axis.
            const AxisId valueAxis =
                s->kind() == SeriesKind::HorizBar ? s->style().horizontalAxis : s->style().verticalAxis;
            if (s->style().marksVisible && marksApply(s->kind()) && valueAxis == id) marked = true;
        }
        const bool primary = id == AxisId::Left || id == AxisId::Bottom;
        // The right and top axes appear as soon as a series uses them, even if the model does not
        // ask for them; the others follow the model's flag.
        if (id == AxisId::Right || id == AxisId::Top)
            ax->setVisible(axesShown && (a.visible || used));
        else
            ax->setVisible(axesShown && a.visible);
        ax->setLabel(a.title);
        ax->setRangeReversed(a.inverted);
        ax->setTickLabels(a.labelsVisible);
        // The library turns labels clockwise for positive angles, so the model's angle is negated.
        // This also undoes an upright turn made by the ticker in an earlier sync.
        ax->setTickLabelRotation(isHorizontal(id) ? -a.labelAngle : 0.0);
        if (isHorizontal(id)) {
            // Below the half line that the side axis' end label reaches past the corner, so
            // that the first labels of the two axes never meet there.
            const QFontMetricsF fm(ax->tickLabelFont());
            ax->setTickLabelPadding(static_cast<int>(std::ceil(fm.height() / 2.0)) + 2);
        }
        ax->grid()->setVisible(axesShown && a.gridVisible && (primary || used));
        double lo = a.minimum, hi = a.maximum;
        // Half a category at either end keeps the outer bars whole: categories 0 to 3 give a range
        // from -0.5 to 3.5.
        if (a.automatic && bars) {
            lo -= 0.5;
            hi += 0.5;
        }
        if (a.automatic && marked && hi - lo > 1e-12) {
            // Room for the marks of the outermost points inside the plot.
            const double room = 0.12 * (hi - lo);
            if (hi > 0.0) hi += room;
            if (lo < 0.0) lo -= room;
        }
        // A flat range cannot be drawn: 5 to 5 becomes 4 to 6. This applies to fixed axes as well.
        if (!(hi - lo > 1e-12)) {
            lo -= 1.0;
            hi += 1.0;
        }
        // Also drops the widening that padAxesForData() added in the last sync, so it does not
        // build up. The ticker next reads this range to space its labels.
        ax->setRange(lo, hi);
        applyAxisTicker(model, id, ax);
    }
}

void ChartPlotBinder::applyTools(const ChartModel& model) {
    // Deletes the items of the last sync. Tools are made anew each time, so a moved value needs no
    // tracking.
    plot_.clearItems();
    QCPAxisRect* rect = plot_.axisRect();
    for (const ChartTool& t : model.settings().tools) {
        if (!t.active) continue;
        if (!interactive_ && !t.printed()) continue;
        QCPAxis* ax = plotAxis(t.axis);
        QCPAxis* bottom = plotAxis(AxisId::Bottom);
        QCPAxis* left = plotAxis(AxisId::Left);
        switch (t.kind) {
        case ToolKind::ColorLine: {
            auto* line = new QCPItemStraightLine(&plot_);
            line->setPen(QPen(t.color, t.penWidth));
            // A straight line runs on past its two points, so the 0 and 1 on the other axis only
            // give it a direction and need not lie in the visible range.
            if (isHorizontal(t.axis)) {
                line->point1->setAxes(ax, left);
                line->point2->setAxes(ax, left);
                line->point1->setCoords(t.value, 0);
                line->point2->setCoords(t.value, 1);
            } else {
                line->point1->setAxes(bottom, ax);
                line->point2->setAxes(bottom, ax);
                line->point1->setCoords(0, t.value);
                line->point2->setCoords(1, t.value);
            }
            break;
        }
        case ToolKind::ColorBand: {
            auto* band = new QCPItemRect(&plot_);
            // Behind the series, so that the band tints the plot without covering data.
            band->setLayer(QLatin1String("background"));
            QColor fill = t.color;
            fill.setAlphaF(static_cast<float>(1.0 - std::clamp(t.transparency, 0, 100) / 100.0));
            band->setBrush(fill);
            band->setPen(Qt::NoPen);
            // Axes and coordinate types are set on both corners before any coordinates, because
            // setCoords() reads its numbers according to the types.
            for (QCPItemPosition* pos : {band->topLeft, band->bottomRight}) {
                pos->setAxisRect(rect);
                if (isHorizontal(t.axis)) {
                    pos->setAxes(ax, left);
                    pos->setTypeX(QCPItemPosition::ptPlotCoords);
                    // As a ratio, 0 to 1 spans the full height of the plot whatever the range of
                    // the left axis.
                    pos->setTypeY(QCPItemPosition::ptAxisRectRatio);
                } else {
                    pos->setAxes(bottom, ax);
                    pos->setTypeX(QCPItemPosition::ptAxisRectRatio);
                    pos->setTypeY(QCPItemPosition::ptPlotCoords);
                }
            }
            if (isHorizontal(t.axis)) {
                band->topLeft->setCoords(t.value, 0);
                band->bottomRight->setCoords(t.value2, 1);
            } else {
                // The second value goes to the top corner: a band from 10 to 20 has its top at 20
                // and its bottom at 10 on an axis that is not reversed.
                band->topLeft->setCoords(0, t.value2);
                band->bottomRight->setCoords(1, t.value);
            }
            break;
        }
        case ToolKind::Cursor: {
            // Excluding the opposite style in both tests lets a style that is neither of the two
            // draw both lines. The value is the x on the bottom axis and value2 the y on the left
            // one.
            if (t.cursorStyle != CursorStyle::Horizontal) {
                auto* v = new QCPItemStraightLine(&plot_);
                v->setLayer(QLatin1String("overlay"));
                v->setPen(QPen(t.color, t.penWidth));
                v->point1->setAxes(bottom, left);
                v->point2->setAxes(bottom, left);
                v->point1->setCoords(t.value, 0);
                v->point2->setCoords(t.value, 1);
            }
            if (t.cursorStyle != CursorStyle::Vertical) {
                auto* h = new QCPItemStraightLine(&plot_);
                h->setLayer(QLatin1String("overlay"));
                h->setPen(QPen(t.color, t.penWidth));
                h->point1->setAxes(bottom, left);
                h->point2->setAxes(bottom, left);
                h->point1->setCoords(0, t.value2);
                h->point2->setCoords(1, t.value2);
            }
            break;
        }
        case ToolKind::AxisArrow:
            // The visibility was set by applyAxes() in the same sync. axisArrowHits() makes the
            // same test, so a hidden axis has neither arrows nor click areas.
            if (ax->visible()) new AxisArrowItem(&plot_, ax, t.brushColor);
            break;
        case ToolKind::FullScreen:
            break;
        }
    }
}

std::vector<ChartPlotBinder::ArrowHit> ChartPlotBinder::axisArrowHits() const {
    std::vector<ArrowHit> hits;
    if (!model_) return hits;
    for (const ChartTool& t : model_->settings().tools) {
        if (!t.active || t.kind != ToolKind::AxisArrow) continue;
        QCPAxis* ax = plotAxis(t.axis);
        if (!ax->visible()) continue;
        for (bool start : {true, false}) {
            // Three pixels more on each side make the arrow easier to hit: a 10 by 10 triangle
            // gets an area of 16 by 16. The rectangles are in plot pixels and go stale with the
            // next layout.
            QRectF r = AxisArrowItem::triangle(ax, start).boundingRect().adjusted(-3, -3, 3, 3);
            hits.push_back({t.name, start, r});
        }
    }
    return hits;
}
