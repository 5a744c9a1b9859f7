#pragma once
// The statistics list as the grid shows it: the record number in the first column, the date
// as "dd.mm.yyyy hh:nn:ss", and the row colours (light blue without a result, silver for a
// result left out of the summary).

#include "platform/datasets/dataset_model.h"

#include <QColor>

inline const QColor kNoResultColour{166, 202, 240};
inline const QColor kUnselectedColour{192, 192, 192};

class KrvStatListModel : public DatasetTableModel {
    Q_OBJECT
public:
    explicit KrvStatListModel(Dataset* list, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The background of a view row; invalid: as designed.
    QColor rowColour(int row) const;
};
