/*
 * Builds an empty three-page report layout and later fills it with texts and charts. The two steps
 * share nothing but the object names in kPages, so the report has to come from makeKrvStatReport()
 * before fillKrvStatReport() can find its memos and charts by name.
 */
#include "views/statistics/krvstatreport.h"

#include "platform/reports/report.h"
#include "platform/reports/reportfeed.h"

namespace {

constexpr double kLeft = 15.0;
constexpr double kWidth = 180.0;
// The page number stands in a box of its own at the right end of the foot line.
constexpr double kPageNumberWidth = 30.0;

// The names tie layout and filling together: a name changed here changes in both, while a literal
// used elsewhere would not follow.
struct PageNames {
    const char* heading;
    const char* footer;
    const char* subtitle;
    const char* chart;
};
constexpr PageNames kPages[3] = {{"Memo14", "Memo5", "Memo3", "Chart1"},
                                 {"Memo11", "Memo4", "Memo12", "Chart2"},
                                 {"Memo13", "Memo8", "Memo15", "Chart3"}};

} // namespace

std::unique_ptr<Report> makeKrvStatReport() {
    auto report = std::make_unique<Report>();
    for (const PageNames& n : kPages) {
        ReportPage* p = report->addPage();
        ReportMemo* heading = p->addMemo(QString::fromLatin1(n.heading), QRectF(kLeft, 12, kWidth, 11));
        heading->fontPoints = 18;
        heading->bold = true;
        heading->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        ReportMemo* subtitle = p->addMemo(QString::fromLatin1(n.subtitle), QRectF(kLeft, 26, kWidth, 8));
        subtitle->frame = true;
        subtitle->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p->addChart(QString::fromLatin1(n.chart), QRectF(kLeft, 38, kWidth, 238))->frame = true;
        // The footer gives up 30 of its 180 units, so it spans 15 to 165 and the number box 165 to
        // 195.
        ReportMemo* footer = p->addMemo(QString::fromLatin1(n.footer), QRectF(kLeft, 282, kWidth - kPageNumberWidth, 6));
        footer->fontPoints = 8;
        // Deriving the name from the footer's keeps it distinct on each page, for example
        // "PageNoMemo5" on the first.
        ReportMemo* number = p->addMemo(QStringLiteral("PageNo%1").arg(QString::fromLatin1(n.footer)),
                                        QRectF(kLeft + kWidth - kPageNumberWidth, 282, kPageNumberWidth, 6),
                                        {QStringLiteral("[Page] / [Pages]")});
        number->fontPoints = 8;
        number->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    return report;
}

void fillKrvStatReport(Report& report, const std::array<const ChartModel*, 3>& charts,
                       const KrvStatReportInput& in) {
    report.title =
        in.heading; // the preview's caption and the PDF's title, in the heading's language
    for (int i = 0; i < 3; ++i) {
        const PageNames& n = kPages[i];
        SetReportMemoText(report, n.heading, in.heading);
        SetReportMemoText(report, n.footer, in.footer);
        // A caption list shorter than three gives an empty caption, and the subtitle then starts
        // with " - ".
        const QString caption = i < in.pageCaptions.size() ? in.pageCaptions[i] : QString();
        SetReportMemoText(report, n.subtitle,
                          caption + QStringLiteral(" - ") + in.fio + QLatin1Char(' ') + in.dateText);
    }
    // Charts match pages by position; a null entry is skipped, while that page still gets its
    // texts.
    for (int i = 0; i < 3; ++i)
        if (charts[static_cast<std::size_t>(i)])
            CopyChartToReport(report, *charts[static_cast<std::size_t>(i)], kPages[i].chart, 1);
}
