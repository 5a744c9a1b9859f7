/*
 * Builds the report as one HTML text in memory and writes it in a single step at the end. The
 * layout gives pages and items in millimetres; each page becomes a block of fixed size, and its
 * items are placed inside it by absolute position, in reading order. Small helpers turn lengths,
 * rectangles, alignments and texts into style values and markup. Since the target is not touched
 * before the last step, a cancel between pages leaves an old file as it was.
 */
#include "platform/reports/reportexport.h"
#include "platform/reports/reportexportutil.h"

#include "core/text/numtext.h"

#include <QCoreApplication>

namespace {

QString mm(double v) {
    return QString::fromStdString(numtext::formatFixed(v, 2)) + QStringLiteral("mm");
}

// The result ends with a semicolon, so callers can append further declarations directly.
QString box(const QRectF& r) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

// Escaping must come before the line breaks are put in, otherwise the inserted tags would be
// escaped too and show as text. For example "a<b", a newline and "c" become "a&lt;b<br>c".
QString escapeLines(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Centre is tested first and left is the fallback, so a value with vertical flags alone gives
// "left".
QString align(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    if (a & Qt::AlignRight) return QStringLiteral("right");
    return QStringLiteral("left");
}

} // namespace

bool exportReportHtml(Report& report, const QString& path, QString* error,
                      const ReportProgress& progress) {
    LaidOutReport laid;
    if (!reportexport::layout(report, laid, progress, error)) return false;
    QString html;
    html +=
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n")
            .arg(laid.title.toHtmlEscaped());
    // border-box keeps padding and frame inside the given width and height, so a framed item takes
    // the same area as an unframed one. The page is position:relative, which makes the items' left
    // and top count from the page's corner instead of the document's.
    html += QStringLiteral("<style>body{background:#888;margin:0}"
                           ".page{position:relative;background:#fff;margin:8mm "
                           "auto;overflow:hidden;page-break-after:always}"
                           ".o{position:absolute;box-sizing:border-box;overflow:hidden;font-family:"
                           "'DejaVu Sans',Arial,sans-serif;"
                           "padding:0.8mm}.f{border:0.2mm solid #000}"
                           "table.o{border-collapse:collapse;padding:0}table.o td,table.o "
                           "th{border:0.15mm solid #555;padding:0 1mm;vertical-align:top}"
                           "table.o th{background:#e1e1e1}</style></head><body>\n");
    const int n = static_cast<int>(laid.pages.size());
    for (int i = 0; i < n; ++i) {
        // Asked before page i is built; a refusal drops the text collected so far.
        if (!reportexport::pageDone(progress, i, n, error)) return false;
        const LaidOutPage& page = laid.pages[static_cast<std::size_t>(i)];
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()));
        for (const LaidOutItem* item : reportexport::readingOrder(page)) {
            switch (item->kind) {
            case ReportObjectKind::Memo: {
                const ReportMemo& m = *item->memo;
                QString style =
                    box(item->rectMm) + QStringLiteral("font-size:%1pt;text-align:%2;color:%3;")
                                            .arg(m.fontPoints)
                                            .arg(align(m.alignment), m.color.name());
                if (m.bold) style += QStringLiteral("font-weight:bold;");
                // An invalid colour means no background is set, and the page shows through.
                if (m.background.isValid())
                    style += QStringLiteral("background:%1;").arg(m.background.name());
                // The texts go in with one arg() call, which replaces all places in a single pass:
                // a "%1" inside the memo's own text stays as written.
                html += QStringLiteral("<div class=\"o%1\" id=\"%2\" style=\"%3\">%4</div>\n")
                            .arg(m.frame ? QStringLiteral(" f") : QString(),
                                 item->name.toHtmlEscaped(), style, escapeLines(item->text));
                break;
            }
            case ReportObjectKind::Chart: {
                // A chart item without a model puts out nothing.
                if (!item->chart) break;
                const QByteArray png = reportexport::chartPng(*item->chart, item->rectMm.size());
                // padding:0 follows the rectangle to override the padding of class o, so that the
                // picture fills the whole item.
                html +=
                    QStringLiteral("<img class=\"o%1\" id=\"%2\" style=\"%3padding:0\" alt=\"%4\" "
                                   "src=\"data:image/png;base64,%5\">\n")
                        .arg(item->frame ? QStringLiteral(" f") : QString(),
                             item->name.toHtmlEscaped(), box(item->rectMm),
                             item->chart->settings().title.join(QLatin1Char(' ')).toHtmlEscaped(),
                             QString::fromLatin1(png.toBase64()));
                break;
            }
            case ReportObjectKind::Table: {
                const ReportTable& t = *item->table;
                // The table gets a position but no width or height; its size comes from the cells.
                html +=
                    QStringLiteral(
                        "<table class=\"o\" id=\"%1\" style=\"left:%2;top:%3;font-size:%4pt\">\n")
                        .arg(item->name.toHtmlEscaped(), mm(item->rectMm.left()),
                             mm(item->rectMm.top()))
                        .arg(t.fontPoints);
                if (t.headerVisible) {
                    html += QStringLiteral("<tr>");
                    for (const ReportColumn& c : t.columns)
                        html += QStringLiteral("<th style=\"width:%1;height:%2\">%3</th>")
                                    .arg(mm(c.widthMm), mm(t.rowHeightMm), c.title.toHtmlEscaped());
                    html += QStringLiteral("</tr>\n");
                }
                // A row is as high as its line count demands: with rowHeightMm 5 and a cell of
                // three lines, reportRowLines giving 3, the cells are 15 mm high.
                for (const QStringList& row : item->rows) {
                    html += QStringLiteral("<tr>");
                    // The loop follows the columns, not the row: a short row is filled up with
                    // empty cells and surplus cells are left out, so the grid stays even.
                    for (std::size_t c = 0; c < t.columns.size(); ++c)
                        html += QStringLiteral("<td style=\"height:%1;text-align:%2\">%3</td>")
                                    .arg(mm(t.rowHeightMm * reportRowLines(row)),
                                         align(t.columns[c].alignment),
                                         static_cast<int>(c) < row.size()
                                             ? row[static_cast<int>(c)].toHtmlEscaped().replace(
                                                   QLatin1Char('\n'), QLatin1String("<br>"))
                                             : QString());
                    html += QStringLiteral("</tr>\n");
                }
                html += QStringLiteral("</table>\n");
                break;
            }
            }
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");

    // The bytes must be UTF-8, as the meta tag in the head declares.
    if (!reportexport::writeFile(path, html.toUtf8(), error)) return false;
    // Brings the progress to 100. The answer is ignored, because the file is already in place and
    // a cancel comes too late.
    reportexport::pageDone(progress, 1, 1);
    return true;
}
