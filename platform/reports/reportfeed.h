#pragma once
// Puts the windows' texts and charts into a report's objects by name. A name the
// report lacks is skipped quietly (the result is 0) and the report keeps what it
// was designed with.

#include <QString>
#include <QStringList>

class ChartModel;
class ChartWidget;
class QPlainTextEdit;
class Report;

// The memo's lines become the given lines. 1 when the memo exists, else 0.
int SetReportMemo(Report& report, const char* name, const QStringList& lines);
int SetReportMemo(Report& report, const char* name, const QPlainTextEdit* memo);

// The memo's text becomes the given text. 1 when the memo exists, else 0.
int SetReportMemoText(Report& report, const char* name, const QString& text);

// The report chart shows a copy of the chart: with copySettings 1 its titles, axes,
// background and tools too; only active, non-empty series of the copied classes
// ("TFastLineSeries", "TLineSeries", "TBarSeries", "TRadarSeries", "TBubbleSeries",
// "TArrowSeries", "TColorGridSeries") go over, each with its own points.
// 1 when the chart object exists, else 0.
int CopyChartToReport(Report& report, const ChartModel& chart, const char* name, int copySettings);
int CopyChartToReport(Report& report, const ChartWidget& chart, const char* name, int copySettings);

// Whether series of this class name are copied into reports.
bool isReportCopiedClass(const char* className);
