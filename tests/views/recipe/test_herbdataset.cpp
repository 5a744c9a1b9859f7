/*
 * Runs the herb base against real files in a temporary folder and checks what ends up on disk as
 * well as in memory. The tests open or create a base, append herbs through a small helper that
 * posts like a user's insert, then look at the view, at the file's hash, or at a second object
 * opened on the same path. Posting drives the hooks that assign an ID, store the vector and save
 * the file, so several tests count those callbacks. The closing test covers who may write when two
 * holders want one file, so there the order of opening and closing decides the result.
 */
#include "platform/datasets/dataset_file.h"
#include "support/tempdir.h"
#include "views/recipe/herbdataset.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, so two unreadable states would compare equal.
// Use it where the file is known to exist.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Appends one herb the way a user's insert does (the ID comes from the hook).
void addHerb(HerbDataSet& h, const QString& name, std::vector<double> vector = {}) {
    // An ASSERT in here leaves just this helper: the calling test runs on after a failed append or
    // post.
    Dataset& ds = h.data();
    ASSERT_TRUE(ds.append());
    ds.field(HerbDataSet::NAME).setString(name);
    if (!vector.empty()) {
        // The vector has to be set between append() and post(), so that it is written with the
        // same record.
        ASSERT_TRUE(h.setCurrentVector(vector));
    }
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
}

// Reads by view position, so the result shows the order of the active index and what the filter
// lets through, not the order of insertion.
QStringList namesInView(const Dataset& ds) {
    QStringList names;
    for (int i = 0; i < ds.recordCount(); ++i) names << ds.viewRow(i).asString(HerbDataSet::NAME);
    return names;
}

TEST(HerbBase, MissingBaseIsCreatedWithTheFortyFieldsInOrderAndOpensByName) {
    TestDir dir;
    HerbDataSet h;
    // A stored path that no longer exists falls back to the program folder's base.
    EXPECT_EQ(h.openBase(dir.path("gone/Other.cds"), dir.path()), HerbDataSet::OpenResult::Opened);
    EXPECT_EQ(h.path(), dir.path("Herb.cds"));
    ASSERT_TRUE(QFile::exists(dir.path("Herb.cds")));

    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QString error;
    // Reads the definitions back from the file instead of asking the open dataset, so the check
    // covers what was really written.
    ASSERT_TRUE(DatasetStorage::readDefinitions(dir.path("Herb.cds"), &fields, &indexes, &error));
    ASSERT_EQ(fields.size(), 40);
    EXPECT_EQ(fields, HerbDataSet::fieldDefs());
    // A second, literal copy of the layout. A rename or swap inside fieldDefs() still passes the
    // comparison above, because the new file follows it, but fails against this list.
    const QStringList names{"ID", "HERB_GROUP", "HERB_TYPE", "NAME", "NAME_FULL", "PARTS",
        "DESCRIPTION", "INDICATIONS", "CINDICATIONS", "MAKING", "SPECIAL", "IMAGE", "TASTE",
        "TEMP", "DIRECTION", "CHIN_IND", "CHIN_CIND", "LIVER", "HEART", "SPLEEN", "LUNGS",
        "KIDNEYS", "PERICARDIUM", "GALL_BLADDER", "SMALL_INTESTINE", "STOMACH",
        "LARGE_INTESTINE", "URINARY_BLADDER", "THREE_CAVITIES", "RATE", "Ms72", "E", "Ep", "Em",
        "Fr", "Fd", "Fdr", "Kr", "As", "SolveDate"};
    for (int i = 0; i < 40; ++i) EXPECT_EQ(fields[i].name, names[i]) << i;
    // By position these are ID (0), CINDICATIONS (8), Ms72 (30) and SolveDate (39). The 800 bytes
    // of Ms72 leave room for 73 doubles and a spare byte, 585 in all.
    EXPECT_TRUE(fields[0].required);
    EXPECT_EQ(fields[8].size, 1000);
    EXPECT_EQ(fields[30].type, FieldType::Bytes);
    EXPECT_EQ(fields[30].size, 800);
    EXPECT_EQ(fields[39].type, FieldType::DateTime);
    for (const char* index : {"Rate", "Korr", "Name", "Effect"})
        EXPECT_GE(h.data().findIndexDef(QString::fromLatin1(index)), 0) << index;
    EXPECT_EQ(h.data().indexName(), "Name");
    EXPECT_FALSE(h.data().filtered());

    // Added out of alphabetical order on purpose, so that a sorted view can only come from the
    // "Name" index.
    addHerb(h, "Herb C");
    addHerb(h, "Herb A");
    addHerb(h, "Herb B");
    EXPECT_EQ(namesInView(h.data()), (QStringList{"Herb A", "Herb B", "Herb C"}));
}

TEST(HerbBase, FilesThatAreNoHerbBaseAreNeverWrittenOver) {
    TestDir dir;
    // A corrupt file and a readable dataset of another layout.
    {
        QFile f(dir.path("Broken.cds"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a dataset at all");
    }
    {
        Dataset other;
        other.setFieldDefs({FieldDef{"ID", FieldType::Integer, 0, true},
                            FieldDef{"TEXT", FieldType::String, 20, false}});
        other.createDataSet();
        ASSERT_TRUE(other.saveToFile(dir.path("Other.cds")));
    }
    for (const char* name : {"Broken.cds", "Other.cds"}) {
        SCOPED_TRACE(name);
        const QString path = dir.path(QString::fromLatin1(name));
        const QByteArray before = fileHash(path);
        {
            // The inner scope ends the object's life before the hash is compared, so a write from
            // save(), closeBase() or the destructor would be noticed. With nothing open, save()
            // still reports success.
            HerbDataSet h;
            EXPECT_EQ(h.openFile(path), HerbDataSet::OpenResult::Failed);
            EXPECT_FALSE(h.isOpen());
            EXPECT_FALSE(h.message().isEmpty());
            EXPECT_TRUE(h.save());
            h.closeBase();
        }
        EXPECT_EQ(fileHash(path), before);
    }
    HerbDataSet h;
    ASSERT_EQ(h.openFile(dir.path("Other.cds")), HerbDataSet::OpenResult::Failed);
    EXPECT_TRUE(h.message().contains("Other.cds"));

    // A stored path naming such a file falls back to the program folder's base.
    EXPECT_EQ(h.openBase(dir.path("Other.cds"), dir.path()), HerbDataSet::OpenResult::Opened);
    EXPECT_EQ(h.path(), dir.path("Herb.cds"));
}

TEST(HerbBase, EffectVectorKeepsItsLengthAndNullHoldsNoValues) {
    TestDir dir;
    HerbDataSet h;
    ASSERT_EQ(h.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    // Gives 73 different values from -1 (i = 0) through 0 (i = 36) to 1 (i = 72), so a shifted or
    // shortened vector cannot pass as equal.
    std::vector<double> tape(73);
    for (int i = 0; i < 73; ++i) tape[i] = (i - 36) / 36.0;
    addHerb(h, "Herb A", tape);
    addHerb(h, "Herb B");
    // Closing and opening again makes the following reads come from the file, not from memory.
    h.closeBase();

    ASSERT_EQ(h.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    ASSERT_TRUE(h.data().locate("NAME", {"Herb A"}));
    EXPECT_EQ(h.currentVector(), tape);
    // 8 bytes each plus the spare zero byte.
    EXPECT_EQ(h.data().field(HerbDataSet::Ms72).asBytes().size(), 73 * 8 + 1);
    ASSERT_TRUE(h.data().locate("NAME", {"Herb B"}));
    EXPECT_TRUE(h.currentVector().empty());

    // Exactly 8n bytes read the same n values; an empty array holds none.
    ASSERT_TRUE(h.data().edit());
    const double two[2] = {1.5, -0.25};
    // Two doubles in 16 bytes, without the spare byte that the stored form carries. The reader
    // must accept both lengths.
    h.data().field(HerbDataSet::Ms72).setBytes(QByteArray(reinterpret_cast<const char*>(two), 16));
    EXPECT_EQ(h.currentVector(), (std::vector<double>{1.5, -0.25}));
    h.data().field(HerbDataSet::Ms72).setBytes(QByteArray());
    EXPECT_TRUE(h.currentVector().empty());
    // Drops the hand-made bytes, so they are never posted to the herb.
    h.data().cancel();
}

TEST(HerbBase, IdsFollowTheClockAndNeverRepeat) {
    // An ID is the clock in seconds unless the base already reached that number, in which case it
    // is the largest ID plus one. The members are 64-bit because some rows pass values that an
    // int32 cannot hold.
    struct Case {
        qint64 now, largest, id;
    } cases[] = {
        {1'800'000'000, 0, 1'800'000'000},
        {1'800'000'000, 1'800'000'000, 1'800'000'001},
        {1'800'000'000, 1'900'000'000, 1'900'000'001}, // a base ahead of the clock
        {1'800'000'000, 2'147'483'647, 1'800'000'000}, // past int32: the seconds decide...
        {2'200'000'000, 5, 2'147'483'647},              // ...within the field's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        EXPECT_EQ(HerbDataSet::nextId(c.now, c.largest), c.id);
    }

    TestDir dir;
    HerbDataSet h;
    // With the clock standing still, three inserts fall into one second and must still get
    // 1800000000, ...001 and ...002. The names are added in alphabetical order, so view rows 0 to
    // 2 are also the order of insertion.
    h.setClock([] { return qint64(1'800'000'000); });
    ASSERT_EQ(h.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    for (const char* name : {"Herb A", "Herb B", "Herb C"}) addHerb(h, QString::fromLatin1(name));
    QList<int> ids;
    for (int i = 0; i < 3; ++i) ids << h.data().viewRow(i).asInt(HerbDataSet::ID);
    EXPECT_EQ(ids, (QList<int>{1'800'000'000, 1'800'000'001, 1'800'000'002}));

    // Local wall time as seconds: within a day of UTC's.
    const qint64 utc = QDateTime::currentSecsSinceEpoch();
    // A zone's offset from UTC is less than a day, which makes 86400 seconds a bound that holds
    // wherever the test runs.
    EXPECT_LE(std::llabs(HerbDataSet::localSecondsNow() - utc), 86400);
}

TEST(HerbBase, HooksDrawAndStoreOnlyWhileNotSolvingAndUserPostsAreSaved) {
    TestDir dir;
    HerbDataSet h;
    int draws = 0, stores = 0, saves = 0;
    h.addDrawListener([&] { ++draws; });
    h.storeHerbVector = [&] { ++stores; };
    // A failed save adds 100, so a total of 2 proves two saves and no failure with one number.
    h.afterAutoSave = [&](bool ok) { saves += ok ? 1 : 100; };
    ASSERT_EQ(h.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    addHerb(h, "Herb A");
    addHerb(h, "Herb B");
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(h.hasUnsavedChanges());
    EXPECT_GT(draws, 0);

    draws = stores = saves = 0;
    // While solving, the edit, the post and the move must reach none of the three callbacks. The
    // posted value stays in memory and shows up as an unsaved change instead.
    h.setSolving(true);
    ASSERT_TRUE(h.data().first());
    ASSERT_TRUE(h.data().edit());
    h.data().field(HerbDataSet::Kr).setDouble(42);
    ASSERT_TRUE(h.data().post());
    ASSERT_TRUE(h.data().next());
    EXPECT_EQ(draws + stores + saves, 0);
    EXPECT_TRUE(h.hasUnsavedChanges());
    h.setSolving(false);

    ASSERT_TRUE(h.data().edit());
    h.data().cancel();
    // Exactly one draw for edit() and cancel() together: the cancel has to bring the stored herb
    // back on screen.
    EXPECT_EQ(draws, 1);
    ASSERT_TRUE(h.save());
    EXPECT_FALSE(h.hasUnsavedChanges());

    // A delete outside the hooks is saved through userChanged().
    ASSERT_TRUE(h.data().deleteRecord());
    h.userChanged();
    // The explicit save() above falls under this count too, so a total of 1 means it did not
    // report through afterAutoSave.
    EXPECT_EQ(saves, 1);
    HerbDataSet other;
    // The base is let go first; otherwise the second object would get it read-only.
    h.closeBase();
    ASSERT_EQ(other.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    // next() had moved to Herb B before the delete, so Herb A remains, with the 42 posted while
    // solving.
    EXPECT_EQ(other.data().recordCount(), 1);
    EXPECT_DOUBLE_EQ(other.data().viewRow(0).asDouble(HerbDataSet::Kr), 42);
}

TEST(HerbBase, AFailedSaveKeepsTheChangesAndTriesAgain) {
    TestDir dir;
    HerbDataSet h;
    ASSERT_EQ(h.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    // The file turns into a folder: no write can succeed there.
    ASSERT_TRUE(QFile::remove(dir.path("Herb.cds")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Herb.cds"));
    // Starts as true, so the check below passes only if the callback ran and reported a failure.
    bool saved = true;
    h.afterAutoSave = [&](bool ok) { saved = ok; };
    // The post itself succeeds although the save behind it fails, so the herb stays in memory,
    // waiting for the next try.
    addHerb(h, "Herb A");
    EXPECT_FALSE(saved);
    EXPECT_TRUE(h.hasUnsavedChanges());
    EXPECT_TRUE(h.message().startsWith("Не удается записать файл ")) << h.message().toStdString();
    EXPECT_TRUE(h.message().contains("Herb.cds"));

    ASSERT_TRUE(QDir(dir.path()).rmdir("Herb.cds"));
    EXPECT_TRUE(h.save());
    EXPECT_FALSE(h.hasUnsavedChanges());
    EXPECT_TRUE(h.message().isEmpty());
}

TEST(HerbBase, OneHolderPerBaseFileAndOthersOpenReadOnly) {
    TestDir dir;
    const QString path = dir.path("Herb.cds");
    // Held by pointer so that reset() can release the base at a chosen point, before the next
    // object opens it.
    auto a = std::make_unique<HerbDataSet>();
    ASSERT_EQ(a->openFile(path), HerbDataSet::OpenResult::Opened);
    addHerb(*a, "Herb A");

    {
        HerbDataSet b;
        ASSERT_EQ(b.openFile(path), HerbDataSet::OpenResult::ReadOnly);
        EXPECT_FALSE(b.held());
        EXPECT_TRUE(b.notice().startsWith("База ресурсов ")) << b.notice().toStdString();
        EXPECT_EQ(b.data().recordCount(), 1);
        const QByteArray before = fileHash(path);
        ASSERT_TRUE(b.data().first());
        ASSERT_TRUE(b.data().edit());
        // A read-only base still takes edits in memory, but they do not count as unsaved, and
        // save() returns true without touching the file.
        b.data().field(HerbDataSet::Kr).setDouble(99);
        ASSERT_TRUE(b.data().post());
        EXPECT_FALSE(b.hasUnsavedChanges());
        EXPECT_TRUE(b.save());
        b.closeBase();
        EXPECT_EQ(fileHash(path), before);
        // Creating over a held base is refused.
        EXPECT_EQ(b.createBase(path), HerbDataSet::OpenResult::Failed);
        EXPECT_EQ(fileHash(path), before);
    }
    addHerb(*a, "Herb B");
    a.reset();

    HerbDataSet c;
    ASSERT_EQ(c.openFile(path), HerbDataSet::OpenResult::Opened);
    EXPECT_EQ(namesInView(c.data()), (QStringList{"Herb A", "Herb B"}));
    c.closeBase();

    // Another program holding the lock has the same effect.
    QProcess holder;
    // A separate process takes an exclusive lock on the base's lock file, standing in for a second
    // running program.
    holder.start("flock", {"-x", HerbBaseLock::lockFileOf(path), "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted(30000));
    HerbDataSet::OpenResult r = HerbDataSet::OpenResult::Opened;
    QDeadlineTimer deadline(60000);
    // waitForStarted() tells that the process runs, not that it has the lock yet. If this object
    // wins the race it must close again, or the other process would keep waiting for the lock.
    while (!deadline.hasExpired()) {
        r = c.openFile(path);
        if (r == HerbDataSet::OpenResult::ReadOnly) break;
        c.closeBase();
        QThread::msleep(20);
    }
    EXPECT_EQ(r, HerbDataSet::OpenResult::ReadOnly);
    holder.kill();
    holder.waitForFinished(30000);
}

} // namespace
