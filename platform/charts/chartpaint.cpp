#include "platform/charts/chartpaint.h"

#include "platform/charts/chartmodel.h"
#include "platform/charts/chartplot.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

#include <qcustomplot.h>

#include <cmath>

namespace {

// One hidden plot reused for every chart painted (on the GUI thread, like every
// widget): building a plot costs more than drawing a chart of a few hundred points.
struct OffscreenPlot {
    QCustomPlot plot;
    ChartPlotBinder binder{plot, false};
    OffscreenPlot() { plot.setAttribute(Qt::WA_DontShowOnScreen); }
};

OffscreenPlot& offscreen() {
    static OffscreenPlot* p =
        new OffscreenPlot; // lives for the process, like the application's widgets
    return *p;
}

} // namespace

void paintChart(ChartModel& chart, QPainter& painter, const QRectF& target, double pixelsPerUnit) {
    if (target.width() <= 0 || target.height() <= 0) return;
    if (pixelsPerUnit <= 0.0) {
        const QPaintDevice* dev = painter.device();
        pixelsPerUnit = dev && dev->logicalDpiX() > 0 ? 96.0 / dev->logicalDpiX() : 1.0;
    }
    const int w = std::max(1, static_cast<int>(std::lround(target.width() * pixelsPerUnit)));
    const int h = std::max(1, static_cast<int>(std::lround(target.height() * pixelsPerUnit)));

    OffscreenPlot& off = offscreen();
    off.plot.resize(w, h);
    off.plot.setViewport(QRect(0, 0, w, h));
    off.binder.reset();
    off.binder.sync(chart);

    // The library draws through its own painter class; it records into a picture
    // at screen resolution, which the target painter then replays scaled.
    QPicture picture;
    {
        QCPPainter qp(&picture);
        qp.setRenderHint(QPainter::Antialiasing, true);
        off.plot.toPainter(&qp, w, h);
    }
    off.binder.reset();
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / w, target.height() / h);
    painter.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    // A picture replays scaled from its own resolution to the device's; the scale
    // above already maps it, so that step is undone.
    if (const QPaintDevice* dev = painter.device()) {
        const double fx = static_cast<double>(picture.logicalDpiX()) / dev->logicalDpiX();
        const double fy = static_cast<double>(picture.logicalDpiY()) / dev->logicalDpiY();
        painter.scale(fx, fy);
    }
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

QImage renderChartImage(ChartModel& chart, const QSize& size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    paintChart(chart, p, QRectF(QPointF(0, 0), QSizeF(size)), 1.0);
    return img;
}

ChartDrawnGeometry chartGeometry(ChartModel& chart, const QSize& size) {
    OffscreenPlot& off = offscreen();
    const QSize at(std::max(1, size.width()), std::max(1, size.height()));
    off.plot.resize(at);
    off.plot.setViewport(QRect(QPoint(0, 0), at));
    off.binder.reset();
    off.binder.sync(chart);
    ChartDrawnGeometry g = off.binder.drawnGeometry();
    off.binder.reset();
    return g;
}
