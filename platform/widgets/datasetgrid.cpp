#include "platform/widgets/datasetgrid.h"

#include "platform/datasets/dataset_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

#include <algorithm>

void setupRecordGrid(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
}

namespace {

class RowIndicatorHeader : public QHeaderView {
public:
    static constexpr int kWidth = 14;
    explicit RowIndicatorHeader(QTableView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
        setFixedWidth(kWidth);
        setSectionsClickable(true);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (view_->currentIndex().isValid() && view_->currentIndex().row() == logicalIndex) {
            const int h = std::min(rect.height() - 4, 8);
            const int x = rect.left() + 3;
            const int y = rect.center().y();
            const QPoint mark[] = {{x, y - h / 2}, {x + h / 2 + 1, y}, {x, y + h / 2}};
            painter->setBrush(palette().text());
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(mark, 3);
        }
        painter->restore();
    }

private:
    QTableView* view_;
};

} // namespace

void showRowIndicator(QTableView* view) {
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    auto* header = new RowIndicatorHeader(view);
    header->setDefaultSectionSize(rowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    view->setVerticalHeader(header);
    header->show();
    if (view->selectionModel())
        QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, header,
                         [header] { header->viewport()->update(); });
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
