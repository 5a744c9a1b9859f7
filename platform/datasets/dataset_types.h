#pragma once
// Field and index definitions of a dataset, and the in-memory form of its rows.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

enum class FieldType {
    Integer,    // int32
    WideString, // Unicode text, at most `size` UTF-16 units
    String,     // 8-bit text of the original; held as Unicode, at most `size` units
    DateTime,   // day number (double); null is distinct from 0
    Bcd,        // decimal(18,6): a double rounded to 6 decimals when posted
    Float,      // double
    Memo,       // unbounded text
    Bytes,      // blob; `size` > 0 is the declared size, 0 variable
};

QString fieldTypeName(FieldType type);
bool fieldTypeFromName(const QString& name, FieldType* type);
inline bool isNumericType(FieldType t) {
    return t == FieldType::Integer || t == FieldType::DateTime || t == FieldType::Bcd ||
           t == FieldType::Float;
}
inline bool isTextType(FieldType t) {
    return t == FieldType::WideString || t == FieldType::String || t == FieldType::Memo;
}

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0;
    bool required = false;
    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct IndexDef {
    QString name;
    QString fields; // "A;B;C"
    bool descending = false;
    friend bool operator==(const IndexDef&, const IndexDef&) = default;
};

// "A; b ;C" -> {"A","b","C"}; empty parts dropped.
QStringList splitFieldNames(const QString& names);

// Where each field's value lives inside a Row.
struct RowLayout {
    struct Slot {
        FieldType type;
        int slot; // index into num, text or bytes
    };
    std::vector<Slot> cells;
    int numCount = 0, textCount = 0, bytesCount = 0;
    static RowLayout build(const QList<FieldDef>& defs);
};

enum class RowState : std::uint8_t { Stored, Inserted, Modified };

struct Row {
    std::vector<double> num;
    std::vector<QString> text;
    std::vector<QByteArray> bytes;
    std::vector<std::uint64_t> nulls; // one bit per field, set = null
    std::int64_t rid = 0;             // row id in the file
    std::uint64_t seq = 0;            // insertion order, the natural order of the rows
    RowState state = RowState::Inserted;
    // Only its place is known: its values are still in the file (see Dataset::setOrderStored).
    bool unread = false;

    void init(const RowLayout& layout, int fieldCount);
    bool isNull(int field) const { return (nulls[field >> 6] >> (field & 63)) & 1u; }
    void setNull(int field, bool null) {
        const std::uint64_t bit = std::uint64_t(1) << (field & 63);
        if (null)
            nulls[field >> 6] |= bit;
        else
            nulls[field >> 6] &= ~bit;
    }
    bool sameValues(const Row& other) const {
        return num == other.num && text == other.text && bytes == other.bytes &&
               nulls == other.nulls;
    }
};

// Read access to one row, for filters, display hooks and models.
class RowRef {
public:
    RowRef(const RowLayout* layout, const Row* row) : layout_(layout), row_(row) {}
    bool valid() const { return row_ != nullptr; }
    bool isNull(int field) const { return !row_ || row_->isNull(field); }
    // Null reads as 0, 0.0 or "" as the engine's accessors do.
    int asInt(int field) const;
    double asDouble(int field) const;
    QString asString(int field) const;
    QByteArray asBytes(int field) const;
    QVariant value(int field) const; // invalid QVariant for null
    const Row* row() const { return row_; }

private:
    const RowLayout* layout_;
    const Row* row_;
};
