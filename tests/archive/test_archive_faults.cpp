// The archive against files no program of ours wrote: crafted identifiers and a lost file.
#include "archive/pulse_buffer.h"
#include "archive/recording_store.h"
#include "core/wave/pulswavepacket.h"
#include "platform/datasets/dataset_file.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/archive/archive_fixture.h"
#include "tests/archive/pulse_fixture.h"
#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <vector>

namespace {

TPulsWavePacket recording() {
    TPulsWavePacket p;
    std::vector<double> y(128, 1.5);
    for (int k = 0; k < 12; ++k)
        p.SetChannel(y.data(), int(y.size()), 0.8, k);
    p.Created = 46000.5;
    p.Type = QStringLiteral("Ce-May 12");
    return p;
}

// Runs one statement on a dataset file behind the program's back.
void tamper(const QString& path, const char* sql) {
    SqliteDb db;
    ASSERT_TRUE(db.open(path, SqliteDb::Mode::ReadWrite));
    ASSERT_TRUE(db.exec(sql)) << db.errorText().toStdString();
}

struct ArchiveFaults : ::testing::Test {
    TestDir dir;
    QString folder() const { return dir.path() + "/"; }
    // One patient with one registration of 12 wave rows, saved.
    void makeArchive() { ASSERT_TRUE(makeOnePatientArchive(folder())); }
};

TEST_F(ArchiveFaults, IdsThatCannotBeIntegersRefuseTheFile) {
    struct Case {
        const char* file;
        const char* sql;
        const char* why;
    };
    const Case cases[] = {
        {archive::kUserFile, "UPDATE dataset_rows SET f0 = 1e300", "в поле ID значение"},
        {archive::kUserFile, "UPDATE dataset_rows SET f0 = 2147483648", "2147483648"},
        {archive::kRegFile, "UPDATE dataset_rows SET f0 = 2.5", "2.5"},
        {archive::kWaveFile, "UPDATE dataset_rows SET f1 = -3e9 WHERE rid = 1", "в поле ID_REG"},
        {archive::kRegFile, "UPDATE dataset_rows SET rid = 9223372036854775807", "номер строки"},
        // A file written before the check kept its own index of such values.
        {archive::kWaveFile,
         "DROP INDEX dataset_rows_f1_beyond_int32; UPDATE dataset_rows SET f1 = 2.5 WHERE rid = 1",
         "в поле ID_REG"},
        // An index of that name that leaves such values out is not trusted.
        {archive::kRegFile,
         "DROP INDEX dataset_rows_f1_beyond_int32; CREATE INDEX dataset_rows_f1_beyond_int32 ON "
         "dataset_rows(f1) WHERE 0; UPDATE dataset_rows SET f1 = 4e9",
         "в поле ID_USER"},
    };
    for (const Case& c : cases) {
        makeArchive();
        tamper(dir.path(c.file), c.sql);
        ArchiveData b;
        QString error;
        EXPECT_FALSE(b.OpenArchive(folder(), &error)) << c.sql;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.why))) << error.toStdString();
        EXPECT_FALSE(b.isOpen());
        for (const char* f : {archive::kUserFile, archive::kRegFile, archive::kWaveFile,
                              archive::kHistoryFile})
            QFile::remove(dir.path(f));
    }
}

TEST_F(ArchiveFaults, TheLargestIdLeavesNoneAndNothingIsStoredTwice) {
    makeArchive();
    tamper(dir.path(archive::kUserFile), "UPDATE dataset_rows SET f0 = 2147483647");
    tamper(dir.path(archive::kRegFile), "UPDATE dataset_rows SET f0 = 2147483647");
    tamper(dir.path(archive::kWaveFile), "UPDATE dataset_rows SET f1 = 2147483647");
    ArchiveData a;
    QString error;
    ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    EXPECT_EQ(NextId(a.UserDataSet), 0);
    EXPECT_EQ(NextId(a.RegDataSet), 0);

    const SaveRecordingResult r = SaveRecording(a, recording(), 2147483647, 0);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 1);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 12);

    TPulseBuffer buffer;
    buffer.SetArchive(a);
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    EXPECT_FALSE(buffer.PasteAsPatient());
    EXPECT_FALSE(buffer.PasteAsRegistration());
    EXPECT_EQ(a.UserDataSet.totalRowCount(), 1);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 1);
}

TEST_F(ArchiveFaults, ALostRegistrationFileIsToldAndItsWaveRowsAdoptNoNewRegistration) {
    makeArchive();
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        EXPECT_TRUE(a.OpenNotices.isEmpty()) << "a whole archive has nothing to tell";
    }
    ASSERT_TRUE(QFile::remove(dir.path(archive::kRegFile)));
    ASSERT_TRUE(QFile::remove(dir.path(archive::kUserFile)));
    ArchiveData a;
    QString error;
    ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    ASSERT_EQ(a.OpenNotices.size(), 2);
    EXPECT_TRUE(a.OpenNotices.join('\n').contains(archive::kRegFile));
    EXPECT_TRUE(a.OpenNotices.join('\n').contains(archive::kUserFile));
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 0);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 12);

    // The orphaned wave rows keep their patient and registration IDs to themselves.
    EXPECT_EQ(NextId(a.UserDataSet), 2);
    EXPECT_EQ(NextId(a.RegDataSet), 2);
    const int uid = addPatient(a, "Борис");
    EXPECT_EQ(uid, 2);
    const SaveRecordingResult r = SaveRecording(a, recording(), uid, 0);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved) << r.error.toStdString();
    EXPECT_EQ(r.regId, 2);
    EXPECT_EQ(a.WaveDataSet.recordCount(), 12) << "only the new registration's own rows";
}

TEST_F(ArchiveFaults, AStoredOrderNamingAMissingRowHidesNoPatient) {
    makeArchive();
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        addPatient(a, "Борис");
        ASSERT_TRUE(a.SaveArchive());
    }
    // Unique ids, as many as the rows, but Анна's (the first) replaced by one of nobody.
    tamper(dir.path(archive::kUserFile),
           "UPDATE dataset_order SET rids = CAST(X'3F420F0000000000' || substr(rids, 9) AS BLOB)");
    auto names = [](ArchiveData& a) {
        QStringList out;
        for (a.UserDataSet.first(); !a.UserDataSet.eof(); a.UserDataSet.next())
            out << a.UserDataSet.field(u"NAME1").asString();
        return out;
    };
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        EXPECT_EQ(names(a), (QStringList{"Анна", "Борис"}));
        a.UserDataSet.first();
        EXPECT_EQ(a.RegDataSet.recordCount(), 1) << "with her registration";
        addPatient(a, "Вера");
        ASSERT_TRUE(a.SaveArchive());
    }
    // The save stored a true order again: the next open uses it.
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder()));
    EXPECT_TRUE(a.UserDataSet.hasUnreadRows());
    EXPECT_EQ(names(a), (QStringList{"Анна", "Борис", "Вера"}));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST_F(ArchiveFaults, ATruncatedFileIsRefusedByName) {
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        addPatient(a, "Анна");
        for (int r = 0; r < 40; ++r)
            addRegistration(a, 45000.5 + r);
        ASSERT_TRUE(a.SaveArchive());
    }
    const QByteArray whole = fileBytes(dir.path(archive::kWaveFile));
    ASSERT_GT(whole.size(), 8 * 4096);
    // Cut at a page boundary and inside a page: both short of what the header says.
    for (const qsizetype size : {whole.size() / 2 / 4096 * 4096, whole.size() - 100}) {
        writeBytes(dir.path(archive::kWaveFile), whole.left(size));
        ArchiveData b;
        QString error;
        EXPECT_FALSE(b.OpenArchive(folder(), &error)) << size;
        EXPECT_TRUE(error.contains(archive::kWaveFile)) << error.toStdString();
        EXPECT_TRUE(error.contains("короче")) << error.toStdString();
        EXPECT_EQ(fileBytes(dir.path(archive::kWaveFile)), whole.left(size)) << "untouched";
    }
    writeBytes(dir.path(archive::kWaveFile), whole);
    ArchiveData c;
    ASSERT_TRUE(c.OpenArchive(folder()));
    EXPECT_EQ(c.WaveDataSet.totalRowCount(), 480);
}

TEST_F(ArchiveFaults, DamageFoundAfterTheOpenIsToldOnceAndRefusesSaves) {
    makeArchive();
    // A free-page list that points at the first page: every row still reads, but the next
    // write would take pages that are in use.
    QByteArray bytes = fileBytes(dir.path(archive::kRegFile));
    ASSERT_GT(bytes.size(), 100);
    qToBigEndian<quint32>(1, bytes.data() + 32);
    qToBigEndian<quint32>(3, bytes.data() + 36);
    writeBytes(dir.path(archive::kRegFile), bytes);

    {
        // The notice comes once the background check is through, and only once.
        ArchiveData a;
        QString error;
        ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
        EXPECT_EQ(a.RegDataSet.totalRowCount(), 1);
        QString notice;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (notice.isEmpty() && std::chrono::steady_clock::now() < until) {
            notice = a.TakeDamageNotice();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(notice.contains(archive::kRegFile)) << notice.toStdString();
        EXPECT_TRUE(a.TakeDamageNotice().isEmpty());
    }
    // A save waits for the check and writes nothing into a damaged archive.
    ArchiveData a;
    QString error;
    ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    addRegistration(a, 45200.5);
    EXPECT_FALSE(a.SaveArchive(&error));
    EXPECT_TRUE(error.contains(archive::kRegFile)) << error.toStdString();
    EXPECT_EQ(fileBytes(dir.path(archive::kRegFile)), bytes) << "nothing written into it";
    EXPECT_TRUE(a.TakeDamageNotice().isEmpty()) << "the failed save has told it already";
    EXPECT_FALSE(a.SaveArchive(&error)) << "and stays refused";
}

TEST_F(ArchiveFaults, MessagesNameTheRightFileAndTheRealReason) {
    makeArchive();
    {
        // A file another program has locked is locked, not foreign.
        SqliteDb holder;
        ASSERT_TRUE(holder.open(dir.path(archive::kRegFile), SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        ArchiveData a;
        QString error;
        EXPECT_FALSE(a.OpenArchive(folder(), &error));
        EXPECT_TRUE(error.contains(archive::kRegFile)) << error.toStdString();
        EXPECT_TRUE(error.contains("заблокирован")) << error.toStdString();
        EXPECT_FALSE(error.contains("не файл набора данных")) << error.toStdString();
    }
    {
        // A lock on one of the files a save writes together is told against that file.
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        addPatient(a, "Борис");
        addRegistration(a, 45100.5);
        SqliteDb holder;
        ASSERT_TRUE(holder.open(dir.path(archive::kWaveFile), SqliteDb::Mode::ReadWrite));
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        QString error;
        EXPECT_FALSE(a.SaveArchive(&error));
        EXPECT_TRUE(error.contains(archive::kWaveFile)) << error.toStdString();
        EXPECT_TRUE(error.contains("заблокирован")) << error.toStdString();
        holder.exec("ROLLBACK");
        EXPECT_TRUE(a.SaveArchive(&error)) << error.toStdString();
    }
    // A dropped column of the rows is told as damage, in a file read whole and in one
    // read as the view asks.
    for (const char* file : {archive::kUserFile, archive::kRegFile}) {
        const QByteArray before = fileBytes(dir.path(file));
        tamper(dir.path(file), "ALTER TABLE dataset_rows DROP COLUMN f3");
        ArchiveData a;
        QString error;
        EXPECT_FALSE(a.OpenArchive(folder(), &error)) << file;
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8("повреждён"))) << error.toStdString();
        EXPECT_FALSE(error.contains("not an error")) << error.toStdString();
        writeBytes(dir.path(file), before);
    }
    // A missing table is named, not "not an error".
    tamper(dir.path(archive::kHistoryFile), "DROP TABLE dataset_fields");
    ArchiveData a;
    QString error;
    EXPECT_FALSE(a.OpenArchive(folder(), &error));
    EXPECT_TRUE(error.contains(archive::kHistoryFile)) << error.toStdString();
    EXPECT_TRUE(error.contains("dataset_fields")) << error.toStdString();
    EXPECT_FALSE(error.contains("not an error")) << error.toStdString();
}

// The second program: this test executable started afresh, running only the test below,
// which opens the folder named in its environment and reports through its exit code:
// 20 opened read-only with a notice and refused to save; 21 opened for writing; 22 failed
// (none of them 0, so that a run that skipped the test never passes for one).
// A fresh process, not a bare fork: a forked child would inherit SQLite's locks in
// whatever state the parent's background file check held them.
constexpr const char* kSecondProgramFolder = "PULSE_TEST_SECOND_PROGRAM_FOLDER";

TEST(ArchiveSecondProgram, OpensTheFolderOfTheFirst) {
    const QByteArray folder = qgetenv(kSecondProgramFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "runs only as the second program of another test";
    ArchiveData b;
    if (!b.OpenArchive(QString::fromUtf8(folder))) _exit(22);
    if (!b.isReadOnly()) _exit(21);
    addPatient(b, "Второй");
    QString error;
    const bool refused = !b.SaveArchive(&error) && !error.isEmpty();
    _exit(refused && b.OpenNotices.size() == 1 ? 20 : 23);
}

int secondProgram(const QString& folder) {
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string filter = "--gtest_filter=ArchiveSecondProgram.OpensTheFolderOfTheFirst";
    const std::string env = std::string(kSecondProgramFolder) + "=" + folder.toStdString();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ArchiveFaults, ASecondProgramOnTheFolderOpensReadOnly) {
    makeArchive();
    {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        EXPECT_FALSE(a.isReadOnly());
        addPatient(a, "Первый");
        EXPECT_EQ(secondProgram(folder()), 20);
        // The first program's save goes through, and nothing of the second one's is there.
        QString error;
        ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
        EXPECT_EQ(a.UserDataSet.totalRowCount(), 2);
        // Reopening the folder it holds keeps it writable.
        ASSERT_TRUE(a.OpenArchive(folder()));
        EXPECT_FALSE(a.isReadOnly());
        EXPECT_EQ(secondProgram(folder()), 20);
    }
    // Closed, the folder is free again.
    EXPECT_EQ(secondProgram(folder()), 21);
    ArchiveData c;
    ASSERT_TRUE(c.OpenArchive(folder()));
    EXPECT_EQ(c.UserDataSet.totalRowCount(), 2);
}

TEST_F(ArchiveFaults, ASaveRefusesAFileChangedSinceItWasOpened) {
    makeArchive();
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder()));
    addPatient(a, "Борис");
    addRegistration(a, 45100.5);
    // Someone writes the registrations behind the lock's back (another machine on a
    // shared folder, a copy put back).
    {
        Dataset other;
        ASSERT_TRUE((other.setFileName(dir.path(archive::kRegFile)), other.open()));
        other.append();
        other.field(u"ID").setInt(2);
        other.field(u"ID_USER").setInt(1);
        ASSERT_TRUE(other.post());
        ASSERT_TRUE(other.save()) << other.lastError().toStdString();
    }
    QString error;
    EXPECT_FALSE(a.SaveArchive(&error));
    EXPECT_TRUE(error.contains(archive::kRegFile)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8("другой программой"))) << error.toStdString();
    // All files or none: the other registration stays, and neither the patient nor the
    // registration of this program went to disk; its changes stay in memory.
    auto rowsOf = [&](const char* file) {
        DatasetContent content;
        QString e;
        EXPECT_TRUE(DatasetStorage::read(dir.path(file), &content, &e)) << e.toStdString();
        return int(content.rows.size());
    };
    EXPECT_EQ(rowsOf(archive::kUserFile), 1);
    EXPECT_EQ(rowsOf(archive::kRegFile), 2);
    EXPECT_EQ(rowsOf(archive::kWaveFile), 12);
    EXPECT_TRUE(a.hasUnsavedChanges());
}

} // namespace
