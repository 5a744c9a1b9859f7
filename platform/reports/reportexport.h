#pragma once
// Report exports. Every export lays the report out, writes the whole file under a
// temporary name and puts it in place only when complete; false and a message
// when it could not be written or was cancelled.

#include "platform/reports/reportlayout.h"

#include <QString>
#include <QStringList>

#include <functional>

// Vector pages: texts stay text and charts stay lines.
bool exportReportPdf(Report& report, const QString& path, QString* error = nullptr,
                     const ReportProgress& progress = {});
// One HTML file; charts are embedded pictures.
bool exportReportHtml(Report& report, const QString& path, QString* error = nullptr,
                      const ReportProgress& progress = {});
// A workbook with one sheet per page: texts and table rows in cells, charts as pictures.
bool exportReportXlsx(Report& report, const QString& path, QString* error = nullptr,
                      const ReportProgress& progress = {});
// Texts, tables and chart pictures in a rich-text document.
bool exportReportRtf(Report& report, const QString& path, QString* error = nullptr,
                     const ReportProgress& progress = {});

// Starts a program with an argument list, never through a shell; false when it
// could not be started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

struct MailOptions {
    QString pdfPath; // where the attached PDF is saved
    QString subject;
    ProgramLauncher launcher; // default: a detached process
    QString mailProgram;      // default: "xdg-email" found on the search path
};

// Saves the report as PDF and hands it to the desktop's mail client as an attachment.
// Without a mail client the PDF stays saved and the message says where.
bool mailReport(Report& report, const MailOptions& options, QString* message = nullptr,
                const ReportProgress& progress = {});
