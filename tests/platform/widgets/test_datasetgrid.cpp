// A grid over a dataset: the grid's current row and the dataset's cursor move together both
// ways, a placeholder row over an empty dataset never moves the cursor, and fixed-format
// columns and titles show all they hold as the grid really draws them.
#include "platform/widgets/datasetgrid.h"

#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_model.h"

#include "support/contentchecks.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Joins a table view to a dataset of four rows through DatasetTableModel and followDatasetCursor,
// then moves one side and checks the other. Dataset record numbers start at 1 and view rows at 0,
// so record 3 is row 2. The placeholder model covers the case where the view has a row and the
// dataset has none. The last test needs no dataset: it measures whether a column's texts fit as
// drawn, and plants faults to show that the check finds them.
struct Grid : ::testing::Test {
    Dataset ds{"D"};
    void SetUp() override {
        ds.setFieldDefs({{"NAME", FieldType::WideString, 20, false}});
        ds.createDataSet();
        for (const char* n : {"a", "b", "c", "d"}) {
            ds.append();
            ds.field(u"NAME").setString(n);
            ds.post();
        }
        // Appending leaves the cursor on the last row added, so the tests need it brought back to
        // the start.
        ds.first();
    }
    static bool rowSelected(QTableView& v, int row) {
        return v.selectionModel()->isRowSelected(row, QModelIndex());
    }
};

// One row standing for "no records" while the dataset is empty.
class PlaceholderModel : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Reports one row even for an empty dataset. A valid parent has no children because the
        // table is flat.
        return parent.isValid() ? 0 : std::max(1, DatasetTableModel::rowCount(parent));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Asks the base class for the count, since this class's own rowCount is at least 1 and
        // would hide the empty dataset.
        if (DatasetTableModel::rowCount() == 0)
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("-")) : QVariant();
        return DatasetTableModel::data(index, role);
    }
};

} // namespace

TEST_F(Grid, TheCursorAndTheCurrentRowMoveTogether) {
    DatasetTableModel model(&ds, {QStringLiteral("NAME")});
    QTableView view;
    view.setModel(&model);
    setupRecordGrid(&view);
    // Comes after setModel, which gives the view the selection model that has to be followed.
    followDatasetCursor(&view, &model);
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_TRUE(rowSelected(view, 0));

    ds.setRecNo(3); // a navigator or a locate
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_TRUE(rowSelected(view, 2));
    EXPECT_FALSE(rowSelected(view, 0));

    view.setCurrentIndex(model.index(3, 0)); // the user's click
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(ds.field(u"NAME").asString(), QStringLiteral("d"));

    ds.first();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_TRUE(rowSelected(view, 0));
    // The row left behind must lose its selection, or two rows would look current.
    EXPECT_FALSE(rowSelected(view, 3));
}

TEST_F(Grid, AResetSelectsTheCursorsRowAndAnEmptyViewNone) {
    DatasetTableModel model(&ds, {QStringLiteral("NAME")});
    QTableView view;
    view.setModel(&model);
    followDatasetCursor(&view, &model);
    ds.setRecNo(4); // "d"
    // Keeps "c" and "d". The row under the cursor moves from index 3 to another one, so the
    // selection has to be found anew after the reset.
    ds.setFilter([](const RowRef& r) { return r.asString(0) >= QStringLiteral("c"); });
    ds.setFiltered(true);
    ASSERT_EQ(ds.recordCount(), 2);
    // Compared with the model's own idea of the current row, so the test does not fix where
    // filtering leaves the cursor.
    EXPECT_EQ(view.currentIndex().row(), model.currentRow());
    EXPECT_TRUE(rowSelected(view, model.currentRow()));

    ds.setFilter([](const RowRef&) { return false; });
    // Switching the filter off and on applies the new condition, which no row meets.
    ds.setFiltered(false);
    ds.setFiltered(true);
    ASSERT_EQ(ds.recordCount(), 0);
    EXPECT_FALSE(view.selectionModel()->hasSelection());
}

TEST_F(Grid, APlaceholderRowNeverMovesTheCursor) {
    Dataset empty{"E"};
    empty.setFieldDefs({{"NAME", FieldType::WideString, 20, false}});
    empty.createDataSet();
    PlaceholderModel model(&empty, {QStringLiteral("NAME")});
    QTableView view;
    view.setModel(&model);
    followDatasetCursor(&view, &model);
    EXPECT_FALSE(view.selectionModel()->hasSelection());

    // Stands for a click on the placeholder. It has no record behind it, so the dataset must stay
    // empty and must not enter an edit state.
    view.setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(empty.state(), Dataset::State::Browse);

    // The row count is 1 both before and after this record, so the view must react to the row
    // becoming real and not to a change in number.
    empty.append();
    empty.field(u"NAME").setString("x");
    empty.post();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_TRUE(rowSelected(view, 0));
    EXPECT_EQ(empty.recNo(), 1);
}

// A date and time column fitted to its format, under a title wider than the column, in the
// compact font the archive's grids use.
TEST(RecordGrid, FixedFormatColumnsAndTitlesShowAllAsDrawn) {
    const QString date = QStringLiteral(" 17-03-2023   14:30");
    const QString title = QStringLiteral("Дата рождения пациента");
    // Faults planted in a correct grid: without them the test could not tell a good fit from a
    // check that reports nothing.
    enum Fault { None, NarrowerByAPixel, PlainHeaderOverASelectedRow };
    const struct {
        const char* what;
        Fault fault;
        const char* found; // what the check reports, empty: nothing
    } cases[] = {{"fitted", None, ""},
                 {"a pixel narrower than the fit", NarrowerByAPixel, "is drawn as \"17-03-2023"},
                 {"the plain header, bold over a selected row", PlainHeaderOverASelectedRow, "cut at the edges"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItemModel model(2, 1);
        model.setData(model.index(0, 0), date);
        model.setData(model.index(1, 0), QStringLiteral(" 28-12-2028   23:58"));
        model.setHeaderData(0, Qt::Horizontal, title);
        model.setHeaderData(0, Qt::Horizontal, title, Qt::ToolTipRole);
        QTableView view;
        view.setModel(&model);
        QFont small = view.font();
        small.setPixelSize(11);
        // The font is set before the column is fitted, because the width of the text depends on
        // it.
        view.setFont(small);
        setupRecordGrid(&view);
        fitFixedFormatColumn(&view, 0, date, 40);
        // One pixel less must already cut the date, which shows that the fit leaves no spare width
        // to hide a mistake.
        if (c.fault == NarrowerByAPixel) view.setColumnWidth(0, view.columnWidth(0) - 1);
        if (c.fault == PlainHeaderOverASelectedRow) {
            // A new header starts with default section sizes, so the fitted width is saved here
            // and restored below. That leaves the bold title as the only fault.
            const int width = view.columnWidth(0);
            view.setHorizontalHeader(new QHeaderView(Qt::Horizontal, &view));
            view.horizontalHeader()->setHighlightSections(true);
            view.horizontalHeader()->setTextElideMode(Qt::ElideRight);
            view.setColumnWidth(0, width);
            // Selecting a row makes a highlighting header draw the title in bold, which is wider
            // than the plain text.
            view.selectRow(0);
        }
        const QStringList problems = contentcheck::gridColumns(view, QStringLiteral("grid"));
        // The fitted grid must report nothing, while each planted fault must be reported in the
        // expected words, so an unrelated problem does not pass for it.
        if (c.fault == None)
            EXPECT_NO_CONTENT_PROBLEMS(problems);
        else
            EXPECT_TRUE(contentcheck::mentions(problems, QString::fromUtf8(c.found)))
                << problems.join(QLatin1Char('\n')).toStdString();
    }
}
