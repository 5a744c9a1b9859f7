/*
 * Paints chart series that are not plain graphs as a QCustomPlot plottable: bars, pies, radars,
 * bubbles, arrows, Gantt bars and colour grids, or, in Marks mode, the text labels of a series.
 * Everything is read from the snapshot, and draw picks the painting method by mode and kind. Axis
 * coordinates are turned into pixels anew at each drawing, so computed shapes hold only for the
 * current axis ranges and size. Bars, arrows and pie outlines are worked out in helpers shared by
 * the painting and by the label placement, which keeps labels off them. Series with labels can
 * share one board of occupied rectangles, which the first of them must fill before the others
 * draw.
 */
#include "platform/charts/chartdrawnseries.h"

#include "core/text/numtext.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Splits at half lightness: a grey of 128 has 128 / 255 = 0.502 and gets black text.
QColor readableOn(const QColor& back) {
    return back.lightnessF() < 0.5 ? Qt::white : Qt::black;
}

// A cell's text, wrapped at blanks; a text too big for its cell is drawn smaller, down to
// a legible least size, and what still does not fit ends in an ellipsis.
void drawCellText(QPainter* p, const QRectF& cell, const QString& text) {
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Leaves one pixel free at the left and right so that text does not touch the cell's border.
    const QRectF box = cell.adjusted(1, 0, -1, 0);
    QFont font = p->font();
    // pointSizeF is -1 for a font whose size was set in pixels; 0.75 converts pixels to points at
    // 96 dots per inch (72 / 96).
    const double start = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    // Wrapping cannot split a long word, so the width has to be tested as well as the height. The
    // half pixel absorbs rounding in the font metrics.
    auto fits = [&](const QFont& f) {
        const QRectF used = QFontMetricsF(f).boundingRect(box, flags, text);
        return used.width() <= box.width() + 0.5 && used.height() <= box.height() + 0.5;
    };
    // Goes down in half points and stops at 6: a 9 point text is tried at 8.5, 8 and so on, six
    // steps at most. A font that starts at 6 or less is not shrunk.
    for (double size = start; !fits(font) && size > 6.0;) {
        size = std::max(6.0, size - 0.5);
        font.setPointSizeF(size);
    }
    // The smaller font is confined to this cell; without the save, the next cell would start from
    // the shrunken size.
    p->save();
    p->setFont(font);
    if (fits(font)) {
        p->drawText(box, flags, text);
    } else {
        const QFontMetricsF fm(font);
        // Elision works on a single line, so this last resort is drawn without word wrap.
        p->drawText(box, Qt::AlignCenter, fm.elidedText(text, Qt::ElideRight, box.width()));
    }
    p->restore();
}

} // namespace

QString markText(const ChartSeries& s, int i) {
    const QString& l = s.label(i);
    if (!l.isEmpty()) return l;
    return QString::fromStdString(numtext::formatShortest(std::round(s.y(i) * 1000.0) / 1000.0));
}

// The base class registers the object with the axes' plot, which then owns it: create it with new
// and do not delete it elsewhere.
DrawnSeries::DrawnSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, Mode mode)
    : QCPAbstractPlottable(keyAxis, valueAxis), mode_(mode) {}

// Restricts painting to the axis rectangle, except for marks, which may use the whole viewport.
QRect DrawnSeries::clipRect() const {
    // Marks may stand beside the plot area, as labels above the top point do.
    if (mode_ == Mode::Marks && mParentPlot) return mParentPlot->viewport();
    return QCPAbstractPlottable::clipRect();
}

// Takes ownership and drops the previous snapshot. Null is allowed and makes the series draw
// nothing. No replot is started here.
void DrawnSeries::setSnapshot(std::unique_ptr<ChartSeries> snapshot) {
    snapshot_ = std::move(snapshot);
}

// Places this series as bar number index, counted from 0, among count bars sharing each x
// position. The count is kept at 1 or more because bars and drawMarks divide by it; the index is
// not checked, so the caller must keep it below count.
void DrawnSeries::setBarSlot(int index, int count, double spacing) {
    barIndex_ = index;
    barCount_ = std::max(1, count);
    barSpacing_ = spacing > 0 ? spacing : 1.0;
}

// The series passed as first resets the board at every drawing, so it must be the one drawn before
// the others. If a later one were first, it would wipe the labels already entered; with none,
// rectangles of earlier drawings would pile up.
void DrawnSeries::setMarkBoard(std::shared_ptr<MarkBoard> board, bool first) {
    board_ = std::move(board);
    firstOnBoard_ = first;
}

// Tries the wanted place and then a fixed list of shifts, and returns the first one that is free.
// Candidates are pushed back inside the bounds before the test, so near an edge several may end up
// at the same spot. An empty rectangle means that no place was found.
QRectF placeMark(const QRectF& wanted, const QRectF& bounds, const std::vector<QRectF>& taken) {
    auto inside = [&](QRectF r) {
        if (r.right() > bounds.right()) r.moveRight(bounds.right());
        if (r.left() < bounds.left()) r.moveLeft(bounds.left());
        if (r.bottom() > bounds.bottom()) r.moveBottom(bounds.bottom());
        if (r.top() < bounds.top()) r.moveTop(bounds.top());
        return r;
    };
    // An overlap of up to one pixel in either direction still counts as free, so labels may touch
    // each other.
    auto free = [&](const QRectF& r) {
        for (const QRectF& t : taken) {
            const QRectF common = r.intersected(t);
            if (common.width() > 1.0 && common.height() > 1.0) return false;
        }
        return true;
    };
    const double w = wanted.width(), h = wanted.height();
    // Tested before the first call of inside, which could not satisfy two opposite edges with a
    // box larger than the bounds.
    if (w > bounds.width() || h > bounds.height()) return QRectF(); // fits nowhere
    // Up and down first (a mark belongs above or below its point), then to the sides.
    const QPointF shifts[] = {{0, 0},       {0, -h},      {0, h},        {-w / 2 - 2, 0},
                              {w / 2 + 2, 0}, {0, -2 * h}, {0, 2 * h},   {-w - 2, 0},
                              {w + 2, 0},    {-w / 2 - 2, -h}, {w / 2 + 2, -h},
                              {-w / 2 - 2, h}, {w / 2 + 2, h}};
    // The order is the preference. A label 40 wide and 14 high is tried in place, then 14 up, 14
    // down, 22 to the left, 22 to the right, and then farther away.
    for (const QPointF& d : shifts) {
        const QRectF r = inside(wanted.translated(d));
        if (free(r)) return r;
    }
    return QRectF();
}

// Values are drawn relative to maxValue, so series laid over each other need the same one to be
// comparable. The web should be asked of the first series only, as it would be painted over those
// drawn before it.
void DrawnSeries::setRadarScale(double maxValue, bool drawWeb) {
    radarMax_ = maxValue > 0 ? maxValue : 1.0;
    radarWeb_ = drawWeb;
}

// Reporting no range keeps this plottable out of QCustomPlot's automatic rescaling, here and in
// getValueRange, so the axis ranges have to be set elsewhere.
QCPRange DrawnSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = false;
    return QCPRange();
}

QCPRange DrawnSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = false;
    return QCPRange();
}

// Takes the key axis as horizontal and the value axis as vertical. Horizontal bars keep to this
// and swap their coordinates before the call.
QPointF DrawnSeries::toPixel(double x, double y) const {
    return QPointF(mKeyAxis->coordToPixel(x), mValueAxis->coordToPixel(y));
}

QRectF DrawnSeries::plotRect() const {
    return mKeyAxis->axisRect()->rect();
}

void DrawnSeries::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const {
    if (!snapshot_) return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(snapshot_->style().color);
    painter->drawRect(rect.adjusted(2, 2, -2, -2));
}

// The checks here let the painting methods use the snapshot and the axes without testing them
// again, and drawSmoothGrid relies on there being at least one point. save and restore keep pens,
// brushes and render hints from leaking into the next plottable.
void DrawnSeries::draw(QCPPainter* painter) {
    if (!snapshot_ || snapshot_->isEmpty() || !mKeyAxis || !mValueAxis) return;
    painter->save();
    if (mode_ == Mode::Marks) {
        drawMarks(painter);
        painter->restore();
        return;
    }
    switch (snapshot_->kind()) {
    case SeriesKind::Bar:
    case SeriesKind::HorizBar:
        drawBars(painter);
        break;
    case SeriesKind::Pie:
    case SeriesKind::Donut:
        drawPie(painter);
        break;
    case SeriesKind::Radar:
        drawRadar(painter);
        break;
    case SeriesKind::Bubble:
        drawBubbles(painter);
        break;
    case SeriesKind::Arrow:
        drawArrows(painter);
        break;
    case SeriesKind::Gantt:
        drawGantt(painter);
        break;
    case SeriesKind::ColorGrid:
        drawColorGrid(painter);
        break;
    // Other kinds paint nothing in this mode, though their marks can still be drawn by an object
    // in Marks mode.
    default:
        break;
    }
    painter->restore();
}

// One entry per point, in point order, which drawBars relies on to look up colours by index. For
// another kind of series the list is empty.
std::vector<DrawnSeries::Bar> DrawnSeries::bars() const {
    std::vector<Bar> out;
    if (!snapshot_ || (snapshot_->kind() != SeriesKind::Bar && snapshot_->kind() != SeriesKind::HorizBar))
        return out;
    const ChartSeries& s = *snapshot_;
    const bool horizontal = s.kind() == SeriesKind::HorizBar;
    // The group of bars is centred on x. With spacing 1, a width of 70 percent and two bars, total
    // is 0.7 and w is 0.35; at x = 3 bar 0 spans 2.65 to 3 and bar 1 spans 3 to 3.35.
    const double total = barSpacing_ * s.style().barWidthPercent / 100.0;
    const double w = total / barCount_;
    const double offset = -total / 2.0 + w * barIndex_;
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const double a = pt.x + offset;
        const double b = a + w;
        // Bars grow from the value 0. Pixel y runs downwards and values may be negative, so the
        // corners can come in any order until normalized sorts them below.
        const QRectF r = horizontal ? QRectF(toPixel(0.0, a), toPixel(pt.y, b))
                                    : QRectF(toPixel(a, 0.0), toPixel(b, pt.y));
        const double mid = (a + b) / 2.0;
        // The middles of the value edge and of the base edge; dataObstacles tells from them which
        // way the bar runs.
        const QPointF end = horizontal ? toPixel(pt.y, mid) : toPixel(mid, pt.y);
        const QPointF foot = horizontal ? toPixel(0.0, mid) : toPixel(mid, 0.0);
        out.push_back({r.normalized(), end, foot});
    }
    return out;
}

void DrawnSeries::drawBars(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    p->setPen(QPen(Qt::black, 0));
    const std::vector<Bar> all = bars();
    for (std::size_t i = 0; i < all.size(); ++i) {
        p->setBrush(s.pointColor(static_cast<int>(i)));
        p->drawRect(all[i].rect);
    }
}

// Gives the centre and both radii in pixels, for drawPie and pieBounds alike. A custom rectangle
// sets the centre and the radii, and each custom radius above 0 replaces its own one. The caller
// must have a snapshot.
void DrawnSeries::pieShape(QPointF& c, double& rx, double& ry) const {
    const SeriesStyle& st = snapshot_->style();
    if (!st.customRect.isEmpty()) {
        c = st.customRect.center();
        rx = st.customXRadius > 0 ? st.customXRadius : st.customRect.width() / 2.0;
        ry = st.customYRadius > 0 ? st.customYRadius : st.customRect.height() / 2.0;
    } else {
        const QRectF r = plotRect();
        c = r.center();
        // A circle of 40 percent of the shorter side: 80 for a plot of 300 by 200. The slice
        // labels, centred at 1.15 times the radius, then sit at 92, still within the 100 pixels to
        // the edge.
        rx = ry = 0.4 * std::min(r.width(), r.height());
        if (st.customXRadius > 0) rx = st.customXRadius;
        if (st.customYRadius > 0) ry = st.customYRadius;
    }
}

// Empty when there is no pie to see, including one whose values are all 0, so that such a pie
// blocks no label.
QRectF DrawnSeries::pieBounds() const {
    if (!snapshot_ || (snapshot_->kind() != SeriesKind::Pie && snapshot_->kind() != SeriesKind::Donut) ||
        mode_ != Mode::Series || !snapshot_->active())
        return {};
    double total = 0.0;
    for (const ChartPoint& pt : snapshot_->points())
        total += std::fabs(pt.y);
    if (total <= 0.0) return {};
    QPointF c;
    double rx = 0.0, ry = 0.0;
    pieShape(c, rx, ry);
    return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
}

std::vector<DrawnSeries::Arrow> DrawnSeries::arrows() const {
    std::vector<Arrow> out;
    if (!snapshot_ || snapshot_->kind() != SeriesKind::Arrow || mode_ != Mode::Series) return out;
    const ChartSeries& s = *snapshot_;
    const double hw = s.style().arrowHeadWidth;
    const double hh = s.style().arrowHeadHeight;
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const QPointF a = toPixel(pt.x, pt.y);
        const QPointF b = toPixel(pt.x2, pt.y2);
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // A zero length would be divided by in the next line. Skipped points make the list shorter
        // than the series, which is why each arrow carries its point index.
        if (len < 1e-9) continue;
        const QPointF u = d / len;
        const QPointF nrm(-u.y(), u.x());
        // The shaft ends where the head begins. From (0, 0) to (30, 40) with a head height of 10,
        // len is 50, u is (0.6, 0.8) and base is (24, 32). An arrow shorter than its head gets a
        // head cut to its length, so base never falls behind the start.
        const QPointF base = b - u * std::min(hh, len);
        out.push_back({QLineF(a, base), QPolygonF{b, base + nrm * (hw / 2.0), base - nrm * (hw / 2.0)}, i});
    }
    return out;
}

void DrawnSeries::drawPie(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const SeriesStyle& st = s.style();
    // Slices are shares of the sum of absolute values, so a negative value takes a slice too: 1,
    // -1 and 2 give 90, 90 and 180 degrees. A sum of 0 has to stop here, as it is the divisor.
    double total = 0.0;
    for (const ChartPoint& pt : s.points())
        total += std::fabs(pt.y);
    if (total <= 0.0) return;
    QPointF c;
    double rx = 0.0, ry = 0.0;
    pieShape(c, rx, ry);
    const QRectF outer(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    // At most 95 percent of the radius is cut out, so a ring always remains to be seen.
    const double hole =
        s.kind() == SeriesKind::Donut ? std::clamp(st.donutPercent, 0, 95) / 100.0 : 0.0;
    const QRectF inner(c.x() - rx * hole, c.y() - ry * hole, 2 * rx * hole, 2 * ry * hole);
    // Angles are in degrees, from 3 o'clock counterclockwise, as QPainterPath counts them.
    double angle = 0.0;
    p->setPen(QPen(Qt::black, 0));
    for (int i = 0; i < s.count(); ++i) {
        const double span = 360.0 * std::fabs(s.y(i)) / total;
        QPainterPath path;
        if (hole > 0.0) {
            // Runs along the outer arc and back along the inner one; arcTo adds the straight edge
            // between them and closeSubpath the other. Without arcMoveTo a line would lead in from
            // the path's origin.
            path.arcMoveTo(outer, angle);
            path.arcTo(outer, angle, span);
            path.arcTo(inner, angle + span, -span);
        } else {
            path.moveTo(c);
            path.arcTo(outer, angle, span);
        }
        path.closeSubpath();
        p->setBrush(s.pointColor(i));
        p->drawPath(path);
        if (st.marksVisible && !s.label(i).isEmpty()) {
            const double mid = (angle + span / 2.0) * kPi / 180.0;
            // Sine is subtracted because pixel y grows downwards.
            QPointF at(c.x() + std::cos(mid) * rx * 1.15, c.y() - std::sin(mid) * ry * 1.15);
            QRectF box(at.x() - 60, at.y() - 8, 120, 16);
            p->setPen(Qt::black);
            p->drawText(box, Qt::AlignCenter, s.label(i));
            // Back to the thin outline pen for the next slice.
            p->setPen(QPen(Qt::black, 0));
        }
        angle += span;
    }
}

void DrawnSeries::drawRadar(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const int n = s.count();
    const QRectF r = plotRect();
    const QPointF c = r.center();
    const double radius = 0.4 * std::min(r.width(), r.height());
    // Spokes start at 12 o'clock and go clockwise: of four, number 1 points right. Values below 0
    // land on the centre, and those above the scale stop at 1.2 times the radius. With a radius of
    // 0.4 of the shorter side that is 0.48, so points stay inside the plot area.
    auto spoke = [&](int i, double v) {
        const double a = kPi / 2.0 - 2.0 * kPi * i / std::max(1, n);
        const double k = std::clamp(v / radarMax_, 0.0, 1.2) * radius;
        return QPointF(c.x() + std::cos(a) * k, c.y() - std::sin(a) * k);
    };
    if (radarWeb_) {
        p->setPen(QPen(QColor(160, 160, 160), 0));
        p->setBrush(Qt::NoBrush);
        // Rings at 25, 50, 75 and 100 percent of the scale.
        for (int ring = 1; ring <= 4; ++ring)
            p->drawEllipse(c, radius * ring / 4.0, radius * ring / 4.0);
        for (int i = 0; i < n; ++i)
            p->drawLine(c, spoke(i, radarMax_));
        p->setPen(Qt::black);
        for (int i = 0; i < n; ++i) {
            if (s.label(i).isEmpty()) continue;
            // The factor must stay below the clamp of 1.2 in spoke, or the labels would stop
            // moving outwards.
            const QPointF at = spoke(i, radarMax_ * 1.12);
            p->drawText(QRectF(at.x() - 50, at.y() - 8, 100, 16), Qt::AlignCenter, s.label(i));
        }
    }
    QPolygonF poly;
    for (int i = 0; i < n; ++i)
        poly << spoke(i, s.y(i));
    QColor fill = s.style().color;
    // Mostly transparent, so that the web and the series underneath stay visible.
    fill.setAlpha(60);
    p->setPen(QPen(s.style().color, s.style().lineWidth, s.style().lineStyle));
    p->setBrush(fill);
    p->drawPolygon(poly);
    if (s.style().pointerVisible) {
        p->setPen(QPen(Qt::black, 0));
        const double ps = s.style().pointerSize;
        for (int i = 0; i < n; ++i) {
            p->setBrush(s.pointColor(i));
            // pointerSize serves as a radius here, which the label gap in drawMarks counts on.
            p->drawEllipse(poly[i], ps, ps);
        }
    }
}

void DrawnSeries::drawBubbles(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    p->setPen(QPen(Qt::black, 0));
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const QPointF c = toPixel(pt.x, pt.y);
        // The radius is given in value axis units and measured as a distance in pixels. It is used
        // in both directions, so the bubble stays round even when the axes have different scales.
        const double r = std::fabs(mValueAxis->coordToPixel(pt.y + pt.radius) - c.y());
        p->setBrush(s.pointColor(i));
        p->drawEllipse(c, r, r);
    }
}

void DrawnSeries::drawArrows(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    for (const Arrow& arrow : arrows()) {
        const QColor col = s.pointColor(arrow.point);
        p->setPen(QPen(col, std::max(1, s.style().lineWidth)));
        p->drawLine(arrow.shaft);
        p->setBrush(col);
        // The head is outlined with a one-pixel pen, since the shaft's wide pen would thicken it
        // and push the tip past its target.
        p->setPen(QPen(col, 0));
        p->drawPolygon(arrow.head);
    }
}

void DrawnSeries::drawGantt(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    // The height is in value axis units and centred on y: 0.6 at y = 2 covers 1.7 to 2.3.
    const double h = s.style().ganttHeight / 2.0;
    p->setPen(Qt::NoPen);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        p->setBrush(s.pointColor(i));
        p->drawRect(QRectF(toPixel(pt.x, pt.y + h), toPixel(pt.x2, pt.y - h)).normalized());
    }
}

void DrawnSeries::drawSmoothGrid(QCPPainter* p) {
    // Cells become the pixels of a small picture that the painter stretches with
    // interpolation, so neighbouring cells blend into each other.
    const ChartSeries& s = *snapshot_;
    double x0 = s.x(0), x1 = s.x(0), z0 = s.point(0).z, z1 = s.point(0).z;
    for (const ChartPoint& pt : s.points()) {
        x0 = std::min(x0, pt.x);
        x1 = std::max(x1, pt.x);
        z0 = std::min(z0, pt.z);
        z1 = std::max(z1, pt.z);
    }
    // Cells are taken to lie one unit apart, with both ends included: x from 0 to 23 gives 24
    // columns.
    const int cols = static_cast<int>(std::lround(x1 - x0)) + 1;
    const int rows = static_cast<int>(std::lround(z1 - z0)) + 1;
    // Bounds the memory for the picture; a larger grid gets no smooth background.
    if (cols <= 0 || rows <= 0 || cols > 4096 || rows > 4096) return;
    QImage img(cols, rows, QImage::Format_ARGB32);
    // Cells without a point stay transparent; if two points share a cell, the later one sets its
    // colour.
    img.fill(Qt::transparent);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        img.setPixelColor(static_cast<int>(std::lround(pt.x - x0)),
                          static_cast<int>(std::lround(pt.z - z0)), s.cellColor(i));
    }
    // A cell reaches from its x and z to one unit further, so the far corner lies one past the
    // last cell.
    const QPointF a = toPixel(x0, z0), b = toPixel(x1 + 1.0, z1 + 1.0);
    // Picture row 0 holds the lowest z, which an upward axis puts at the bottom, so the picture is
    // flipped there. A reversed key axis flips it sideways.
    img = img.mirrored(a.x() > b.x(), a.y() > b.y());
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectF(a, b).normalized(), img);
}

void DrawnSeries::drawColorGrid(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const bool values = s.style().cellValuesVisible;
    // Painted before the loop, so that the cell texts end up on top of the picture.
    if (s.style().smooth) drawSmoothGrid(p);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const QRectF r = QRectF(toPixel(pt.x, pt.z), toPixel(pt.x + 1.0, pt.z + 1.0)).normalized();
        const QColor col = s.cellColor(i);
        if (!s.style().smooth) {
            p->setPen(QPen(QColor(128, 128, 128), 0));
            p->setBrush(col);
            p->drawRect(r);
        }
        // With cell values switched on each cell shows its label or number; otherwise only cells
        // with a label of their own get text.
        const QString text = values || !pt.label.isEmpty() ? markText(s, i) : QString();
        if (!text.isEmpty()) {
            p->setPen(readableOn(col));
            drawCellText(p, r, text);
        }
    }
}

// Collects pixel rectangles from all visible plottables of the plot, not just this series, so
// labels also keep off data drawn by others.
std::vector<QRectF> DrawnSeries::dataObstacles() const {
    std::vector<QRectF> out;
    if (!mParentPlot) return out;
    for (int i = 0; i < mParentPlot->plottableCount(); ++i) {
        QCPAbstractPlottable* plottable = mParentPlot->plottable(i);
        if (!plottable->visible()) continue;
        if (auto* g = qobject_cast<QCPGraph*>(plottable)) {
            if (g->pen().style() == Qt::NoPen && g->scatterStyle().isNone()) continue; // draws nothing
            const double size = g->scatterStyle().isNone() ? g->pen().widthF() : g->scatterStyle().size();
            // Never smaller than the overlap a label may have with what it passes.
            const double r = std::max(4.0, size) / 2.0;
            for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) {
                const QPointF c(g->keyAxis()->coordToPixel(it->key), g->valueAxis()->coordToPixel(it->value));
                // A point without a finite position has no place on the plot and would give an
                // unusable rectangle.
                if (std::isfinite(c.x()) && std::isfinite(c.y())) out.emplace_back(c.x() - r, c.y() - r, 2 * r, 2 * r);
            }
            continue;
        }
        const auto* d = dynamic_cast<const DrawnSeries*>(plottable);
        // Objects in Marks mode are left out here; drawMarks enters their labels on the board as
        // it places them.
        if (!d || d->mode_ != Mode::Series) continue;
        for (const Bar& b : d->bars()) {
            // The end's edge across the bar, and a little of the bar inside it.
            const bool upright = std::fabs(b.end.y() - b.foot.y()) >= std::fabs(b.end.x() - b.foot.x());
            out.push_back(upright ? QRectF(b.rect.left(), b.end.y() - 2.0, b.rect.width(), 4.0)
                                  : QRectF(b.end.x() - 2.0, b.rect.top(), 4.0, b.rect.height()));
        }
        for (const Arrow& a : d->arrows())
            out.push_back(a.head.boundingRect());
        const QRectF pie = d->pieBounds();
        // The disc less its corners, which hold no pie.
        if (!pie.isEmpty()) out.push_back(pie.adjusted(pie.width() * 0.1, pie.height() * 0.1, -pie.width() * 0.1, -pie.height() * 0.1));
    }
    return out;
}

// Places labels in point order, so earlier points get the better positions and a later one may
// find none.
void DrawnSeries::drawMarks(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const QFontMetricsF fm(p->font());
    MarkBoard own;
    // Without a shared board a local one is used, and the labels then avoid only the data and each
    // other.
    MarkBoard& taken = board_ ? *board_ : own;
    // A label hides no data: the board starts with every piece of it already taken.
    if (firstOnBoard_ || !board_) taken = dataObstacles();
    // Inside the plot area: beside it stand the axes' own labels.
    const QRectF bounds = plotRect();
    // Clear of the point's own circle.
    const double gap = std::max(4.0, s.style().pointerVisible ? s.style().pointerSize + 2.0 : 0.0);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        // These kinds show only labels that were set; markText would otherwise fill in the y
        // value, which here is just a position.
        const bool labelOnly = s.kind() == SeriesKind::Arrow || s.kind() == SeriesKind::Gantt ||
                               s.kind() == SeriesKind::Bubble;
        if (labelOnly && pt.label.isEmpty()) continue;
        // A bar's mark stands over its own bar, beside the other series' bars.
        double shift = 0.0;
        if (s.kind() == SeriesKind::Bar || s.kind() == SeriesKind::HorizBar) {
            // Must match the layout in bars: with total 0.7 and w 0.35, bar 0 gets -0.35 + 0.175 =
            // -0.175, the middle of its span from -0.35 to 0.
            const double total = barSpacing_ * s.style().barWidthPercent / 100.0;
            const double w = total / barCount_;
            shift = -total / 2.0 + w * barIndex_ + w / 2.0;
        }
        const QPointF at = s.kind() == SeriesKind::HorizBar ? toPixel(pt.y, pt.x + shift)
                                                            : toPixel(pt.x + shift, pt.y);
        const QString text = markText(s, i);
        // Padding around the centred text: 3 pixels on the left and right, 1 above and below.
        const double w = fm.horizontalAdvance(text) + 6;
        const double h = fm.height() + 2;
        // Past the end a bar grows to, so that it never covers its own bar.
        const bool below = s.kind() == SeriesKind::Bar && pt.y < 0.0;
        QRectF box(at.x() - w / 2.0, below ? at.y() + gap : at.y() - h - gap, w, h);
        if (s.kind() == SeriesKind::HorizBar)
            box.moveTo(pt.y < 0.0 ? at.x() - gap - w : at.x() + gap, at.y() - h / 2.0);
        // An arrow's mark names the arrow: it sits on the middle of its shaft, where no
        // other arrow starts.
        if (s.kind() == SeriesKind::Arrow)
            box.moveCenter((toPixel(pt.x, pt.y) + toPixel(pt.x2, pt.y2)) / 2.0);
        box = placeMark(box, bounds, taken);
        // A label with no free place is left out rather than drawn over something else.
        if (box.isEmpty()) continue;
        // Entered at once, so that the next points, and later series on a shared board, keep clear
        // of it.
        taken.push_back(box);
        p->setPen(QPen(QColor(120, 120, 120), 0));
        p->setBrush(QColor(255, 255, 225));
        p->drawRect(box);
        p->setPen(Qt::black);
        p->drawText(box, Qt::AlignCenter, text);
    }
}
