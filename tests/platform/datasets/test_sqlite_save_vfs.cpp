// The saving file layer: a save of several files syncs the journals' folder once, a save
// of one file still syncs it, and the journals it makes belong to their database's owner
// with its permissions, as the system's layer makes them.
#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "platform/datasets/sqlite_save_vfs.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QList<FieldDef> fields() {
    return {{"ID", FieldType::Integer, 0, true}, {"NOTE", FieldType::WideString, 20, false}};
}

struct SaveVfs : ::testing::Test {
    TestDir dir;
    std::vector<std::unique_ptr<Dataset>> sets;

    // Files f0.cds, f1.cds, ... with one row each, written and opened again.
    void makeFiles(int n) {
        for (int i = 0; i < n; ++i) {
            const QString path = dir.path(QStringLiteral("f%1.cds").arg(i));
            {
                Dataset d("F");
                d.setFieldDefs(fields());
                d.createDataSet();
                d.append();
                d.field(u"ID").setInt(1);
                ASSERT_TRUE(d.post());
                d.setFileName(path);
                ASSERT_TRUE(d.save()) << d.lastError().toStdString();
            }
            auto d = std::make_unique<Dataset>("F");
            d->setFileName(path);
            ASSERT_TRUE(d->open()) << d->lastError().toStdString();
            sets.push_back(std::move(d));
        }
    }
    QStringList leftovers() const {
        return QDir(dir.path()).entryList({"*-journal", "*-mj*"}, QDir::Files | QDir::Dirs);
    }
};

TEST_F(SaveVfs, JournalsFolderIsSyncedOncePerSaveAndNeverSkippedForOneFile) {
    struct Case {
        int files, changed, made, spared;
    } cases[] = {
        {1, 1, 1, 0}, // no super-journal: the journal's own folder sync is the only one
        {3, 1, 1, 0}, // files without changes take no part
        {3, 3, 1, 3}, // the super-journal's folder sync covers the three journals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, " << c.changed << " changed");
        sets.clear();
        makeFiles(c.files);
        std::vector<Dataset*> all;
        for (int i = 0; i < c.files; ++i) {
            all.push_back(sets[i].get());
            if (i >= c.changed) continue;
            sets[i]->append();
            sets[i]->field(u"ID").setInt(2);
            sets[i]->field(u"NOTE").setString(QStringLiteral("saved %1").arg(i));
            ASSERT_TRUE(sets[i]->post());
        }
        const sqlitevfs::FolderSyncs before = sqlitevfs::folderSyncs();
        QString error;
        ASSERT_TRUE(DatasetStorage::saveTogether(all, &error)) << error.toStdString();
        const sqlitevfs::FolderSyncs after = sqlitevfs::folderSyncs();
        EXPECT_EQ(after.made - before.made, std::uint64_t(c.made));
        EXPECT_EQ(after.spared - before.spared, std::uint64_t(c.spared));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        for (int i = 0; i < c.files; ++i) {
            Dataset back("F");
            back.setFileName(dir.path(QStringLiteral("f%1.cds").arg(i)));
            ASSERT_TRUE(back.open()) << back.lastError().toStdString();
            EXPECT_EQ(back.totalRowCount(), i < c.changed ? 2 : 1);
            if (i < c.changed) {
                ASSERT_TRUE(back.locate("ID", {2}));
                EXPECT_EQ(back.field(u"NOTE").asString(), QStringLiteral("saved %1").arg(i));
            }
        }
        for (int i = 0; i < c.files; ++i)
            QFile::remove(dir.path(QStringLiteral("f%1.cds").arg(i)));
    }
}

TEST_F(SaveVfs, JournalTakesTheDatabasesPermissionsAndOwner) {
    const QString path = dir.path("p.cds");
    {
        SqliteDb db;
        ASSERT_TRUE(db.open(path, SqliteDb::Mode::Create));
        ASSERT_TRUE(db.exec("CREATE TABLE t(x)"));
    }
    const QByteArray file = QFile::encodeName(path);
    ASSERT_EQ(::chmod(file.constData(), 0640), 0);
    // Run as root, a save must not leave a journal only root may use.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.constData(), 65534, 65534), 0);
    }
    const mode_t oldMask = ::umask(077);
    SqliteDb db;
    ASSERT_TRUE(db.open(path, SqliteDb::Mode::ReadWrite, sqlitevfs::savingVfs()));
    ASSERT_TRUE(db.exec("PRAGMA journal_mode=DELETE"));
    ASSERT_TRUE(db.exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(db.exec("INSERT INTO t VALUES(1)"));
    ASSERT_TRUE(db.exec("CREATE TABLE u(y)")); // rewrites a page the database had
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path + "-journal").constData(), &st), 0)
        << "the open transaction has a journal";
    ::umask(oldMask);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
    ASSERT_TRUE(db.exec("COMMIT"));
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

} // namespace
