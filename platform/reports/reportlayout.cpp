/*
 * Turns a report into the list of pages to print. layoutReport walks each page's objects in order
 * and makes an item for a memo, chart or table; readRows and fillChart pull records out of the
 * data sources on the way, and a long table spills into extra pages placed right behind its own.
 * Page variables are replaced in a second pass, once the final page count is known. Items point
 * into the report's own memos, charts and tables, so the report must stay alive and unchanged
 * while the LaidOutReport is in use.
 */
#include "platform/reports/reportlayout.h"

#include "core/text/numtext.h"

#include <algorithm>
#include <cmath>

// Floating-point values go through numtext; other types use QVariant's own text, so an invalid
// value becomes an empty cell.
QString reportValueText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::fromStdString(numtext::formatShortest(v.toDouble()));
    default:
        return v.toString();
    }
}

// One more than the highest number of line breaks in a cell: a row of "a\nb" and "c" gives 2, and
// an empty row still gives 1. The page split and the table painting both use this count, so they
// agree on row heights.
int reportRowLines(const QStringList& row) {
    int lines = 1;
    for (const QString& cell : row)
        lines = std::max(lines, static_cast<int>(cell.count(QLatin1Char('\n'))) + 1);
    return lines;
}

namespace {

constexpr double kContinuationMarginMm = 15.0;

// Rewinds the source first, so one source can feed several objects in turn. The limit ends the
// loop for a source whose eof() stays false.
std::vector<QStringList> readRows(ReportDataSource& src, const std::vector<ReportColumn>& columns,
                                  int limit) {
    std::vector<QStringList> rows;
    src.first();
    while (!src.eof() && static_cast<int>(rows.size()) < limit) {
        QStringList row;
        for (const ReportColumn& c : columns)
            row << reportValueText(src.value(c.field));
        rows.push_back(row);
        src.next();
    }
    return rows;
}

// Works on a copy, so the report's chart keeps its designed points. Only the first series is
// refilled; a chart without series gets a colour grid. Field names are built from the band: "MS"
// reads MS_Label, MS_X, MS_Y and MS_Z.
std::unique_ptr<ChartModel> fillChart(const ReportChart& rc, ReportDataSource& src, int limit) {
    auto chart = std::make_unique<ChartModel>(rc.chart);
    ChartSeries* s =
        chart->seriesCount() > 0 ? chart->series(0) : chart->addSeries(SeriesKind::ColorGrid);
    s->clear();
    const QString b = rc.boundBand + QLatin1Char('_');
    src.first();
    for (int n = 0; !src.eof() && n < limit; ++n) {
        ChartPoint p;
        p.label = src.value(b + QLatin1String("Label")).toString();
        p.x = src.value(b + QLatin1String("X")).toDouble();
        p.y = src.value(b + QLatin1String("Y")).toDouble();
        p.z = src.value(b + QLatin1String("Z")).toDouble();
        s->addPoint(p);
        src.next();
    }
    return chart;
}

QString substitute(QString text, const QDateTime& at, int page, int pages) {
    if (!text.contains(QLatin1Char('['))) return text;
    text.replace(QLatin1String("[Date]"), at.date().toString(QStringLiteral("dd.MM.yyyy")));
    text.replace(QLatin1String("[Time]"), at.time().toString(QStringLiteral("hh:mm")));
    text.replace(QLatin1String("[Pages]"), QString::number(pages));
    text.replace(QLatin1String("[Page]"), QString::number(page));
    return text;
}

} // namespace

bool layoutReport(Report& report, LaidOutReport& out, const ReportLayoutOptions& options) {
    out = LaidOutReport();
    out.title = report.title;
    int total = 0;
    for (int p = 0; p < report.pageCount(); ++p)
        total += report.page(p)->objectCount();
    int done = 0;

    for (int p = 0; p < report.pageCount(); ++p) {
        const ReportPage& page = *report.page(p);
        LaidOutPage laid;
        laid.sizeMm = page.sizeMm();
        std::vector<LaidOutPage> continuations;
        for (int i = 0; i < page.objectCount(); ++i) {
            ReportObject* obj = page.object(i);
            // Asked before each object, so done counts the finished ones. On cancel, out holds
            // just the pages completed so far, with the placeholders still in their memo texts.
            if (options.progress && !options.progress(done, total)) return false;
            ++done;
            LaidOutItem item;
            item.kind = obj->kind();
            item.name = obj->name();
            item.rectMm = obj->rect();
            switch (obj->kind()) {
            case ReportObjectKind::Memo: {
                item.memo = static_cast<ReportMemo*>(obj);
                item.text = item.memo->text();
                item.frame = item.memo->frame;
                laid.items.push_back(item);
                break;
            }
            case ReportObjectKind::Chart: {
                auto* rc = static_cast<ReportChart*>(obj);
                item.chart = &rc->chart;
                item.frame = rc->frame;
                if (!rc->boundSource.isEmpty()) {
                    if (ReportDataSource* src = report.dataSource(rc->boundSource)) {
                        out.filledCharts.push_back(fillChart(*rc, *src, options.maxRowsPerSource));
                        // filledCharts owns the chart. The raw pointer survives growth of that
                        // vector, because only the unique_ptr moves.
                        item.chart = out.filledCharts.back().get();
                    }
                }
                laid.items.push_back(item);
                break;
            }
            case ReportObjectKind::Table: {
                auto* t = static_cast<ReportTable*>(obj);
                item.table = t;
                std::vector<QStringList> rows;
                if (ReportDataSource* src = report.dataSource(t->source))
                    rows = readRows(*src, t->columns, options.maxRowsPerSource);
                const double header = t->headerVisible ? t->rowHeightMm : 0.0;
                // The rows from `from` that fit below the header; at least one, so that a
                // row taller than a page still prints.
                auto fitting = [&](std::size_t from, double height) {
                    // With a header and rows of 6 mm in an 80 mm box, 12 one-line rows reach 78 mm
                    // and fit, while a 13th would reach 84. The 1e-9 keeps rounding in the sum
                    // from pushing out a row that fits exactly.
                    double used = header;
                    std::size_t n = 0;
                    while (from + n < rows.size()) {
                        used += reportRowLines(rows[from + n]) * t->rowHeightMm;
                        if (n > 0 && used > height + 1e-9) break;
                        ++n;
                    }
                    return n;
                };
                // A table without rows gets 0 here and still yields an item, so its header prints.
                std::size_t next = fitting(0, item.rectMm.height());
                item.rows.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(next));
                laid.items.push_back(item);
                // Each round takes at least one row, so the loop ends. A continuation page holds
                // nothing but the table, between margins of 15 mm: 267 mm of height on a 297 mm
                // page.
                while (next < rows.size()) {
                    LaidOutPage cont;
                    cont.sizeMm = page.sizeMm();
                    LaidOutItem more = item;
                    more.rectMm =
                        QRectF(item.rectMm.left(), kContinuationMarginMm, item.rectMm.width(),
                               page.sizeMm().height() - 2 * kContinuationMarginMm);
                    const std::size_t n = fitting(next, more.rectMm.height());
                    more.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(next),
                                     rows.begin() + static_cast<std::ptrdiff_t>(next + n));
                    next += n;
                    cont.items.push_back(std::move(more));
                    continuations.push_back(std::move(cont));
                }
                break;
            }
            }
        }
        // Continuations wait until the page is complete, since objects after the table, such as a
        // footer, still belong to the page itself.
        out.pages.push_back(std::move(laid));
        for (auto& c : continuations)
            out.pages.push_back(std::move(c));
    }
    const int pages = static_cast<int>(out.pages.size());
    for (int p = 0; p < pages; ++p)
        for (LaidOutItem& item : out.pages[static_cast<std::size_t>(p)].items)
            if (item.kind == ReportObjectKind::Memo)
                item.text = substitute(item.text, options.printedAt, p + 1, pages);
    if (options.progress) options.progress(total, total);
    return true;
}
