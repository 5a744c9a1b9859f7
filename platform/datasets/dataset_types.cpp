/*
 * Turns field definitions into the packed form of a row and reads values back out of it. Values
 * sit in three arrays by kind (numbers, text, bytes), and the layout built from the field list
 * tells which array and slot a field uses, so a row can be read only with the layout it was
 * initialised with. Each reader checks the null bit first, then converts by the field's type. Type
 * names are mapped both ways through one table.
 */
#include "platform/datasets/dataset_types.h"

#include <cmath>

namespace {
struct TypeName {
    FieldType type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {
    {FieldType::Integer, "integer"}, {FieldType::WideString, "widestring"},
    {FieldType::String, "string"},   {FieldType::DateTime, "datetime"},
    {FieldType::Bcd, "bcd"},         {FieldType::Float, "float"},
    {FieldType::Memo, "memo"},       {FieldType::Bytes, "bytes"},
};
} // namespace

QString fieldTypeName(FieldType type) {
    for (const auto& t : kTypeNames)
        if (t.type == type) return QString::fromLatin1(t.name);
    return {};
}

// The match is exact and case-sensitive; for an unknown name *type keeps its old value.
bool fieldTypeFromName(const QString& name, FieldType* type) {
    for (const auto& t : kTypeNames)
        if (name == QLatin1String(t.name)) {
            *type = t.type;
            return true;
        }
    return false;
}

QStringList splitFieldNames(const QString& names) {
    QStringList out;
    for (const QString& part : names.split(u';')) {
        const QString t = part.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// Each kind counts its own slots: Integer, Memo, Float give num 0, text 0, num 1. Cells stay in
// field order, so a field number indexes them directly.
RowLayout RowLayout::build(const QList<FieldDef>& defs) {
    RowLayout l;
    for (const FieldDef& d : defs) {
        if (isNumericType(d.type))
            l.cells.push_back({d.type, l.numCount++});
        else if (isTextType(d.type))
            l.cells.push_back({d.type, l.textCount++});
        else
            l.cells.push_back({d.type, l.bytesCount++});
    }
    return l;
}

void Row::init(const RowLayout& layout, int fieldCount) {
    num.assign(layout.numCount, 0.0);
    text.assign(layout.textCount, QString());
    bytes.assign(layout.bytesCount, QByteArray());
    // One word per 64 fields, rounded up: 64 fields take one word, 65 take two. Every bit starts
    // as null, spare ones included; sameValues compares whole words, so the spare bits must stay
    // alike in all rows.
    nulls.assign((fieldCount + 63) / 64, ~std::uint64_t(0));
}

int RowRef::asInt(int field) const {
    // A null field's slot may still hold an old value, since setNull changes only the bit. This
    // check also covers a missing row, before row_ is dereferenced.
    if (isNull(field)) return 0;
    const auto& s = layout_->cells[field];
    // Rounds to nearest, halves away from zero: 2.5 gives 3, -2.5 gives -3. Text that is not a
    // whole number reads as 0.
    if (isNumericType(s.type)) return int(std::llround(row_->num[s.slot]));
    if (isTextType(s.type)) return row_->text[s.slot].toInt();
    return 0;
}

double RowRef::asDouble(int field) const {
    if (isNull(field)) return 0.0;
    const auto& s = layout_->cells[field];
    if (isNumericType(s.type)) return row_->num[s.slot];
    if (isTextType(s.type)) return row_->text[s.slot].toDouble();
    return 0.0;
}

QString RowRef::asString(int field) const {
    if (isNull(field)) return {};
    const auto& s = layout_->cells[field];
    if (isTextType(s.type)) return row_->text[s.slot];
    if (s.type == FieldType::Integer)
        return QString::number(qint64(std::llround(row_->num[s.slot])));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. A DateTime comes out
    // as its day number, not as a date.
    if (isNumericType(s.type)) return QString::number(row_->num[s.slot], 'g', 15);
    return QString::fromLatin1(row_->bytes[s.slot].toHex());
}

QByteArray RowRef::asBytes(int field) const {
    if (isNull(field)) return {};
    const auto& s = layout_->cells[field];
    if (s.type == FieldType::Bytes) return row_->bytes[s.slot];
    if (isTextType(s.type)) return row_->text[s.slot].toUtf8();
    return {};
}

QVariant RowRef::value(int field) const {
    if (isNull(field)) return {};
    const auto& s = layout_->cells[field];
    switch (s.type) {
    case FieldType::Integer:
        return QVariant(int(std::llround(row_->num[s.slot])));
    case FieldType::DateTime:
    case FieldType::Bcd:
    case FieldType::Float:
        return QVariant(row_->num[s.slot]);
    case FieldType::WideString:
    case FieldType::String:
    case FieldType::Memo:
        return QVariant(row_->text[s.slot]);
    case FieldType::Bytes:
        return QVariant(row_->bytes[s.slot]);
    }
    return {};
}
