/*
 * Shows a report in a modal print preview and adds commands to export or mail it.
 * showReportPreview lays the report out once and paints those same pages whenever the preview
 * asks, while the export and mail commands are given the report itself. exportWith handles the
 * shared steps of asking for a file, running an exporter and showing its error. The handlers refer
 * to local variables of showReportPreview, which works because exec() does not return until the
 * dialog closes.
 */
#include "platform/reports/reportpreview.h"

#include "platform/reports/reportexport.h"
#include "platform/reports/reportpaint.h"

#include <QAction>
#include <QMainWindow>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QToolBar>

namespace {

using Exporter = bool (*)(Report&, const QString&, QString*, const ReportProgress&);

// The suggested path is the documents folder plus a name made from the title. The exporter is a
// plain function pointer, so a further format needs only a function of the same signature, a
// filter and a suffix.
void exportWith(QWidget* parent, Report& report, Exporter exporter, const QString& filter,
                const QString& suffix) {
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(reportFileName(report.title, suffix));
    const QString path = QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("Report", "Сохранить отчёт"), start, filter);
    // An empty path means the user dismissed the file dialog.
    if (path.isEmpty()) return;
    QString error;
    if (!exporter(
            report, path, &error,
            reportProgressDialog(parent, QCoreApplication::translate("Report", "Экспорт отчёта…"))))
        QMessageBox::warning(parent, QCoreApplication::translate("Report", "Отчёт"), error);
}

} // namespace

// With suffix "pdf", the title "A/B: 1" becomes "A_B_ 1.pdf". The suffix is passed without its
// dot.
QString reportFileName(const QString& title, const QString& suffix) {
    QString name = title.trimmed();
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    // A blank title becomes "report", and ".x" becomes "report.x", so the name neither is empty
    // nor starts with a dot, which would hide the file on Unix systems.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("report"));
    return name + QLatin1Char('.') + suffix;
}

ReportProgress reportProgressDialog(QWidget* parent, const QString& label) {
    // A std::function must be copyable, so the dialog sits in a shared_ptr: copies of the callback
    // share one dialog, and the last to go deletes it.
    auto dialog = std::make_shared<QProgressDialog>(
        label, QCoreApplication::translate("Report", "Отмена"), 0, 100, parent);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(400);
    dialog->setAutoClose(true);
    return [dialog](int done, int total) {
        // A maximum of 0 would turn the bar into a busy indicator, hence at least 1.
        dialog->setMaximum(std::max(1, total));
        dialog->setValue(std::min(done, total));
        // Lets the dialog repaint and receive a click on its cancel button while the job holds the
        // thread; the check after it sees that click at once. Other events run here too, so the
        // callback must not be called from inside painting.
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

void showReportPreview(Report& report, QWidget* parent) {
    LaidOutReport laid;
    if (!layoutReport(report, laid)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    // The signal comes again when the preview needs new pages, for instance after a change of
    // paper or for the actual printing. Each time the whole document is painted from laid, without
    // a new layout.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&laid, &dialog](QPrinter* p) {
                         QString error;
                         // The preview asks for its pages from inside its own updates: no progress
                         // dialog (and no event processing) here; the pages are laid out already.
                         if (!printLaidOut(laid, *p, {}, &error) && !error.isEmpty())
                             QMessageBox::warning(
                                 &dialog, QCoreApplication::translate("Report", "Отчёт"), error);
                     });
    // The exports get a row of their own under the preview's tool bar: on a laptop screen the
    // preview's own commands already fill the row, and a command behind the overflow arrow is
    // one nobody finds.
    QToolBar* bar = dialog.findChild<QToolBar*>();
    // The preview's inner widgets are looked up by type. If no tool bar is found, bar stays null
    // and the preview opens without the extra commands.
    if (auto* frame = dialog.findChild<QMainWindow*>(); frame && bar) {
        const Qt::ToolBarArea area = frame->toolBarArea(bar);
        // The break has to come before the new bar is added: it makes the next bar in that area
        // start a new row.
        frame->addToolBarBreak(area);
        bar = new QToolBar(frame);
        bar->setObjectName(QStringLiteral("ExportBar"));
        bar->setMovable(false);
        frame->addToolBar(area, bar);
    } else if (bar) {
        // Without a main window to hold a second row, the commands join the preview's own bar
        // behind a separator.
        bar->addSeparator();
    }
    if (bar) {
        QObject::connect(bar->addAction(QStringLiteral("PDF")), &QAction::triggered, &dialog, [&] {
            exportWith(&dialog, report, &exportReportPdf,
                       QCoreApplication::translate("Report", "Документ PDF (*.pdf)"),
                       QStringLiteral("pdf"));
        });
        QObject::connect(bar->addAction(QStringLiteral("HTML")), &QAction::triggered, &dialog, [&] {
            exportWith(&dialog, report, &exportReportHtml,
                       QCoreApplication::translate("Report", "Страница HTML (*.html)"),
                       QStringLiteral("html"));
        });
        QObject::connect(bar->addAction(QStringLiteral("XLSX")), &QAction::triggered, &dialog, [&] {
            exportWith(&dialog, report, &exportReportXlsx,
                       QCoreApplication::translate("Report", "Книга Excel (*.xlsx)"),
                       QStringLiteral("xlsx"));
        });
        QObject::connect(bar->addAction(QStringLiteral("RTF")), &QAction::triggered, &dialog, [&] {
            exportWith(&dialog, report, &exportReportRtf,
                       QCoreApplication::translate("Report", "Документ RTF (*.rtf)"),
                       QStringLiteral("rtf"));
        });
        QObject::connect(
            bar->addAction(QCoreApplication::translate("Report", "Почта")), &QAction::triggered,
            &dialog, [&] {
                // The PDF gets a path in the temporary folder, named after the report, so no file
                // dialog is needed. mailReport fills message, which is shown whether it succeeds
                // or fails.
                MailOptions options;
                options.subject = report.title;
                options.pdfPath =
                    QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                        .filePath(reportFileName(report.title, QStringLiteral("pdf")));
                QString message;
                const bool ok =
                    mailReport(report, options, &message,
                               reportProgressDialog(&dialog, QCoreApplication::translate(
                                                                 "Report", "Подготовка письма…")));
                if (ok)
                    QMessageBox::information(
                        &dialog, QCoreApplication::translate("Report", "Отчёт"), message);
                else
                    QMessageBox::warning(&dialog, QCoreApplication::translate("Report", "Отчёт"),
                                         message);
            });
    }
    dialog.exec();
}
