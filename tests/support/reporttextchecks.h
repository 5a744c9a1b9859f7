#pragma once
// Checks of how report texts are printed, beside the box checks of contentchecks.h: table
// rows that read as blank records, and memo texts whose wrapped lines fall out of the
// column their text stands in.

#include "platform/reports/reportlayout.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace contentcheck {

// Every printed row of a table holds a text in its leading cell, the one that names the
// row: a row whose leading cell is blank reads as a blank record (a wrapped cell must
// continue inside its own row instead).
void checkTableRows(const LaidOutItem& table, const QString& where, QStringList& out);

// No line of a left-aligned memo, wrapped at `widthPx` in `font`, starts left of the column
// its text began in: an indented paragraph, or text after a tab or a run of blanks, must fit
// beside its indent rather than wrap back to the box's edge.
void checkWrappedColumns(const LaidOutItem& memo, const QFont& font, double widthPx,
                         const QString& where, QStringList& out);

} // namespace contentcheck
