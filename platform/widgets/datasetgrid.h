#pragma once
// A grid over a dataset as a data-aware grid behaves: read-only, one whole row selected at
// a time, and its current row and the dataset's cursor kept in step both ways, so that a
// navigator, a locate or a click in the grid all move the same record.

class DatasetTableModel;
class QString;
class QTableView;
class QWidget;

// Read-only rows selected one at a time, no row header, rows as high as the view's font
// needs (set the font first).
void setupRecordGrid(QTableView* view);

// A narrow row header without numbers that marks the current row, for a grid whose corner
// button (over the row header) must be reachable: without a row header it is 0 px wide.
void showRowIndicator(QTableView* view);

// A move of the dataset's cursor selects and shows its row; a row the user makes current
// moves the cursor. A model that shows a placeholder row over an empty dataset keeps the
// cursor where it is when that row is clicked.
void followDatasetCursor(QTableView* view, DatasetTableModel* model);

// The width a column of fixed-format text needs in the view's font: `sample` is one text
// of the format, whose digits are measured as the font's widest digit, plus the margins a
// grid item keeps on both sides.
int fixedFormatWidth(const QWidget& view, const QString& sample);

// Sets a fixed-format column to at least `minimum` pixels and at least as wide as every
// text its format can produce (fixedFormatWidth).
void fitFixedFormatColumn(QTableView* view, int column, const QString& sample, int minimum);
