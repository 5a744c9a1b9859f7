/*
 * Converts dataset rows to and from SQLite rows. Float fields share one packed blob, while fields
 * of the other types get a column each. The constructor makes that split, and names(), bindRow and
 * readRow then walk the same sequence: rid, own columns in definition order, and the blob last
 * when there are Float fields. Nothing checks that the three agree, so a change to the sequence in
 * one must be made in the others.
 */
#include "platform/datasets/dataset_columns.h"

#include "platform/datasets/sqlite_db.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

// A Float field's place in floats is also its place in the stored blob, so reordering Float
// definitions changes what existing blobs mean.
DatasetColumns::DatasetColumns(const QList<FieldDef>& defs) {
    for (int i = 0; i < defs.size(); ++i)
        (defs[i].type == FieldType::Float ? floats : own).push_back(i);
}

bool DatasetColumns::hasOwnColumn(int field) const {
    return std::find(own.begin(), own.end(), field) != own.end();
}

QByteArray DatasetColumns::names() const {
    QByteArray s = "rid";
    for (int f : own)
        s += "," + columnName(f);
    if (!floats.empty()) s += ",floats";
    return s;
}

void bindRow(SqliteStatement& st, const DatasetColumns& cols, const RowLayout& layout, const Row& r,
             QByteArray& packed) {
    int p = 1;
    st.bindInt(p++, r.rid);
    for (int f : cols.own) {
        // The number is taken before the null test, so a null field still uses up its parameter
        // and later fields stay aligned.
        const int param = p++;
        if (r.isNull(f)) {
            st.bindNull(param);
            continue;
        }
        const auto& s = layout.cells[f];
        switch (s.type) {
        case FieldType::Integer:
            st.bindInt(param, qint64(r.num[s.slot]));
            break;
        case FieldType::DateTime:
        case FieldType::Bcd:
        case FieldType::Float:
            st.bindDouble(param, r.num[s.slot]);
            break;
        case FieldType::WideString:
        case FieldType::String:
        case FieldType::Memo:
            st.bindText(param, r.text[s.slot]);
            break;
        case FieldType::Bytes:
            st.bindBlob(param, r.bytes[s.slot]);
            break;
        }
    }
    if (cols.floats.empty()) return;
    bool anyValue = false;
    for (int f : cols.floats)
        anyValue |= !r.isNull(f);
    // A row whose Float fields are all null stores NULL instead of a blob; readRow then leaves
    // those fields null.
    if (!anyValue) {
        st.bindNull(p);
        return;
    }
    // Doubles little-endian, then one null bit per field.
    const int n = int(cols.floats.size());
    // Zeroing clears the null bits left from the previous row in the reused buffer. With 10
    // floats, values fill bytes 0 to 79, and field 9 has its null flag in byte 81, bit 1.
    packed.fill('\0', cols.packedSize());
    char* out = packed.data();
    for (int i = 0; i < n; ++i) {
        const int f = cols.floats[std::size_t(i)];
        if (r.isNull(f)) {
            out[n * 8 + i / 8] = char(out[n * 8 + i / 8] | (1 << (i % 8)));
            continue;
        }
        quint64 bits;
        std::memcpy(&bits, &r.num[layout.cells[f].slot], 8);
        qToLittleEndian(bits, out + i * 8);
    }
    st.bindBlob(p, packed);
}

namespace {
// An integer field holds a 32-bit integer, as the program's IDs do; anything else in it
// comes from a damaged or crafted file and would wrap the next ID.
bool isInt32(double v) {
    // NaN fails the first comparison; infinities pass it but fail the range, as does 2147483648.
    return v == std::trunc(v) && v >= double(INT_MIN) && v <= double(INT_MAX);
}
} // namespace

// Fills r from the statement's current row; false with *why on a value the file cannot hold.
bool readRow(const SqliteStatement& st, const DatasetColumns& cols, const QList<FieldDef>& defs,
             const RowLayout& layout, Row& r, QString* why) {
    // Columns that are NULL are skipped below, so this relies on init leaving every field null.
    // After a false return the row may be partly filled.
    r.init(layout, int(defs.size()));
    r.rid = st.columnInt(0);
    // No larger rid exists in 64 bits, so counting on from this one would overflow.
    if (r.rid == std::numeric_limits<std::int64_t>::max()) {
        *why = QCoreApplication::translate("Dataset", "номер строки %1 вне допустимого диапазона")
                   .arg(r.rid);
        return false;
    }
    int c = 1;
    for (int f : cols.own) {
        const int col = c++;
        if (st.isNull(col)) continue;
        const auto& s = layout.cells[f];
        if (isNumericType(s.type)) {
            const double v = st.columnDouble(col);
            if (s.type == FieldType::Integer && !isInt32(v)) {
                *why = QCoreApplication::translate(
                           "Dataset", "строка %1: в поле %2 значение %3, а не 32-битное целое")
                           .arg(r.rid)
                           .arg(defs[f].name, st.columnText(col));
                return false;
            }
            r.num[s.slot] = v;
        } else if (isTextType(s.type)) {
            r.text[s.slot] = st.columnText(col);
        } else {
            r.bytes[s.slot] = st.columnBlob(col);
        }
        r.setNull(f, false);
    }
    // Here c is the blob's column, which exists only when there are Float fields, hence the order
    // of the two tests.
    if (cols.floats.empty() || st.isNull(c)) return true;
    int size = 0;
    const auto* in = static_cast<const char*>(st.blobData(c, &size));
    // An exact size keeps the reads below inside the blob and refuses one packed for a number of
    // floats that gives another size.
    if (size != cols.packedSize()) {
        *why = QCoreApplication::translate("Dataset", "повреждена строка %1").arg(r.rid);
        return false;
    }
    const int n = int(cols.floats.size());
    for (int i = 0; i < n; ++i) {
        if (in[n * 8 + i / 8] & (1 << (i % 8))) continue;
        const int f = cols.floats[std::size_t(i)];
        const quint64 bits = qFromLittleEndian<quint64>(in + i * 8);
        std::memcpy(&r.num[layout.cells[f].slot], &bits, 8);
        r.setNull(f, false);
    }
    return true;
}
