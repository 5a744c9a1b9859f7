#pragma once
// The texts the statistics window picks by index (its hidden memos) and the messages its
// logic composes, translated at the call.

#include <QString>
#include <QStringList>

// The 27 factor, element and organ names of the chart titles.
QStringList krvStatMemoText();
// Line 0 of the report texts: the report's heading.
QString krvStatReportHeading();
// The captions of the three chart pages ("Toп 10" keeps its Latin letters).
QStringList krvStatTopCaptions();
// Rows not computed because their cell table is incomplete: %1 the count, %2 the folder of
// "DefaultChange.txt".
QString krvStatMissingCellsMessage(int rows, const QString& folder);
// Rows not computed because their computation overflowed the doubles: %1 the count.
QString krvStatNonFiniteMessage(int rows);
