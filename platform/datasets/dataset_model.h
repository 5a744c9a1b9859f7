#pragma once
// A table model over a dataset's view, so that grids bind to a dataset and follow its shared
// cursor: the dataset's current record is the model's current row, and choosing a row in a
// view moves the dataset's cursor. While the dataset's controls are disabled the model keeps
// the row count it last announced (rows beyond the view read as empty), since a view must
// never see the count change without a reset; enabling them resets the model.

#include "platform/datasets/dataset.h"

#include <QAbstractTableModel>
#include <QStringList>

class DatasetTableModel : public QAbstractTableModel, private DatasetObserver {
    Q_OBJECT
public:
    // columns: field names; titles default to the field names.
    DatasetTableModel(Dataset* ds, const QStringList& columns, QObject* parent = nullptr);
    ~DatasetTableModel() override;

    void setTitles(const QStringList& titles);
    // Columns (field names) a view may edit; the others stay read-only. An edit puts the
    // dataset into edit state and sets the field; a move or a post posts it.
    void setEditableColumns(const QStringList& columns);
    bool isColumnEditable(int column) const;
    Dataset* dataset() const { return ds_; }
    int currentRow() const; // -1 when the dataset has no current record
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    // Moves the dataset's cursor (posting a pending edit first, as every move does).
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    void datasetReset() override;
    void datasetRowChanged(int viewRow) override;
    void datasetCursorMoved(int viewRow) override;
    void datasetDestroyed() override;

    Dataset* ds_;
    QStringList columns_, titles_;
    std::vector<int> fields_;
    std::vector<bool> editable_;
    mutable int shownRows_ = 0; // the row count the views were last told
};
