/*
 * Writes the report as a flowing RTF document: items follow one another in reading order and their
 * positions on the page are not kept. The pages come from the layout, are turned into control
 * words and escaped text in one byte array, and are separated by page breaks. Sizes are converted
 * from millimetres to twips. The array goes to disk only after the closing brace, so a cancel on
 * the way writes nothing.
 */
#include "platform/reports/reportexport.h"
#include "platform/reports/reportexportutil.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// A twip is 1/1440 inch, which makes about 56.69 twips to the millimetre.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Rounds to the nearest twip: 210 mm gives 11905.51 and so 11906.
int twips(double mm) {
    return static_cast<int>(std::lround(mm * kTwipsPerMm));
}

// RTF is 7-bit: other characters go as \uN with a '?' for readers without Unicode.
QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        // These three characters are RTF syntax and need a backslash, or a brace in a text would
        // open or close a group.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            // The trailing space ends the control word and is not shown; without it a following
            // letter would be read as part of the word.
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // Other control characters are dropped.
            continue;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

} // namespace

bool exportReportRtf(Report& report, const QString& path, QString* error,
                     const ReportProgress& progress) {
    LaidOutReport laid;
    if (!reportexport::layout(report, laid, progress, error)) return false;
    QByteArray rtf = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n";
    const QSizeF first = laid.pages.empty() ? QSizeF(210, 297) : laid.pages.front().sizeMm;
    // One paper size serves the whole document, that of the first page. The margins of 850 twips
    // are about 15 mm.
    rtf += "\\paperw" + QByteArray::number(twips(first.width())) + "\\paperh" +
           QByteArray::number(twips(first.height())) + "\\margl850\\margr850\\margt850\\margb850\n";
    const int n = static_cast<int>(laid.pages.size());
    for (int i = 0; i < n; ++i) {
        if (!reportexport::pageDone(progress, i, n, error)) return false;
        if (i > 0) rtf += "\\page\n";
        for (const LaidOutItem* item :
             reportexport::readingOrder(laid.pages[static_cast<std::size_t>(i)])) {
            switch (item->kind) {
            case ReportObjectKind::Memo: {
                const ReportMemo& m = *item->memo;
                // \fs counts half points, so 10.5 points become 21.
                rtf += "{\\pard\\f0\\fs" +
                       QByteArray::number(static_cast<int>(std::lround(m.fontPoints * 2)));
                if (m.alignment & Qt::AlignHCenter) rtf += "\\qc";
                if (m.alignment & Qt::AlignRight) rtf += "\\qr";
                if (m.bold) rtf += "\\b";
                // The space ends the last control word before the text begins. The braces around
                // the paragraph keep its bold and alignment from reaching the next item.
                rtf += ' ' + rtfText(item->text) + "\\par}\n";
                break;
            }
            case ReportObjectKind::Chart: {
                if (!item->chart) break;
                QSize px;
                const QByteArray png =
                    reportexport::chartPng(*item->chart, item->rectMm.size(), &px);
                // \picw and \pich take the real pixel size of the PNG, twice the logical size that
                // chartPng() reports. The goal values set the size shown, in twips.
                rtf += "{\\pard{\\pict\\pngblip\\picw" + QByteArray::number(px.width() * 2) +
                       "\\pich" + QByteArray::number(px.height() * 2) + "\\picwgoal" +
                       QByteArray::number(twips(item->rectMm.width())) + "\\pichgoal" +
                       QByteArray::number(twips(item->rectMm.height())) + "\n";
                const QByteArray hex = png.toHex();
                // The hex digits are split into lines of 128; line ends inside picture data are
                // ignored by readers.
                for (qsizetype k = 0; k < hex.size(); k += 128)
                    rtf += hex.mid(k, 128) + '\n';
                rtf += "}\\par}\n";
                break;
            }
            case ReportObjectKind::Table: {
                const ReportTable& t = *item->table;
                // Emits one table row: first the right edge of each cell, then the contents. Both
                // loops run over the columns, so the number of \cell marks matches the number of
                // \cellx edges even when the row has fewer cells.
                auto row = [&](const QStringList& cells, bool header) {
                    rtf += "\\trowd\\trgaph60";
                    double right = 0;
                    for (const ReportColumn& c : t.columns) {
                        // \cellx wants the edge measured from the table's start, not a width.
                        // Summing in millimetres and rounding late avoids drift: widths 30 and 20
                        // give 1701 and 2835.
                        right += c.widthMm;
                        rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\c"
                               "ellx" +
                               QByteArray::number(twips(right));
                    }
                    rtf += '\n';
                    for (int c = 0; c < static_cast<int>(t.columns.size()); ++c) {
                        rtf += "\\pard\\intbl\\f0\\fs" +
                               QByteArray::number(static_cast<int>(std::lround(t.fontPoints * 2)));
                        if (header) rtf += "\\b";
                        rtf += ' ' + rtfText(c < cells.size() ? cells[c] : QString());
                        if (header) rtf += "\\b0";
                        rtf += "\\cell\n";
                    }
                    rtf += "\\row\n";
                };
                if (t.headerVisible) {
                    QStringList titles;
                    for (const ReportColumn& c : t.columns)
                        titles << c.title;
                    row(titles, true);
                }
                for (const QStringList& r : item->rows)
                    row(r, false);
                // A plain paragraph leaves table mode, so that a table coming next does not join
                // this one.
                rtf += "\\pard\\par\n";
                break;
            }
            }
        }
    }
    rtf += "}\n";
    if (!reportexport::writeFile(path, rtf, error)) return false;
    reportexport::pageDone(progress, 1, 1);
    return true;
}
