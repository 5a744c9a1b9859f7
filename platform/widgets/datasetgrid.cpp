#include "platform/widgets/datasetgrid.h"

#include "platform/datasets/dataset_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

void setupRecordGrid(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
}

void followDatasetCursor(QTableView* view, DatasetTableModel* model) {
    auto sync = [view, model](int row) {
        if (row < 0) {
            view->clearSelection();
            return;
        }
        const QModelIndex idx = model->index(row, std::max(0, view->currentIndex().column()));
        if (view->currentIndex().row() != row) {
            view->setCurrentIndex(idx);
            view->scrollTo(idx);
        } else if (!view->selectionModel()->isRowSelected(row, QModelIndex())) {
            view->selectRow(row);
        }
    };
    QObject::connect(model, &DatasetTableModel::currentRowChanged, view, sync);
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [model, sync] { sync(model->currentRow()); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) {
                         // The dataset's own row count: a placeholder row is none of its rows.
                         if (current.isValid() && current.row() < model->DatasetTableModel::rowCount())
                             model->setCurrentRow(current.row());
                     });
    sync(model->currentRow());
}
