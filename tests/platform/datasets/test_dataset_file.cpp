// Dataset files: round trips of every field type, saves that write only the changes,
// failed saves that change nothing, and files that are not ours.
#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/support/tempdir.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The position in this list matters to the raw SQL below, where column f0 is ID and f1 is W. There
// are two Float fields so that a test can fill one and leave the other null in the same row.
QList<FieldDef> allTypes() {
    using T = FieldType;
    return {
        {"ID", T::Integer, 0, true},  {"W", T::WideString, 20, false}, {"S", T::String, 10, false},
        {"D", T::DateTime, 0, false}, {"B", T::Bcd, 6, false},         {"F1", T::Float, 0, false},
        {"F2", T::Float, 0, false},   {"M", T::Memo, 0, false},        {"X", T::Bytes, 8, false}};
}

// A file that can't be opened gives an empty array here, the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

struct DatasetFile : ::testing::Test {
    TestDir dir;
    QString path() const { return dir.path("t.cds"); }

    // The dataset lives only inside this helper, so a test sees nothing but what reached the file.
    // Row i holds the text "Ёлка i" and the date 45000.25 + i, and the fields not set here stay
    // null. As in any void helper, a failed ASSERT ends the helper and not the test.
    void makeFile(int rows) {
        Dataset ds("T");
        ds.setFieldDefs(allTypes());
        ds.addIndexDef({"Down", "D;ID", true});
        ds.createDataSet();
        for (int i = 1; i <= rows; ++i) {
            ds.append();
            ds.field(u"ID").setInt(i);
            ds.field(u"W").setString(QStringLiteral("Ёлка %1").arg(i));
            ds.field(u"D").setDouble(45000.25 + i);
            ds.field(u"F1").setDouble(i * 0.1);
            ASSERT_TRUE(ds.post());
        }
        ds.setFileName(path());
        ASSERT_TRUE(ds.save()) << ds.lastError().toStdString();
    }
    int count(Dataset& ds) { return ds.totalRowCount(); }
};

// The values sit where a conversion could lose something: an emoji outside the basic plane, a zero
// that must not turn into null, a double near 1e-300 compared exactly, and bytes that begin with
// zero. B is rounded to six places, from 2.0000005 to 2.000001.
TEST_F(DatasetFile, EveryTypeAndNullSurvivesSaveAndLoad) {
    Dataset ds("T");
    ds.setFieldDefs(allTypes());
    ds.addIndexDef({"Down", "D;ID", true});
    ds.createDataSet();
    ds.append();
    ds.field(u"ID").setInt(-7);
    ds.field(u"W").setString(QString::fromUtf8("Щёкин \xF0\x9F\x98\x80"));
    ds.field(u"S").setString("plain");
    ds.field(u"D").setDouble(0.0); // zero, not null
    ds.field(u"B").setDouble(2.0000005);
    ds.field(u"F1").setDouble(-1.5e-300);
    ds.field(u"M").setString(QString(5000, QChar(u'ж')));
    ds.field(u"X").setBytes(QByteArray("\0\1\2\3", 4));
    ASSERT_TRUE(ds.post());
    ds.append();
    ds.field(u"ID").setInt(8); // everything else null
    ASSERT_TRUE(ds.post());
    ds.setFileName(path());
    ASSERT_TRUE(ds.save()) << ds.lastError().toStdString();
    EXPECT_FALSE(ds.isDirty());

    // No field definitions are given here, so the layout compared below can come only from the
    // file.
    Dataset back("T");
    back.setFileName(path());
    ASSERT_TRUE(back.open()) << back.lastError().toStdString();
    EXPECT_EQ(back.fieldDefs(), allTypes());
    ASSERT_GE(back.findIndexDef("Down"), 0);
    EXPECT_TRUE(back.indexDefs()[back.findIndexDef("Down")].descending);
    ASSERT_TRUE(back.locate("ID", {-7}));
    EXPECT_EQ(back.field(u"W").asString(), QString::fromUtf8("Щёкин \xF0\x9F\x98\x80"));
    EXPECT_EQ(back.field(u"S").asString(), "plain");
    EXPECT_FALSE(back.field(u"D").isNull());
    EXPECT_EQ(back.field(u"D").asDouble(), 0.0);
    EXPECT_DOUBLE_EQ(back.field(u"B").asDouble(), 2.000001);
    EXPECT_EQ(back.field(u"F1").asDouble(), -1.5e-300);
    EXPECT_TRUE(back.field(u"F2").isNull());
    EXPECT_EQ(back.field(u"M").asString().size(), 5000);
    EXPECT_EQ(back.field(u"X").asBytes(), QByteArray("\0\1\2\3", 4));
    ASSERT_TRUE(back.locate("ID", {8}));
    for (const char* f : {"W", "S", "D", "B", "F1", "F2", "M", "X"})
        EXPECT_TRUE(back.field(QString::fromLatin1(f)).isNull()) << f;
}

// The dataset still holds the old text of row 2 in memory. If save() wrote all rows, it would put
// that text back over 'outside', so finding 'outside' afterwards proves that only changed rows are
// written. One deletion and one insert keep the count at 5.
TEST_F(DatasetFile, SaveWritesOnlyTheChangedRows) {
    makeFile(5);
    Dataset ds("T");
    ds.setFileName(path());
    ASSERT_TRUE(ds.open());
    {
        // Another writer changes row 2 behind the dataset's back.
        SqliteDb db;
        ASSERT_TRUE(db.open(path(), SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(db.exec("UPDATE dataset_rows SET f1 = 'outside' WHERE f0 = 2"));
    }
    ds.locate("ID", {3});
    ds.edit();
    ds.field(u"W").setString("three");
    ds.post();
    ds.locate("ID", {4});
    ds.deleteRecord();
    ds.append();
    ds.field(u"ID").setInt(6);
    ds.post();
    ASSERT_TRUE(ds.save()) << ds.lastError().toStdString();

    Dataset back("T");
    back.setFileName(path());
    ASSERT_TRUE(back.open());
    EXPECT_EQ(back.totalRowCount(), 5);
    back.locate("ID", {2});
    EXPECT_EQ(back.field(u"W").asString(), "outside") << "an unchanged row was rewritten";
    back.locate("ID", {3});
    EXPECT_EQ(back.field(u"W").asString(), "three");
    EXPECT_FALSE(back.locate("ID", {4}));
    EXPECT_TRUE(back.locate("ID", {6}));
}

// The flag records that a post took place, not that a value differs: edit() and post() without a
// change set it again. Opening a file and saving successfully both clear it.
TEST_F(DatasetFile, DirtyFlagFollowsChangesAndSuccessfulWrites) {
    makeFile(2);
    Dataset ds("T");
    ds.setFileName(path());
    ASSERT_TRUE(ds.open());
    EXPECT_FALSE(ds.isDirty());
    ds.first();
    ds.deleteRecord();
    EXPECT_TRUE(ds.isDirty());
    ASSERT_TRUE(ds.save());
    EXPECT_FALSE(ds.isDirty());
    ds.edit();
    ds.post();
    EXPECT_TRUE(ds.isDirty()) << "every post marks the dataset changed";
    EXPECT_TRUE(ds.saveIfChanged());
    EXPECT_FALSE(ds.isDirty());
}

// A new index definition alone must count as a change, or saveIfChanged() would have nothing to
// write. The file already holds Down, so the new one is second. The null argument skips the field
// definitions, which aren't wanted here.
TEST_F(DatasetFile, RuntimeIndexDefinitionIsStored) {
    makeFile(1);
    Dataset ds("T");
    ds.setFileName(path());
    ASSERT_TRUE(ds.open());
    ds.addIndexDef({"ID", "ID", false});
    ASSERT_TRUE(ds.saveIfChanged());
    QList<IndexDef> indexes;
    QString error;
    ASSERT_TRUE(DatasetStorage::readDefinitions(path(), nullptr, &indexes, &error));
    EXPECT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[1].name, "ID");
}

TEST_F(DatasetFile, FailedSaveKeepsFileAndChanges) {
    makeFile(3);
    Dataset ds("T");
    ds.setFileName(path());
    ASSERT_TRUE(ds.open());
    ds.first();
    ds.edit();
    ds.field(u"W").setString("changed");
    ds.post();
    const QByteArray before = fileBytes(path());
    // A folder where the journal must go makes every write fail, even for root.
    ASSERT_TRUE(QDir().mkdir(path() + "-journal"));
    // A failed save must keep the flag and also the knowledge of which rows changed. The second
    // save, once the folder is gone, has only that to go by when it writes "changed".
    EXPECT_FALSE(ds.save());
    EXPECT_TRUE(ds.lastError().contains("t.cds")) << ds.lastError().toStdString();
    EXPECT_TRUE(ds.isDirty());
    EXPECT_EQ(fileBytes(path()), before);
    ASSERT_TRUE(QDir().rmdir(path() + "-journal"));
    ASSERT_TRUE(ds.save()) << ds.lastError().toStdString();
    Dataset back("T");
    back.setFileName(path());
    ASSERT_TRUE(back.open());
    back.locate("ID", {1});
    EXPECT_EQ(back.field(u"W").asString(), "changed");
}

// Each case name is the file name too, and the error must mention it. An empty file is a valid
// empty database to SQLite, so the dataset has to refuse it itself. The first 100 bytes are just
// SQLite's file header. The garbled copy keeps its header and length and has 2048 bytes
// overwritten inside.
TEST_F(DatasetFile, FilesThatAreNotOursGiveAnErrorAndStayUntouched) {
    makeFile(50);
    const QByteArray good = fileBytes(path());
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"text.cds", "this is not a dataset\r\n"},
        {"empty.cds", ""},
        {"truncated.cds", good.left(good.size() / 3)},
        {"header.cds", good.left(100)},
        {"garbled.cds", QByteArray(good).replace(4096, 2048, QByteArray(2048, '\xAB'))},
    };
    for (const Case& c : cases) {
        const QString p = dir.path(QString::fromLatin1(c.name));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        Dataset ds("T");
        // The fields are set by hand because open() is going to fail and createDataSet() further
        // down needs a layout.
        ds.setFieldDefs(allTypes());
        ds.setFileName(p);
        EXPECT_FALSE(ds.open()) << c.name;
        EXPECT_TRUE(ds.lastError().contains(QString::fromLatin1(c.name))) << c.name;
        EXPECT_FALSE(ds.isActive());
        // Nor may a save put a dataset over it.
        ds.createDataSet();
        // The dataset is active in memory by now and has a file name, yet save() must refuse,
        // since what stands under that name isn't a dataset file.
        EXPECT_FALSE(ds.save()) << c.name;
        EXPECT_EQ(fileBytes(p), c.bytes) << c.name;
    }
    // An SQLite file of someone else's.
    const QString other = dir.path("other.cds");
    {
        // This is a sound SQLite database, so opening it as such succeeds, and only the lack of
        // the dataset's own tables can give it away.
        SqliteDb db;
        ASSERT_TRUE(db.open(other, SqliteDb::Mode::Create));
        ASSERT_TRUE(db.exec("CREATE TABLE t(x)"));
    }
    Dataset ds("T");
    ds.setFileName(other);
    EXPECT_FALSE(ds.open());
    EXPECT_TRUE(ds.lastError().contains("не файл набора данных"));
}

// open() takes the layout from the file and drops the one set beforehand, ONLY giving way to the
// nine stored fields. saveToFile() works the other way and replaces the file together with its
// layout.
TEST_F(DatasetFile, OpeningReadsTheFileAsItIsAndSaveToFileReplaces) {
    makeFile(2);
    QList<FieldDef> fields;
    QString error;
    ASSERT_TRUE(DatasetStorage::readDefinitions(path(), &fields, nullptr, &error));
    EXPECT_EQ(fields, allTypes());
    Dataset ds("Other");
    ds.setFieldDefs({{"ONLY", FieldType::Integer, 0, false}});
    ds.setFileName(path());
    ASSERT_TRUE(ds.open());
    EXPECT_EQ(ds.fieldDefs(), allTypes());
    // Replacing a file explicitly is allowed: another layout goes over it whole.
    Dataset other("Other");
    other.setFieldDefs({{"ONLY", FieldType::Integer, 0, false}});
    other.createDataSet();
    ASSERT_TRUE(other.saveToFile(path()));
    ASSERT_TRUE(DatasetStorage::readDefinitions(path(), &fields, nullptr, &error));
    EXPECT_EQ(fields.size(), 1);
    // No file with the .new suffix may remain beside the target after a successful replacement.
    EXPECT_FALSE(QFile::exists(path() + ".new"));
}

// open() needs an existing file, but saving doesn't: a freshly created dataset is written even
// though it has no rows.
TEST_F(DatasetFile, MissingFileIsAnErrorOnOpenAndWrittenWholeOnSave) {
    Dataset ds("T");
    ds.setFieldDefs(allTypes());
    ds.setFileName(path());
    EXPECT_FALSE(ds.open());
    ds.createDataSet();
    EXPECT_TRUE(ds.saveIfChanged());
    EXPECT_TRUE(QFile::exists(path()));
}

} // namespace

namespace {

// A save failing early or late in its writing, the whole file written anew or only the
// changes: each says so, and the file keeps its old content.
TEST_F(DatasetFile, AWriteFailingEarlyOrLateKeepsTheOldFile) {
    // 400 rows that each gain 300 Cyrillic letters, 600 bytes a row, add about 240,000 bytes. That
    // is far beyond the 4096 spare bytes of the late limit, so the write is sure to hit it.
    makeFile(400);
    const QByteArray before = fileBytes(path());
    for (const bool whole : {true, false}) {
        // Late: past the file's own size, where the changed rows have grown it.
        for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() + 4096)}) {
            SCOPED_TRACE(std::to_string(whole) + " " + std::to_string(limit));
            // Each of the four passes opens the file anew, which works only because the failed
            // save before it left the content intact.
            Dataset ds("T");
            ds.setFileName(path());
            ASSERT_TRUE(ds.open());
            for (ds.first(); !ds.eof(); ds.next()) {
                ds.edit();
                ds.field(u"M").setString(QString(300, u'я'));
                ds.post();
            }
            {
                // The inner block confines the limit to the save, so it is gone before the checks
                // and the next pass.
                FileSizeLimit limited(limit);
                EXPECT_FALSE(whole ? ds.saveToFile(path()) : ds.save());
            }
            EXPECT_TRUE(ds.lastError().contains("t.cds")) << ds.lastError().toStdString();
            EXPECT_EQ(fileBytes(path()), before);
        }
    }
}

} // namespace
