#include "platform/charts/chartdrawnseries.h"

#include "core/text/numtext.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

QColor readableOn(const QColor& back) {
    return back.lightnessF() < 0.5 ? Qt::white : Qt::black;
}

} // namespace

QString markText(const ChartSeries& s, int i) {
    const QString& l = s.label(i);
    if (!l.isEmpty()) return l;
    return QString::fromStdString(numtext::formatShortest(std::round(s.y(i) * 1000.0) / 1000.0));
}

DrawnSeries::DrawnSeries(QCPAxis* keyAxis, QCPAxis* valueAxis, Mode mode)
    : QCPAbstractPlottable(keyAxis, valueAxis), mode_(mode) {}

QRect DrawnSeries::clipRect() const {
    // Marks may stand beside the plot area, as labels above the top point do.
    if (mode_ == Mode::Marks && mParentPlot) return mParentPlot->viewport();
    return QCPAbstractPlottable::clipRect();
}

void DrawnSeries::setSnapshot(std::unique_ptr<ChartSeries> snapshot) {
    snapshot_ = std::move(snapshot);
}

void DrawnSeries::setBarSlot(int index, int count, double spacing) {
    barIndex_ = index;
    barCount_ = std::max(1, count);
    barSpacing_ = spacing > 0 ? spacing : 1.0;
}

void DrawnSeries::setRadarScale(double maxValue, bool drawWeb) {
    radarMax_ = maxValue > 0 ? maxValue : 1.0;
    radarWeb_ = drawWeb;
}

QCPRange DrawnSeries::getKeyRange(bool& foundRange, QCP::SignDomain) const {
    foundRange = false;
    return QCPRange();
}

QCPRange DrawnSeries::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const {
    foundRange = false;
    return QCPRange();
}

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
    default:
        break;
    }
    painter->restore();
}

void DrawnSeries::drawBars(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const bool horizontal = s.kind() == SeriesKind::HorizBar;
    const double total = barSpacing_ * s.style().barWidthPercent / 100.0;
    const double w = total / barCount_;
    const double offset = -total / 2.0 + w * barIndex_;
    p->setPen(QPen(Qt::black, 0));
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const double a = pt.x + offset;
        const double b = a + w;
        QRectF r = horizontal ? QRectF(toPixel(0.0, a), toPixel(pt.y, b))
                              : QRectF(toPixel(a, 0.0), toPixel(b, pt.y));
        p->setBrush(s.pointColor(i));
        p->drawRect(r.normalized());
    }
}

void DrawnSeries::drawPie(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const SeriesStyle& st = s.style();
    double total = 0.0;
    for (const ChartPoint& pt : s.points())
        total += std::fabs(pt.y);
    if (total <= 0.0) return;
    QPointF c;
    double rx = 0.0, ry = 0.0;
    if (!st.customRect.isEmpty()) {
        c = st.customRect.center();
        rx = st.customXRadius > 0 ? st.customXRadius : st.customRect.width() / 2.0;
        ry = st.customYRadius > 0 ? st.customYRadius : st.customRect.height() / 2.0;
    } else {
        const QRectF r = plotRect();
        c = r.center();
        rx = ry = 0.4 * std::min(r.width(), r.height());
        if (st.customXRadius > 0) rx = st.customXRadius;
        if (st.customYRadius > 0) ry = st.customYRadius;
    }
    const QRectF outer(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const double hole =
        s.kind() == SeriesKind::Donut ? std::clamp(st.donutPercent, 0, 95) / 100.0 : 0.0;
    const QRectF inner(c.x() - rx * hole, c.y() - ry * hole, 2 * rx * hole, 2 * ry * hole);
    double angle = 0.0;
    p->setPen(QPen(Qt::black, 0));
    for (int i = 0; i < s.count(); ++i) {
        const double span = 360.0 * std::fabs(s.y(i)) / total;
        QPainterPath path;
        if (hole > 0.0) {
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
            QPointF at(c.x() + std::cos(mid) * rx * 1.15, c.y() - std::sin(mid) * ry * 1.15);
            QRectF box(at.x() - 60, at.y() - 8, 120, 16);
            p->setPen(Qt::black);
            p->drawText(box, Qt::AlignCenter, s.label(i));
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
    auto spoke = [&](int i, double v) {
        const double a = kPi / 2.0 - 2.0 * kPi * i / std::max(1, n);
        const double k = std::clamp(v / radarMax_, 0.0, 1.2) * radius;
        return QPointF(c.x() + std::cos(a) * k, c.y() - std::sin(a) * k);
    };
    if (radarWeb_) {
        p->setPen(QPen(QColor(160, 160, 160), 0));
        p->setBrush(Qt::NoBrush);
        for (int ring = 1; ring <= 4; ++ring)
            p->drawEllipse(c, radius * ring / 4.0, radius * ring / 4.0);
        for (int i = 0; i < n; ++i)
            p->drawLine(c, spoke(i, radarMax_));
        p->setPen(Qt::black);
        for (int i = 0; i < n; ++i) {
            if (s.label(i).isEmpty()) continue;
            const QPointF at = spoke(i, radarMax_ * 1.12);
            p->drawText(QRectF(at.x() - 50, at.y() - 8, 100, 16), Qt::AlignCenter, s.label(i));
        }
    }
    QPolygonF poly;
    for (int i = 0; i < n; ++i)
        poly << spoke(i, s.y(i));
    QColor fill = s.style().color;
    fill.setAlpha(60);
    p->setPen(QPen(s.style().color, s.style().lineWidth, s.style().lineStyle));
    p->setBrush(fill);
    p->drawPolygon(poly);
    if (s.style().pointerVisible) {
        p->setPen(QPen(Qt::black, 0));
        const double ps = s.style().pointerSize;
        for (int i = 0; i < n; ++i) {
            p->setBrush(s.pointColor(i));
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
        const double r = std::fabs(mValueAxis->coordToPixel(pt.y + pt.radius) - c.y());
        p->setBrush(s.pointColor(i));
        p->drawEllipse(c, r, r);
    }
}

void DrawnSeries::drawArrows(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const double hw = s.style().arrowHeadWidth;
    const double hh = s.style().arrowHeadHeight;
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const QPointF a = toPixel(pt.x, pt.y);
        const QPointF b = toPixel(pt.x2, pt.y2);
        const QColor col = s.pointColor(i);
        p->setPen(QPen(col, std::max(1, s.style().lineWidth)));
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        if (len < 1e-9) continue;
        const QPointF u = d / len;
        const QPointF nrm(-u.y(), u.x());
        const double headLen = std::min(hh, len);
        const QPointF base = b - u * headLen;
        p->drawLine(a, base);
        QPolygonF head;
        head << b << base + nrm * (hw / 2.0) << base - nrm * (hw / 2.0);
        p->setBrush(col);
        p->setPen(QPen(col, 0));
        p->drawPolygon(head);
    }
}

void DrawnSeries::drawGantt(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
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
    const int cols = static_cast<int>(std::lround(x1 - x0)) + 1;
    const int rows = static_cast<int>(std::lround(z1 - z0)) + 1;
    if (cols <= 0 || rows <= 0 || cols > 4096 || rows > 4096) return;
    QImage img(cols, rows, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        img.setPixelColor(static_cast<int>(std::lround(pt.x - x0)),
                          static_cast<int>(std::lround(pt.z - z0)), s.cellColor(i));
    }
    const QPointF a = toPixel(x0, z0), b = toPixel(x1 + 1.0, z1 + 1.0);
    img = img.mirrored(a.x() > b.x(), a.y() > b.y());
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectF(a, b).normalized(), img);
}

void DrawnSeries::drawColorGrid(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const bool values = s.style().cellValuesVisible;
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
        const QString text = values || !pt.label.isEmpty() ? markText(s, i) : QString();
        if (!text.isEmpty()) {
            p->setPen(readableOn(col));
            p->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
        }
    }
}

void DrawnSeries::drawMarks(QCPPainter* p) {
    const ChartSeries& s = *snapshot_;
    const QFontMetricsF fm(p->font());
    for (int i = 0; i < s.count(); ++i) {
        const ChartPoint& pt = s.point(i);
        const bool labelOnly = s.kind() == SeriesKind::Arrow || s.kind() == SeriesKind::Gantt ||
                               s.kind() == SeriesKind::Bubble;
        if (labelOnly && pt.label.isEmpty()) continue;
        // A bar's mark stands over its own bar, beside the other series' bars.
        double shift = 0.0;
        if (s.kind() == SeriesKind::Bar || s.kind() == SeriesKind::HorizBar) {
            const double total = barSpacing_ * s.style().barWidthPercent / 100.0;
            const double w = total / barCount_;
            shift = -total / 2.0 + w * barIndex_ + w / 2.0;
        }
        const QPointF at = s.kind() == SeriesKind::HorizBar ? toPixel(pt.y, pt.x + shift)
                                                            : toPixel(pt.x + shift, pt.y);
        const QString text = markText(s, i);
        const double w = fm.horizontalAdvance(text) + 6;
        const double h = fm.height() + 2;
        QRectF box(at.x() - w / 2.0, at.y() - h - 4, w, h);
        if (s.kind() == SeriesKind::HorizBar) box.moveTo(at.x() + 4, at.y() - h / 2.0);
        p->setPen(QPen(QColor(120, 120, 120), 0));
        p->setBrush(QColor(255, 255, 225));
        p->drawRect(box);
        p->setPen(Qt::black);
        p->drawText(box, Qt::AlignCenter, text);
    }
}
