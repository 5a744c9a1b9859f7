#pragma once
// Pieces shared by the report exports.

#include "platform/reports/reportlayout.h"

#include <QByteArray>
#include <QString>

namespace reportexport {

// Lays the report out, reporting the first tenth of the progress; false (with the
// cancel message in *error) when the user cancelled.
bool layout(Report& report, LaidOutReport& laid, const ReportProgress& progress,
            QString* error);
// Page i of n done; false (with the cancel message in *error) when cancelled.
bool pageDone(const ReportProgress& progress, int i, int n, QString* error = nullptr);
// A chart object as PNG, at twice screen resolution for sharp printing.
QByteArray chartPng(ChartModel& chart, const QSizeF& sizeMm, QSize* pixels = nullptr);
// The page's items in reading order: top to bottom, then left to right.
std::vector<const LaidOutItem*> readingOrder(const LaidOutPage& page);
void fail(QString* error, const QString& text);
// A failed write of the export at path, for the reason why: false, with the message in
// *error.
bool writeFailed(QString* error, const QString& path, const QString& why);
// The whole export put at path through the checked writer: a failed write is told and
// leaves any old file whole.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace reportexport
