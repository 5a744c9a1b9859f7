// The archive's four datasets: files, definitions, orders, links, cascades, identifiers,
// folder switches and the save of all four files at once.
#include "tests/archive/archive_fixture.h"
#include "platform/datasets/dataset_file.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives the tests a file's raw bytes, so that a "must stay untouched" check compares the whole
// content and not just the rows that can be read from it.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Every test starts with `a` already open on a new folder. Members are destroyed in reverse order,
// so `a` goes before `dir`; keep `dir` declared first.
struct Archive : ::testing::Test {
    TestDir dir;
    ArchiveData a;
    // The trailing slash is part of the value: the tests compare ArchivePath with this string
    // exactly.
    QString folder() const { return dir.path() + "/"; }
    void SetUp() override {
        QString error;
        ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    }
    // Reads what the last save left on disk. A separate ArchiveData passed here sees none of the
    // pending changes of `a`, while passing `a` itself replaces its content. The ASSERT leaves
    // only this helper, so the calling test goes on after a failure.
    void reopen(ArchiveData& b) {
        QString error;
        ASSERT_TRUE(b.OpenArchive(folder(), &error)) << error.toStdString();
    }
};

TEST_F(Archive, EmptyFolderGivesFourFilesWithTheirFieldsAndFirstIdsOne) {
    EXPECT_EQ(a.ArchivePath, folder());
    const std::pair<const char*, QList<FieldDef>> files[] = {
        {archive::kUserFile, archive::userFields()},
        {archive::kRegFile, archive::regFields()},
        {archive::kWaveFile, archive::waveFields()},
        {archive::kHistoryFile, archive::historyFields()}};
    // The definitions are read back from the files themselves, not asked of `a`, so this proves
    // what was written to disk.
    for (const auto& [name, fields] : files) {
        QList<FieldDef> stored;
        QString error;
        ASSERT_TRUE(DatasetStorage::readDefinitions(dir.path(name), &stored, nullptr, &error))
            << name;
        EXPECT_EQ(stored, fields) << name;
    }
    // The loop above compares each file with the same list that built it and would pass after any
    // change to that list. The sum written out here, 135 fields, catches a field added or lost.
    EXPECT_EQ(archive::waveFields().size(), 6 + 128 + 1);
    // Asking for an ID does not use it up: the patient and registration added below still get
    // theirs from 1.
    EXPECT_EQ(NextId(a.UserDataSet), 1);
    EXPECT_EQ(NextId(a.RegDataSet), 1);
    EXPECT_EQ(NextId(a.HistoryDataSet), 1);
    addPatient(a, "A");
    EXPECT_EQ(addRegistration(a, 45000), 1);
    EXPECT_EQ(addHistory(a, "p"), 1);
}

TEST_F(Archive, FioIsRebuiltBeforeEveryPost) {
    // FIO is the trimmed NAME1, the trimmed NAME2 and the first letter of NAME3 with a dot, joined
    // by single spaces; a blank part drops out together with its space. The result is cut at 30
    // characters. In the last case 25 letters, a space, "Zed" and a space make exactly 30, so "Q."
    // is lost and the space stays at the end.
    struct Case {
        const char* n1;
        const char* n2;
        const char* n3;
        const char* fio;
    } cases[] = {
        {"Иванов", "Иван", "Иванович", "Иванов Иван И."},
        {"  Иванов ", "\tИван", " Петрович", "Иванов Иван П."},
        {"Иванов", "", "Иванович", "Иванов И."},
        {"Иванов", "  ", "", "Иванов"},
        {"", "", "", ""},
        {"Константинопольский-Задунайский", "Александр", "Б", "Константинопольский-Задунайски"},
        {"Abcdefghijklmnopqrstuvwxy", "Zed", "Q", "Abcdefghijklmnopqrstuvwxy Zed "},
    };
    for (const Case& c : cases) {
        addPatient(a, QString::fromUtf8(c.n1), QString::fromUtf8(c.n2), QString::fromUtf8(c.n3));
        EXPECT_EQ(a.UserDataSet.field(u"FIO").asString(), QString::fromUtf8(c.fio)) << c.n1;
        EXPECT_LE(a.UserDataSet.field(u"FIO").asString().size(), 30);
    }
    // An edit must rebuild FIO just as an insert does. The last case's patient is still current,
    // and 25 letters, a space and the four of "Пётр" make exactly 30, so the new name just fits; a
    // longer one would be cut and fail the check.
    a.UserDataSet.edit();
    a.UserDataSet.field(u"NAME2").setString("Пётр");
    a.UserDataSet.post();
    EXPECT_TRUE(a.UserDataSet.field(u"FIO").asString().contains("Пётр"));
}

TEST_F(Archive, PatientsSortByNamesAndRegistrationsNewestFirst) {
    addPatient(a, "Яковлев");
    addPatient(a, "Ёжиков");
    addPatient(a, "Абрамов");
    QStringList order;
    for (a.UserDataSet.first(); !a.UserDataSet.eof(); a.UserDataSet.next())
        order << a.UserDataSet.field(u"NAME1").asString();
    // In Unicode Ё has a lower code than А, so a plain comparison of codes would put "Ёжиков"
    // first. The expected order needs a comparison that knows the alphabet.
    EXPECT_EQ(order, (QStringList{"Абрамов", "Ёжиков", "Яковлев"}));
    a.UserDataSet.first();
    // The dates go in as neither a rising nor a falling run, so neither the order of insertion nor
    // its reverse gives 45002 first and 45000 last.
    addRegistration(a, 45000);
    addRegistration(a, 45002);
    addRegistration(a, 45001);
    a.RegDataSet.first();
    EXPECT_EQ(a.RegDataSet.field(u"CREATED").asDouble(), 45002);
    a.RegDataSet.last();
    EXPECT_EQ(a.RegDataSet.field(u"CREATED").asDouble(), 45000);
    // Each registration shows its own 12 wave rows in channel order.
    EXPECT_EQ(a.WaveDataSet.recordCount(), 12);
    EXPECT_EQ(a.WaveDataSet.field(u"ID_REG").asInt(), a.RegDataSet.field(u"ID").asInt());
    EXPECT_EQ(a.WaveDataSet.field(u"CHANNEL").asInt(), 1);
}

TEST_F(Archive, NextIdCountsTheWholeFileAndDisturbsNothing) {
    addPatient(a, "A");
    addRegistration(a, 45000);
    addRegistration(a, 45001);
    addPatient(a, "B");
    addRegistration(a, 45002);
    // Going back to A narrows the registrations to its two, IDs 1 and 2, while ID 3 belongs to B
    // and is out of view.
    a.UserDataSet.locate("NAME1", {"A"});
    a.RegDataSet.last();
    ASSERT_EQ(a.RegDataSet.recordCount(), 2);
    const int rec = a.RegDataSet.recNo();
    const int id = a.RegDataSet.field(u"ID").asInt();
    // The largest ID in the whole file is 3, so the next is 4. Counting only the rows in view
    // would give 3, which B's registration already has.
    EXPECT_EQ(NextId(a.RegDataSet), 4);
    // The current row, the row count, the index and the master link must all be as they were
    // before the call, since a caller may ask for an ID in the middle of work on a row.
    EXPECT_EQ(a.RegDataSet.recNo(), rec);
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), id);
    EXPECT_EQ(a.RegDataSet.recordCount(), 2);
    EXPECT_EQ(a.RegDataSet.indexName(), "DateIndex");
    EXPECT_EQ(a.RegDataSet.masterFields(), "ID");
    EXPECT_GE(a.RegDataSet.findIndexDef("ID"), 0);
    // Deleting the row with the largest ID frees that ID.
    a.UserDataSet.locate("NAME1", {"B"});
    a.RegDataSet.deleteRecord();
    EXPECT_EQ(NextId(a.RegDataSet), 3);
}

TEST_F(Archive, DeletingAPatientCascades) {
    addPatient(a, "Keep");
    addRegistration(a, 45000);
    addHistory(a, "keep");
    addPatient(a, "Gone");
    // The middle registration is added without samples. It still gets its 12 wave rows, so the
    // four registrations make 48 below.
    for (int i = 0; i < 3; ++i)
        addRegistration(a, 45010 + i, i != 1);
    addHistory(a, "one");
    addHistory(a, "two");
    EXPECT_EQ(a.UserDataSet.totalRowCount(), 2);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 4);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 48);
    EXPECT_EQ(a.HistoryDataSet.totalRowCount(), 3);
    ASSERT_TRUE(a.UserDataSet.locate("NAME1", {"Gone"}));
    ASSERT_TRUE(a.UserDataSet.deleteRecord());
    EXPECT_EQ(a.UserDataSet.totalRowCount(), 1);
    EXPECT_EQ(a.HistoryDataSet.totalRowCount(), 1);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 1);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 12);
    // The survivor's rows are those left, and the details follow it.
    EXPECT_EQ(a.UserDataSet.field(u"NAME1").asString(), "Keep");
    // recordCount sees only the rows linked to the current master, totalRowCount the whole file.
    // Both are checked because a right total could still hide details that stayed linked to the
    // deleted patient.
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);
    EXPECT_EQ(a.WaveDataSet.recordCount(), 12);
    EXPECT_EQ(a.HistoryDataSet.field(u"TEXT").asString(), "keep");
    // Deleting a registration takes its wave rows.
    a.RegDataSet.deleteRecord();
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 0);
}

TEST_F(Archive, SaveAndReopenKeepRowsNullsAndOrders) {
    addPatient(a, "A", "B", "C");
    addRegistration(a, 45000.125, false);
    addRegistration(a, 45001.5, true);
    addHistory(a, "text\nwith lines");
    // The appended row gets no ID, so post refuses it. The cancel then drops it, and the save has
    // just the two good registrations to write.
    a.RegDataSet.append();
    EXPECT_FALSE(a.RegDataSet.post()) << "a null ID is refused";
    a.RegDataSet.cancel();
    QString error;
    ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
    EXPECT_FALSE(a.hasUnsavedChanges());

    ArchiveData b;
    reopen(b);
    EXPECT_EQ(b.UserDataSet.field(u"FIO").asString(), "A B C.");
    // A field that was never set must come back as null, not as 0, which would read as a real day
    // number.
    EXPECT_TRUE(b.UserDataSet.field(u"BORN").isNull());
    ASSERT_EQ(b.RegDataSet.recordCount(), 2);
    EXPECT_EQ(b.RegDataSet.field(u"CREATED").asDouble(), 45001.5); // newest first
    EXPECT_EQ(b.WaveDataSet.field(u"Y127").asDouble(), 63.5);
    // Moves from the registration with samples to the older one saved without them; the wave rows
    // must follow.
    b.RegDataSet.next();
    ASSERT_EQ(b.WaveDataSet.recordCount(), 12);
    // A channel without a wave: period and time set, every sample null.
    EXPECT_DOUBLE_EQ(b.WaveDataSet.field(u"TPLS").asDouble(), 0.8);
    EXPECT_EQ(b.WaveDataSet.field(u"CREATED").asDouble(), 45000.125);
    for (int i = 0; i < archive::kWaveSamples; ++i)
        EXPECT_TRUE(b.WaveDataSet.field(QStringLiteral("Y%1").arg(i)).isNull());
    EXPECT_EQ(b.HistoryDataSet.field(u"TEXT").asString(), "text\nwith lines");
}

// A reopened archive reads its patients as they are shown, from the order its saves keep;
// identifiers, details, edits and the next save work as with every patient read.
TEST_F(Archive, ReopenedPatientsComeInTheirKeptOrder) {
    // Each patient's registration date is 45000 plus the place in this list, so Абрамов gets
    // 45002. The date thus tells whose registration is shown after the patients are sorted.
    const QStringList names{"Яковлев", "Ёжиков", "Абрамов", "Щукин", "Елкин", "Жуков"};
    for (const QString& n : names) {
        addPatient(a, n);
        addRegistration(a, 45000 + names.indexOf(n));
    }
    QString error;
    ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
    // Pairs each name with the date of the registration linked to it, so a wrong order and a wrong
    // link both show up in one comparison.
    auto shown = [](ArchiveData& x) {
        QStringList out;
        for (x.UserDataSet.first(); !x.UserDataSet.eof(); x.UserDataSet.next())
            out << x.UserDataSet.field(u"NAME1").asString() + "/" +
                       QString::number(x.RegDataSet.field(u"CREATED").asDouble());
        return out;
    };
    // Must be taken before the reopen: `b` below is another name for `a`, whose content the reopen
    // replaces.
    const QStringList expected = shown(a);
    ArchiveData& b = a; // the program that holds the folder, which saves
    reopen(b);
    // Checked right after the open, because shown() walks through all patients.
    EXPECT_TRUE(b.UserDataSet.hasUnreadRows());
    EXPECT_EQ(b.UserDataSet.field(u"NAME1").asString(), "Абрамов");
    EXPECT_EQ(b.RegDataSet.field(u"CREATED").asDouble(), 45002) << "details follow";
    // Six patients have IDs 1 to 6, and the answer must be 7 even while some rows are still
    // unread.
    EXPECT_EQ(NextId(b.UserDataSet), 7);
    EXPECT_EQ(b.UserDataSet.recordCount(), 6);
    EXPECT_EQ(shown(b), expected);
    // A renamed patient moves, a new one lands in its place, both kept by the save.
    b.UserDataSet.first();
    b.UserDataSet.edit();
    b.UserDataSet.field(u"NAME1").setString("Юдин");
    ASSERT_TRUE(b.UserDataSet.post());
    addPatient(b, "Бобров");
    ASSERT_TRUE(b.SaveArchive(&error)) << error.toStdString();
    const QStringList after = shown(b);
    // Абрамов, now Юдин, keeps his registration of 45002. Бобров has none, so his empty date reads
    // as 0. Ё sorts together with Е, which puts Ёжиков before Елкин, as ж comes before л.
    EXPECT_EQ(after, (QStringList{"Бобров/0", "Ёжиков/45001", "Елкин/45004", "Жуков/45005",
                                  "Щукин/45003", "Юдин/45002", "Яковлев/45000"}))
        << after.join(",").toStdString();
    ArchiveData& c = a;
    reopen(c);
    EXPECT_TRUE(c.UserDataSet.hasUnreadRows());
    EXPECT_EQ(c.UserDataSet.field(u"FIO").asString(), "Бобров");
    EXPECT_EQ(shown(c), after);
}

TEST_F(Archive, SwitchingFoldersWritesThePreviousChangesFirst) {
    addPatient(a, "Unsaved");
    TestDir other;
    QString error;
    // No SaveArchive comes before this: the switch itself has to write the pending patient into
    // the old folder, where `b` finds it below.
    ASSERT_TRUE(a.OpenArchive(other.path() + "/", &error)) << error.toStdString();
    EXPECT_EQ(a.UserDataSet.totalRowCount(), 0);
    EXPECT_EQ(a.ArchivePath, other.path() + "/");
    ArchiveData b;
    reopen(b);
    EXPECT_EQ(b.UserDataSet.field(u"NAME1").asString(), "Unsaved");
}

TEST_F(Archive, ABadFolderLeavesThePreviousArchiveOpen) {
    addPatient(a, "Here");
    ASSERT_TRUE(a.SaveArchive());
    addPatient(a, "Pending");
    TestDir bad;
    // Three good files and a damaged registrations file.
    for (const char* f : {archive::kUserFile, archive::kWaveFile, archive::kHistoryFile})
        QFile::copy(dir.path(f), bad.path(f));
    QFile junk(bad.path(archive::kRegFile));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The first 300 bytes keep the start of a real SQLite file, whose header takes 100, but are
    // less than its smallest page of 512. The file looks like a database and cannot be read as
    // one.
    junk.write(fileBytes(dir.path(archive::kRegFile)).left(300));
    // Closing flushes the bytes, so the copy read next is the complete file.
    junk.close();
    const QByteArray junkBytes = fileBytes(bad.path(archive::kRegFile));

    QString error;
    EXPECT_FALSE(a.OpenArchive(bad.path() + "/", &error));
    EXPECT_TRUE(error.contains(archive::kRegFile)) << error.toStdString();
    // A refused file must be left as it was found, neither repaired nor replaced by an empty one.
    EXPECT_EQ(fileBytes(bad.path(archive::kRegFile)), junkBytes);
    EXPECT_EQ(a.ArchivePath, folder());
    EXPECT_TRUE(a.isOpen());
    EXPECT_EQ(a.UserDataSet.totalRowCount(), 2);
    EXPECT_FALSE(a.hasUnsavedChanges()) << "the switch wrote the pending patient first";

    // A folder missing files gets none created when another file fails (the folder's
    // lock file is no archive file).
    TestDir half;
    QFile::copy(bad.path(archive::kRegFile), half.path(archive::kRegFile));
    EXPECT_FALSE(a.OpenArchive(half.path() + "/", &error));
    // The one file counted is the damaged copy itself, so none of the three absent files was
    // created.
    EXPECT_EQ(QDir(half.path()).entryList({"*.cds"}, QDir::Files).size(), 1);
}

TEST_F(Archive, FailedSaveKeepsOldFilesAndChangesInMemory) {
    addPatient(a, "Saved");
    addRegistration(a, 45000);
    ASSERT_TRUE(a.SaveArchive());
    const QByteArray userBefore = fileBytes(dir.path(archive::kUserFile));
    const QByteArray waveBefore = fileBytes(dir.path(archive::kWaveFile));
    addRegistration(a, 45001);
    // The user file gets a change too, so that the failed save has something in it that must not
    // reach the disk.
    a.UserDataSet.edit();
    a.UserDataSet.field(u"MODIFIED").setDouble(45001);
    a.UserDataSet.post();
    // The wave file cannot take a journal: the whole save must fail, the user file too.
    ASSERT_TRUE(QDir().mkdir(dir.path(archive::kWaveFile) + "-journal"));
    QString error;
    // SQLite keeps its rollback journal in a file named after the database with "-journal" added.
    // The directory of that name blocks it, so the wave file cannot be written.
    EXPECT_FALSE(a.SaveArchive(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fileBytes(dir.path(archive::kUserFile)), userBefore);
    EXPECT_EQ(fileBytes(dir.path(archive::kWaveFile)), waveBefore);
    EXPECT_TRUE(a.hasUnsavedChanges());
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 2);
    ASSERT_TRUE(QDir().rmdir(dir.path(archive::kWaveFile) + "-journal"));
    // The same changes go through once the obstacle is gone, with nothing entered again: the
    // failed save must leave them marked as unsaved.
    ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
    ArchiveData b;
    reopen(b);
    EXPECT_EQ(b.RegDataSet.totalRowCount(), 2);
    // Two registrations of 12 wave rows each.
    EXPECT_EQ(b.WaveDataSet.totalRowCount(), 24);
    EXPECT_EQ(b.UserDataSet.field(u"MODIFIED").asDouble(), 45001);
}

} // namespace
