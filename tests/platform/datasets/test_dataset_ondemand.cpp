// A detail dataset that reads its rows on demand: pages that follow the master, changes
// that stay in memory until saved, counts and maxima over the whole file, copies that keep
// seeing the file as it was, and files changed or written before the lookups existed.
#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// Runs a detail dataset that loads only the rows of the master's current record from its file, and
// checks that pages, whole-file answers, saves and copies agree. SetUp writes 15 rows with an
// ordinary dataset, fills a master in memory and opens the detail on that file; tests then move
// the master with at() and read the page with ids(). Unsaved edits live in the detail and are laid
// over what the file holds. The field order fixes the numbers used later: 0 to 3 in
// maxOverAllRows, f0 to f3 in SQL.
QList<FieldDef> detailFields() {
    using T = FieldType;
    return {{"ID", T::Integer, 0, true},
            {"MID", T::Integer, 0, false},
            {"NOTE", T::WideString, 20, false},
            {"V", T::Float, 0, false}};
}

// dir is declared first and so destroyed last, after the datasets that use a file in it.
struct OnDemand : ::testing::Test {
    TestDir dir;
    Dataset master{"M"}, detail{"D"};
    QString path() const { return dir.path("d.cds"); }

    // Masters 1..5, each with 3 details: ID = 10 * master + k, V = ID / 4.
    void SetUp() override {
        {
            // This writer is not told of any lookups, so the file starts without their indexes.
            // Its scope ends before the detail opens the file.
            Dataset d("D");
            d.setFieldDefs(detailFields());
            d.createDataSet();
            for (int m = 1; m <= 5; ++m)
                for (int k = 0; k < 3; ++k) {
                    d.append();
                    d.field(u"ID").setInt(10 * m + k);
                    d.field(u"MID").setInt(m);
                    d.field(u"NOTE").setString(QStringLiteral("n%1").arg(10 * m + k));
                    // Master 2 with k = 1 gives ID 21 and V 5.25. Quarters are exact in binary, so
                    // V can be compared with EXPECT_EQ.
                    d.field(u"V").setDouble((10 * m + k) / 4.0);
                    ASSERT_TRUE(d.post());
                }
            d.setFileName(path());
            ASSERT_TRUE(d.save()) << d.lastError().toStdString();
        }
        master.setFieldDefs({{"ID", FieldType::Integer, 0, true}});
        master.createDataSet();
        // Master 6 has no details, which gives the tests an empty page.
        for (int m = 1; m <= 6; ++m) {
            master.append();
            master.field(u"ID").setInt(m);
            master.post();
        }
        openDetail(detail);
    }
    // Order, link and lookup fields are all set before open(). The order begins with the link
    // field, so a page comes out sorted by ID. A failed ASSERT returns from this helper only, not
    // from its caller.
    void openDetail(Dataset& d) {
        d.setIndexFieldNames("MID;ID");
        d.setMasterLink(&master, "ID", "MID");
        d.setRowsOnDemand(true, {"MID", "ID"});
        d.setFileName(path());
        ASSERT_TRUE(d.open()) << d.lastError().toStdString();
    }
    // Moves the dataset's cursor and leaves it on the last row of the page; some tests read fields
    // right after the call and rely on that.
    QList<int> ids(Dataset& d) {
        QList<int> out;
        for (d.first(); !d.eof(); d.next())
            out << d.field(u"ID").asInt();
        return out;
    }
    void at(int m) { ASSERT_TRUE(master.locate("ID", {m})); }
};

TEST_F(OnDemand, PagesFollowTheMasterAndWholeFileQuestionsGoToTheFile) {
    at(2);
    EXPECT_EQ(ids(detail), (QList<int>{20, 21, 22}));
    // ids() stopped on the last row, ID 22, so no locate is needed.
    EXPECT_EQ(detail.field(u"NOTE").asString(), "n22");
    EXPECT_EQ(detail.field(u"V").asDouble(), 22 / 4.0);
    at(5);
    EXPECT_EQ(ids(detail), (QList<int>{50, 51, 52}));
    at(6);
    EXPECT_TRUE(detail.isEmpty());
    // Both questions ignore the current page, which is empty: 5 masters with 3 rows give 15, and
    // the largest MID is 5 although the master goes up to 6.
    EXPECT_EQ(detail.totalRowCount(), 15);
    EXPECT_EQ(detail.maxOverAllRows(0), 52);
    EXPECT_EQ(detail.maxOverAllRows(1), 5);
    EXPECT_FALSE(detail.locate("ID", {52})) << "locate searches the view only";
    // Both lookups were given an index in a file written without them.
    SqliteDb db;
    ASSERT_TRUE(db.open(path(), SqliteDb::Mode::ReadWrite));
    SqliteStatement st(db, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    QStringList names;
    while (st.step() == SQLITE_ROW)
        names << st.columnText(0);
    EXPECT_TRUE(names.contains("dataset_rows_f1")) << names.join(",").toStdString();
    EXPECT_TRUE(names.contains("dataset_rows_f0")) << names.join(",").toStdString();
}

TEST_F(OnDemand, ChangesStayUntilSavedAndCountInEveryWholeFileQuestion) {
    at(2);
    ASSERT_TRUE(detail.locate("ID", {21}));
    detail.edit();
    detail.field(u"NOTE").setString("edited");
    ASSERT_TRUE(detail.post());
    at(3);
    detail.locate("ID", {32});
    ASSERT_TRUE(detail.deleteRecord());
    at(4);
    detail.append(); // the link fills MID
    detail.field(u"ID").setInt(99);
    ASSERT_TRUE(detail.post());
    // Moved away and back, each page shows its change.
    at(1);
    at(2);
    ASSERT_TRUE(detail.locate("ID", {21}));
    EXPECT_EQ(detail.field(u"NOTE").asString(), "edited");
    at(3);
    EXPECT_EQ(ids(detail), (QList<int>{30, 31}));
    at(4);
    EXPECT_EQ(ids(detail), (QList<int>{40, 41, 42, 99}));
    // One row deleted and one added, neither saved: 15 - 1 + 1 = 15. The unsaved 99 also beats the
    // stored maximum of 52.
    EXPECT_EQ(detail.totalRowCount(), 15);
    EXPECT_EQ(detail.maxOverAllRows(0), 99);
    // A deleted row no longer counts for the maximum, stored or not.
    detail.locate("ID", {99});
    detail.deleteRecord();
    at(5);
    detail.locate("ID", {52});
    detail.deleteRecord();
    // With the unsaved 99 and the stored 52 both deleted, 51 is the largest left, and the count is
    // 15 - 3 + 1 = 13.
    EXPECT_EQ(detail.maxOverAllRows(0), 51);
    EXPECT_EQ(detail.totalRowCount(), 13);

    ASSERT_TRUE(detail.save()) << detail.lastError().toStdString();
    // The same count as before the save: changes now in the file must not be counted a second time
    // as pending ones.
    EXPECT_EQ(detail.totalRowCount(), 13);
    Dataset whole("D");
    whole.setFileName(path());
    ASSERT_TRUE(whole.open());
    EXPECT_EQ(whole.totalRowCount(), 13);
    ASSERT_TRUE(whole.locate("ID", {21}));
    EXPECT_EQ(whole.field(u"NOTE").asString(), "edited");
    EXPECT_FALSE(whole.locate("ID", {32}));
    EXPECT_FALSE(whole.locate("ID", {52}));
    // The saved dataset reads its pages again from the file.
    at(3);
    EXPECT_EQ(ids(detail), (QList<int>{30, 31}));
}

TEST_F(OnDemand, WithoutItsLinkTheViewShowsTheWholeFile) {
    at(2);
    detail.locate("ID", {20});
    detail.edit();
    detail.field(u"NOTE").setString("mine");
    detail.post();
    // Clearing the master fields drops the link, so the view grows from 3 rows to all 15 and still
    // has to carry the unsaved note. Giving the field name back restores the pages.
    detail.setMasterFields("");
    EXPECT_EQ(detail.recordCount(), 15);
    ASSERT_TRUE(detail.locate("ID", {20}));
    EXPECT_EQ(detail.field(u"NOTE").asString(), "mine");
    detail.setMasterFields("ID");
    EXPECT_EQ(ids(detail), (QList<int>{20, 21, 22}));
    at(3);
    EXPECT_EQ(ids(detail), (QList<int>{30, 31, 32}));
}

TEST_F(OnDemand, CopiesKeepSeeingTheFileAsItWasAndTheirOwnEdits) {
    at(2);
    detail.locate("ID", {20});
    detail.edit();
    detail.field(u"NOTE").setString("unsaved");
    detail.post();
    // Cloned while the edit is unsaved, so the copy has to take over pending changes as well as
    // the file's rows. It gets a master of its own below, so that the two can stand on different
    // pages.
    auto copy = detail.clone();
    Dataset copyMaster("M2");
    copyMaster.setFieldDefs(master.fieldDefs());
    copyMaster.createDataSet();
    for (int m = 1; m <= 6; ++m) {
        copyMaster.append();
        copyMaster.field(u"ID").setInt(m);
        copyMaster.post();
    }
    copy->setMasterLink(&copyMaster, "ID", "MID");
    ASSERT_TRUE(copyMaster.locate("ID", {2}));
    ASSERT_TRUE(copy->locate("ID", {20}));
    EXPECT_EQ(copy->field(u"NOTE").asString(), "unsaved") << "the copy starts from what it shows";
    copy->edit();
    copy->field(u"NOTE").setString("copy's");
    copy->post();
    EXPECT_EQ(detail.field(u"NOTE").asString(), "unsaved");

    // The source changes and deletes rows, adds some, and saves; the copy sees none of it.
    at(3);
    // isEmpty() asks about the current page, so the loop ends once 30, 31 and 32 are gone and
    // leaves the other masters' rows alone.
    while (!detail.isEmpty())
        detail.deleteRecord();
    at(4);
    detail.locate("ID", {41});
    detail.edit();
    detail.field(u"NOTE").setString("later");
    detail.post();
    detail.append();
    detail.field(u"ID").setInt(100);
    detail.post();
    at(3);
    detail.append();
    detail.field(u"ID").setInt(33); // in place of the deleted ones
    detail.post();
    ASSERT_TRUE(detail.save()) << detail.lastError().toStdString();
    // 15 - 3 deleted + 2 added (100 and 33) = 14.
    EXPECT_EQ(detail.totalRowCount(), 14);

    copyMaster.locate("ID", {3});
    EXPECT_EQ(ids(*copy), (QList<int>{30, 31, 32}));
    copyMaster.locate("ID", {4});
    EXPECT_EQ(ids(*copy), (QList<int>{40, 41, 42}));
    copy->locate("ID", {41});
    EXPECT_EQ(copy->field(u"NOTE").asString(), "n41");
    copyMaster.locate("ID", {2});
    copy->locate("ID", {20});
    EXPECT_EQ(copy->field(u"NOTE").asString(), "copy's");
    // The copy still counts the file as it was at cloning, 15 rows with maximum 52, though the
    // source now has 14 rows and an ID of 100.
    EXPECT_EQ(copy->totalRowCount(), 15);
    EXPECT_EQ(copy->maxOverAllRows(0), 52);
    // A copy of the copy sees what the copy sees.
    auto second = copy->clone();
    // Both copies share copyMaster, so moving it turns the page in each of them.
    second->setMasterLink(&copyMaster, "ID", "MID");
    copyMaster.locate("ID", {3});
    EXPECT_EQ(ids(*second), (QList<int>{30, 31, 32}));
    // And the source shows its own state.
    at(3);
    EXPECT_EQ(ids(detail), (QList<int>{33}));
    at(4);
    EXPECT_EQ(ids(detail), (QList<int>{40, 41, 42, 100}));
}

TEST_F(OnDemand, ACopyWithoutALinkReadsTheWholeFileOnlyWhenLookedAt) {
    at(2);
    auto copy = detail.clone();
    EXPECT_EQ(copy->totalRowCount(), 15);
    // No link is set on this copy, so its view is the whole file and not the three rows of master
    // 2.
    EXPECT_EQ(copy->recordCount(), 15);
    EXPECT_EQ(copy->field(u"MID").asInt(), 2) << "the cursor stays on the same row";
}

TEST_F(OnDemand, ChangesWrittenByAnotherConnectionAreSeenOnTheNextPage) {
    at(2);
    EXPECT_EQ(ids(detail), (QList<int>{20, 21, 22}));
    {
        SqliteDb db;
        ASSERT_TRUE(db.open(path(), SqliteDb::Mode::ReadWrite));
        // f2 is NOTE and f0 is ID. The page of master 2 was already read above, so the test has to
        // leave it and come back before the new text can show.
        ASSERT_TRUE(db.exec("UPDATE dataset_rows SET f2 = 'outside' WHERE f0 = 21"));
    }
    at(1);
    at(2);
    ASSERT_TRUE(detail.locate("ID", {21}));
    EXPECT_EQ(detail.field(u"NOTE").asString(), "outside");
}

} // namespace
