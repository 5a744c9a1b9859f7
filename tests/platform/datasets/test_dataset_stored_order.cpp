// A dataset that keeps its order in its file: the next open reads no row and sorts none,
// yet shows, edits, counts and saves exactly what a dataset that read the whole file does;
// any other writer, order or collation makes the open read the whole file again.
#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace {

QList<FieldDef> fields() {
    using T = FieldType;
    return {{"ID", T::Integer, 0, true}, {"NAME", T::WideString, 30, false},
            {"NOTE", T::WideString, 20, false}};
}

// Names the Russian collation orders differently from their code points: Cyrillic before
// Latin, ё beside е, case, digits, empty, collation-equal texts in insertion order, a null.
const char* const kNames[] = {"Яковлев", "ёлкин",  "Елкин", "Абрамов", "abramov", "Zeta",
                              "Щукин",   "10",     "9",     "",        "Ёлкин",   "Жуков",
                              "жуков",   "Абрамов", nullptr, "Иванов",  "иванов",  "Ёлкин"};

struct StoredOrder : ::testing::Test {
    TestDir dir;
    QString path() const { return dir.path("p.cds"); }

    void SetUp() override {
        QFile::remove(path());
        Dataset d("P");
        d.setFieldDefs(fields());
        d.setIndexFieldNames("NAME");
        d.setOrderStored(true);
        d.createDataSet();
        int id = 1;
        for (const char* name : kNames) {
            d.append();
            d.field(u"ID").setInt(id);
            if (name) d.field(u"NAME").setString(QString::fromUtf8(name));
            d.field(u"NOTE").setString(QStringLiteral("n%1").arg(id));
            ASSERT_TRUE(d.post());
            ++id;
        }
        d.setFileName(path());
        ASSERT_TRUE(d.save()) << d.lastError().toStdString();
    }
    // stored: as the program opens it; otherwise a dataset that reads and sorts every row.
    void openIn(Dataset& d, bool stored, const QString& order = "NAME") {
        d.setFieldDefs(fields());
        ASSERT_TRUE(d.setIndexFieldNames(order));
        d.setOrderStored(stored);
        d.setFileName(path());
        ASSERT_TRUE(d.open()) << d.lastError().toStdString();
    }
    // Every row as the view shows it, with its values, walking the cursor.
    static QStringList rows(Dataset& d) {
        QStringList out;
        for (d.first(); !d.eof(); d.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(d.field(u"ID").asInt())
                       .arg(d.field(u"NAME").isNull() ? QStringLiteral("<null>")
                                                      : d.field(u"NAME").asString())
                       .arg(d.field(u"NOTE").asString())
                       .arg(d.recNo());
        return out;
    }
    QStringList wholeFile(const QString& order = "NAME") {
        Dataset d("P");
        openIn(d, false, order);
        return rows(d);
    }
    void exec(const char* sql) {
        SqliteDb db;
        ASSERT_TRUE(db.open(path(), SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(db.exec(sql)) << db.errorText().toStdString();
    }
};

TEST_F(StoredOrder, AnOpenReadsOnlyWhatItShowsInTheOrderASortGives) {
    Dataset d("P");
    openIn(d, true);
    EXPECT_TRUE(d.hasUnreadRows());
    EXPECT_EQ(d.recordCount(), int(std::size(kNames)));
    EXPECT_EQ(d.totalRowCount(), int(std::size(kNames)));
    EXPECT_EQ(d.maxOverAllRows(0), qint64(std::size(kNames)));
    EXPECT_TRUE(d.field(u"NAME").isNull()) << "the cursor starts on the first row";
    EXPECT_TRUE(d.hasUnreadRows()) << "the first row is read, not the file";
    const QStringList expected = wholeFile();
    ASSERT_EQ(expected.size(), int(std::size(kNames)));
    EXPECT_EQ(rows(d), expected);
    // Through the view's rows as a grid reads them, from the bottom up.
    Dataset g("P");
    openIn(g, true);
    const int name = g.fieldIndex(u"NAME");
    QStringList names, expectedNames;
    for (int i = g.recordCount() - 1; i >= 0; --i)
        names.prepend(g.viewRow(i).asString(name));
    for (const QString& row : expected)
        expectedNames << row.section('|', 1, 1).replace("<null>", "");
    EXPECT_EQ(names, expectedNames);
}

// The same edits on a dataset opened from the stored order and on one that read the whole
// file show the same rows after each step, and save files that open the same.
TEST_F(StoredOrder, EditsShowSaveAndReopenAsWithTheWholeFileRead) {
    using Step = std::function<void(Dataset&)>;
    auto at = [](Dataset& d, int id) { ASSERT_TRUE(d.locate("ID", {id})); };
    auto rename = [&](int id, const char* name) {
        return Step([=](Dataset& d) {
            at(d, id);
            d.edit();
            d.field(u"NAME").setString(QString::fromUtf8(name));
            ASSERT_TRUE(d.post());
        });
    };
    auto add = [](int id, const char* name) {
        return Step([=](Dataset& d) {
            d.append();
            d.field(u"ID").setInt(id);
            d.field(u"NAME").setString(QString::fromUtf8(name));
            ASSERT_TRUE(d.post());
        });
    };
    auto remove = [&](int id) {
        return Step([=](Dataset& d) {
            at(d, id);
            ASSERT_TRUE(d.deleteRecord());
        });
    };
    auto note = [&](int id) {
        return Step([=](Dataset& d) {
            at(d, id);
            d.edit();
            d.field(u"NOTE").setString("edited");
            ASSERT_TRUE(d.post());
        });
    };
    // Edits made on the row the cursor reached by moving, without locate reading the file.
    auto editSecond = [](Dataset& d) {
        d.first();
        d.next();
        d.edit();
        d.field(u"NAME").setString(QString::fromUtf8("Ёжиков"));
        ASSERT_TRUE(d.post());
    };
    auto appendOnly = [](Dataset& d) {
        d.append();
        d.field(u"ID").setInt(50);
        d.field(u"NAME").setString(QString::fromUtf8("Борисов"));
        ASSERT_TRUE(d.post());
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a new row lands in its place", {appendOnly, add(51, "ёлкин")}},
        {"a renamed row moves", {rename(4, "Ююкин"), rename(7, "")}},
        {"a row reached by moving is edited", {Step(editSecond)}},
        {"deleted rows leave", {remove(1), remove(15)}},
        {"an edit outside the order", {note(3)}},
        {"all together", {appendOnly, rename(2, "Ааронов"), remove(11), note(6), add(52, "")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp(); // the same file for every case
        Dataset stored("P"), whole("P");
        openIn(stored, true);
        openIn(whole, false);
        for (const Step& step : c.steps) {
            // Both datasets start each step where the cursor was left.
            step(stored);
            step(whole);
            EXPECT_EQ(stored.field(u"ID").asInt(), whole.field(u"ID").asInt());
            EXPECT_EQ(stored.recNo(), whole.recNo());
        }
        EXPECT_EQ(stored.totalRowCount(), whole.totalRowCount());
        EXPECT_EQ(stored.maxOverAllRows(0), whole.maxOverAllRows(0));
        ASSERT_TRUE(stored.save()) << stored.lastError().toStdString();
        const QStringList after = rows(whole);
        EXPECT_EQ(rows(stored), after);
        Dataset again("P");
        openIn(again, true);
        EXPECT_TRUE(again.hasUnreadRows()) << "the save kept the order";
        EXPECT_EQ(rows(again), after);
        EXPECT_EQ(wholeFile(), after);
    }
}

TEST_F(StoredOrder, AnyOtherWriterMakesTheNextOpenReadTheWholeFile) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"a name changed", "UPDATE dataset_rows SET f1 = 'Аааа' WHERE f0 = 1"},
        {"a field outside the order changed", "UPDATE dataset_rows SET f2 = 'x' WHERE f0 = 2"},
        {"a row added", "INSERT INTO dataset_rows(rid, f0, f1) VALUES(100, 100, 'Б')"},
        {"a row deleted", "DELETE FROM dataset_rows WHERE f0 = 4"},
        {"the order replaced by one that misses a row",
         "UPDATE dataset_order SET rids = substr(rids, 9)"},
        {"the order replaced by one that names a row twice and misses another",
         "UPDATE dataset_order SET rids = CAST(substr(rids, 1, 8) || substr(rids, 1, 8) || "
         "substr(rids, 17) AS BLOB)"},
        // Ids unique and as many as the rows, but one names no row (999999 in place of a
        // real one): trusted, it would show an empty row and hide the real one.
        {"the order naming a row that is not there in place of one that is",
         "UPDATE dataset_order SET rids = CAST(X'3F420F0000000000' || substr(rids, 9) AS BLOB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        exec(c.sql);
        Dataset d("P");
        openIn(d, true);
        EXPECT_FALSE(d.hasUnreadRows());
        EXPECT_EQ(rows(d), wholeFile());
        // Its next save stores the order again.
        d.first();
        d.edit();
        d.field(u"NOTE").setString("saved");
        ASSERT_TRUE(d.post());
        ASSERT_TRUE(d.save()) << d.lastError().toStdString();
        Dataset again("P");
        openIn(again, true);
        EXPECT_TRUE(again.hasUnreadRows());
        EXPECT_EQ(rows(again), wholeFile());
    }
}

TEST_F(StoredOrder, AnotherOrderOrCollationReadsTheWholeFile) {
    {
        Dataset d("P");
        openIn(d, true, "NOTE");
        EXPECT_FALSE(d.hasUnreadRows()) << "stored for another order";
        EXPECT_EQ(rows(d), wholeFile("NOTE"));
    }
    {
        Dataset d("P");
        d.setCollator(QCollator(QLocale(QLocale::English)));
        openIn(d, true);
        EXPECT_FALSE(d.hasUnreadRows()) << "stored under another collation";
        Dataset whole("P");
        whole.setCollator(QCollator(QLocale(QLocale::English)));
        openIn(whole, false);
        EXPECT_EQ(rows(d), rows(whole));
    }
}

// Whatever looks at every row reads the rest of the file first, and then answers as a
// dataset that read it at open.
TEST_F(StoredOrder, WholeViewQuestionsReadTheRestFirst) {
    using Probe = std::function<QStringList(Dataset&)>;
    const struct {
        const char* what;
        Probe probe;
    } cases[] = {
        {"another order",
         [](Dataset& d) {
             d.setIndexFieldNames("ID");
             return rows(d);
         }},
        {"a filter",
         [](Dataset& d) {
             const int note = d.fieldIndex(u"NOTE");
             d.setFilter([note](const RowRef& r) { return r.asString(note).endsWith('1'); });
             d.setFiltered(true);
             return rows(d);
         }},
        {"locate",
         [](Dataset& d) {
             EXPECT_TRUE(d.locate("NOTE", {"n16"}));
             return QStringList{d.field(u"NAME").asString(), QString::number(d.recNo())};
         }},
        {"a copy",
         [](Dataset& d) {
             auto copy = d.clone();
             return rows(*copy);
         }},
        {"another collation",
         [](Dataset& d) {
             d.setCollator(QCollator(QLocale(QLocale::English)));
             return rows(d);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dataset stored("P"), whole("P");
        openIn(stored, true);
        openIn(whole, false);
        stored.next(); // one row read by moving
        whole.next();
        const QStringList expected = c.probe(whole);
        EXPECT_EQ(c.probe(stored), expected);
        EXPECT_FALSE(stored.hasUnreadRows());
    }
}

// Rows another dataset's save changed or took away before this one reached them: changed
// rows are read as they are now, a row gone keeps its place, empty, and is reported.
TEST_F(StoredOrder, RowsSavedAwayBeforeTheyAreReachedKeepTheirPlace) {
    Dataset lazy("P"), other("P");
    openIn(lazy, true);
    openIn(other, false);
    ASSERT_TRUE(other.locate("ID", {16})); // Иванов, near the end of the order
    ASSERT_TRUE(other.deleteRecord());
    ASSERT_TRUE(other.locate("ID", {6})); // Щукин
    other.edit();
    other.field(u"NOTE").setString("changed");
    ASSERT_TRUE(other.post());
    ASSERT_TRUE(other.save()) << other.lastError().toStdString();
    QStringList ids, notes;
    for (lazy.first(); !lazy.eof(); lazy.next()) {
        ids << QString::number(lazy.field(u"ID").asInt());
        notes << lazy.field(u"NOTE").asString();
    }
    EXPECT_EQ(ids.size(), int(std::size(kNames)));
    EXPECT_TRUE(ids.contains("0")) << "the row gone is an empty place";
    EXPECT_FALSE(ids.contains("16"));
    EXPECT_TRUE(notes.contains("changed"));
    EXPECT_TRUE(lazy.lastError().contains("сохранённого порядка нет"))
        << lazy.lastError().toStdString();
}

} // namespace
