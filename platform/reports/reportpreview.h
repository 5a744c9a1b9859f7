#pragma once
// The report window: a print preview with printing, the exports (PDF, HTML, XLSX,
// RTF) and mailing. Long jobs show a progress dialog that can cancel them.

#include "platform/reports/reportlayout.h"

#include <memory>

class QWidget;

// Shows the preview modally; returns when it is closed.
void showReportPreview(Report& report, QWidget* parent = nullptr);

// A progress callback backed by a window-modal progress dialog that appears once a
// job takes longer than a moment. The dialog lives as long as the returned callback.
ReportProgress reportProgressDialog(QWidget* parent, const QString& label);

// A file name made from the report's title: characters that cannot stand in a file
// name are replaced, so a patient's name may be part of it.
QString reportFileName(const QString& title, const QString& suffix);
