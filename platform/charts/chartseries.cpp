/*
 * Stores the points and style of one chart series and tells the owning chart when they change. The
 * append helpers fill a ChartPoint and pass it to addPoint; edits to points end in dataChanged,
 * while changes of kind, visibility or style end in styleChanged. Both raise the same revision
 * counter and then call the owner if there is one. Colours are worked out on reading: a point's
 * own colour wins, and the slice set, the palette or the series colour fills in.
 */
#include "platform/charts/chartseries.h"

#include "platform/charts/chartmodel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Kinds without a case keep the SeriesStyle defaults from the header, such as a red series colour
// and no markers.
ChartSeries::ChartSeries(SeriesKind kind, QString name) : kind_(kind), name_(std::move(name)) {
    switch (kind_) {
    case SeriesKind::Bar:
    case SeriesKind::HorizBar:
        style_.color = QColor(0, 0, 200);
        style_.marksVisible = false;
        break;
    case SeriesKind::Arrow:
        style_.color = Qt::black;
        style_.marksVisible = true;
        break;
    case SeriesKind::Gantt:
        style_.color = Qt::black;
        break;
    case SeriesKind::Radar:
        style_.color = QColor(0, 128, 0);
        style_.pointerVisible = true;
        break;
    default:
        break;
    }
}

const char* ChartSeries::classNameOf(SeriesKind kind) {
    switch (kind) {
    case SeriesKind::FastLine:
        return "TFastLineSeries";
    case SeriesKind::Line:
        return "TLineSeries";
    case SeriesKind::Bar:
        return "TBarSeries";
    case SeriesKind::HorizBar:
        return "THorizBarSeries";
    case SeriesKind::Area:
        return "TAreaSeries";
    case SeriesKind::Pie:
        return "TPieSeries";
    case SeriesKind::Donut:
        return "TDonutSeries";
    case SeriesKind::Bubble:
        return "TBubbleSeries";
    case SeriesKind::Arrow:
        return "TArrowSeries";
    case SeriesKind::Gantt:
        return "TGanttSeries";
    case SeriesKind::ColorGrid:
        return "TColorGridSeries";
    case SeriesKind::Radar:
        return "TRadarSeries";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "TChartSeries";
}

const char* ChartSeries::className() const {
    return classNameOf(kind_);
}

// The copy's owner_ stays null and its revision starts at 0, so editing it notifies no chart.
std::unique_ptr<ChartSeries> ChartSeries::clone() const {
    auto copy = std::make_unique<ChartSeries>(kind_, name_);
    copy->active_ = active_;
    copy->style_ = style_;
    copy->points_ = points_;
    return copy;
}

// Name, owner and revision counter stay this series' own. The change is reported as a style change
// because the kind and the axes may differ, not just the points.
void ChartSeries::assign(const ChartSeries& other) {
    if (&other == this) return;
    kind_ = other.kind_;
    active_ = other.active_;
    style_ = other.style_;
    points_ = other.points_;
    styleChanged();
}

void ChartSeries::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    styleChanged();
}

// The owner is told before the caller has written anything. This works because ChartWidget draws
// from a zero timer, after the calling code has returned to the event loop. A reference kept for
// later writes announces nothing, so call this again for each round of edits.
SeriesStyle& ChartSeries::editStyle() {
    styleChanged();
    return style_;
}

QColor ChartSeries::pointColor(int i) const {
    const QColor& c = point(i).color;
    if (c.isValid()) return c;
    if (kind_ == SeriesKind::Pie || kind_ == SeriesKind::Donut) {
        // Slices without a colour of their own take turns through a fixed set.
        static const QColor slices[] = {
            QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
            QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
            QColor(0, 0, 128),     QColor(128, 0, 0),     QColor(0, 255, 0),   QColor(128, 128, 0)};
        // There are 12 colours, so slice 13 takes entry 13 % 12 = 1, the same green as slice 1.
        return slices[static_cast<std::size_t>(i) % std::size(slices)];
    }
    return style_.color;
}

int ChartSeries::addPoint(const ChartPoint& p) {
    points_.push_back(p);
    dataChanged();
    return count() - 1;
}

int ChartSeries::add(double x, double y, const QString& label, const QColor& color) {
    ChartPoint p;
    p.x = x;
    p.y = y;
    p.label = label;
    p.color = color;
    return addPoint(p);
}

int ChartSeries::addValue(double y, const QString& label, const QColor& color) {
    // The count is read before the append: the first point gets x = 0, the fourth x = 3. It
    // follows the number of points held, not the last x.
    return add(static_cast<double>(count()), y, label, color);
}

int ChartSeries::addBubble(double x, double y, double radius, const QString& label,
                           const QColor& color) {
    ChartPoint p;
    p.x = x;
    p.y = y;
    p.radius = radius;
    p.label = label;
    p.color = color;
    return addPoint(p);
}

int ChartSeries::addArrow(double x0, double y0, double x1, double y1, const QString& label,
                          const QColor& color) {
    ChartPoint p;
    p.x = x0;
    p.y = y0;
    p.x2 = x1;
    p.y2 = y1;
    p.label = label;
    p.color = color;
    return addPoint(p);
}

int ChartSeries::addGantt(double start, double end, double y, const QString& label,
                          const QColor& color) {
    ChartPoint p;
    p.x = start;
    p.x2 = end;
    p.y = y;
    p.label = label;
    p.color = color;
    return addPoint(p);
}

// The value goes into y, where paletteRange and cellColor read it; x and z are the cell's lower
// corner, as cellAt expects.
int ChartSeries::addCell(double x, double z, double value, const QString& label,
                         const QColor& color) {
    ChartPoint p;
    p.x = x;
    p.z = z;
    p.y = value;
    p.label = label;
    p.color = color;
    return addPoint(p);
}

// Like the other setters by index, this does not check i, which must lie in 0..count()-1. Each
// call notifies, even when the value is unchanged.
void ChartSeries::setX(int i, double x) {
    points_[static_cast<std::size_t>(i)].x = x;
    dataChanged();
}

void ChartSeries::setY(int i, double y) {
    points_[static_cast<std::size_t>(i)].y = y;
    dataChanged();
}

void ChartSeries::setLabel(int i, const QString& label) {
    points_[static_cast<std::size_t>(i)].label = label;
    dataChanged();
}

void ChartSeries::setColor(int i, const QColor& color) {
    points_[static_cast<std::size_t>(i)].color = color;
    dataChanged();
}

void ChartSeries::setRadius(int i, double radius) {
    points_[static_cast<std::size_t>(i)].radius = radius;
    dataChanged();
}

void ChartSeries::setPoint(int i, const ChartPoint& p) {
    points_[static_cast<std::size_t>(i)] = p;
    dataChanged();
}

void ChartSeries::deleteFirst(int n) {
    // A negative n becomes 0 and an n above the count empties the series. Removing nothing returns
    // before the notification, so callers may pass 0 freely.
    n = std::clamp(n, 0, count());
    if (n == 0) return;
    points_.erase(points_.begin(), points_.begin() + n);
    dataChanged();
}

void ChartSeries::deleteLast(int n) {
    n = std::clamp(n, 0, count());
    if (n == 0) return;
    points_.resize(points_.size() - static_cast<std::size_t>(n));
    dataChanged();
}

void ChartSeries::deleteAt(int i) {
    // Unlike the setters, an index out of range is ignored here.
    if (i < 0 || i >= count()) return;
    points_.erase(points_.begin() + i);
    dataChanged();
}

void ChartSeries::clear() {
    if (points_.empty()) return;
    points_.clear();
    dataChanged();
}

// Searches from the newest point back, so where cells overlap the one added last wins. Cells are
// half-open: x = 3.0 belongs to the cell starting at 3, not to the one starting at 2.
int ChartSeries::cellAt(double x, double z) const {
    for (int i = count() - 1; i >= 0; --i) {
        const ChartPoint& p = point(i);
        if (x >= p.x && x < p.x + 1.0 && z >= p.z && z < p.z + 1.0) return i;
    }
    return -1;
}

void ChartSeries::paletteRange(double& lo, double& hi) const {
    if (!style_.paletteSymmetric) {
        lo = style_.paletteMin;
        hi = style_.paletteMax;
        return;
    }
    // Values -3 and 8 give the range -8..8, which keeps 0 in the middle of the palette. With no
    // points, or only zeros, both ends are 0 and cellColor has to cope with an empty range.
    double m = 0.0;
    for (const ChartPoint& p : points_)
        m = std::max(m, std::fabs(p.y));
    lo = -m;
    hi = m;
}

QColor ChartSeries::cellColor(int i) const {
    const ChartPoint& p = point(i);
    if (p.color.isValid()) return p.color;
    const auto& stops = style_.palette;
    if (stops.empty()) return style_.color;
    double lo = 0.0, hi = 0.0;
    paletteRange(lo, hi);
    // With a range of -8..8, y = 4 gives t = 12 / 16 = 0.75. An empty range takes the middle of
    // the palette instead of dividing by zero.
    double t = hi > lo ? (p.y - lo) / (hi - lo) : 0.5;
    t = std::clamp(t, 0.0, 1.0);
    if (t <= stops.front().position) return stops.front().color;
    // Stops must be in ascending position, as the first one at or beyond t closes the segment.
    // With the default palette, t = 0.75 lies halfway between the stops at 0.5 and 1.0, so f = 0.5
    // and the colour is an even mix of grey and blue.
    for (std::size_t k = 1; k < stops.size(); ++k) {
        if (t <= stops[k].position) {
            const PaletteStop& a = stops[k - 1];
            const PaletteStop& b = stops[k];
            double span = b.position - a.position;
            double f = span > 0 ? (t - a.position) / span : 0.0;
            return QColor::fromRgbF(
                static_cast<float>(a.color.redF() + (b.color.redF() - a.color.redF()) * f),
                static_cast<float>(a.color.greenF() + (b.color.greenF() - a.color.greenF()) * f),
                static_cast<float>(a.color.blueF() + (b.color.blueF() - a.color.blueF()) * f));
        }
    }
    return stops.back().color;
}

void ChartSeries::dataChanged() {
    // The counter goes up before the owner is called, so anything reacting to the notification
    // already reads the new revision.
    ++dataRevision_;
    if (owner_) owner_->notify(ChartChange::Data);
}

// Shares the revision counter with dataChanged, so dataRevision() also moves on style changes;
// only the call to the owner differs.
void ChartSeries::styleChanged() {
    ++dataRevision_;
    if (owner_) owner_->layoutChanged();
}
