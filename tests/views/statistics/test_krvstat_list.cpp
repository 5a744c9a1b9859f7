/*
 * Checks the stored KRV statistics list from two sides: the file behind it and the rows put into
 * it. The file tests open, save and clear a list in a temporary folder and then open that folder
 * again with another object, so what they compare has been through the disk. The row tests fill an
 * archive fixture and follow a registration from the user, registration and wave datasets into a
 * list row, and from a row back into a wave packet. A test that builds a KrvStatList itself calls
 * OpenListFile before it uses TableList.
 */
#include "core/krv/channelorder.h"
#include "core/text/daytime.h"
#include "krvstat_fixture.h"
#include "platform/datasets/dataset_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The pattern needs text after the list's own name, so Statistics.KRV itself does not match. The
// result holds bare file names, which callers have to join with the folder again.
QStringList backups(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Statistics.KRV.*.bak")}, QDir::Files);
}

// An empty folder is a normal start: the file is created at once with its field definitions,
// before any row or save(), and no message is returned.
TEST(KrvStatListFile, MissingFileIsCreatedEmptyAndAGoodFileReopensWithRowsInDateOrder) {
    QTemporaryDir dir;
    {
        KrvStatList list(dir.path());
        EXPECT_TRUE(list.OpenListFile().isEmpty());
        EXPECT_TRUE(QFile::exists(list.path()));
        QList<FieldDef> fields;
        QList<IndexDef> indexes;
        QString error;
        ASSERT_TRUE(DatasetStorage::readDefinitions(list.path(), &fields, &indexes, &error));
        EXPECT_EQ(fields, krvstat::listFields());
        EXPECT_EQ(fields[4].name, QStringLiteral("DataMC"));
        EXPECT_EQ(fields[4].size, 26000);

        // late and tie share the date 46000.5 and are appended on either side of early. The
        // expected order early, late, tie therefore shows both the sort by date and that equal
        // dates keep their order of entry.
        ListRecording late, early, tie;
        late.FIO = QStringLiteral("late");
        late.date = 46000.5;
        early.FIO = QStringLiteral("early");
        early.date = 45000.0;
        tie.FIO = QStringLiteral("tie");
        tie.date = 46000.5;
        ASSERT_TRUE(appendListRow(list.TableList, late));
        ASSERT_TRUE(appendListRow(list.TableList, early));
        ASSERT_TRUE(appendListRow(list.TableList, tie));
        // The view is already sorted here, so position 1 is late and not the second row appended.
        // storeListResult takes a row id, so the position is turned into one first.
        ASSERT_TRUE(storeListResult(list.TableList, listRowId(list.TableList.viewRow(1)),
                                    blockWithT({{0, 0, 7.0}})));
        ASSERT_TRUE(list.save());
    }
    // The first list went out of scope with the block above, so this object can know the rows only
    // from the file.
    KrvStatList again(dir.path());
    EXPECT_TRUE(again.OpenListFile().isEmpty());
    Dataset& t = again.TableList;
    ASSERT_EQ(t.recordCount(), 3);
    QStringList order;
    for (int i = 0; i < 3; ++i)
        order << t.viewRow(i).asString(t.fieldIndex(u"FIO"));
    EXPECT_EQ(order, (QStringList{"early", "late", "tie"}));
    EXPECT_FALSE(listRowHasResult(t, t.viewRow(0)));
    EXPECT_TRUE(listRowHasResult(t, t.viewRow(1)));
    EXPECT_EQ(t.viewRow(1).asBytes(t.fieldIndex(u"DataMC")), blockWithT({{0, 0, 7.0}}));
    EXPECT_TRUE(backups(dir.path()).isEmpty());

    // "Очистить" leaves an empty list on disk.
    ASSERT_TRUE(again.clear());
    // No save() follows clear(), so a third object that finds no rows shows that clear() writes
    // the file itself.
    KrvStatList third(dir.path());
    third.OpenListFile();
    EXPECT_EQ(third.TableList.recordCount(), 0);
}

TEST(KrvStatListFile, AnOlderOrDamagedFileBecomesADatedBackupAndAnEmptyList) {
    struct Case {
        const char* what;
        // Writes one unusable list file to the path. It returns void because ASSERT needs that,
        // and a failing ASSERT leaves only the lambda, not the test.
        std::function<void(const QString& path)> make;
    };
    const std::vector<Case> cases{
        {"DataMC of 24144 bytes",
         [](const QString& path) {
             Dataset old;
             QList<FieldDef> f = krvstat::listFields();
             // Only the width of DataMC differs from the current 26000. Names, types and order of
             // the fields are the same, so the size alone is enough to reject the file.
             f[4].size = 24144;
             old.setFieldDefs(f);
             old.createDataSet();
             old.append();
             old.field(u"FIO").setString(QStringLiteral("old row"));
             old.post();
             ASSERT_TRUE(old.saveToFile(path));
         }},
        {"other fields",
         [](const QString& path) {
             Dataset other;
             other.setFieldDefs({{QStringLiteral("A"), FieldType::Integer, 0, false}});
             other.createDataSet();
             ASSERT_TRUE(other.saveToFile(path));
         }},
        {"not a dataset",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("garbage, not a list at all");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Statistics.KRV"));
        c.make(path);
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The bytes are taken before the list is opened, because opening puts a new file at this
        // path. The backup is compared with them further down.
        const QByteArray bytes = original.readAll();
        original.close();

        KrvStatList list(dir.path());
        const QString message = list.OpenListFile();
        const QStringList bak = backups(dir.path());
        // Fatal, because bak[0] is indexed right after it.
        ASSERT_EQ(bak.size(), 1);
        EXPECT_TRUE(message.contains(bak[0])) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Statistics.KRV")));
        EXPECT_TRUE(list.persistent());
        EXPECT_EQ(list.TableList.recordCount(), 0);
        QFile kept(dir.filePath(bak[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        QList<FieldDef> fields;
        QList<IndexDef> indexes;
        QString error;
        // The old path must hold a new file with the current fields, not merely be vacated.
        ASSERT_TRUE(DatasetStorage::readDefinitions(path, &fields, &indexes, &error));
        EXPECT_EQ(fields, krvstat::listFields());
    }
}

TEST(KrvStatListFile, TwoWindowsOnOneFolderShareOneList) {
    QTemporaryDir dir;
    KrvStatListRegistry lists;
    auto a = lists.acquire(dir.path());
    // The added "/." spells the same folder differently, so the registry has to reduce both paths
    // to one key before it looks up the list.
    auto b = lists.acquire(dir.path() + QStringLiteral("/."));
    EXPECT_EQ(a.get(), b.get());
    ListRecording r;
    r.FIO = QStringLiteral("x");
    appendListRow(a->TableList, r);
    EXPECT_EQ(b->TableList.recordCount(), 1);
    a->save();
    a.reset();
    // Both handles save the same object, so the second save repeats the one row instead of
    // replacing it with a stale copy. The row must still be found after both handles are gone.
    b->save();
    b.reset();
    auto c = lists.acquire(dir.path());
    EXPECT_EQ(c->TableList.recordCount(), 1);
}

// Without the first part the result is "..." whatever else is given. An empty second or third part
// becomes a dot and a space, and the spaces around " Иван " are trimmed. The whole is cut to 30
// characters: in the long case 19 + 1 + 9 + 1 already fills them, so the third part is dropped and
// the text ends in a space.
TEST(KrvStatRows, FioOfTheList) {
    struct Case {
        const char *n1, *n2, *n3, *want;
    } cases[] = {
        {"", "Иван", "", "..."},
        {"Петров", "", "", "Петров .  . "},
        {"Иванов", " Иван ", "Иванович", "Иванов Иван Иванович"},
        {"Константинопольский", "Александр", "Владимирович", "Константинопольский Александр Владимирович"},
    };
    // The expected text is cut as a QString, which counts characters; cutting the UTF-8 bytes
    // would halve the Cyrillic text.
    for (const Case& c : cases)
        EXPECT_EQ(listFio(QString::fromUtf8(c.n1), QString::fromUtf8(c.n2), QString::fromUtf8(c.n3)),
                  QString::fromUtf8(c.want).left(30))
            << c.want;
    EXPECT_EQ(listFio("Константинопольский", "Александр", "Владимирович").size(), 30);
}

TEST(KrvStatRows, AddRecordingPlacesWavesByChannelAndKeepsPeriods) {
    StatArchive arc;
    KrvStatList list(arc.dir.path());
    list.OpenListFile();
    Dataset& t = list.TableList;
    Dataset& u = arc.a.UserDataSet;
    Dataset& r = arc.a.RegDataSet;
    Dataset& w = arc.a.WaveDataSet;

    // Closed datasets or a patient without registrations add nothing.
    arc.addPatient(QStringLiteral("Пустой"), QString(), QString(), 0);
    // The return value is the number of rows added. The record count of 1 after the first
    // successful call also shows that the two refused calls left no half-filled row behind.
    EXPECT_EQ(AddRecording(u, r, w, t), 0);
    Dataset closed;
    EXPECT_EQ(AddRecording(closed, r, w, t), 0);

    const int uid = arc.addPatient(QStringLiteral("Иванов"), QStringLiteral("Иван"),
                                   QStringLiteral("Иванович"), 1);
    // Channels 1, 2 and 13, then twelve more rows: only the first 12 rows are read.
    std::vector<int> channels{1, 2, 13};
    // Channel 13 uses up the third of the twelve rows that are read, which puts channel 11 in the
    // twelfth row and channel 12 in the thirteenth.
    for (int c = 3; c <= 12; ++c)
        channels.push_back(c);
    channels.push_back(5); // a 13th row
    const double created = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 5)));
    const int reg = arc.addRegistration(created, QStringLiteral("Trigram 1-16"), channels,
                                        QStringLiteral("заметка"));
    ASSERT_EQ(AddRecording(u, r, w, t), 1);
    ASSERT_EQ(t.recordCount(), 1);
    const RowRef row = t.viewRow(0);
    EXPECT_EQ(row.asString(t.fieldIndex(u"FIO")), QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(row.asString(t.fieldIndex(u"UserID")), QString::number(uid));
    EXPECT_EQ(row.asString(t.fieldIndex(u"RegID")), QString::number(reg));
    EXPECT_EQ(row.asDouble(t.fieldIndex(u"DateT")), created);
    EXPECT_EQ(row.asString(t.fieldIndex(u"Notes")), QStringLiteral("заметка"));
    EXPECT_EQ(row.asInt(t.fieldIndex(u"Gender")), 1);
    EXPECT_EQ(row.asInt(t.fieldIndex(u"CheckRecord")), 1);
    // The type follows the registration's text: "Trigram 1-16" gives 0 here, and "Ce-May 12" gives
    // 1 below.
    EXPECT_EQ(row.asInt(t.fieldIndex(u"TypeTrigramm")), 0);
    EXPECT_FALSE(listRowHasResult(t, row));
    // CHANNEL 1 -> slot 1, 2 -> slot 7; each with its period in value 128.
    const auto s1 = listChannel(t, row, 1);
    // The expected samples follow 1000 * channel + index: 1127 is the last of the 128 samples of
    // channel 1, and 2005 is sample 5 of channel 2.
    EXPECT_EQ(s1[0], 1000.0);
    EXPECT_EQ(s1[127], 1127.0);
    EXPECT_DOUBLE_EQ(s1[128], 0.51);
    EXPECT_EQ(listChannel(t, row, 7)[5], 2005.0);
    // Channel 12 was the 13th row: not read, its slot stays zero.
    EXPECT_EQ(listChannel(t, row, ChannelOrder[11]), std::vector<double>(129, 0.0));
    EXPECT_EQ(listChannel(t, row, ChannelOrder[10])[0], 11000.0);

    // Ce-May without waves: twelve zero channels; the type flag 1.
    arc.addRegistration(created + 1, QStringLiteral("Ce-May 12"), {});
    // The patient now has two registrations, yet the result is 1: AddRecording takes the current
    // registration only, unlike readPatientRecordings.
    ASSERT_EQ(AddRecording(u, r, w, t), 1);
    // recNo() counts from 1 and viewRow() from 0, hence the minus one. The row just added is the
    // current one.
    const RowRef zero = t.viewRow(t.recNo() - 1);
    EXPECT_EQ(zero.asInt(t.fieldIndex(u"TypeTrigramm")), 1);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(listChannel(t, zero, k), std::vector<double>(129, 0.0));
}

TEST(KrvStatRows, LoadListRowMovesAWomansChannelsOnlyWithTheCorrection) {
    StatArchive arc;
    KrvStatList list(arc.dir.path());
    list.OpenListFile();
    Dataset& t = list.TableList;
    ListRecording rec;
    rec.date = 46000.25;
    for (int k = 0; k < 12; ++k) {
        rec.channel[k].fill(k + 1.0);
        // Set after fill(), which writes the whole channel and would overwrite the period in value
        // 128.
        rec.channel[k][128] = 0.6 + k / 100.0;
    }
    // Both rows carry the same date, so they stay in order of entry and the view row number equals
    // Gender.
    for (int gender : {0, 1}) {
        rec.Gender = gender;
        rec.FIO = QString::number(gender);
        appendListRow(t, rec);
    }
    // With the flag set, a row of Gender 1 has field 1 moved to slot 3 and field 3 to slot 5.
    // Without the flag, or for Gender 0, the slot equals the field. In the first case slot 3 must
    // hold 2.0 and the period 0.61, so wave and period have to move together.
    struct Case {
        int row;
        bool wk;
        int field, slot;
    } cases[] = {
        {1, true, 1, 3},  {1, true, 3, 5}, {1, false, 1, 1},
        {0, true, 1, 1},  {0, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << c.wk << c.field);
        const TPulsWavePacket p = LoadListRow(t.viewRow(c.row), t, c.wk);
        EXPECT_EQ(p.Channel[c.slot].values()[0], c.field + 1.0);
        EXPECT_DOUBLE_EQ(p.TPLS[c.slot], 0.6 + c.field / 100.0);
        EXPECT_EQ(p.Gender, c.row == 0 ? 0 : 1);
        EXPECT_EQ(p.Created, 46000.25);
        EXPECT_EQ(p.Trigram, 0);
    }
}

TEST(KrvStatRows, AddingAllReadsThePatientOnceAndKeepsTheCurrentRegistration) {
    StatArchive arc;
    arc.addPatient(QStringLiteral("Другой"), QString(), QString(), 0);
    arc.addRegistration(45000, QStringLiteral("Ce-May 12"), allChannels());
    arc.addPatient(QStringLiteral("Петров"), QString(), QString(), 0);
    for (int i = 0; i < 3; ++i)
        arc.addRegistration(46000 + i, QStringLiteral("Ce-May 12"), allChannels());
    Dataset& r = arc.a.RegDataSet;
    ASSERT_EQ(r.recordCount(), 3);
    // Standing on the second of three records makes a lost position visible: a walk over all
    // registrations ends elsewhere unless the reader puts the record back.
    r.setRecNo(2);
    const int current = r.field(u"ID").asInt();
    const auto rows = readPatientRecordings(arc.a.UserDataSet, r, arc.a.WaveDataSet);
    ASSERT_EQ(rows.size(), 3u);
    for (const ListRecording& rec : rows) {
        EXPECT_EQ(rec.FIO, QStringLiteral("Петров .  . "));
        EXPECT_EQ(rec.channel[1][0], 1000.0);
    }
    EXPECT_EQ(r.field(u"ID").asInt(), current);
}

} // namespace
