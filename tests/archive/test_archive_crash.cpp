// A save killed at any moment leaves the four archive files as they were before it or as
// they are after it, never a registration without its wave rows.
#include "platform/datasets/sqlite_db.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Counts {
    int users, regs, waves;
};

Counts reopenAndCheck(const QString& folder) {
    // The killed save's program held the folder; the next one to hold it rolls its journal
    // back. Here the test itself still holds it, so it does that part: a read-only open
    // leaves the files as they are.
    for (const char* f : {archive::kUserFile, archive::kRegFile, archive::kWaveFile,
                          archive::kHistoryFile}) {
        SqliteDb db;
        if (db.open(folder + QString::fromLatin1(f), SqliteDb::Mode::ReadWrite))
            db.exec("SELECT count(*) FROM dataset_meta");
    }
    ArchiveData b;
    QString error;
    EXPECT_TRUE(b.OpenArchive(folder, &error)) << error.toStdString();
    Counts c{b.UserDataSet.totalRowCount(), b.RegDataSet.totalRowCount(),
             b.WaveDataSet.totalRowCount()};
    // Every registration has exactly its 12 wave rows.
    int regsSeen = 0;
    for (b.UserDataSet.first(); !b.UserDataSet.eof(); b.UserDataSet.next())
        for (b.RegDataSet.first(); !b.RegDataSet.eof(); b.RegDataSet.next()) {
            ++regsSeen;
            EXPECT_EQ(b.WaveDataSet.recordCount(), 12);
        }
    EXPECT_EQ(regsSeen, c.regs);
    return c;
}

TEST(ArchiveCrash, KilledSaveLeavesBeforeOrAfter) {
    TestDir dir;
    const QString folder = dir.path() + "/";
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder));
    for (int p = 0; p < 20; ++p) {
        addPatient(a, QStringLiteral("P%1").arg(p));
        for (int r = 0; r < 10; ++r)
            addRegistration(a, 45000 + r);
    }
    ASSERT_TRUE(a.SaveArchive());
    const Counts before{20, 200, 2400};
    // A large pending save: new registrations for every patient, and patient changes.
    for (a.UserDataSet.first(); !a.UserDataSet.eof(); a.UserDataSet.next()) {
        for (int r = 0; r < 30; ++r)
            addRegistration(a, 46000 + r);
        a.UserDataSet.edit();
        a.UserDataSet.field(u"MODIFIED").setDouble(46100);
        a.UserDataSet.post();
    }
    const Counts after{20, 800, 9600};

    const QString journal = dir.path(archive::kUserFile) + "-journal";
    const char* files[] = {archive::kUserFile, archive::kRegFile, archive::kWaveFile,
                           archive::kHistoryFile};
    TestDir backup;
    for (const char* f : files)
        ASSERT_TRUE(QFile::copy(dir.path(f), backup.path(f)));
    auto restore = [&]() {
        for (const char* f : files) {
            QFile::remove(dir.path(f));
            ASSERT_TRUE(QFile::copy(backup.path(f), dir.path(f)));
        }
    };
    // Runs the save in a child and kills it killAfter into the save (never when negative);
    // returns whether the kill ended it, and how long the save ran.
    auto runChild = [&](std::chrono::microseconds killAfter, double* ranUs) {
        const pid_t pid = fork();
        EXPECT_GE(pid, 0);
        if (pid == 0) _exit(a.SaveArchive() ? 0 : 1); // never returns into the test
        int status = 0;
        bool done = false;
        while (!QFile::exists(journal) && !done) {
            done = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        const auto start = std::chrono::steady_clock::now();
        if (!done && killAfter.count() >= 0) {
            std::this_thread::sleep_for(killAfter);
            kill(pid, SIGKILL);
        }
        if (!done) waitpid(pid, &status, 0);
        *ranUs = double(std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count());
        return WIFSIGNALED(status);
    };

    // First a save left alone, to learn how long one takes here.
    double full = 0;
    EXPECT_FALSE(runChild(std::chrono::microseconds(-1), &full));
    Counts c = reopenAndCheck(folder);
    EXPECT_EQ(c.regs, after.regs);
    EXPECT_EQ(c.waves, after.waves);
    restore();

    int killedMidway = 0, outcomesBefore = 0, outcomesAfter = 0;
    for (double fraction : {0.0, 0.2, 0.5, 0.8, 0.9, 0.95, 1.0, 1.05}) {
        double ran = 0;
        killedMidway += runChild(std::chrono::microseconds(qint64(full * fraction)), &ran);
        c = reopenAndCheck(folder);
        EXPECT_EQ(c.users, 20);
        const bool isBefore = c.regs == before.regs && c.waves == before.waves;
        const bool isAfter = c.regs == after.regs && c.waves == after.waves;
        EXPECT_TRUE(isBefore || isAfter) << "regs " << c.regs << " waves " << c.waves;
        outcomesBefore += isBefore;
        outcomesAfter += isAfter;
        if (isAfter) restore();
    }
    EXPECT_GT(killedMidway, 0);
    EXPECT_GT(outcomesBefore, 0) << "no kill landed before the commit";
    RecordProperty("killed", killedMidway);
    RecordProperty("before", outcomesBefore);
    RecordProperty("after", outcomesAfter);
}

} // namespace
