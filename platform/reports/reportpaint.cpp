/*
 * Draws laid-out pages in millimetres onto a painter whose units may be printer dots or image
 * pixels. paintReportPage derives one scale from the target's width and hands it, as a PageMap, to
 * the painting function for each item's kind. printLaidOut repeats this for each printer page,
 * printReport lays the report out first, and renderReportPage paints a single page into an image.
 * Font sizes, padding and line widths go through the same scale, so a page keeps its proportions
 * on different devices.
 */
#include "platform/reports/reportpaint.h"

#include "platform/charts/chartpaint.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
// Screen pixels per millimetre at 96 dots per inch, about 3.78.
constexpr double kScreenPxPerMm = 96.0 / 25.4;

// Maps page millimetres to painter units. The same scale serves both directions, so shapes are not
// distorted: a 210 mm page on a 794-pixel target gives about 3.78 units per millimetre.
struct PageMap {
    QPointF origin;
    double scale; // painter units per millimetre
    QRectF rect(const QRectF& mm) const {
        return QRectF(origin.x() + mm.left() * scale, origin.y() + mm.top() * scale,
                      mm.width() * scale, mm.height() * scale);
    }
};

QFont fontFor(QPainter& painter, double points, bool bold, double scale) {
    Q_UNUSED(painter);
    return reportFont(points, bold, scale);
}

void paintMemo(QPainter& p, const LaidOutItem& item, const PageMap& map) {
    const ReportMemo& m = *item.memo;
    const QRectF r = map.rect(item.rectMm);
    if (m.background.isValid()) p.fillRect(r, m.background);
    if (m.frame) {
        // 0.2 mm wide, but at least one unit: about 4.7 units at 600 dpi, while at 96 dpi the 0.76
        // is raised to 1.
        p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * map.scale)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
    // The clip cuts off text that is too long even at the smallest size. Save and restore keep it
    // from reaching the items painted later.
    p.save();
    p.setClipRect(r);
    p.setFont(fontFor(p, fittedMemoPoints(m, item.text, item.rectMm.size()), m.bold, map.scale));
    p.setPen(m.color);
    const double pad = kMemoPaddingMm * map.scale;
    p.drawText(r.adjusted(pad, pad, -pad, -pad), static_cast<int>(m.alignment) | Qt::TextWordWrap,
               item.text);
    p.restore();
}

void paintChartItem(QPainter& p, const LaidOutItem& item, const PageMap& map) {
    const QRectF r = map.rect(item.rectMm);
    // The last argument is the ratio of screen resolution to the painter's: 1 at 96 dpi, 0.16 at
    // 600 dpi.
    if (item.chart) paintChart(*item.chart, p, r, kScreenPxPerMm / map.scale);
    if (item.frame) {
        p.setPen(QPen(Qt::black, std::max(1.0, 0.2 * map.scale)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

// Draws the header and this page's rows downwards from the top of the item's rectangle. It does no
// page breaking: item.rows must already be the share that layoutReport chose, and the header
// appears again on each continuation page because every table item passes through here.
void paintTable(QPainter& p, const LaidOutItem& item, const PageMap& map) {
    const ReportTable& t = *item.table;
    const double rowH = t.rowHeightMm;
    const QPen grid(QColor(90, 90, 90), std::max(1.0, 0.15 * map.scale));
    const QFont normal = fontFor(p, t.fontPoints, false, map.scale);
    const QFont bold = fontFor(p, t.fontPoints, true, map.scale);
    const double pad = 1.0 * map.scale;
    double y = item.rectMm.top();
    auto drawRow = [&](const QStringList& cells, bool header) {
        // The whole row takes the height of its tallest cell, so the boxes of all its columns end
        // at the same line.
        const int lines = reportRowLines(cells);
        double x = item.rectMm.left();
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const ReportColumn& col = t.columns[c];
            const QRectF cell = map.rect(QRectF(x, y, col.widthMm, rowH * lines));
            if (header) p.fillRect(cell, QColor(225, 225, 225));
            p.setPen(grid);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            p.setPen(Qt::black);
            p.setFont(header ? bold : normal);
            // A row with fewer cells than columns gets empty boxes for the rest.
            const QString text =
                static_cast<int>(c) < cells.size() ? cells[static_cast<int>(c)] : QString();
            // Each line of a wrapped cell sits where a one-line row would put it, so the
            // first lines of all cells read across.
            const QStringList parts = text.split(QLatin1Char('\n'));
            for (int k = 0; k < parts.size(); ++k)
                p.drawText(map.rect(QRectF(x, y + k * rowH, col.widthMm, rowH)).adjusted(pad, 0, -pad, 0),
                           static_cast<int>(header ? (Qt::AlignCenter) : col.alignment), parts[k]);
            x += col.widthMm;
        }
        y += rowH * lines;
    };
    if (t.headerVisible) {
        QStringList titles;
        for (const ReportColumn& c : t.columns)
            titles << c.title;
        drawRow(titles, true);
    }
    for (const QStringList& row : item.rows)
        drawRow(row, false);
}

} // namespace

// A point is 25.4 / 72 mm, so 10 points at 10 units per millimetre become 35 pixels. The minimum
// of 1 is there because QFont accepts only pixel sizes above zero.
QFont reportFont(double points, bool bold, double pxPerMm) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Sizes are given in painter units so that they follow the page, whatever the device.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * kMmPerPoint * pxPerMm))));
    f.setBold(bold);
    return f;
}

// Tries sizes downwards in quarter points and returns the first that fits. Designed at 10 points,
// a text may shrink through 9.75 and so on to 7; at 8 points the floor is 6, not 5.6. A memo
// designed at 5 points stays at 5, since the floor is never above its own size.
double fittedMemoPoints(const ReportMemo& memo, const QString& text, const QSizeF& boxMm) {
    // Measured on a fine grid, so that rounding to whole pixels does not decide.
    constexpr double pxPerMm = 10.0;
    const QRectF box(0, 0, (boxMm.width() - 2 * kMemoPaddingMm) * pxPerMm,
                     (boxMm.height() - 2 * kMemoPaddingMm) * pxPerMm);
    const int flags = static_cast<int>(memo.alignment) | Qt::TextWordWrap;
    // The text may run into the blank at the box's far sides: it is still printed there.
    const double slack = kMemoPaddingMm * pxPerMm;
    auto fits = [&](double points) {
        const QRectF used = QFontMetricsF(reportFont(points, memo.bold, pxPerMm)).boundingRect(box, flags, text);
        return used.width() <= box.width() + slack && used.height() <= box.height() + slack;
    };
    const double own = memo.fontPoints;
    // Blank text has nothing to fit, so it skips the measuring.
    if (text.trimmed().isEmpty() || fits(own)) return own;
    const double least = std::min(own, std::max(6.0, 0.7 * own));
    for (double points = own - 0.25; points > least; points -= 0.25)
        if (fits(points)) return points;
    return least;
}

void paintReportPage(const LaidOutPage& page, QPainter& painter, const QRectF& target) {
    // Only the width sets the scale; the target should have the page's proportions, or the drawing
    // ends short of its bottom edge or runs past it.
    PageMap map{target.topLeft(), target.width() / page.sizeMm.width()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const LaidOutItem& item : page.items) {
        switch (item.kind) {
        case ReportObjectKind::Memo:
            paintMemo(painter, item, map);
            break;
        case ReportObjectKind::Chart:
            paintChartItem(painter, item, map);
            break;
        case ReportObjectKind::Table:
            paintTable(painter, item, map);
            break;
        }
    }
    painter.restore();
}

// Page size and margins are set before painting begins. A cancel returns false and leaves error
// untouched, while a printer that cannot start or turn a page fills it in, so callers can tell the
// two apart. A report without pages counts as printed.
bool printLaidOut(const LaidOutReport& laid, QPrinter& printer, const ReportProgress& progress,
                  QString* error) {
    if (laid.pages.empty()) return true;
    // Full-page mode puts the origin at the paper's corner rather than at the printable area,
    // which the layout's page coordinates rely on.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(laid.pages.front().sizeMm, QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) *error = QCoreApplication::translate("Report", "Не удалось начать печать.");
        return false;
    }
    const int n = static_cast<int>(laid.pages.size());
    for (int i = 0; i < n; ++i) {
        if (progress && !progress(i, n)) {
            printer.abort();
            return false;
        }
        const LaidOutPage& page = laid.pages[static_cast<std::size_t>(i)];
        if (i > 0) {
            const QPageSize size(page.sizeMm, QPageSize::Millimeter);
            // A changed size must be set before newPage(), because it takes effect with the next
            // page.
            if (!size.isEquivalentTo(printer.pageLayout().pageSize())) printer.setPageSize(size);
            if (!printer.newPage()) {
                if (error)
                    *error =
                        QCoreApplication::translate("Report", "Не удалось начать новую страницу.");
                return false;
            }
        }
        paintReportPage(page, painter, printer.paperRect(QPrinter::DevicePixel));
    }
    if (progress) progress(n, n);
    return painter.end();
}

bool printReport(Report& report, QPrinter& printer, const ReportProgress& progress,
                 QString* error) {
    LaidOutReport laid;
    ReportLayoutOptions options;
    // Layout reports a constant 0 of 1: the user can cancel during it, but the bar does not move
    // until pages are printed.
    if (progress) options.progress = [&](int, int) { return progress(0, 1); };
    if (!layoutReport(report, laid, options)) return false;
    return printLaidOut(laid, printer, progress, error);
}

// A 210 by 297 mm page at 96 dpi becomes 794 by 1123 pixels. The dots per metre store the
// resolution in the image, so its physical size is kept.
QImage renderReportPage(const LaidOutPage& page, double dpi) {
    const QSize px(static_cast<int>(std::lround(page.sizeMm.width() / 25.4 * dpi)),
                   static_cast<int>(std::lround(page.sizeMm.height() / 25.4 * dpi)));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    // A new QImage has undefined contents, and the page painting draws no paper background itself.
    img.fill(Qt::white);
    QPainter p(&img);
    paintReportPage(page, p, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}
