/*
 * Finds two faults in printed report texts: table rows whose first cell is blank, and wrapped memo
 * lines that fall back to the left of the column they belong to. Both checks append to the
 * caller's list and leave its earlier entries in place. The second lays each paragraph out again
 * at the given font and width, then compares horizontal positions within that layout.
 */
#include "support/reporttextchecks.h"

#include <QTextLayout>
#include <QTextOption>

namespace contentcheck {

namespace {

QString itemName(const LaidOutItem& item) {
    return item.name.isEmpty() ? QStringLiteral("(unnamed)") : item.name;
}

// Where the column of the text at `at` begins: after the last tab or run of two or more
// blanks before it, or after the paragraph's indent; -1 when the text has no column but
// the box's edge.
int columnStart(const QString& paragraph, int at) {
    int start = -1;
    int i = 0;
    while (i < at) {
        if (!paragraph[i].isSpace()) {
            ++i;
            continue;
        }
        int end = i;
        bool tab = false;
        while (end < paragraph.size() && paragraph[end].isSpace()) {
            tab = tab || paragraph[end] == QLatin1Char('\t');
            ++end;
        }
        // In "Name:  long text" the two blanks put the column at 7, and the single blank before
        // "text" does not move it. A run ending exactly at `at` is not counted.
        if ((i == 0 || tab || end - i >= 2) && end < at) start = end;
        i = end;
    }
    return start;
}

} // namespace

void checkTableRows(const LaidOutItem& item, const QString& where, QStringList& out) {
    int number = 0;
    for (const QStringList& row : item.rows) {
        ++number;
        // A row with no cells at all is reported too; testing for that first keeps first() off an
        // empty list.
        if (!row.isEmpty() && !row.first().trimmed().isEmpty()) continue;
        QStringList shown;
        for (const QString& cell : row)
            if (!cell.trimmed().isEmpty()) shown << cell.simplified();
        out << QStringLiteral("%1: table %2 prints row %3 without its leading cell (%4)")
                   .arg(where, itemName(item))
                   .arg(number)
                   .arg(shown.isEmpty() ? QStringLiteral("nothing at all")
                                        : QStringLiteral("only \"%1\"").arg(shown.join(QStringLiteral("\", \""))));
    }
}

void checkWrappedColumns(const LaidOutItem& item, const QFont& font, double widthPx,
                         const QString& where, QStringList& out) {
    if (!item.memo) return;
    const Qt::Alignment h = item.memo->alignment & Qt::AlignHorizontal_Mask;
    // No horizontal flag counts as left-aligned. Centred and right-aligned texts have no common
    // left edge to compare.
    if (h != 0 && !(h & (Qt::AlignLeft | Qt::AlignJustify))) return;
    for (const QString& original : item.text.split(QLatin1Char('\n'))) {
        if (original.trimmed().isEmpty()) continue;
        // The painter prints a tab as a blank; the tab still marks where a column begins.
        QString printed = original;
        // One character replaces one, so positions in the layout are also valid in `original`.
        printed.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QTextLayout layout(printed, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(widthPx);
        layout.endLayout();
        for (int n = 1; n < layout.lineCount(); ++n) {
            const QTextLine line = layout.lineAt(n);
            const int at = line.textStart();
            // Needs the original text, since a lone tab is just a single blank in the printed
            // copy.
            const int column = columnStart(original, at);
            if (column < 0) continue;
            // The column may have begun on an earlier line, so its x is taken from the line that
            // holds it.
            const qreal columnX = layout.lineForTextPosition(column).cursorToX(column);
            // One pixel of tolerance absorbs rounding: a column at 60 with the continuation at 0
            // is reported, one at 0.5 is not.
            if (columnX <= line.cursorToX(at) + 1.0) continue;
            out << QStringLiteral("%1: the text of %2 wraps so that \"%3\" starts left of its column: \"%4\"")
                       .arg(where, itemName(item), printed.mid(at, line.textLength()).trimmed(),
                            original.simplified().left(60));
            // One report per paragraph is enough, as further lines would mostly repeat it.
            break;
        }
    }
}

} // namespace contentcheck
