/*
 * Adds row colours and two-decimal, right-aligned Float cells to the dataset table model, leaving
 * other cells and roles to the base class. Colours come from the tone callback at each query, so
 * refreshTones must be called when they change without a dataset change.
 */
#include "views/recipe/recipegridmodel.h"

#include "core/text/numtext.h"

#include <QColor>

RecipeGridModel::RecipeGridModel(Dataset* ds, const QStringList& columns,
                                 std::function<QColor(int)> tone, QObject* parent)
    : DatasetTableModel(ds, columns, parent), tone_(std::move(tone)) {}

QVariant RecipeGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const QColor c = tone_ ? tone_(index.row()) : QColor();
        // An uncoloured row returns an empty variant, which leaves both colours to the view; a
        // coloured one gets black text.
        if (!c.isValid()) return {};
        return role == Qt::BackgroundRole ? QVariant(c) : QVariant(QColor(Qt::black));
    }
    const int field = fieldOfColumn(index.column());
    Dataset* ds = dataset();
    if (role == Qt::DisplayRole && field >= 0 && ds->fieldDefs()[field].type == FieldType::Float) {
        const RowRef r = ds->viewRow(index.row());
        // A null shows as an empty cell, not as 0.00.
        if (r.isNull(field)) return QString();
        return QString::fromStdString(numtext::formatFixed(r.asDouble(field), 2));
    }
    if (role == Qt::TextAlignmentRole && field >= 0 &&
        ds->fieldDefs()[field].type == FieldType::Float)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return DatasetTableModel::data(index, role);
}

void RecipeGridModel::refreshTones() {
    // An empty model has no corner cells to build the range from.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}
