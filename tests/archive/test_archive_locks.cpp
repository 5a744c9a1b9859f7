// The archive's hold on its folder and its save counts against what the lock cannot see:
// lock files that cannot be made or opened, a folder reached through a link, a lock
// defeated by a deleted lock file, crafted save counts, and names that are no plain files.
// A second ArchiveData stands for a second program: locks of separate opens exclude each
// other within one process as well.
#include "archive/archive_lock.h"
#include "archive/pulse_buffer.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kFiles[] = {archive::kUserFile, archive::kRegFile, archive::kWaveFile,
                              archive::kHistoryFile};

QString metaValue(const QString& path, const char* key) {
    SqliteDb db;
    if (!db.open(path, SqliteDb::Mode::ReadWrite)) return QStringLiteral("<no file>");
    SqliteStatement st(db, QByteArray("SELECT value FROM dataset_meta WHERE key = '") + key + "'");
    return st.ok() && st.step() == SQLITE_ROW ? st.columnText(0) : QString();
}

void setMeta(const QString& path, const char* key, const QString& value) {
    SqliteDb db;
    ASSERT_TRUE(db.open(path, SqliteDb::Mode::ReadWrite));
    SqliteStatement st(db, QByteArray("INSERT OR REPLACE INTO dataset_meta(key, value) VALUES('") +
                               key + "', ?)");
    st.bindText(1, value);
    ASSERT_TRUE(st.run()) << db.errorText().toStdString();
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// Runs `reader` as another user who may read the folder but not write what the owner made
// there, while this process stays the owner: with the superuser's rights in a child process
// that takes the user "nobody", else in this process with the owner's write permissions
// taken away from the files while it runs. `reader` returns 0 when it saw what it should;
// whileReading runs (as the owner) while the reader still has the archive open.
int asReaderWhoMayNotWrite(const QStringList& ownerFiles, const std::function<int()>& reader,
                           const std::function<void()>& whileReading) {
    if (::geteuid() != 0) {
        for (const QString& f : ownerFiles)
            ::chmod(QFile::encodeName(f).constData(), 0444);
        const int result = reader();
        for (const QString& f : ownerFiles)
            ::chmod(QFile::encodeName(f).constData(), 0644);
        whileReading();
        return result;
    }
    int toParent[2], toChild[2];
    if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        char go = 0;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
        const char result = char(reader());
        // Holds on to what it opened until the owner has had its turn.
        if (::write(toParent[1], &result, 1) != 1 || ::read(toChild[0], &go, 1) != 1) ::_exit(91);
        ::_exit(0);
    }
    char result = -1;
    if (::read(toParent[0], &result, 1) == 1) whileReading();
    const char go = 1;
    (void)!::write(toChild[1], &go, 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 100 + WEXITSTATUS(status);
    return result;
}

struct ArchiveLocks : ::testing::Test {
    TestDir dir;
    QString folder() const { return dir.path() + "/"; }
    QString lockFile() const { return dir.path(ArchiveLock::kFileName); }
    // One patient with one registration of 12 wave rows, saved.
    void makeArchive() { ASSERT_TRUE(makeOnePatientArchive(folder())); }
    int rowsOf(const char* file) {
        DatasetContent content;
        QString e;
        EXPECT_TRUE(DatasetStorage::read(dir.path(file), &content, &e)) << e.toStdString();
        return int(content.rows.size());
    }
};

TEST_F(ArchiveLocks, ALockFileThatCannotBeMadeOrOpenedOpensReadOnlyAndSaysWhy) {
    struct Case {
        const char* what;
        std::function<bool(const QString& lock)> spoil;
        const char* why; // a word of the reason
    };
    const Case cases[] = {
        {"a folder under the lock file's name",
         [](const QString& lock) { return QDir().mkdir(lock); }, "не обычный файл"},
        // A pipe would hold a blocking open forever.
        {"a pipe under the lock file's name", makeFifo, "не обычный файл"},
        {"a link to nothing under the lock file's name",
         [](const QString& lock) {
             return QFile::link(lock + QStringLiteral(".gone"), lock);
         },
         "не обычный файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeArchive();
        ASSERT_TRUE(QFile::remove(lockFile()) || !QFileInfo::exists(lockFile()));
        ASSERT_TRUE(c.spoil(lockFile()));
        for (int program = 0; program < 2; ++program) {
            // Both programs on the folder are refused the writing, not just the second.
            ArchiveData a;
            QString error;
            ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
            EXPECT_TRUE(a.isReadOnly());
            ASSERT_EQ(a.OpenNotices.size(), 1);
            const QString notice = a.OpenNotices.front();
            EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(dir.path())))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QString::fromUtf8(c.why))) << notice.toStdString();
            EXPECT_EQ(a.UserDataSet.totalRowCount(), 1) << "the archive is shown as it is";
            addPatient(a, "Борис");
            EXPECT_FALSE(a.SaveArchive(&error));
            EXPECT_EQ(error, notice);
        }
        EXPECT_EQ(rowsOf(archive::kUserFile), 1);
        EXPECT_FALSE(QFileInfo::exists(lockFile() + QStringLiteral(".gone")))
            << "nothing made at the link's target";
        QFileInfo(lockFile()).isDir() ? QDir(lockFile()).removeRecursively()
                                      : QFile::remove(lockFile());
        for (const char* f : kFiles)
            QFile::remove(dir.path(f));
    }
}

TEST_F(ArchiveLocks, AFolderWithoutWritePermissionOpensReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    makeArchive();
    ASSERT_TRUE(QFile::remove(lockFile()));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    ArchiveData a, b;
    QString error;
    ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    ASSERT_TRUE(b.OpenArchive(folder(), &error)) << error.toStdString();
    EXPECT_TRUE(a.isReadOnly());
    EXPECT_TRUE(b.isReadOnly());
    ASSERT_EQ(a.OpenNotices.size(), 1);
    EXPECT_TRUE(a.OpenNotices.front().contains(QString::fromUtf8("нет прав")))
        << a.OpenNotices.front().toStdString();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);

    // An empty folder closed to writing gets no archive, and is told why.
    TestDir empty;
    ASSERT_EQ(::chmod(QFile::encodeName(empty.path()).constData(), 0555), 0);
    ArchiveData c;
    EXPECT_FALSE(c.OpenArchive(empty.path() + "/", &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8("не создан"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8("нет прав"))) << error.toStdString();
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
    ::chmod(QFile::encodeName(empty.path()).constData(), 0755);
}

// The lock stands for the right to write: a user who may only read the lock file, or may
// write the lock file but not the archive's files, opens the archive read-only, says why,
// and leaves the lock to the owner, who opens it writable meanwhile.
TEST_F(ArchiveLocks, AReaderWhoMayNotWriteOpensReadOnlyAndNeverLocksTheOwnerOut) {
    struct Case {
        const char* what;
        mode_t lockMode;   // the lock file's permissions
        mode_t folderMode; // the folder's
        const char* named; // the file the notice names
    };
    const Case cases[] = {
        {"a lock file only readable to others", 0644, 0755, ArchiveLock::kFileName},
        {"a folder and lock file writable to all, the archive's files not", 0666, 0777,
         archive::kHistoryFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeArchive();
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(lockFile()).constData(), c.lockMode), 0);
        QStringList ownerFiles;
        for (const char* f : kFiles)
            ownerFiles << dir.path(f);
        if (c.lockMode == 0644) ownerFiles << lockFile();
        bool ownerWrote = false;
        const int seen = asReaderWhoMayNotWrite(
            ownerFiles,
            [&] {
                ArchiveData reader;
                if (!reader.OpenArchive(folder())) return 1;
                if (!reader.isReadOnly()) return 2;
                if (reader.OpenNotices.size() != 1) return 3;
                const QString notice = reader.OpenNotices.front();
                if (!notice.contains(QString::fromUtf8("нет прав"))) return 4;
                if (!notice.contains(QString::fromLatin1(c.named))) return 5;
                if (reader.UserDataSet.totalRowCount() != 1) return 6;
                return 0;
            },
            [&] {
                ArchiveData owner;
                QString error;
                ownerWrote = owner.OpenArchive(folder(), &error) && !owner.isReadOnly();
                addPatient(owner, "Борис");
                ownerWrote = ownerWrote && owner.SaveArchive(&error);
            });
        EXPECT_EQ(seen, 0);
        EXPECT_TRUE(ownerWrote) << "the owner is not locked out by the reader";
        EXPECT_EQ(rowsOf(archive::kUserFile), 2);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        for (const char* f : kFiles)
            QFile::remove(dir.path(f));
        QFile::remove(lockFile());
    }
}

// One's own archive reached through a second mount of its folder is still one's own: it
// stays writable and held, and another program finds it taken by either way.
TEST_F(ArchiveLocks, ReopeningTheOwnFolderThroughABindMountKeepsItWritableAndHeld) {
    makeArchive();
    TestDir mountPoint;
    const QByteArray target = QFile::encodeName(mountPoint.path());
    if (::geteuid() != 0 || ::mount(QFile::encodeName(dir.path()).constData(), target.constData(),
                                    nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no folder can be mounted here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{target};
    const QString other = mountPoint.path() + "/";
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder()));
    for (const QString& way : {other, folder(), other}) {
        SCOPED_TRACE(way.toStdString());
        QString error;
        ASSERT_TRUE(a.OpenArchive(way, &error)) << error.toStdString();
        EXPECT_FALSE(a.isReadOnly());
        EXPECT_TRUE(a.OpenNotices.isEmpty());
        for (const QString& second : {other, folder()}) {
            ArchiveData b;
            ASSERT_TRUE(b.OpenArchive(second));
            EXPECT_TRUE(b.isReadOnly());
        }
    }
    addPatient(a, "Борис");
    QString error;
    EXPECT_TRUE(a.SaveArchive(&error)) << error.toStdString();
}

// A second program that opens the archive read-only changes no byte of the holder's files,
// even where it finds the files without the indexes that the holder would make.
TEST_F(ArchiveLocks, AReadOnlyOpenWritesNothingIntoTheHoldersFiles) {
    makeArchive();
    ArchiveData holder;
    ASSERT_TRUE(holder.OpenArchive(folder()));
    for (const char* f : kFiles) {
        SqliteDb db;
        ASSERT_TRUE(db.open(dir.path(f), SqliteDb::Mode::ReadWrite));
        QStringList indexes;
        {
            SqliteStatement st(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                   "name LIKE 'dataset_rows_%'");
            while (st.step() == SQLITE_ROW)
                indexes << st.columnText(0);
        }
        for (const QString& ix : indexes)
            ASSERT_TRUE(db.exec(("DROP INDEX " + ix).toUtf8().constData()));
    }
    auto contents = [&] {
        QStringList sums;
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(dir.path(f));
            file.open(QIODevice::ReadOnly);
            sums << f + QLatin1Char(' ') +
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        return sums;
    };
    const QStringList before = contents();
    {
        ArchiveData reader;
        ASSERT_TRUE(reader.OpenArchive(folder()));
        ASSERT_TRUE(reader.isReadOnly());
        reader.UserDataSet.first();
        EXPECT_EQ(reader.RegDataSet.totalRowCount(), 1);
        EXPECT_EQ(reader.WaveDataSet.totalRowCount(), 12);
        EXPECT_EQ(NextId(reader.RegDataSet), 2);
        // The background check of the files has had its turn too.
        DatasetFileCheck check({dir.path(archive::kUserFile)});
        EXPECT_TRUE(check.wait().isEmpty());
    }
    EXPECT_EQ(contents(), before);
}

TEST_F(ArchiveLocks, ReopeningTheOwnFolderThroughALinkKeepsItWritableAndHeld) {
    makeArchive();
    TestDir elsewhere;
    const QString link = elsewhere.path("archive-link");
    const QString chain = elsewhere.path("link-to-link");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    ASSERT_TRUE(QFile::link(link, chain));
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder()));
    for (const QString& way : {link + "/", chain + "/./", folder()}) {
        SCOPED_TRACE(way.toStdString());
        QString error;
        ASSERT_TRUE(a.OpenArchive(way, &error)) << error.toStdString();
        EXPECT_FALSE(a.isReadOnly());
        EXPECT_TRUE(a.OpenNotices.isEmpty());
        // Still held: another program, by either name, finds it taken.
        ArchiveData b;
        ASSERT_TRUE(b.OpenArchive(link + "/"));
        EXPECT_TRUE(b.isReadOnly());
    }
    addPatient(a, "Борис");
    QString error;
    EXPECT_TRUE(a.SaveArchive(&error)) << error.toStdString();
}

TEST_F(ArchiveLocks, AConflictAcrossFilesIsCaughtWithoutTheLock) {
    // Program A deletes a patient without registrations (the patient file alone changes);
    // program B adds a registration to him (the registration and wave files alone change).
    // Whichever saves second is refused, so no registration is left without its patient.
    for (const bool deleterFirst : {true, false}) {
        SCOPED_TRACE(deleterFirst ? "the deletion saved first" : "the registration saved first");
        {
            ArchiveData made;
            ASSERT_TRUE(made.OpenArchive(folder()));
            addPatient(made, "Анна");
            ASSERT_TRUE(made.SaveArchive());
        }
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        // The lock defeated: its file deleted while held, so B makes and takes a new one.
        ASSERT_TRUE(QFile::remove(lockFile()));
        ArchiveData b;
        ASSERT_TRUE(b.OpenArchive(folder()));
        ASSERT_FALSE(b.isReadOnly());

        a.UserDataSet.first();
        ASSERT_TRUE(a.UserDataSet.deleteRecord());
        b.UserDataSet.first();
        addRegistration(b, 45100.5);

        ArchiveData& first = deleterFirst ? a : b;
        ArchiveData& second = deleterFirst ? b : a;
        QString error;
        ASSERT_TRUE(first.SaveArchive(&error)) << error.toStdString();
        EXPECT_FALSE(second.SaveArchive(&error));
        EXPECT_TRUE(error.contains(QString::fromUtf8("другой программой"))) << error.toStdString();
        EXPECT_TRUE(second.hasUnsavedChanges()) << "the refused changes stay in memory";

        EXPECT_EQ(rowsOf(archive::kUserFile), deleterFirst ? 0 : 1);
        EXPECT_EQ(rowsOf(archive::kRegFile), deleterFirst ? 0 : 1);
        EXPECT_EQ(rowsOf(archive::kWaveFile), deleterFirst ? 0 : 12);
        for (const char* f : kFiles)
            QFile::remove(dir.path(f));
    }
}

TEST_F(ArchiveLocks, TheLargestSaveCountStartsOverAndStillCatchesAnotherWriter) {
    makeArchive();
    const QString users = dir.path(archive::kUserFile);
    setMeta(users, "generation", QStringLiteral("9223372036854775807"));
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        ASSERT_TRUE(QFile::remove(lockFile()));
        ArchiveData b; // has loaded the same largest count
        ASSERT_TRUE(b.OpenArchive(folder()));
        addPatient(a, "Борис");
        QString error;
        ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
        EXPECT_EQ(metaValue(users, "generation"), QStringLiteral("1"));
        addPatient(a, "Вера");
        ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
        EXPECT_EQ(metaValue(users, "generation"), QStringLiteral("2"));
        addPatient(b, "Глеб");
        EXPECT_FALSE(b.SaveArchive(&error)) << "another count than the one loaded";
        EXPECT_EQ(rowsOf(archive::kUserFile), 3);
    }
    // A count that is no number from 0 up reads as 0; the next save makes it whole.
    for (const char* crafted : {"-5", "x", "-9223372036854775808", ""}) {
        SCOPED_TRACE(crafted);
        setMeta(users, "generation", QString::fromLatin1(crafted));
        ArchiveData d;
        QString error;
        ASSERT_TRUE(d.OpenArchive(folder(), &error)) << error.toStdString();
        addPatient(d, "Дарья");
        ASSERT_TRUE(d.SaveArchive(&error)) << error.toStdString();
        EXPECT_EQ(metaValue(users, "generation"), QStringLiteral("1"));
    }
}

TEST_F(ArchiveLocks, NamesThatAreNoPlainFilesAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"a pipe", makeFifo},
        {"a link to nothing",
         [](const QString& path) { return QFile::link(path + QStringLiteral(".gone"), path); }},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeArchive();
        const QString reg = dir.path(archive::kRegFile);
        ASSERT_TRUE(QFile::remove(reg));
        ASSERT_TRUE(c.make(reg));
        const QFileInfo before(reg);
        ArchiveData a;
        QString error;
        EXPECT_FALSE(a.OpenArchive(folder(), &error));
        EXPECT_TRUE(error.contains(archive::kRegFile)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8("не файл")) ||
                    error.contains(QString::fromUtf8("ссылка")))
            << error.toStdString();
        EXPECT_FALSE(a.isOpen());
        const QFileInfo after(reg);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_FALSE(QFileInfo::exists(reg + QStringLiteral(".gone")))
            << "nothing made at the link's target";

        // A registration file to import under that kind of name is refused unopened too.
        TPulseBuffer buffer;
        EXPECT_FALSE(buffer.LoadText(reg, &error));
        EXPECT_EQ(error.count(archive::kRegFile), 1) << error.toStdString();

        QFileInfo(reg).isDir() ? QDir(reg).removeRecursively() : QFile::remove(reg);
        for (const char* f : kFiles)
            QFile::remove(dir.path(f));
    }
}

} // namespace
