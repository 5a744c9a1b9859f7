/*
 * Measures tab-separated cells and turns the widest of each column into a tab stop, then applies
 * the stops to a text edit. The edit's own font does the measuring, and the same stops serve again
 * to work out the width returned.
 */
#include "platform/widgets/tabcolumns.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <vector>

QList<QTextOption::Tab> tabColumns(const QFontMetricsF& fm, const QStringList& lines, double gap) {
    // The widest text of every column but the last of its line.
    std::vector<double> widths;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (qsizetype c = 0; c + 1 < cells.size(); ++c) {
            // The index grows by one at a time, so a single new entry is enough.
            if (static_cast<std::size_t>(c) >= widths.size()) widths.push_back(0.0);
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], fm.horizontalAdvance(cells[c]));
        }
    }
    QList<QTextOption::Tab> tabs;
    double x = 0.0;
    // Only the stop is rounded up, not the running sum, so rounding does not build up: widths 30.2
    // and 50 with a gap of 8 give stops at 39 and 97.
    for (double w : widths) {
        // An empty column (a line that starts with tabs) still moves by the gap.
        x += w + gap;
        tabs << QTextOption::Tab(std::ceil(x), QTextOption::LeftTab);
    }
    return tabs;
}

int showInTabColumns(QPlainTextEdit* edit, const QStringList& lines) {
    const QFontMetricsF fm(edit->font());
    const double gap = fm.horizontalAdvance(QStringLiteral("  "));
    const QList<QTextOption::Tab> tabs = tabColumns(fm, lines, gap);
    QTextOption option = edit->document()->defaultTextOption();
    option.setTabs(tabs);
    edit->document()->setDefaultTextOption(option);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setPlainText(lines.join(QLatin1Char('\n')));
    double widest = 0.0;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The last cell starts at the stop that ends the column before it: with three cells, that
        // is stop 1.
        const double start = cells.size() > 1 ? tabs.value(cells.size() - 2).position : 0.0;
        widest = std::max(widest, start + fm.horizontalAdvance(cells.last()));
    }
    const int margins = 2 * edit->frameWidth() +
                        2 * static_cast<int>(std::ceil(edit->document()->documentMargin())) +
                        edit->verticalScrollBar()->sizeHint().width() + 2;
    return static_cast<int>(std::ceil(widest)) + margins + 2;
}
