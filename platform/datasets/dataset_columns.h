#pragma once
// How a row travels between a dataset and the rows table of its file: float fields packed
// little-endian into one blob per row (with a null bit each), every other field in a column
// of its own named after its position.

#include "platform/datasets/dataset_types.h"

#include <QByteArray>
#include <vector>

class SqliteStatement;

struct DatasetColumns {
    std::vector<int> own;    // fields with a column "f<position>"
    std::vector<int> floats; // float fields, packed into the column "floats"

    explicit DatasetColumns(const QList<FieldDef>& defs);
    static QByteArray columnName(int field) { return "f" + QByteArray::number(field); }
    bool hasOwnColumn(int field) const;
    // "rid,f0,f1,...,floats": the columns a row is read from and written to, in that order.
    QByteArray names() const;
    int count() const { return 1 + int(own.size()) + (floats.empty() ? 0 : 1); }
    int packedSize() const { return int(floats.size()) * 8 + (int(floats.size()) + 7) / 8; }
};

// Binds rid and every field of r to the parameters 1..count() of st.
void bindRow(SqliteStatement& st, const DatasetColumns& cols, const RowLayout& layout, const Row& r,
             QByteArray& packed);
// Fills r from a row selected as cols.names() (starting at column 0); false with *why on a
// value the file cannot hold (damaged packed floats, an integer beyond 32 bits, the last
// row id).
bool readRow(const SqliteStatement& st, const DatasetColumns& cols, const QList<FieldDef>& defs,
             const RowLayout& layout, Row& r, QString* why);
