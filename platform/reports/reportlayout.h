#pragma once
// Lays a report out into the pages that will be printed: data-bound charts are
// filled from their sources, tables are split over as many pages as their rows
// need, and page variables in memo texts are replaced.

#include "platform/reports/report.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <vector>

// Called with the work done so far and the whole; returning false cancels.
using ReportProgress = std::function<bool(int done, int total)>;

struct LaidOutItem {
    ReportObjectKind kind = ReportObjectKind::Memo;
    QString name;
    QRectF rectMm;
    const ReportMemo* memo = nullptr;
    QString text;
    ChartModel* chart = nullptr;
    bool frame = false;
    const ReportTable* table = nullptr;
    std::vector<QStringList> rows; // this page's share of the table
};

struct LaidOutPage {
    QSizeF sizeMm;
    std::vector<LaidOutItem> items;
};

struct LaidOutReport {
    QString title;
    std::vector<LaidOutPage> pages;
    std::vector<std::unique_ptr<ChartModel>> filledCharts; // charts filled from sources
};

struct ReportLayoutOptions {
    QDateTime printedAt = QDateTime::currentDateTime();
    ReportProgress progress;
    int maxRowsPerSource = 100000; // a source that never reports its end stops here
};

// False when the progress callback cancelled.
bool layoutReport(Report& report, LaidOutReport& out, const ReportLayoutOptions& options = {});

// The printed lines of a table row: a cell's text may hold line breaks, and the row is as
// tall as its tallest cell, each line the table's row height.
int reportRowLines(const QStringList& row);

// A table cell's text: numbers without the user's locale.
QString reportValueText(const QVariant& v);
