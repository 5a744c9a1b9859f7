#pragma once
// A grid model over an archive dataset that shows one placeholder row ("Нет данных" in one
// column) while the dataset has no record. The placeholder is not a record: the dataset
// and its counters stay empty.

#include "platform/datasets/dataset_model.h"

class ArchiveGridModel : public DatasetTableModel {
    Q_OBJECT
public:
    ArchiveGridModel(Dataset* ds, const QStringList& columns, QObject* parent = nullptr);

    void setPlaceholder(int column, const QString& text);
    bool showsPlaceholder() const;
    void setRightAligned(const QList<int>& columns) { rightAligned_ = columns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int placeholderColumn_ = -1;
    QString placeholder_;
    QList<int> rightAligned_;
};
