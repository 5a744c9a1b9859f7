#pragma once
// The window size kept per view: rows "X"k = width and "Y"k = height, k the view's size
// key, stored with the window's settings as one list of "name=value" rows.

#include <QSize>
#include <QStringList>

#include <optional>

namespace vez {

class ViewSizeList {
public:
    // The rows the window starts with before anything is stored (no row for key 7).
    static QStringList defaultRows();
    static constexpr int kLargest = 10000;

    ViewSizeList() : rows_(defaultRows()) {}

    const QStringList& rows() const { return rows_; }
    void setRows(const QStringList& rows) { rows_ = rows; }

    // The stored width ("X"key) or height ("Y"key). Nothing when the row is missing or
    // does not hold a whole decimal number in 1..10000: such a row leaves the size alone.
    std::optional<int> width(int key) const { return value(QStringLiteral("X"), key); }
    std::optional<int> height(int key) const { return value(QStringLiteral("Y"), key); }
    // The current size with whatever the list holds for the key put in.
    QSize apply(int key, QSize current) const;
    // Writes both rows, replacing them or appending them at the end.
    void store(int key, QSize size);

private:
    std::optional<int> value(const QString& axis, int key) const;
    void set(const QString& name, int value);
    int find(const QString& name) const;

    QStringList rows_;
};

} // namespace vez
