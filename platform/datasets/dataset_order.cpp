// The order of a dataset's rows: comparing rows by the fields of the index, sorting them
// all, and keeping them sorted as single rows come and go.
#include "platform/datasets/dataset.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>

int Dataset::compareValues(const Row& a, const Row& b, int field) const {
    const bool an = a.isNull(field), bn = b.isNull(field);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const auto& s = layout_.cells[field];
    if (isNumericType(s.type)) {
        const double x = a.num[s.slot], y = b.num[s.slot];
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isTextType(s.type)) return collator_.compare(a.text[s.slot], b.text[s.slot]);
    const int c = std::memcmp(a.bytes[s.slot].constData(), b.bytes[s.slot].constData(),
                              std::min(a.bytes[s.slot].size(), b.bytes[s.slot].size()));
    if (c) return c;
    return a.bytes[s.slot].size() < b.bytes[s.slot].size()
               ? -1
               : (a.bytes[s.slot].size() > b.bytes[s.slot].size() ? 1 : 0);
}

int Dataset::compareToKey(const Row& r, int field, const KeyValue& k) const {
    const bool rn = r.isNull(field);
    if (rn || k.null) return rn == k.null ? 0 : (rn ? -1 : 1);
    const auto& s = layout_.cells[field];
    if (isNumericType(s.type)) {
        const double x = r.num[s.slot];
        return x < k.num ? -1 : (k.num < x ? 1 : 0);
    }
    if (isTextType(s.type)) return collator_.compare(r.text[s.slot], k.text);
    const QByteArray& b = r.bytes[s.slot];
    return b < k.bytes ? -1 : (k.bytes < b ? 1 : 0);
}

bool Dataset::less(const Row* a, const Row* b) const {
    // The bisections that place one row read only the rows they compare with.
    if (a->unread) const_cast<Dataset*>(this)->readUnread({const_cast<Row*>(a)});
    if (b->unread) const_cast<Dataset*>(this)->readUnread({const_cast<Row*>(b)});
    for (const KeyPart& p : order_) {
        const int c = compareValues(*a, *b, p.field);
        if (c) return p.desc ? c > 0 : c < 0;
    }
    return a->seq < b->seq;
}

namespace {

// One order field of one row, taken out of the row once before a sort: the comparisons
// then read a flat array instead of chasing every row's vectors each time, which cost
// more than the collation itself on the patient list.
struct SortCell {
    const void* data = nullptr; // text (QChar) or bytes (char); unused for numbers
    qsizetype size = 0;
    double num = 0;
    bool null = true;
};

enum class CellKind : std::uint8_t { Number, Text, Bytes };

} // namespace

void Dataset::resort() {
    if (unreadRows_) readEveryUnread();
    const std::size_t n = rows_.size();
    if (n < 2) return;
    const std::size_t parts = order_.size();
    std::vector<CellKind> kinds(parts);
    std::vector<bool> desc(parts);
    for (std::size_t k = 0; k < parts; ++k) {
        const FieldType t = layout_.cells[order_[k].field].type;
        kinds[k] = isNumericType(t) ? CellKind::Number
                   : isTextType(t)  ? CellKind::Text
                                    : CellKind::Bytes;
        desc[k] = order_[k].desc;
    }
    std::vector<SortCell> cells(n * parts);
    std::vector<std::uint64_t> seqs(n);
    std::size_t textUnits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Row& r = *rows_[i];
        seqs[i] = r.seq;
        for (std::size_t k = 0; k < parts; ++k) {
            const int f = order_[k].field;
            SortCell& c = cells[i * parts + k];
            c.null = r.isNull(f);
            if (c.null) continue;
            const auto& s = layout_.cells[f];
            if (kinds[k] == CellKind::Number) {
                c.num = r.num[s.slot];
            } else if (kinds[k] == CellKind::Text) {
                c.data = r.text[s.slot].constData();
                c.size = r.text[s.slot].size();
                textUnits += std::size_t(c.size);
            } else {
                c.data = r.bytes[s.slot].constData();
                c.size = r.bytes[s.slot].size();
            }
        }
    }
    // The texts side by side, so that the comparisons stay within a few hundred kilobytes
    // instead of visiting a heap block of its own per name.
    std::unique_ptr<QChar[]> texts(new QChar[std::max<std::size_t>(textUnits, 1)]);
    QChar* next = texts.get();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < parts; ++k) {
            SortCell& c = cells[i * parts + k];
            if (kinds[k] != CellKind::Text || c.null) continue;
            std::copy_n(static_cast<const QChar*>(c.data), c.size, next);
            c.data = next;
            next += c.size;
        }
    // The same three-way comparisons as compareValues, so that a row found by the
    // single-row searches (rowPosition, insertSorted) sits where this sort put it.
    auto compareCells = [this](const SortCell& a, const SortCell& b, CellKind kind) {
        if (a.null || b.null) return a.null == b.null ? 0 : (a.null ? -1 : 1);
        switch (kind) {
        case CellKind::Number:
            return a.num < b.num ? -1 : (b.num < a.num ? 1 : 0);
        case CellKind::Text: {
            // Equal names are frequent (families, patronymics) and need no collation.
            if (a.size == b.size &&
                std::memcmp(a.data, b.data, std::size_t(a.size) * sizeof(QChar)) == 0)
                return 0;
            return collator_.compare(QStringView(static_cast<const QChar*>(a.data), a.size),
                                     QStringView(static_cast<const QChar*>(b.data), b.size));
        }
        case CellKind::Bytes:
            break;
        }
        const int c = std::memcmp(a.data, b.data, std::size_t(std::min(a.size, b.size)));
        if (c) return c;
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    };
    std::vector<std::uint32_t> at(n);
    std::iota(at.begin(), at.end(), 0u);
    std::sort(at.begin(), at.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (std::size_t k = 0; k < parts; ++k) {
            const int c = compareCells(cells[std::size_t(a) * parts + k],
                                       cells[std::size_t(b) * parts + k], kinds[k]);
            if (c) return desc[k] ? c > 0 : c < 0;
        }
        return seqs[a] < seqs[b];
    });
    std::vector<std::unique_ptr<Row>> sorted;
    sorted.reserve(n);
    for (std::uint32_t i : at)
        sorted.push_back(std::move(rows_[i]));
    rows_ = std::move(sorted);
}

std::size_t Dataset::rowPosition(const Row* r) const {
    auto it = std::lower_bound(
        rows_.begin(), rows_.end(), r,
        [this](const std::unique_ptr<Row>& a, const Row* b) { return less(a.get(), b); });
    if (it != rows_.end() && it->get() == r) return std::size_t(it - rows_.begin());
    // Not where the order puts it: only possible if the order changed under it.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == r) return i;
    return rows_.size();
}

void Dataset::insertSorted(std::unique_ptr<Row> row) {
    auto it = std::upper_bound(
        rows_.begin(), rows_.end(), row.get(),
        [this](const Row* a, const std::unique_ptr<Row>& b) { return less(a, b.get()); });
    rows_.insert(it, std::move(row));
}

std::unique_ptr<Row> Dataset::takeRow(Row* r) {
    const std::size_t i = rowPosition(r);
    if (i >= rows_.size()) return nullptr;
    std::unique_ptr<Row> out = std::move(rows_[i]);
    rows_.erase(rows_.begin() + std::ptrdiff_t(i));
    return out;
}

bool Dataset::setOrder(std::vector<KeyPart> order) {
    order_ = std::move(order);
    resort();
    return true;
}

void Dataset::reorder(std::vector<KeyPart> order) {
    // The cursor stays on its row wherever the new order puts it.
    const Row* keep = cur_ >= 0 && cur_ < viewCount() ? viewAt(cur_) : nullptr;
    setOrder(std::move(order));
    if (isActive()) rebuildView(keep, cur_);
}

bool Dataset::setIndexFieldNames(const QString& names) {
    if (!checkBrowseMode()) return false;
    std::vector<KeyPart> order;
    for (const QString& n : splitFieldNames(names)) {
        const int f = fieldIndex(n);
        if (f < 0)
            return fail(
                QCoreApplication::translate("Dataset", "%1: поле '%2' не найдено").arg(name_, n));
        order.push_back({f, false});
    }
    indexFieldNames_ = names;
    indexName_.clear();
    reorder(std::move(order));
    return true;
}

bool Dataset::setIndexName(const QString& name) {
    if (!checkBrowseMode()) return false;
    std::vector<KeyPart> order;
    if (!name.isEmpty()) {
        const int i = findIndexDef(name);
        if (i < 0)
            return fail(QCoreApplication::translate("Dataset", "%1: индекс '%2' не найден")
                            .arg(name_, name));
        for (const QString& n : splitFieldNames(indexes_[i].fields)) {
            const int f = fieldIndex(n);
            if (f < 0)
                return fail(QCoreApplication::translate("Dataset", "%1: поле '%2' не найдено")
                                .arg(name_, n));
            order.push_back({f, indexes_[i].descending});
        }
    }
    indexName_ = name;
    indexFieldNames_.clear();
    reorder(std::move(order));
    return true;
}
