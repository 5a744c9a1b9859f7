#pragma once
// Draws laid-out report pages onto any QPainter: a printer, a PDF writer, an image.

#include "platform/reports/reportlayout.h"

#include <QImage>

class QPainter;
class QPrinter;

// target: where the whole page goes, in the painter's coordinates.
void paintReportPage(const LaidOutPage& page, QPainter& painter, const QRectF& target);

// Prints every page, one printer page each; false when cancelled or the printer failed.
bool printReport(Report& report, QPrinter& printer, const ReportProgress& progress = {},
                 QString* error = nullptr);
bool printLaidOut(const LaidOutReport& laid, QPrinter& printer, const ReportProgress& progress = {},
                  QString* error = nullptr);

// One page as a picture at the given resolution (dots per inch).
QImage renderReportPage(const LaidOutPage& page, double dpi);
