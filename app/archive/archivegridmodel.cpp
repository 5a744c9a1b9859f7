/*
 * Keeps an empty grid from looking blank: rowCount reports one row when the dataset has none, and
 * data and flags answer for that row themselves, passing other requests to DatasetTableModel.
 * showsPlaceholder asks the base class for its count, because the override already turns 0 into 1.
 */
#include "app/archive/archivegridmodel.h"

ArchiveGridModel::ArchiveGridModel(Dataset* ds, const QStringList& columns, QObject* parent)
    : DatasetTableModel(ds, columns, parent) {}

void ArchiveGridModel::setPlaceholder(int column, const QString& text) {
    placeholderColumn_ = column;
    placeholder_ = text;
    // With records present the text is only stored; no visible cell changes.
    if (showsPlaceholder()) emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

bool ArchiveGridModel::showsPlaceholder() const {
    return DatasetTableModel::rowCount() == 0;
}

int ArchiveGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    const int n = DatasetTableModel::rowCount();
    return n == 0 ? 1 : n;
}

QVariant ArchiveGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (showsPlaceholder()) {
        if (role == Qt::DisplayRole && index.row() == 0 && index.column() == placeholderColumn_)
            return placeholder_;
        return {};
    }
    if (role == Qt::TextAlignmentRole && rightAligned_.contains(index.column()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return DatasetTableModel::data(index, role);
}

Qt::ItemFlags ArchiveGridModel::flags(const QModelIndex& index) const {
    // Enabled alone leaves out selection and editing, so the row cannot be picked as a record.
    if (showsPlaceholder()) return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    return DatasetTableModel::flags(index);
}
