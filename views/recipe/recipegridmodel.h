#pragma once
// The ranked list's table model: the herb view's columns with locale-free numbers and the
// row colours of the grey band.

#include "platform/datasets/dataset_model.h"

#include <functional>

class RecipeGridModel : public DatasetTableModel {
    Q_OBJECT
public:
    // tone: the background of a view row, invalid for none.
    RecipeGridModel(Dataset* ds, const QStringList& columns, std::function<QColor(int viewRow)> tone,
                    QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Repaints every row (the colours follow state outside the dataset).
    void refreshTones();

private:
    std::function<QColor(int)> tone_;
};
