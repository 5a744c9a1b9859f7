/*
 * Paints the laid-out pages through a PDF writer into a memory buffer, then puts the finished
 * bytes at the target path in one step. Mailing builds on this: it exports first, then looks for a
 * mail program and starts it with the saved file's path. A failure after the export therefore
 * still leaves the PDF on disk, and the message names it.
 */
#include "platform/reports/reportexport.h"
#include "platform/reports/reportexportutil.h"
#include "platform/reports/reportpaint.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

bool exportReportPdf(Report& report, const QString& path, QString* error,
                     const ReportProgress& progress) {
    LaidOutReport laid;
    if (!reportexport::layout(report, laid, progress, error)) return false;
    // The document is made in memory and written through the checked writer: a failed
    // write is told and leaves any old file whole.
    QBuffer file;
    // The buffer is declared outside the block below, so it outlives the writer that points to it.
    file.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the buffer is read for the final write.
        QPdfWriter writer(&file);
        writer.setTitle(laid.title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(600);
        // A report without pages falls back to 210 x 297 mm, since the writer needs a page size in
        // any case.
        const QSizeF first = laid.pages.empty() ? QSizeF(210, 297) : laid.pages.front().sizeMm;
        writer.setPageSize(QPageSize(first, QPageSize::Millimeter));
        // With zero margins the painter's origin is the corner of the sheet, which is where the
        // page rectangle below starts.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter;
        // Resolution, size and margins are set before this call, because beginning to paint opens
        // the first page.
        if (!painter.begin(&writer)) {
            reportexport::fail(
                error,
                QCoreApplication::translate("Report", "Не удалось создать файл %1").arg(path));
            return false;
        }
        const int n = static_cast<int>(laid.pages.size());
        for (int i = 0; i < n; ++i) {
            if (!reportexport::pageDone(progress, i, n, error)) {
                painter.end();
                return false;
            }
            const LaidOutPage& page = laid.pages[static_cast<std::size_t>(i)];
            // The first page is already open, so only later ones call newPage(). A changed size
            // must be set before that call, as it applies to the pages that follow.
            if (i > 0) {
                const QPageSize size(page.sizeMm, QPageSize::Millimeter);
                if (!size.isEquivalentTo(writer.pageLayout().pageSize())) writer.setPageSize(size);
                writer.newPage();
            }
            // Device units per millimetre: at 600 dpi this is about 23.62, so a 210 mm page is
            // about 4961 units wide.
            const double s = writer.resolution() / 25.4;
            paintReportPage(page, painter,
                            QRectF(0, 0, page.sizeMm.width() * s, page.sizeMm.height() * s));
        }
        // Ending the painter completes the document in the buffer; before that the data is not a
        // whole PDF.
        painter.end();
    }
    if (!reportexport::writeFile(path, file.data(), error)) return false;
    reportexport::pageDone(progress, 1, 1);
    return true;
}

// The message is filled on success as well as on failure, through the same fail() helper, so only
// the return value tells the two apart.
bool mailReport(Report& report, const MailOptions& options, QString* message,
                const ReportProgress& progress) {
    QString error;
    if (!exportReportPdf(report, options.pdfPath, &error, progress)) {
        reportexport::fail(message, error);
        return false;
    }
    const QString program = options.mailProgram.isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("xdg-email"))
                                : options.mailProgram;
    // This form is for messages only; the attachment argument below uses the path without native
    // separators.
    const QString saved = QDir::toNativeSeparators(QFileInfo(options.pdfPath).absoluteFilePath());
    if (program.isEmpty()) {
        reportexport::fail(
            message, QCoreApplication::translate(
                         "Report", "Почтовая программа не найдена (нужна программа xdg-email). "
                                   "Отчёт сохранён в файл:\n%1")
                         .arg(saved));
        return false;
    }
    QStringList args;
    if (!options.subject.isEmpty()) args << QStringLiteral("--subject") << options.subject;
    // An absolute path does not depend on the folder in which the mail program runs.
    args << QStringLiteral("--attach") << QFileInfo(options.pdfPath).absoluteFilePath();
    const ProgramLauncher launch =
        options.launcher ? options.launcher : [](const QString& p, const QStringList& a) {
            return QProcess::startDetached(p, a);
        };
    // True means only that the program was started; whether the mail is sent is not known here.
    if (!launch(program, args)) {
        reportexport::fail(
            message,
            QCoreApplication::translate(
                "Report", "Не удалось запустить почтовую программу. Отчёт сохранён в файл:\n%1")
                .arg(saved));
        return false;
    }
    reportexport::fail(
        message,
        QCoreApplication::translate("Report", "Отчёт передан почтовой программе: %1").arg(saved));
    return true;
}
