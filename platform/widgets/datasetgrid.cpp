/*
 * Sets up a table view as a record grid and ties it to a dataset's cursor. The cursor's moves and
 * model resets come in through the model and set the view's current row; the view's own row
 * changes go back to the model. The loop ends because a row that is already current is not set
 * again. The view needs its model before followDatasetCursor(), which uses the selection model
 * without a check.
 */
#include "platform/widgets/datasetgrid.h"

#include "platform/datasets/dataset_model.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include <algorithm>

void setupRecordGrid(QTableView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // A title wider than its column ends in an ellipsis; the model gives the full title as
    // the header's tooltip.
    view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
}

// Replaces every digit of the sample by the widest one, so the result fits any digits in that
// format: if 8 is widest, "12.05" is measured as "88.88". With a focus margin of 2 the margin here
// is 3, which adds 2 * 3 + 1 = 7 pixels to the text.
int fixedFormatWidth(const QWidget& view, const QString& sample) {
    const QFontMetrics fm(view.font());
    QChar widest = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest)) widest = QLatin1Char(d);
    QString text = sample;
    for (QChar& c : text)
        if (c.isDigit()) c = widest;
    // A grid item keeps the focus frame's margin and one pixel on each side of its text.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return fm.horizontalAdvance(text) + 2 * margin + 1;
}

void fitFixedFormatColumn(QTableView* view, int column, const QString& sample, int minimum) {
    view->setColumnWidth(column, std::max(minimum, fixedFormatWidth(*view, sample)));
}

namespace {

// A vertical header that paints an empty button-coloured cell for each row and a triangle on the
// current one.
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
            // In a row 21 high h is 8: the triangle runs from 4 pixels above the centre to 4
            // below, with its tip 5 pixels to the right.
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
    // Read first, because the new header replaces the old one and would otherwise lose the row
    // height set by setupRecordGrid().
    const int rowHeight = view->verticalHeader()->defaultSectionSize();
    auto* header = new RowIndicatorHeader(view);
    header->setDefaultSectionSize(rowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    view->setVerticalHeader(header);
    header->show();
    // Without a selection model nothing repaints the mark when the row changes, so the view should
    // have its model by now.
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
        // With no current index the column is -1, which would make the new index invalid; column 0
        // stands in.
        const QModelIndex idx = model->index(row, std::max(0, view->currentIndex().column()));
        if (view->currentIndex().row() != row) {
            view->setCurrentIndex(idx);
            view->scrollTo(idx);
        } else if (!view->selectionModel()->isRowSelected(row, QModelIndex())) {
            view->selectRow(row);
        }
    };
    QObject::connect(model, &DatasetTableModel::currentRowChanged, view, sync);
    // A reset drops the view's current index and selection, so both are restored from the model's
    // row.
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [model, sync] { sync(model->currentRow()); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) {
                         // The dataset's own row count: a placeholder row is none of its rows.
                         if (current.isValid() && current.row() < model->DatasetTableModel::rowCount())
                             model->setCurrentRow(current.row());
                     });
    // Brings the view to the cursor's present position, since the connections only report later
    // moves.
    sync(model->currentRow());
}
