/*
 * Exports the sample report as PDF, HTML, RTF and XLSX and reads the files back as bytes, using a
 * small zip reader for the workbook and pdftotext, where installed, for the PDF. The other half
 * covers refusals: a cancel from the progress callback, a folder that does not exist, a size limit
 * and a full disk. In these an export must return false with a message and leave no new or damaged
 * file. Mailing is tested through a launcher that records its arguments instead of starting a
 * program.
 */
#include "platform/reports/reportexport.h"
#include "platform/reports/reportpaint.h"
#include "platform/reports/samplereport.h"
#include "tests/support/tempdir.h"
#include "tests/support/writefaults.h"
#include "core/system/oserror.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A file that cannot be opened gives an empty array, so a missing export fails the content checks
// instead of crashing them.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Goes through uchar because char may be signed: a byte of 0xFF would otherwise widen to -1 and
// set the high bits.
quint32 byteAt(const QByteArray& b, qsizetype at) {
    return static_cast<uchar>(b.at(at));
}
quint16 le16(const QByteArray& b, qsizetype at) {
    return static_cast<quint16>(byteAt(b, at) | byteAt(b, at + 1) << 8);
}
// The upper half is widened before the shift. A quint16 is promoted to int, where shifting 0x8000
// by 16 would overflow.
quint32 le32(const QByteArray& b, qsizetype at) {
    return le16(b, at) | static_cast<quint32>(le16(b, at + 2)) << 16;
}

// One member of a zip file, found through the central directory.
QByteArray zipMember(const QByteArray& zip, const QByteArray& name) {
    // Searched from the back, because the end record closes the archive and the same four bytes
    // could occur earlier in packed data.
    qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0) return {};
    qsizetype at = le32(zip, eocd + 16);
    const int entries = le16(zip, eocd + 10);
    for (int e = 0; e < entries; ++e) {
        const int method = le16(zip, at + 10);
        const quint32 csize = le32(zip, at + 20), usize = le32(zip, at + 24);
        const int nlen = le16(zip, at + 28), xlen = le16(zip, at + 30), clen = le16(zip, at + 32);
        const quint32 local = le32(zip, at + 42);
        const QByteArray member = zip.mid(at + 46, nlen);
        // Moves on before the name is compared, so that continue lands on the next entry. The
        // fields needed from this one are already read.
        at += 46 + nlen + xlen + clen;
        if (member != name) continue;
        // The local header has its own name and extra lengths, and the extra part may differ from
        // the central one, so both are read again here.
        const qsizetype data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
        if (method == 0) return zip.mid(data, csize);
        QByteArray out(static_cast<qsizetype>(usize), '\0');
        z_stream z{};
        // Negative window bits mean raw deflate, as zip members carry no zlib header; with
        // positive ones inflate would reject the data. The output was sized from the directory, so
        // a single call with Z_FINISH can unpack the whole member.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
        z.avail_in = csize;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = usize;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        // Anything but a complete stream counts as no member, so a cut or damaged one looks the
        // same as a missing name.
        return rc == Z_STREAM_END ? out : QByteArray();
    }
    return {};
}

} // namespace

class SampleExport : public ::testing::Test {
protected:
    TestDir dir;
    SampleReport sample;
};

TEST_F(SampleExport, PdfHoldsTheTextsOfBothPages) {
    const QString pdf = dir.path("отчёт Иванов.pdf");
    QString error;
    ASSERT_TRUE(exportReportPdf(sample.report(), pdf, &error)) << error.toStdString();
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    // Comes after the export and the signature check, so those still run on a machine without the
    // tool.
    if (tool.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    p.start(tool, {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& t : SampleReport::expectedTexts())
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
    QString compact = text;
    compact.remove(QChar(' '));
    EXPECT_TRUE(compact.contains("1/2")); // the page variables, resolved
    EXPECT_TRUE(compact.contains("2/2"));
    EXPECT_TRUE(text.contains("75.0 bpm")); // chart texts stay text
    // pdftotext ends each page with a form feed, so two of them mean two pages.
    EXPECT_EQ(text.count(QChar('\f')), 2);
}

TEST_F(SampleExport, WorkbookKeepsTextsInSharedStringsAndChartsAsPictures) {
    const QString path = dir.path("report.xlsx");
    QString error;
    ASSERT_TRUE(exportReportXlsx(sample.report(), path, &error)) << error.toStdString();
    // The temporary name must be gone once the export has succeeded.
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
    const QByteArray zip = readAll(path);
    const QString strings = QString::fromUtf8(zipMember(zip, "xl/sharedStrings.xml"));
    ASSERT_FALSE(strings.isEmpty());
    for (const QString& t : SampleReport::expectedTexts())
        EXPECT_TRUE(strings.contains(t)) << t.toStdString();
    EXPECT_FALSE(zipMember(zip, "xl/media/image1.png").isEmpty());
    // Table numbers are numbers, not texts.
    const QString sheet = QString::fromUtf8(zipMember(zip, "xl/worksheets/sheet1.xml"));
    // A text cell would hold the index of its shared string here, so finding 8.4 itself shows that
    // the cell is numeric.
    EXPECT_TRUE(sheet.contains("<v>8.4</v>"));
}

TEST_F(SampleExport, HtmlAndRtfHoldTheTextsAndPictures) {
    QString error;
    const QString html = dir.path("report.html");
    ASSERT_TRUE(exportReportHtml(sample.report(), html, &error)) << error.toStdString();
    const QString page = QString::fromUtf8(readAll(html));
    for (const QString& t : SampleReport::expectedTexts())
        EXPECT_TRUE(page.contains(t)) << t.toStdString();
    EXPECT_EQ(page.count("data:image/png;base64,"), 9);
    EXPECT_EQ(page.count("class=\"page\""), 2);

    const QString rtf = dir.path("report.rtf");
    ASSERT_TRUE(exportReportRtf(sample.report(), rtf, &error)) << error.toStdString();
    const QByteArray doc = readAll(rtf);
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    // "КРВ" as Unicode escapes; pictures as PNG.
    EXPECT_TRUE(doc.contains("\\u1050?\\u1056?\\u1042?"));
    EXPECT_EQ(doc.count("\\pngblip"), 9);
    // One break stands between two pages. The newline in the pattern keeps longer control words
    // that begin the same way out of the count.
    EXPECT_EQ(doc.count("\\page\n"), 1);
}

TEST_F(SampleExport, RenderedPagesAreNotBlank) {
    LaidOutReport laid;
    ASSERT_TRUE(layoutReport(sample.report(), laid));
    ASSERT_EQ(laid.pages.size(), 2u);
    for (const LaidOutPage& page : laid.pages) {
        const QImage img = renderReportPage(page, 50);
        ASSERT_FALSE(img.isNull());
        int ink = 0, coloured = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c != Qt::white) ++ink;
                // White, grey and black have equal red and blue, so antialiased text does not
                // count; a gap above 60 needs real colour. The ink test asks for more than a
                // twentieth of the page.
                if (std::abs(c.red() - c.blue()) > 60) ++coloured;
            }
        EXPECT_GT(ink, img.width() * img.height() / 20);
        EXPECT_GT(coloured, 500); // the charts' lines, bars and cells
    }
}

TEST_F(SampleExport, CancelledExportLeavesNoFile) {
    const QString pdf = dir.path("cancelled.pdf");
    QString error;
    int calls = 0;
    // The callback agrees to calls 1 and 2 and refuses the third, so the cancel comes after work
    // has begun.
    EXPECT_FALSE(
        exportReportPdf(sample.report(), pdf, &error, [&](int, int) { return ++calls < 3; }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(exportReportXlsx(sample.report(), dir.path("c.xlsx"), &error,
                                  [](int, int) { return false; }));
    EXPECT_FALSE(QFileInfo::exists(dir.path("c.xlsx")));
}

// Every export of the preview's row, with a file name of its kind.
struct ExportFormat {
    const char* file;
    // One signature lets the tests loop over the four exports. Default arguments do not carry over
    // to a function pointer, so calls through run have to pass the error and the progress callback
    // too.
    bool (*run)(Report&, const QString&, QString*, const ReportProgress&);
};
const ExportFormat kExports[] = {{"x.pdf", exportReportPdf},
                                 {"x.html", exportReportHtml},
                                 {"x.rtf", exportReportRtf},
                                 {"x.xlsx", exportReportXlsx}};

TEST_F(SampleExport, EveryExportReportsACancelAtLayoutAndAtAPage) {
    for (const ExportFormat& e : kExports) {
        for (int stopAt : {1, 3}) { // during the layout, then at a page
            // Fresh in each round, so a message from the round before cannot satisfy the check
            // below.
            QString error;
            int calls = 0;
            EXPECT_FALSE(e.run(sample.report(), dir.path(e.file), &error,
                               [&](int, int) { return ++calls < stopAt; }))
                << e.file << " " << stopAt;
            EXPECT_FALSE(error.isEmpty()) << e.file << " " << stopAt;
            EXPECT_FALSE(QFileInfo::exists(dir.path(e.file))) << e.file << " " << stopAt;
        }
    }
}

TEST_F(SampleExport, UnwritablePlaceIsReported) {
    QString error;
    EXPECT_FALSE(exportReportPdf(sample.report(), dir.path("missing/folder/r.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(exportReportXlsx(sample.report(), dir.path("missing/folder/r.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Every export that cannot be written whole says so, with the file and the reason, and
// leaves the old file as it was with nothing beside it: a write error at the start and late
// in the file, and a full disk.
TEST_F(SampleExport, AFailedWriteIsToldAndKeepsTheOldFile) {
    SmallDisk disk(8 * 1024);
    QStringList folders{dir.path()};
    if (disk.ok()) folders << disk.path();
    for (const QString& folder : folders) {
        const bool onDisk = folder == disk.path();
        for (const ExportFormat& e : kExports) {
            SCOPED_TRACE(std::string(e.file) + (onDisk ? " on a full disk" : ""));
            const QString path = QDir(folder).filePath(QString::fromLatin1(e.file));
            QString error;
            ASSERT_TRUE(e.run(sample.report(), path, &error, {})) << error.toStdString();
            const QByteArray before = readAll(path);
            ASSERT_GT(before.size(), 1000);
            // Exports over a good file and expects the path and the system's reason in the
            // message, with the old bytes still in place.
            const auto failsAndKeeps = [&](int reason) {
                error.clear();
                EXPECT_FALSE(e.run(sample.report(), path, &error, {}));
                EXPECT_TRUE(error.contains(path)) << error.toStdString();
                EXPECT_TRUE(error.contains(oserror::reason(reason))) << error.toStdString();
                EXPECT_EQ(readAll(path), before);
            };
            if (onDisk) {
                disk.fill(0);
                failsAndKeeps(ENOSPC);
                // Hidden files are listed too, so a temporary file left behind would show under
                // any name. The list is sorted, which puts "filler" before the x files.
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                          QStringList({QStringLiteral("filler"), QString::fromLatin1(e.file)}));
                // Gives the space back, as the next format has to write its good file first.
                QFile::remove(disk.path(QStringLiteral("filler")));
            } else {
                // A limit of 0 fails on the first byte and half the old size fails midway, after
                // part of the data has been written.
                for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() / 2)}) {
                    SCOPED_TRACE(limit);
                    FileSizeLimit limited(limit);
                    ASSERT_TRUE(limited.ok());
                    failsAndKeeps(EFBIG);
                }
            }
            QFile::remove(path);
        }
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(SampleExport, MailHandsThePdfOverAsOneArgument) {
    // A patient's name in the file name must reach the mail client untouched.
    const QString pdf = dir.path("Иванов \"Ив'ан\"; $(rm -rf x) & Co.pdf");
    QString program;
    QStringList args;
    MailOptions options;
    options.pdfPath = pdf;
    options.subject = "КРВ анализ";
    options.mailProgram = "/usr/bin/xdg-email";
    options.launcher = [&](const QString& p, const QStringList& a) {
        program = p;
        args = a;
        return true;
    };
    QString message;
    ASSERT_TRUE(mailReport(sample.report(), options, &message)) << message.toStdString();
    EXPECT_EQ(program, "/usr/bin/xdg-email");
    // The path is a single list element, so its quotes, blanks and $( ) are not split or expanded
    // on the way. It is absolute, which keeps it valid in another working folder.
    EXPECT_EQ(args, (QStringList{"--subject", "КРВ анализ", "--attach",
                                 QFileInfo(pdf).absoluteFilePath()}));
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));

    // No mail client: the PDF stays saved and the message says where.
    options.launcher = [](const QString&, const QStringList&) { return false; };
    ASSERT_FALSE(mailReport(sample.report(), options, &message));
    EXPECT_TRUE(message.contains(QFileInfo(pdf).fileName()));
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

// A cell of two lines stays one row in every export, its lines kept apart.
TEST(ReportExportTable, AWrappedCellStaysInItsRow) {
    TestDir dir;
    Report report;
    ReportPage* page = report.addPage();
    ReportRowSource rows({QStringLiteral("NAME"), QStringLiteral("TASTE")});
    rows.addRow({QStringLiteral("Корица"), QStringLiteral("острый,\nсладкий")});
    report.setDataSource(QStringLiteral("Rows"), &rows);
    ReportTable* table = page->addTable(QStringLiteral("Herbs"), QRectF(10, 10, 80, 60));
    table->source = QStringLiteral("Rows");
    table->rowHeightMm = 5;
    for (const char* field : {"NAME", "TASTE"}) {
        ReportColumn c;
        c.field = QString::fromLatin1(field);
        table->columns.push_back(c);
    }
    QString error;
    ASSERT_TRUE(exportReportHtml(report, dir.path("t.html"), &error)) << error.toStdString();
    const QString html = QString::fromUtf8(readAll(dir.path("t.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("острый,<br>сладкий")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 2); // the header and the one row
    // Two lines at a row height of 5 make 10, so the row grows with its tallest cell.
    EXPECT_TRUE(html.contains(QStringLiteral("height:10")));
    ASSERT_TRUE(exportReportRtf(report, dir.path("t.rtf"), &error)) << error.toStdString();
    EXPECT_EQ(readAll(dir.path("t.rtf")).count("\\row"), 2);
    EXPECT_TRUE(readAll(dir.path("t.rtf")).contains("\\line "));
    ASSERT_TRUE(exportReportXlsx(report, dir.path("t.xlsx"), &error)) << error.toStdString();
    const QByteArray strings = zipMember(readAll(dir.path("t.xlsx")), "xl/sharedStrings.xml");
    // The workbook keeps the line break as a plain newline inside one shared string.
    EXPECT_TRUE(QString::fromUtf8(strings).contains(QStringLiteral("острый,\nсладкий")));
}
