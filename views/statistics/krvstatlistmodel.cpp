/*
 * Puts a statistics dataset before a grid by naming four of its fields as columns and overriding
 * just what the base table model cannot supply. data() settles the background, the first column
 * and a formatted date itself and hands other requests to the base class. rowColour() decides the
 * background from the stored result and the check field.
 */
#include "views/statistics/krvstatlistmodel.h"

#include "core/text/daytime.h"
#include "views/statistics/krvstatrows.h"

KrvStatListModel::KrvStatListModel(Dataset* list, QObject* parent)
    : DatasetTableModel(list,
                        {QStringLiteral("CheckRecord"), QStringLiteral("FIO"),
                         QStringLiteral("DateT"), QStringLiteral("TypeTrigramm")},
                        parent) {}

QColor KrvStatListModel::rowColour(int row) const {
    Dataset* ds = dataset();
    if (!ds || row < 0 || row >= ds->recordCount()) return QColor();
    const RowRef r = ds->viewRow(row);
    // A missing result is tested first, so it wins over a cleared "CheckRecord".
    if (!listRowHasResult(*ds, r)) return kNoResultColour;
    if (r.asInt(ds->fieldIndex(u"CheckRecord")) == 0) return kUnselectedColour;
    return QColor();
}

QVariant KrvStatListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    if (role == Qt::BackgroundRole) {
        const QColor c = rowColour(index.row());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::DisplayRole) {
        // The view position replaces the "CheckRecord" value here, so the numbers follow the
        // displayed order.
        if (index.column() == 0) return index.row() + 1;
        // Column 2 is "DateT" by its place in the constructor's field list; keep the two in step.
        if (index.column() == 2) {
            Dataset* ds = dataset();
            const RowRef r = ds->viewRow(index.row());
            const int f = ds->fieldIndex(u"DateT");
            if (r.isNull(f)) return QString();
            return daytime::format(QStringLiteral("dd.mm.yyyy hh:nn:ss"), r.asDouble(f));
        }
    }
    return DatasetTableModel::data(index, role);
}
