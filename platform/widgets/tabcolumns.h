#pragma once
// Text laid out in columns by tabs: each tab of a line ends a column, and the n-th
// column starts at the same place on every line, wherever the text before it ends (a
// proportional font would put fixed tab stops at different columns on each line).

#include <QList>
#include <QStringList>
#include <QTextOption>

class QFontMetricsF;
class QPlainTextEdit;

// The tab positions that line up the columns of these lines, `gap` pixels after the
// widest text of each column.
QList<QTextOption::Tab> tabColumns(const QFontMetricsF& fm, const QStringList& lines, double gap);

// Shows the lines in the edit with their columns lined up (no wrapping), and returns the
// width the widest line needs, the edit's frame and margins included.
int showInTabColumns(QPlainTextEdit* edit, const QStringList& lines);
