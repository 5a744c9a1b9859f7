#pragma once
// Draws laid-out report pages onto any QPainter: a printer, a PDF writer, an image.

#include "platform/reports/reportlayout.h"

#include <QFont>
#include <QImage>

class QPainter;
class QPrinter;

// The font size (points) a memo's text is printed in: its own size when the text fits its
// box, else the largest smaller size, down to 70 % of its own and never below 6 points, at
// which it fits (the least size when none does).
double fittedMemoPoints(const ReportMemo& memo, const QString& text, const QSizeF& boxMm);

// The report's font for a memo or table text, sized for a page drawn at `pxPerMm`.
QFont reportFont(double points, bool bold, double pxPerMm);
// The blank a memo keeps inside its box on every side.
inline constexpr double kMemoPaddingMm = 0.8;

// target: where the whole page goes, in the painter's coordinates.
void paintReportPage(const LaidOutPage& page, QPainter& painter, const QRectF& target);

// Prints every page, one printer page each; false when cancelled or the printer failed.
bool printReport(Report& report, QPrinter& printer, const ReportProgress& progress = {},
                 QString* error = nullptr);
bool printLaidOut(const LaidOutReport& laid, QPrinter& printer, const ReportProgress& progress = {},
                  QString* error = nullptr);

// One page as a picture at the given resolution (dots per inch).
QImage renderReportPage(const LaidOutPage& page, double dpi);
