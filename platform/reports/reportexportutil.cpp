/*
 * Holds the steps the exporters have in common: layout with progress, the cancel check per page,
 * chart pictures, item order and the final write. Progress runs on one scale of 100, the first 10
 * for the layout and the other 90 for the pages. Failures go through fail(), which accepts a null
 * target, and the helpers return false so that a caller can return at once.
 */
#include "platform/reports/reportexportutil.h"

#include "platform/charts/chartpaint.h"

#include "core/text/textfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace reportexport {

namespace {
// Always false, so it can end an || chain: it runs only when the left side failed.
bool cancelled(QString* error) {
    fail(error, QCoreApplication::translate("Report", "Экспорт отменён."));
    return false;
}
} // namespace

bool layout(Report& report, LaidOutReport& laid, const ReportProgress& progress,
            QString* error) {
    ReportLayoutOptions options;
    // The callback is set only when the caller gave one. It scales layout steps to 0..10: 3 of 12
    // gives 2, and a total of 0 counts as 0.
    if (progress)
        options.progress = [&](int done, int total) {
            return progress(total > 0 ? done * 10 / total : 0, 100);
        };
    return layoutReport(report, laid, options) || cancelled(error);
}

bool pageDone(const ReportProgress& progress, int i, int n, QString* error) {
    if (!progress) return true;
    // Page 1 of 3 gives 10 + 30 = 40. Callers finish with i = n = 1, which gives 100; n = 0 gives
    // 100 as well.
    return progress(10 + (n > 0 ? i * 90 / n : 90), 100) || cancelled(error);
}

QByteArray chartPng(ChartModel& chart, const QSizeF& sizeMm, QSize* pixels) {
    const double px = 96.0 / 25.4;
    // At 96 pixels per inch, 60 x 40 mm becomes 227 x 151. The minimum of 1 avoids an empty image,
    // on which nothing could be painted.
    const QSize logical(std::max(1, static_cast<int>(std::lround(sizeMm.width() * px))),
                        std::max(1, static_cast<int>(std::lround(sizeMm.height() * px))));
    QImage img(logical * 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        paintChart(chart, p, QRectF(QPointF(0, 0), QSizeF(img.size())), 0.5);
    }
    // The caller gets the logical size, half of the PNG's real width and height.
    if (pixels) *pixels = logical;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// The pointers refer to the page's own items, so the page must outlive the list and stay
// unchanged.
std::vector<const LaidOutItem*> readingOrder(const LaidOutPage& page) {
    std::vector<const LaidOutItem*> items;
    for (const LaidOutItem& i : page.items)
        items.push_back(&i);
    std::stable_sort(items.begin(), items.end(), [](const LaidOutItem* a, const LaidOutItem* b) {
        // Tops no more than 0.5 mm apart count as one line and are compared by their left edges:
        // items at 20.0 and 20.3 mm go from left to right.
        if (std::fabs(a->rectMm.top() - b->rectMm.top()) > 0.5)
            return a->rectMm.top() < b->rectMm.top();
        return a->rectMm.left() < b->rectMm.left();
    });
    return items;
}

void fail(QString* error, const QString& text) {
    if (error) *error = text;
}

bool writeFailed(QString* error, const QString& path, const QString& why) {
    fail(error,
         QCoreApplication::translate("Report", "Не удалось записать файл %1: %2").arg(path, why));
    return false;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QString why;
    return textfile::writeBytes(path, bytes, &why) || writeFailed(error, path, why);
}

} // namespace reportexport
