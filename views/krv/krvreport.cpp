/*
 * Builds the six-page report template and fills it from the window's charts and texts. The two
 * halves meet only through object names: makeKrvReport creates the boxes and fillKrvReport
 * addresses them by the same strings, so a rename must be made in both. The twelve pulse waves
 * share one window chart, which is redrawn and copied once for each wave.
 */
#include "views/krv/krvreport.h"

#include "platform/reports/report.h"
#include "platform/reports/reportfeed.h"
#include "views/krv/krvviews.h"

// Entry k belongs to curve 7 + k. The numbers in the names do not rise steadily, so go by the
// position in the array; layout and filling both index it with k.
const char* const kKrvWaveChartNames[12] = {"Chart22", "Chart23", "Chart25", "Chart24",
                                            "Chart27", "Chart26", "Chart29", "Chart28",
                                            "Chart31", "Chart30", "Chart33", "Chart32"};

namespace {

constexpr double kLeft = 15.0;
constexpr double kWidth = 180.0;
// The page number stands in a box of its own at the right end of the foot line.
constexpr double kPageNumberWidth = 30.0;

// Caption line, heading and page foot shared by every page.
void pageFrame(ReportPage* page, const char* captionName, const char* headingName,
               const char* footName) {
    // A null name leaves that box out.
    if (captionName) {
        ReportMemo* caption =
            page->addMemo(QString::fromLatin1(captionName), QRectF(kLeft, 12, kWidth, 8));
        caption->fontPoints = 9;
        caption->frame = true;
    }
    if (headingName) {
        ReportMemo* heading =
            page->addMemo(QString::fromLatin1(headingName), QRectF(kLeft, 22, kWidth, 9));
        heading->fontPoints = 13;
        heading->bold = true;
    }
    if (footName) {
        // The foot text runs from 15 to 165 and the page number from 165 to 195, so the two boxes
        // meet without overlapping.
        ReportMemo* foot = page->addMemo(QString::fromLatin1(footName), QRectF(kLeft, 282, kWidth - kPageNumberWidth, 6));
        foot->fontPoints = 8;
        foot->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // The foot's name is part of this one, which keeps the page number boxes distinct from
        // page to page.
        ReportMemo* number = page->addMemo(QStringLiteral("PageNo%1").arg(footName),
                                           QRectF(kLeft + kWidth - kPageNumberWidth, 282, kPageNumberWidth, 6),
                                           {QStringLiteral("[Page] / [Pages]")});
        number->fontPoints = 8;
        number->alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

ReportChart* chart(ReportPage* page, const char* name, const QRectF& rect) {
    ReportChart* c = page->addChart(QString::fromLatin1(name), rect);
    c->frame = true;
    return c;
}

} // namespace

// The first page places its boxes itself and has neither the shared foot nor a page number. The
// others take caption, heading and foot from pageFrame.
std::unique_ptr<Report> makeKrvReport() {
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral("KRV");

    // 1: summary.
    {
        ReportPage* p = report->addPage();
        ReportMemo* title = p->addMemo(QStringLiteral("Memo14"), QRectF(kLeft, 12, kWidth, 11));
        title->fontPoints = 18;
        title->bold = true;
        title->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        ReportMemo* product = p->addMemo(QStringLiteral("Memo20"), QRectF(kLeft, 24, kWidth, 7));
        product->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        p->addMemo(QStringLiteral("Memo22"), QRectF(kLeft, 33, kWidth, 8))->frame = true;
        // This space, 43 to 67, is reserved even when there is no notice, so the boxes below keep
        // their places.
        ReportMemo* notice = p->addMemo(QStringLiteral("MemoCellNotice"), QRectF(kLeft, 43, kWidth, 24));
        notice->fontPoints = 9;
        notice->color = QColor(170, 0, 0);
        p->addMemo(QStringLiteral("Memo2"), QRectF(kLeft, 69, kWidth, 8))->bold = true;
        chart(p, "Chart3", QRectF(kLeft, 78, kWidth, 95));
        p->addMemo(QStringLiteral("Memo19"), QRectF(kLeft, 178, kWidth, 8))->bold = true;
        p->addMemo(QStringLiteral("Memo15"), QRectF(kLeft, 187, kWidth, 90))->frame = true;
    }
    // 2: acid-base balance.
    {
        ReportPage* p = report->addPage();
        pageFrame(p, "UserId", "Memo16", "Memo3");
        chart(p, "Chart1", QRectF(kLeft, 34, kWidth, 150));
    }
    // 3: doshas.
    {
        ReportPage* p = report->addPage();
        pageFrame(p, "Memo9", "Memo7", "Memo5");
        chart(p, "Chart5", QRectF(kLeft, 34, kWidth, 120));
        chart(p, "Chart7", QRectF(kLeft, 158, kWidth, 120));
    }
    // 4: Qi.
    {
        ReportPage* p = report->addPage();
        pageFrame(p, "Memo13", "Memo8", "Memo11");
        chart(p, "Chart9", QRectF(kLeft, 34, kWidth, 95));
        chart(p, "Chart11", QRectF(kLeft, 132, kWidth, 72));
        chart(p, "Chart12", QRectF(kLeft, 207, kWidth, 72));
    }
    // 5: Qi matrix: the row names beside the grid.
    {
        ReportPage* p = report->addPage();
        pageFrame(p, "Memo28", "Memo1", "Memo29");
        // Both charts have the same top and height, which keeps each row name level with its row
        // of the grid. Their widths, 40 and 140, fill the line together.
        chart(p, "Chart2", QRectF(kLeft, 34, 40, 120));
        chart(p, "Chart13", QRectF(kLeft + 40, 34, kWidth - 40, 120));
    }
    // 6: pulse waves, a pair of organs a row, the yang organ on the left.
    {
        ReportPage* p = report->addPage();
        pageFrame(p, "Memo35", "Memo10", "Memo31");
        // Six rows between the heading and the foot, clear of both.
        const double top = 34, height = 39.5, half = kWidth / 2;
        for (int k = 0; k < 12; ++k) {
            // Even k goes left and odd k right. For k = 5 the row is 2 and the column 1, so the
            // chart starts at x = 15 + 90 = 105 and y = 34 + 2 * 41 = 116. The last row ends at
            // 278.5, above the foot at 282.
            const int row = k / 2, col = k % 2;
            chart(p, kKrvWaveChartNames[k],
                  QRectF(kLeft + col * half, top + row * (height + 1.5), half - 2, height));
        }
    }
    return report;
}

void fillKrvReport(Report& report, KrvCharts& charts, const KrvTexts& texts,
                   const KrvReportInput& in) {
    auto prt = [&](int i) { return KrvTexts::line(texts.memoPrt, i); };
    // This relabels the window's own charts and must come before the first copy, or the copies
    // would carry the old labels.
    if (in.englishLabels) setKrvPointLabels(charts, krvEnglishLabels());

    CopyChartToReport(report, charts.chart11, "Chart1", 1);
    CopyChartToReport(report, charts.chart6, "Chart5", 1);
    CopyChartToReport(report, charts.chart1, "Chart7", 1);
    CopyChartToReport(report, charts.chart9, "Chart9", 1);
    CopyChartToReport(report, charts.chart8, "Chart11", 1);
    CopyChartToReport(report, charts.chart13, "Chart12", 1);

    SetReportMemoText(report, "Memo14", prt(0));
    // The five page feet share one line of text, which also appears under the title of the first
    // page as Memo20.
    for (const char* name : {"Memo3", "Memo5", "Memo11", "Memo29", "Memo31"})
        SetReportMemoText(report, name, prt(1));
    SetReportMemoText(report, "Memo2", prt(10));

    CopyChartToReport(report, charts.chart7, "Chart3", 1);

    for (const char* name : {"UserId", "Memo9", "Memo13", "Memo28", "Memo35"})
        SetReportMemoText(report, name, in.caption);

    // The window has no chart of its own for the report's "Chart18": nothing is copied there.
    CopyChartToReport(report, charts.chart2, "Chart13", 1);
    CopyChartToReport(report, charts.chart3, "Chart2", 1);

    SetReportMemoText(report, "Memo20", prt(1));
    SetReportMemoText(report, "Memo22", in.caption);
    SetReportMemoText(report, "Memo19", prt(2));
    if (!in.notes.isEmpty()) SetReportMemoText(report, "Memo15", in.notes);
    if (!in.notice.isEmpty()) SetReportMemoText(report, "MemoCellNotice", in.notice);

    const QString p = prt(3);
    SetReportMemoText(report, "Memo16", p + prt(9));
    SetReportMemoText(report, "Memo7", p + prt(5));
    SetReportMemoText(report, "Memo8", p + prt(6));
    SetReportMemoText(report, "Memo1", p + prt(7));
    SetReportMemoText(report, "Memo10", p + prt(8));

    for (int k = 0; k < 12; ++k) {
        // Each wave must be drawn just before its copy, since the next one replaces it on chart14.
        // The first pass puts curve 7 into Chart22, the last curve 18 into Chart32.
        if (in.drawPulseWave) in.drawPulseWave(7 + k);
        CopyChartToReport(report, charts.chart14, kKrvWaveChartNames[k], 1);
    }
}
