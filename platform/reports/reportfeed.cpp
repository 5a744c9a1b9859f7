/*
 * Passes data from the program into a report's named objects: texts into memos and series into
 * charts. Objects are looked up by a UTF-8 name, and the result is 1 when the target was found and
 * 0 when not, in which case nothing is changed. The overloads for widgets take out the text or the
 * model and pass it to the basic form.
 */
#include "platform/reports/reportfeed.h"

#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"

#include <QPlainTextEdit>

#include <cstring>

// Compares whole names, with case; series of other classes are skipped when a chart is copied.
bool isReportCopiedClass(const char* className) {
    static const char* const copied[] = {"TFastLineSeries", "TLineSeries",   "TBarSeries",
                                         "TRadarSeries",    "TBubbleSeries", "TArrowSeries",
                                         "TColorGridSeries"};
    for (const char* c : copied)
        if (std::strcmp(c, className) == 0) return true;
    return false;
}

int SetReportMemo(Report& report, const char* name, const QStringList& lines) {
    ReportMemo* memo = report.findMemo(QString::fromUtf8(name));
    if (!memo) return 0;
    memo->lines = lines;
    return 1;
}

int SetReportMemo(Report& report, const char* name, const QPlainTextEdit* memo) {
    // Without an editor the memo keeps its text, and the result still tells whether it exists.
    if (!memo) return report.findMemo(QString::fromUtf8(name)) ? 1 : 0;
    // Empty lines are kept: "a", an empty line and "b" give three entries.
    return SetReportMemo(report, name, memo->toPlainText().split(QLatin1Char('\n')));
}

int SetReportMemoText(Report& report, const char* name, const QString& text) {
    ReportMemo* memo = report.findMemo(QString::fromUtf8(name));
    if (!memo) return 0;
    memo->setText(text);
    return 1;
}

int CopyChartToReport(Report& report, const ChartModel& chart, const char* name, int copySettings) {
    const int n = chart.seriesCount();
    ReportChart* target = report.findChart(QString::fromUtf8(name));
    if (!target) return 0;
    ChartModel& dst = target->chart;
    // Lives until the function returns, so it spans the removal, the settings and the added
    // series.
    ChartModel::Batch batch(dst);
    // The old series go first, so a repeated call replaces the contents instead of adding to them.
    dst.removeAllSeries();
    // Only the value 1 copies the settings; with any other the target keeps its own.
    if (copySettings == 1) dst.assignSettings(chart.settings());
    for (int i = 0; i < n; ++i) {
        const ChartSeries* s = chart.series(i);
        if (!isReportCopiedClass(s->className())) continue;
        // Inactive and empty series are left out. If none remains, the chart ends up without
        // series and the result is still 1.
        if (!s->active() || s->isEmpty()) continue;
        dst.addSeries(s->clone());
    }
    return 1;
}

int CopyChartToReport(Report& report, const ChartWidget& chart, const char* name,
                      int copySettings) {
    return CopyChartToReport(report, chart.model(), name, copySettings);
}
