#pragma once
// The report's view of one state matrix: a callback data source that walks the cells of a
// band ("Left", "Top", "Right", "MS", "BB", "BR", "BS") record by record and answers the
// fields "<band>_Label", "_X", "_Y" and "_Z" of the current record.

#include <QString>
#include <QVariant>

struct QiResults;
class ReportCallbackSource;
class StringTable;

class TPrintColorGrid {
public:
    TPrintColorGrid() = default;
    TPrintColorGrid(const TPrintColorGrid&) = delete;
    TPrintColorGrid& operator=(const TPrintColorGrid&) = delete;

    // Binds the source's callbacks to this feeder (none: only the rest is remembered).
    // The results and the texts must outlive every read of the source.
    void Setup(ReportCallbackSource* source, int type, const QiResults* results,
               const StringTable* texts);

    bool OnCheckEOF() const { return recordNo >= recordCount; }
    void OnFirst() { recordNo = 0; }
    void OnNext() { ++recordNo; }
    void OnPrior() { --recordNo; }
    // The field of the current record; "no value" for a field that is none of Label, X, Y, Z.
    QVariant OnGetValue(const QString& name);
    // Sets the record count, the cell, its value and label of the current record for the
    // band (taken from `band`); a band that matches none gives -1, -1, -1 and no label.
    int ResolveBand();

    ReportCallbackSource* dataSet = nullptr;
    int recordNo = 0;
    int recordCount = 1;
    int column = 0;
    int row = 0;
    double value = 0.0;
    QString band;  // the name's part before "_"
    QString field; // the part after it
    QString work;  // the trimmed name
    QString label;
    int type = 0;
    const QiResults* matrix = nullptr;
    const StringTable* labels = nullptr;
};
