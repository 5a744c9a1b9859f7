/*
 * Gives item views a table whose rows are the dataset's view rows and whose columns are the chosen
 * fields, resolved to field positions once at construction. Reads go straight to the dataset, with
 * no copy of the rows kept here; edits first move the shared cursor and then set the field of the
 * current record. In the other direction the dataset's observer calls are turned into model
 * signals. The dataset may be destroyed before the model, so its pointer is cleared then and the
 * methods that read or edit rows test it first.
 */
#include "platform/datasets/dataset_model.h"

// A name the dataset does not know keeps its column with a negative field position: its cells read
// as empty and it can never be edited.
DatasetTableModel::DatasetTableModel(Dataset* ds, const QStringList& columns, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), columns_(columns), titles_(columns) {
    for (const QString& c : columns_)
        fields_.push_back(ds_->fieldIndex(c));
    editable_.assign(fields_.size(), false);
    shownRows_ = ds_->isActive() ? ds_->recordCount() : 0;
    ds_->addObserver(this);
}

DatasetTableModel::~DatasetTableModel() {
    if (ds_) ds_->removeObserver(this);
}

void DatasetTableModel::setTitles(const QStringList& titles) {
    titles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void DatasetTableModel::setEditableColumns(const QStringList& columns) {
    for (std::size_t i = 0; i < editable_.size(); ++i)
        editable_[i] = columns.contains(columns_[qsizetype(i)], Qt::CaseInsensitive);
}

bool DatasetTableModel::isColumnEditable(int column) const {
    return column >= 0 && column < int(editable_.size()) && editable_[std::size_t(column)] &&
           fields_[std::size_t(column)] >= 0;
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isColumnEditable(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Both row counts are tested because they can differ: while controls are disabled rowCount()
    // answers with the count last shown, not the dataset's present one.
    if (!ds_ || role != Qt::EditRole || !index.isValid() || !isColumnEditable(index.column()) ||
        index.row() >= rowCount() || !ds_->isActive() || index.row() >= ds_->recordCount())
        return false;
    // The edited cell's row becomes the current record (posting another pending edit), as
    // a data-aware grid does before it edits.
    if (index.row() != ds_->recNo() - 1 && !ds_->setRecNo(index.row() + 1)) return false;
    // A record already being edited skips this, so a second cell of the same row joins the pending
    // edit.
    if (ds_->state() == Dataset::State::Browse && !ds_->edit()) return false;
    if (!ds_->field(fieldOfColumn(index.column())).setValue(value)) return false;
    emit dataChanged(index, index);
    return true;
}

// Record numbers start at 1 and model rows at 0, so record 1 is row 0.
int DatasetTableModel::currentRow() const {
    return ds_ && ds_->isActive() && !ds_->isEmpty() ? ds_->recNo() - 1 : -1;
}

int DatasetTableModel::fieldOfColumn(int column) const {
    return column >= 0 && column < int(fields_.size()) ? fields_[std::size_t(column)] : -1;
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (ds_ && ds_->controlsDisabled()) return shownRows_;
    // Kept on each ordinary call, so that the last answer is there to repeat once controls are
    // disabled.
    shownRows_ = ds_ && ds_->isActive() ? ds_->recordCount() : 0;
    return shownRows_;
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    if (!ds_ || !index.isValid() || index.row() >= rowCount()) return {};
    // A view suspended by disabled controls may ask for rows the dataset no longer has.
    if (!ds_->isActive() || index.row() >= ds_->recordCount()) return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0) return {};
    // The row being edited shows its pending values, as data-aware grids do.
    const bool editing = ds_->state() == Dataset::State::Edit && index.row() == ds_->recNo() - 1;
    const RowRef row = editing ? ds_->currentRow() : ds_->viewRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ds_->displayText(row, field);
    case Qt::EditRole:
        return row.value(field);
    case Qt::ToolTipRole:
        // A text cut to its column's width (a long name) is read in full from the tooltip.
        return data(index, Qt::DisplayRole);
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A title cut to its column's width is read in full from the tooltip.
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal)
        return section >= 0 && section < titles_.size() ? titles_[section] : QVariant();
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < titles_.size() ? titles_[section] : QVariant();
    return section + 1;
}

void DatasetTableModel::setCurrentRow(int row) {
    // The comparison ends the round trip when currentRowChanged is connected back to this slot:
    // the row reported is already current, so nothing moves again.
    if (ds_ && ds_->isActive() && row >= 0 && row != currentRow()) ds_->setRecNo(row + 1);
}

void DatasetTableModel::datasetReset() {
    beginResetModel();
    endResetModel();
}

void DatasetTableModel::datasetRowChanged(int viewRow) {
    // A row beyond the announced count is unknown to the views, so no change is signalled for it.
    if (viewRow >= rowCount()) return;
    emit dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
}

void DatasetTableModel::datasetCursorMoved(int) {
    // The position handed in is ignored; asking currentRow() gives -1 for a dataset without
    // records.
    emit currentRowChanged(currentRow());
}

void DatasetTableModel::datasetDestroyed() {
    beginResetModel();
    // Cleared inside the reset, so that views asking afterwards find no rows, and the destructor
    // no longer unregisters from a dataset that is gone.
    ds_ = nullptr;
    endResetModel();
}
