// Grids bind to a dataset through the table model and follow its shared cursor.
#include "platform/datasets/dataset_model.h"

#include <QAbstractItemModelTester>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Checks how a table model mirrors a dataset: cells are read through the model, dataset changes
// come back as modelReset, dataChanged or currentRowChanged, and setData opens an edit on the
// dataset itself. The fixture starts with IDs 1 to 3, named n1 to n3 and sorted by ID, so model
// row r holds ID r + 1 until a test changes the data. Model rows count from 0 and recNo from 1,
// hence recNo() - 1. The suspended test builds its own master and detail pair.
struct Model : ::testing::Test {
    Dataset ds{"D"};
    void SetUp() override {
        ds.setFieldDefs(
            {{"ID", FieldType::Integer, 0, true}, {"NAME", FieldType::WideString, 20, false}});
        ds.setIndexFieldNames("ID");
        ds.createDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds.append();
            ds.field(u"ID").setInt(i);
            ds.field(u"NAME").setString(QStringLiteral("n%1").arg(i));
            ds.post();
        }
    }
};

TEST_F(Model, ShowsTheViewWithDisplayTextsAndFollowsChanges) {
    DatasetTableModel m(&ds, {"NAME", "ID"});
    m.setTitles({"Имя", "№"});
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Имя");
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "n2");
    EXPECT_EQ(m.data(m.index(1, 1), Qt::EditRole).toInt(), 2);
    // The 0 is the dataset's field index (ID), not a model column; ID sits in model column 1 here,
    // so row 2 shows "#3". EditRole above gives the plain number.
    ds.setDisplayText(0, [](const RowRef& r) { return QStringLiteral("#%1").arg(r.asInt(0)); });
    EXPECT_EQ(m.data(m.index(2, 1)).toString(), "#3");

    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    ds.append();
    ds.field(u"ID").setInt(0);
    ds.post();
    EXPECT_GE(resets, 1);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "") << "the new row sorts first, NAME null";
    // The row being edited shows its pending value.
    ds.locate("ID", {1});
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    ds.edit();
    ds.field(u"NAME").setString("pending");
    // Exactly one signal for edit() and setString() together. With IDs 0 to 3 in view, ID 1 has
    // recNo 2, so its cell is in model row 1.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(m.data(m.index(ds.recNo() - 1, 0)).toString(), "pending");
    ds.cancel();
    EXPECT_EQ(m.data(m.index(ds.recNo() - 1, 0)).toString(), "n1");
    ds.setFilter([](const RowRef& r) { return r.asInt(0) >= 2; });
    ds.setFiltered(true);
    EXPECT_EQ(m.rowCount(), 2);
}

TEST_F(Model, CursorAndViewSelectionFollowEachOther) {
    DatasetTableModel m(&ds, {"ID", "NAME"});
    std::vector<int> moved;
    QObject::connect(&m, &DatasetTableModel::currentRowChanged,
                     [&](int row) { moved.push_back(row); });
    ds.first();
    ds.last();
    // back() on an empty vector is undefined, so the test must stop here if no move was reported.
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), 2);
    EXPECT_EQ(m.currentRow(), 2);
    m.setCurrentRow(0);
    EXPECT_EQ(ds.field(u"ID").asInt(), 1);

    // Bulk work: no notifications until the end, then one reset.
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    {
        // The closing brace matters: destroying quiet enables the controls again and brings the
        // single reset, so the zero check has to stay inside the block.
        ControlsDisabled quiet(ds);
        for (int i = 10; i < 20; ++i) {
            ds.append();
            ds.field(u"ID").setInt(i);
            ds.post();
        }
        EXPECT_EQ(resets, 0);
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m.rowCount(), 13);

    QTableView view;
    view.setModel(&m);
    EXPECT_EQ(view.model()->rowCount(), 13);
}

TEST_F(Model, OutlivesItsDataset) {
    auto owned = std::make_unique<Dataset>("E");
    owned->setFieldDefs({{"ID", FieldType::Integer, 0, true}});
    owned->createDataSet();
    DatasetTableModel m(owned.get(), {"ID"});
    // The dataset had no rows anyway, so the null dataset() is what shows that the model let go of
    // it.
    owned.reset();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.dataset(), nullptr);
}

} // namespace

TEST_F(Model, OnlyEditableColumnsEditAndAMovePostsTheEdit) {
    DatasetTableModel m(&ds, {"NAME", "ID"});
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, 0), "x"));

    // Field names match without regard to case: "name" opens NAME, model column 0, while ID stays
    // read-only.
    m.setEditableColumns({"name"});
    EXPECT_TRUE(m.flags(m.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(1, 1), 99));

    // setData moves the cursor to the edited row and leaves the value pending, so the dataset is
    // in Edit state at recNo 2.
    ASSERT_TRUE(m.setData(m.index(1, 0), "edited"));
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "edited");

    ds.first(); // a move posts the pending edit
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    ds.setRecNo(2);
    EXPECT_EQ(ds.field(u"NAME").asString(), "edited");

    // Editing another row posts the first edit before it starts.
    ASSERT_TRUE(m.setData(m.index(2, 0), "third"));
    // Moving from row 2 to row 0 posts "third"; "first" stays pending until the explicit post
    // below.
    ASSERT_TRUE(m.setData(m.index(0, 0), "first"));
    EXPECT_TRUE(ds.post());
    ds.setRecNo(3);
    EXPECT_EQ(ds.field(u"NAME").asString(), "third");
    ds.setRecNo(1);
    EXPECT_EQ(ds.field(u"NAME").asString(), "first");
}

namespace {

// A detail view suspended by disabled controls: the master moves and rows are appended, yet
// a view sees one row count until the controls are enabled again and the model resets.
TEST(SuspendedModel, KeepsItsAnnouncedRowsUntilControlsAreEnabled) {
    Dataset master{"M"}, detail{"D"};
    master.setFieldDefs({{"ID", FieldType::Integer, 0, true}});
    detail.setFieldDefs({{"ID", FieldType::Integer, 0, true}, {"M", FieldType::Integer, 0, false}});
    master.createDataSet();
    detail.createDataSet();
    // The link must be set before the rows are added: the loop never sets M, and the detail takes
    // it from the master's current row. Master 1 gets IDs 10 and 11, master 2 gets 20 to 23.
    detail.setMasterLink(&master, "ID", "M");
    for (int m = 1; m <= 2; ++m) {
        master.append();
        master.field(u"ID").setInt(m);
        master.post();
        for (int i = 0; i < m * 2; ++i) {
            detail.append();
            detail.field(u"ID").setInt(m * 10 + i);
            detail.post();
        }
    }
    master.first(); // two detail rows
    DatasetTableModel m(&detail, {"ID"});
    // In Fatal mode the tester aborts the program as soon as the model's signals and row counts
    // disagree.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&m);
    view.resize(200, 200);
    view.show();
    ASSERT_EQ(m.rowCount(), 2);
    int resets = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
    {
        ControlsDisabled quiet(detail);
        master.last(); // four rows now
        EXPECT_EQ(m.rowCount(), 2);
        master.first();
        detail.append();
        detail.field(u"ID").setInt(99);
        detail.post(); // three
        EXPECT_EQ(m.rowCount(), 2);
        master.append();
        master.field(u"ID").setInt(3);
        master.post(); // none
        EXPECT_EQ(m.rowCount(), 2);
        EXPECT_FALSE(m.data(m.index(1, 0)).isValid()) << "beyond the view: empty";
        // repaint() paints at once instead of queueing like update(), so the painting happens
        // while the controls are still disabled.
        view.repaint();
        EXPECT_EQ(resets, 0);
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m.rowCount(), 0);
    master.first();
    // IDs 10, 11 and 99: the row appended while the controls were disabled belongs to master 1.
    EXPECT_EQ(m.rowCount(), 3);
}

} // namespace
