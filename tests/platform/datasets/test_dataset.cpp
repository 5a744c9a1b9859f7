// The dataset's in-memory semantics: values and their limits, order and collation,
// cursor, locate, editing and events, links, filters, clone.
#include "platform/datasets/dataset.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The third value of a definition limits the field by type: UTF-16 units for NAME, characters for
// CODE, decimal places for AMOUNT. The last value marks the field as required. Tests also reach ID
// by its position, 0, through RowRef, so ID has to stay first.
QList<FieldDef> peopleFields() {
    using T = FieldType;
    return {{"ID", T::Integer, 0, true},   {"NAME", T::WideString, 10, false},
            {"CODE", T::String, 4, false}, {"BORN", T::DateTime, 0, false},
            {"AMOUNT", T::Bcd, 6, false},  {"RATE", T::Float, 0, false},
            {"NOTE", T::Memo, 0, false},   {"DATA", T::Bytes, 0, false}};
}

// GoogleTest builds a new fixture for each test, so a test starts with an active dataset that has
// these fields and no rows, and no index, filter or event handler carries over from another test.
struct People : ::testing::Test {
    Dataset ds{"People"};
    void SetUp() override {
        ds.setFieldDefs(peopleFields());
        ds.createDataSet();
    }
    // Leaves the dataset in Browse state with the new row current. A failed ASSERT in this helper
    // returns from the helper only, and the calling test runs on with the failure recorded.
    void add(int id, const QString& name) {
        ASSERT_TRUE(ds.append());
        ds.field(u"ID").setInt(id);
        ds.field(u"NAME").setString(name);
        ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
    }
    // Reads the names in the order of the current view, so the active index and filter shape the
    // result. The walk uses the dataset's own cursor, which is why the record number is saved
    // first and put back at the end. Call it outside an edit, because moving the cursor posts a
    // pending one.
    QStringList names() {
        QStringList out;
        const int rec = ds.recNo();
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.field(u"NAME").asString();
        ds.setRecNo(rec);
        return out;
    }
};

// The limits are applied by post. NAME is given nine letters, a two-unit emoji and an x, 12 units
// in all. Cutting at exactly 10 would keep half of the emoji, so the cut falls back to 9. AMOUNT
// is rounded to six places, 1.23456789 becoming 1.234568, while RATE, a Float, keeps its digits.
TEST_F(People, PostCutsTextsAndRoundsDecimals) {
    ds.append();
    ds.field(u"ID").setInt(1);
    // Ten UTF-16 units, the tenth being the first half of a surrogate pair.
    ds.field(u"NAME").setString(QStringLiteral("abcdefghi") + QString::fromUcs4(U"\U0001F600") +
                                "x");
    ds.field(u"CODE").setString("ABCDEFG");
    ds.field(u"AMOUNT").setDouble(1.23456789);
    ds.field(u"RATE").setDouble(1.23456789);
    ASSERT_TRUE(ds.post());
    EXPECT_EQ(ds.field(u"NAME").asString(), "abcdefghi");
    EXPECT_EQ(ds.field(u"CODE").asString(), "ABCD");
    EXPECT_DOUBLE_EQ(ds.field(u"AMOUNT").asDouble(), 1.234568);
    EXPECT_DOUBLE_EQ(ds.field(u"RATE").asDouble(), 1.23456789);
}

// A null reads as 0.0 or an empty text through the typed getters, so only isNull() or an invalid
// value() tells it from a stored zero. Writing 0.0 makes the field non-null, and clear() is the
// way back to null.
TEST_F(People, NullIsDistinctFromZeroAndReadsAsEmpty) {
    add(1, "a");
    EXPECT_TRUE(ds.field(u"BORN").isNull());
    EXPECT_EQ(ds.field(u"BORN").asDouble(), 0.0);
    EXPECT_EQ(ds.field(u"NOTE").asString(), "");
    EXPECT_FALSE(ds.field(u"BORN").value().isValid());
    ds.edit();
    ds.field(u"BORN").setDouble(0.0);
    ds.post();
    EXPECT_FALSE(ds.field(u"BORN").isNull());
    ds.edit();
    ds.field(u"BORN").clear();
    ds.post();
    EXPECT_TRUE(ds.field(u"BORN").isNull());
}

// A refused post leaves the dataset in Insert with the typed values still there, so filling in the
// missing ID is enough for the second post. The pending row isn't counted until a post succeeds.
TEST_F(People, RequiredFieldRefusesPostAndKeepsTheEdit) {
    ds.append();
    ds.field(u"NAME").setString("x");
    EXPECT_FALSE(ds.post());
    EXPECT_TRUE(ds.lastError().contains("ID"));
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    EXPECT_EQ(ds.recordCount(), 0);
    ds.field(u"ID").setInt(5);
    EXPECT_TRUE(ds.post());
    EXPECT_EQ(ds.recordCount(), 1);
}

// After add() the dataset is in Browse, where a setter returns false and leaves the stored value
// alone.
TEST_F(People, SettingOutsideEditIsRefused) {
    add(1, "a");
    EXPECT_FALSE(ds.field(u"NAME").setString("b"));
    EXPECT_EQ(ds.field(u"NAME").asString(), "a");
}

// Ё sorts together with Е, so the next letters decide: Елисеев, Ёлкин, ельцов follow и, к, ь. A
// comparison by code point would put Ёлкин before Абрамов and ельцов after Жуков.
TEST_F(People, CyrillicNamesSortWithTheCollation) {
    for (const char* n : {"Жуков", "Ёлкин", "Елисеев", "Абрамов", "ельцов"})
        add(ds.recordCount() + 1, QString::fromUtf8(n));
    ds.setIndexFieldNames("NAME");
    EXPECT_EQ(names(), (QStringList{"Абрамов", "Елисеев", "Ёлкин", "ельцов", "Жуков"}));
}

// Sorting all rows at once (an index switched on, a file opened) must put them exactly
// where comparing row against row puts them, which is what a single row's insert and every
// later search rely on: collation of Russian and Latin, case, digits, empty and null
// texts, names equal in the collation, and the insertion order among equal keys.
TEST_F(People, WholeSortAgreesWithTheCollationRowByRow) {
    // A row's ID is its place in this list plus one. Жуков is there as 1, 11 and 18 to show the
    // order of equal keys, nullopt and "" are both there to keep null apart from empty, and the
    // last entry, 21, repeats 4. No name is longer than NAME's ten units, so post cuts none of
    // them and the reference can compare the texts as listed.
    const std::vector<std::optional<QString>> names{
        QStringLiteral("Жуков"),  QStringLiteral("smith"),   std::nullopt,
        QStringLiteral("Ёлкин"),  QStringLiteral("Елисеев"), QStringLiteral(""),
        QStringLiteral("Smith"),  QStringLiteral("ёлкин"),   QStringLiteral("Иванов2"),
        QStringLiteral("Иванов10"), QStringLiteral("Жуков"), QStringLiteral("abc"),
        QStringLiteral("ABC"),    QStringLiteral("10"),      QStringLiteral("9"),
        std::nullopt,             QStringLiteral(""),        QStringLiteral("Жуков"),
        QStringLiteral("ЖУКОВ"),  QStringLiteral("жуков "),  QStringLiteral("Ёлкин")};
    const QCollator collator{QLocale(QLocale::Russian)};
    // The reference: null first, then the collation; equal keys keep the order of entry.
    auto expected = [&](bool descending) {
        std::vector<int> ids(names.size());
        std::iota(ids.begin(), ids.end(), 1);
        // Descending turns the comparison round and doesn't reverse the finished list. Equal names
        // therefore stay in order of entry both ways, 1, 11, 18 for Жуков, and nulls move to the
        // end.
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            const auto& x = names[std::size_t(a - 1)];
            const auto& y = names[std::size_t(b - 1)];
            // The inner test is reached only when at least one side is null, so equal flags there
            // mean that both are null and the keys tie.
            const int c = !x || !y ? (bool(x) == bool(y) ? 0 : (!x ? -1 : 1))
                                   : collator.compare(*x, *y);
            return descending ? c > 0 : c < 0;
        });
        return ids;
    };
    auto shownIds = [&]() {
        std::vector<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out.push_back(ds.field(u"ID").asInt());
        return out;
    };
    // For a nullopt the setter isn't called at all, which leaves NAME null. Setting an empty
    // string would make a different key.
    auto addName = [&](int id) {
        ASSERT_TRUE(ds.append());
        ds.field(u"ID").setInt(id);
        if (const auto& n = names[std::size_t(id - 1)]) ds.field(u"NAME").setString(*n);
        ASSERT_TRUE(ds.post());
    };
    // The definition is added once, before the loop, and has to outlast createDataSet(), since the
    // second pass selects it by name after the dataset has been created anew.
    ds.addIndexDef({"NameDown", "NAME", true});
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        // The order is switched off before the rows are entered. Otherwise the second pass would
        // begin with the NAME index of the first still active, and its rows would be placed one by
        // one instead of being sorted together. createDataSet() then empties the dataset so that
        // the IDs can start at 1 again.
        ds.setIndexFieldNames(QString());
        ds.createDataSet();
        // All but the last entered unsorted, then sorted at once; the last one goes in
        // among the sorted rows.
        for (int id = 1; id < int(names.size()); ++id)
            addName(id);
        ASSERT_TRUE(descending ? ds.setIndexName("NameDown") : ds.setIndexFieldNames("NAME"));
        // Row 21 has the same name as row 4, so its single insert must land behind row 4 in both
        // directions, just where the stable reference sort puts it.
        addName(int(names.size()));
        EXPECT_EQ(shownIds(), expected(descending));
        // A row found by its key sits where the sort put it.
        for (int id = 1; id <= int(names.size()); ++id) {
            // Posting an unchanged row must bring it back to its own place among equal keys. If it
            // were put behind its equals instead, 1, 11, 18 would become 11, 18, 1 and the check
            // after the loop would fail.
            ASSERT_TRUE(ds.locate("ID", {id}));
            ASSERT_TRUE(ds.edit());
            ASSERT_TRUE(ds.post());
        }
        EXPECT_EQ(shownIds(), expected(descending));
    }
}

// Numbers, dates and bytes sort by value, null first, field after field.
TEST_F(People, WholeSortOfNumbersAndBytesFieldAfterField) {
    struct Entry {
        std::optional<double> born;
        std::optional<QByteArray> data;
    };
    // The explicit length 3 is needed because a plain C string would end at the zero byte and turn
    // the entry into a second "a". The byte \xff has to sort after \x01, which holds only if bytes
    // are compared as unsigned. Entries 7 and 13 are identical and must keep their order of entry.
    const std::vector<Entry> entries{
        {2.5, QByteArray("b")},    {std::nullopt, QByteArray("a")}, {-1, std::nullopt},
        {2.5, QByteArray("ab")},   {2.5, QByteArray("")},           {-1, QByteArray("\xff")},
        {0, QByteArray("a")},      {std::nullopt, std::nullopt},    {2.5, QByteArray("a")},
        {1e9, QByteArray("a\0b", 3)}, {1e9, QByteArray("a")},          {-1, QByteArray("\x01")},
        {0, QByteArray("a")}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ASSERT_TRUE(ds.append());
        ds.field(u"ID").setInt(int(i) + 1);
        if (entries[i].born) ds.field(u"BORN").setDouble(*entries[i].born);
        if (entries[i].data) ds.field(u"DATA").setBytes(*entries[i].data);
        ASSERT_TRUE(ds.post());
    }
    // Field names in an index are separated by semicolons, and DATA matters only among rows with
    // equal BORN. The expected IDs are 8, 2, 3, 12, 6, 7, 13, 5, 9, 4, 1, 11, 10.
    ASSERT_TRUE(ds.setIndexFieldNames("BORN;DATA"));
    std::vector<int> ids(entries.size());
    std::iota(ids.begin(), ids.end(), 1);
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const Entry& x = entries[std::size_t(a - 1)];
        const Entry& y = entries[std::size_t(b - 1)];
        if (x.born != y.born) return x.born < y.born; // nullopt first
        return x.data < y.data;
    });
    std::vector<int> shown;
    for (ds.first(); !ds.eof(); ds.next())
        shown.push_back(ds.field(u"ID").asInt());
    EXPECT_EQ(shown, ids);
}

// Changing the index must keep the current row, not just some position. Row 2 is found under
// IdDown, and after the switch to NAME it is still current, now as the second of a, b, c. An
// unknown index name returns false.
TEST_F(People, DescendingIndexAndIndexChangeKeepTheCurrentRow) {
    add(2, "b");
    add(3, "c");
    add(1, "a");
    ds.addIndexDef({"IdDown", "ID", true});
    ASSERT_TRUE(ds.setIndexName("IdDown"));
    EXPECT_EQ(names(), (QStringList{"c", "b", "a"}));
    ds.locate("ID", {2});
    ds.setIndexFieldNames("NAME");
    EXPECT_EQ(ds.field(u"ID").asInt(), 2);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_FALSE(ds.setIndexName("Missing"));
}

// Standing on the last row isn't eof yet. It takes one more next() that finds no row, and the
// cursor then stays on record 3. In the same way the first prior() goes from 2 to 1 and the second
// sets bof. first() sets bof at once, and an empty dataset reports eof with record number 0.
TEST_F(People, NavigationAndRecordNumbers) {
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    add(1, "a");
    add(2, "b");
    add(3, "c");
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.next();
    ds.next();
    EXPECT_FALSE(ds.eof());
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 3);
    ds.setRecNo(2);
    EXPECT_EQ(ds.field(u"NAME").asString(), "b");
    ds.prior();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_EQ(ds.recNo(), 3);
}

// Key values pair with the field names by position, and all of them must match. With
// LocatePartialKey the given text has to be a prefix of the stored one, so "Smiths" passes over
// Smith and finds Smithson. The key "" with 0.0 fits rows 3 and 4 alike, and the first in view
// order wins.
TEST_F(People, LocateCases) {
    add(1, "Smith");
    add(2, "Smithson");
    add(3, "");
    ds.append();
    ds.field(u"ID").setInt(4); // NAME and BORN stay null
    ds.post();
    struct Case {
        const char* keys;
        QVariantList values;
        int options;
        int expectId; // 0: not found
    } cases[] = {
        {"NAME", {"Smith"}, 0, 1},
        {"name", {"smith"}, 0, 0},
        {"NAME", {"smith"}, LocateCaseInsensitive, 1},
        {"NAME", {"Smiths"}, LocatePartialKey, 2},
        {"NAME", {"Smithx"}, LocatePartialKey, 0},
        {"ID;NAME", {2, "Smithson"}, 0, 2},
        {"ID;NAME", {2, "Smith"}, 0, 0},
        {"NAME;BORN", {"", 0.0}, 0, 3}, // a null matches "" and 0
        {"ID;NAME;BORN", {4, "", QVariant()}, 0, 4},
    };
    for (const Case& c : cases) {
        // Going back to the first row gives a failed locate a known position to keep, record 1.
        ds.first();
        const bool found = ds.locate(c.keys, c.values, c.options);
        EXPECT_EQ(found, c.expectId != 0) << c.keys;
        if (found)
            EXPECT_EQ(ds.field(u"ID").asInt(), c.expectId) << c.keys;
        else
            EXPECT_EQ(ds.recNo(), 1) << "a failed locate leaves the cursor";
    }
    // An unknown field name makes locate return false like a key that isn't found.
    EXPECT_FALSE(ds.locate("NOPE", {1}));
}

TEST_F(People, EveryCursorMovePostsThePendingEdit) {
    add(1, "a");
    add(2, "b");
    using Move = std::function<void(Dataset&)>;
    // "first" starts on the first row and so goes nowhere, yet it must post too. "index" comes
    // last because it leaves the ID order switched on. Row 1 is first in that order as well as in
    // order of entry.
    const std::vector<std::pair<const char*, Move>> moves = {
        {"next", [](Dataset& d) { d.next(); }},
        {"first", [](Dataset& d) { d.first(); }},
        {"locate", [](Dataset& d) { d.locate("ID", {2}); }},
        {"recno", [](Dataset& d) { d.setRecNo(2); }},
        {"index", [](Dataset& d) { d.setIndexFieldNames("ID"); }},
    };
    for (const auto& [what, move] : moves) {
        ds.first();
        ds.edit();
        ds.field(u"NAME").setString(QString::fromLatin1(what));
        move(ds);
        EXPECT_EQ(ds.state(), Dataset::State::Browse) << what;
        // The value is read back from row 1 itself, because some of the moves have left the cursor
        // on row 2.
        ds.locate("ID", {1});
        EXPECT_EQ(ds.field(u"NAME").asString(), what);
    }
}

// A before-handler that returns false stops the operation. The refused post stays in Insert, so
// cancel() still has something to drop, and the refused edit stays in Browse. Of the steps here
// only the deletion logs afterScroll; append, post and cancel don't.
TEST_F(People, EventsRunInOrderAndGuardsCanRefuse) {
    QStringList log;
    // Runs with the new record already editable, which lets it fill in a default. Without this ID
    // the later post would fail on the required field.
    ds.afterInsert = [&](Dataset& d) {
        log << "afterInsert";
        d.field(u"ID").setInt(99);
    };
    ds.beforePost = [&](Dataset& d) {
        log << "beforePost";
        return d.field(u"NAME").asString() != "bad";
    };
    ds.afterPost = [&](Dataset&) { log << "afterPost"; };
    ds.afterCancel = [&](Dataset&) { log << "afterCancel"; };
    ds.afterScroll = [&](Dataset&) { log << "afterScroll"; };
    ds.beforeEdit = [&](Dataset& d) {
        log << "beforeEdit";
        return d.field(u"NAME").asString() != "locked";
    };
    ds.beforeDelete = [&](Dataset&) {
        log << "beforeDelete";
        return true;
    };
    ds.append();
    ds.field(u"NAME").setString("bad");
    EXPECT_FALSE(ds.post());
    ds.cancel();
    ds.append();
    ds.field(u"NAME").setString("locked");
    EXPECT_TRUE(ds.post());
    EXPECT_EQ(ds.field(u"ID").asInt(), 99);
    EXPECT_FALSE(ds.edit());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_TRUE(ds.deleteRecord());
    EXPECT_EQ(log,
              (QStringList{"afterInsert", "beforePost", "afterCancel", "afterInsert", "beforePost",
                           "afterPost", "beforeEdit", "beforeDelete", "afterScroll"}));
}

// With no row to edit, edit() starts a new one. Deleting during that insert only drops the pending
// record and returns true, whereas deleting from the empty dataset in Browse returns false.
TEST_F(People, EditOnEmptyDatasetInsertsAndDeleteInInsertCancels) {
    EXPECT_TRUE(ds.edit());
    EXPECT_EQ(ds.state(), Dataset::State::Insert);
    EXPECT_TRUE(ds.deleteRecord());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_FALSE(ds.deleteRecord());
}

// The cursor keeps its position and the next row moves up into it: deleting b at 2 shows c. When
// the last row goes, there is none to move up, and the cursor steps back to a.
TEST_F(People, DeleteKeepsPositionAndSetsDirty) {
    add(1, "a");
    add(2, "b");
    add(3, "c");
    EXPECT_TRUE(ds.isDirty());
    ds.setRecNo(2);
    ds.deleteRecord();
    EXPECT_EQ(ds.field(u"NAME").asString(), "c");
    ds.deleteRecord();
    EXPECT_EQ(ds.field(u"NAME").asString(), "a");
    EXPECT_EQ(ds.recordCount(), 1);
}

// recordCount() counts the rows of the view, 3 under the filter, while totalRowCount() still
// counts all 6. The predicate gets a RowRef and addresses fields by position, 0 being ID.
TEST_F(People, FilterHidesRowsAndCountsPerView) {
    for (int i = 1; i <= 6; ++i)
        add(i, QString::number(i));
    ds.setFilter([](const RowRef& r) { return r.asInt(0) % 2 == 0; });
    EXPECT_EQ(ds.recordCount(), 6) << "a filter acts only when switched on";
    ds.setFiltered(true);
    EXPECT_EQ(names(), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(ds.totalRowCount(), 6);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 6);
}

// The copy has rows and a cursor of its own, so editing it must leave the source's row 2 as it
// was.
TEST_F(People, CloneIsDeepAndKeepsTheCursor) {
    add(1, "a");
    add(2, "b");
    ds.setRecNo(2);
    auto copy = ds.clone();
    EXPECT_EQ(copy->recNo(), 2);
    EXPECT_EQ(copy->field(u"NAME").asString(), "b");
    copy->edit();
    copy->field(u"NAME").setString("changed");
    copy->post();
    EXPECT_EQ(ds.field(u"NAME").asString(), "b");
    EXPECT_EQ(copy->fieldDefs(), ds.fieldDefs());
}

// The hook is set for one field position and shapes displayText() of that field only. NAME has
// none and shows its stored text.
TEST_F(People, DisplayTextHook) {
    add(7, "a");
    ds.setDisplayText(0, [](const RowRef& r) { return QStringLiteral("#%1").arg(r.asInt(0)); });
    EXPECT_EQ(ds.field(u"ID").displayText(), "#7");
    EXPECT_EQ(ds.field(u"NAME").displayText(), "a");
}

// ---- master-detail

struct MasterDetail : ::testing::Test {
    // Master m gets m details numbered from m * 10, with WHEN counting up from 0: 10, then 20 and
    // 21, then 30, 31 and 32, six in all. The master is left on row 3.
    Dataset master{"M"}, detail{"D"};
    void SetUp() override {
        master.setFieldDefs({{"ID", FieldType::Integer, 0, true}});
        detail.setFieldDefs({{"ID", FieldType::Integer, 0, true},
                             {"MID", FieldType::Integer, 0, false},
                             {"WHEN", FieldType::DateTime, 0, false}});
        master.createDataSet();
        detail.addIndexDef({"ByWhen", "MID;WHEN", true});
        detail.setIndexName("ByWhen");
        // The names pair the master's ID with the detail's MID. The link is in place before any
        // row is entered, since the appends below rely on it for MID.
        detail.setMasterLink(&master, "ID", "MID");
        detail.createDataSet();
        for (int m = 1; m <= 3; ++m) {
            master.append();
            master.field(u"ID").setInt(m);
            // The master row is posted before its details are appended, so that it is the current
            // row whose ID they take.
            master.post();
            for (int k = 0; k < m; ++k) {
                detail.append(); // the link fills MID
                detail.field(u"ID").setInt(m * 10 + k);
                detail.field(u"WHEN").setDouble(k);
                ASSERT_TRUE(detail.post());
            }
        }
    }
};

// Moving the master alone refreshes the detail and puts it on its first row. ByWhen is descending,
// so 32 with WHEN 2 comes first.
TEST_F(MasterDetail, DetailShowsOnlyTheCurrentMastersRowsNewestFirst) {
    master.locate("ID", {3});
    EXPECT_EQ(detail.recordCount(), 3);
    EXPECT_EQ(detail.recNo(), 1);
    EXPECT_EQ(detail.field(u"ID").asInt(), 32); // WHEN descending
    master.locate("ID", {1});
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.field(u"MID").asInt(), 1);
    EXPECT_EQ(detail.totalRowCount(), 6);
}

// Empty master fields suspend the link without forgetting the master or MID, so naming ID again is
// enough to restore it.
TEST_F(MasterDetail, LinkOffShowsAllAndBackOn) {
    master.locate("ID", {2});
    detail.setMasterFields("");
    EXPECT_EQ(detail.recordCount(), 6);
    detail.setMasterFields("ID");
    EXPECT_EQ(detail.recordCount(), 2);
}

// An index on ID doesn't start with the link field, so matching rows aren't adjacent by key. The
// link must still select by MID, and the rows then follow the index, 20 before 21.
TEST_F(MasterDetail, LinkWithoutMatchingIndexStillFilters) {
    detail.setIndexFieldNames("ID");
    master.locate("ID", {2});
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail.field(u"ID").asInt(), 20);
}

// While the new master's ID is null, and also once it is 4, no detail has a matching MID. Deleting
// master 2 moves the master on to 3, and the detail shows the three rows of that one.
TEST_F(MasterDetail, NewMasterHasNoDetailsAndDeleteMovesDetails) {
    master.append();
    EXPECT_EQ(detail.recordCount(), 0);
    master.field(u"ID").setInt(4);
    master.post();
    EXPECT_EQ(detail.recordCount(), 0);
    master.locate("ID", {2});
    master.deleteRecord(); // no cascade here: the detail follows the next master
    EXPECT_EQ(master.field(u"ID").asInt(), 3);
    EXPECT_EQ(detail.recordCount(), 3);
}

// M2 has no rows, so the linked detail is empty at first. Destroying M2 has to clear the detail's
// pointer to it, and the closing first() would run into a pointer left behind.
TEST_F(MasterDetail, DestroyingTheMasterDetachesTheDetail) {
    auto m = std::make_unique<Dataset>("M2");
    m->setFieldDefs({{"ID", FieldType::Integer, 0, true}});
    m->createDataSet();
    detail.setMasterLink(m.get(), "ID", "MID");
    EXPECT_EQ(detail.recordCount(), 0);
    m.reset();
    EXPECT_EQ(detail.master(), nullptr);
    detail.first();
}

} // namespace
