/*
 * Fills a workbook with one sheet per laid-out page, moving a row counter down as items are placed
 * in reading order. The library writes the file on its own when the book is closed, so this
 * happens in a temporary folder; the finished bytes are then read back and written to the target.
 * Lifetimes matter here: the folder and the picture buffers are declared before the book and
 * outlive it. A cancel or an error before the last write leaves the target untouched.
 */
#include "platform/reports/reportexport.h"
#include "platform/reports/reportexportutil.h"

#include "core/system/oserror.h"
#include "core/text/numtext.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <list>

namespace {

// Used to work out how many rows a picture covers.
constexpr double kRowPixels = 20.0; // default row height, 15 points

// Closes the workbook on every path out; libxlsxwriter writes the file on close.
struct Workbook {
    lxw_workbook* book;
    explicit Workbook(const QByteArray& path) : book(workbook_new(path.constData())) {}
    // Covers early exits where close() was not called; the result is lost here, so the normal path
    // calls close() itself.
    ~Workbook() {
        if (book) workbook_close(book);
    }
    // Needs an open book. The library frees the book even when closing fails, so the pointer is
    // cleared to keep the destructor from closing it again.
    lxw_error close() {
        lxw_error e = workbook_close(book);
        book = nullptr;
        return e;
    }
};

} // namespace

bool exportReportXlsx(Report& report, const QString& path, QString* error,
                      const ReportProgress& progress) {
    LaidOutReport laid;
    if (!reportexport::layout(report, laid, progress, error)) return false;
    // The library writes the book with file calls of its own, no error of which would keep an
    // old file whole: it is made in a private folder and put in place by the checked writer.
    QTemporaryDir scratch;
    // The path is only usable if the folder was created, which is checked next, before anything is
    // written.
    const QString temp = scratch.filePath(QStringLiteral("book.xlsx"));
    if (!scratch.isValid()) {
        reportexport::fail(
            error, QCoreApplication::translate("Report", "Не удалось создать файл %1").arg(path));
        return false;
    }
    // A list keeps its elements in place when more are added, and each picture stays here until
    // the book is closed.
    std::list<QByteArray> images; // the library reads the pictures when the book is closed
    {
        // The inner block closes the book before the file is read back below.
        Workbook wb(QFile::encodeName(temp));
        if (!wb.book) {
            reportexport::fail(
                error,
                QCoreApplication::translate("Report", "Не удалось создать файл %1").arg(path));
            return false;
        }
        // The formats belong to the book and are shared by all sheets, so they are made once,
        // ahead of the page loop.
        lxw_format* wrap = workbook_add_format(wb.book);
        format_set_text_wrap(wrap);
        format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
        lxw_format* bold = workbook_add_format(wb.book);
        format_set_bold(bold);
        format_set_text_wrap(bold);
        lxw_format* header = workbook_add_format(wb.book);
        format_set_bold(header);
        format_set_border(header, LXW_BORDER_THIN);
        format_set_bg_color(header, 0xE1E1E1);
        lxw_format* cell = workbook_add_format(wb.book);
        format_set_border(cell, LXW_BORDER_THIN);
        format_set_text_wrap(cell);
        format_set_align(cell, LXW_ALIGN_VERTICAL_TOP);

        const int n = static_cast<int>(laid.pages.size());
        for (int i = 0; i < n; ++i) {
            // Closing after a cancel writes only into the temporary folder, which is removed on
            // return.
            if (!reportexport::pageDone(progress, i, n, error)) {
                wb.close();
                return false;
            }
            // Sheet names must differ within a book; the page number, counted from 1, sees to
            // that.
            const QByteArray sheetName =
                QCoreApplication::translate("Report", "Лист %1").arg(i + 1).toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb.book, sheetName.constData());
            // Widths are in characters. The first column is wide because memo texts go there,
            // while tables start in it and run on to the right.
            worksheet_set_column(ws, 0, 0, 40, nullptr);
            worksheet_set_column(ws, 1, 8, 14, nullptr);
            // The next free row of this sheet; each kind of item must move it past what it has
            // placed.
            lxw_row_t row = 0;
            for (const LaidOutItem* item :
                 reportexport::readingOrder(laid.pages[static_cast<std::size_t>(i)])) {
                switch (item->kind) {
                case ReportObjectKind::Memo: {
                    // A blank memo uses no row, so spacing memos in the layout leave no gaps in
                    // the sheet.
                    if (item->text.trimmed().isEmpty()) break;
                    const QByteArray text = item->text.toUtf8();
                    worksheet_write_string(ws, row, 0, text.constData(),
                                           item->memo->bold ? bold : wrap);
                    const auto lines = static_cast<double>(item->text.count(QLatin1Char('\n')) + 1);
                    // The default height fits one line of 15 points; three lines need 45.
                    if (lines > 1) worksheet_set_row(ws, row, 15.0 * lines, nullptr);
                    ++row;
                    break;
                }
                case ReportObjectKind::Table: {
                    const ReportTable& t = *item->table;
                    if (t.headerVisible) {
                        for (std::size_t c = 0; c < t.columns.size(); ++c)
                            worksheet_write_string(ws, row, static_cast<lxw_col_t>(c),
                                                   t.columns[c].title.toUtf8().constData(), header);
                        ++row;
                    }
                    for (const QStringList& r : item->rows) {
                        // The row is made as high as its tallest cell needs, in the same way as
                        // for memos.
                        if (const int lines = reportRowLines(r); lines > 1)
                            worksheet_set_row(ws, row, 15.0 * lines, nullptr);
                        // This loop follows the row's own cells, so a short row simply ends early.
                        for (int c = 0; c < r.size(); ++c) {
                            const QByteArray text = r[c].toUtf8();
                            // A text that parses as a number is stored as a number, so the sheet
                            // can calculate with it; anything else stays text. Titles in the
                            // header row are not tested and always stay text.
                            if (auto v = numtext::parseDouble(text.toStdString()))
                                worksheet_write_number(ws, row, static_cast<lxw_col_t>(c), *v,
                                                       cell);
                            else
                                worksheet_write_string(ws, row, static_cast<lxw_col_t>(c),
                                                       text.constData(), cell);
                        }
                        ++row;
                    }
                    // Leaves an empty row between the table and the next item.
                    ++row;
                    break;
                }
                case ReportObjectKind::Chart: {
                    if (!item->chart) break;
                    QSize px;
                    images.push_back(
                        reportexport::chartPng(*item->chart, item->rectMm.size(), &px));
                    const QByteArray& png = images.back();
                    lxw_image_options opt{};
                    // The PNG has twice the logical pixels in both directions, so half scale
                    // brings it back to the size in px.
                    opt.x_scale = 0.5;
                    opt.y_scale = 0.5;
                    opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
                    worksheet_insert_image_buffer_opt(
                        ws, row, 0, reinterpret_cast<const unsigned char*>(png.constData()),
                        static_cast<size_t>(png.size()), &opt);
                    // Pictures float over the cells and take up no rows, so the counter has to
                    // step past them. A chart 227 pixels high covers 11.35 rows, rounded up to 12,
                    // and one more is left free: 13.
                    row += static_cast<lxw_row_t>(std::ceil(px.height() / kRowPixels)) + 1;
                    break;
                }
                }
            }
        }
        // Cleared so that a value left by an earlier call is not taken for the reason of a failed
        // close.
        errno = 0;
        // Closed by hand rather than by the destructor, because this is where the file is written
        // and where a failure shows.
        const lxw_error e = wb.close();
        if (e != LXW_NO_ERROR) {
            // The system's reason where the library's last call left one: a full disk is
            // told as such, in the interface language.
            const int why = errno;
            return reportexport::writeFailed(
                error, path, why ? oserror::reason(why) : QString::fromUtf8(lxw_strerror(e)));
        }
    }
    QFile book(temp);
    const QByteArray bytes = book.open(QIODevice::ReadOnly) ? book.readAll() : QByteArray();
    // A failed open and a failed read both leave their error in the file object, so one check
    // covers the two.
    if (book.error() != QFileDevice::NoError)
        return reportexport::writeFailed(error, path, book.errorString());
    if (!reportexport::writeFile(path, bytes, error)) return false;
    reportexport::pageDone(progress, 1, 1);
    return true;
}
