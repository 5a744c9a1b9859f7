// The archive against files no program of ours wrote: crafted identifiers and a lost file.
#include "archive/pulse_buffer.h"
#include "archive/recording_store.h"
#include "core/wave/pulswavepacket.h"
#include "platform/datasets/sqlite_db.h"
#include "tests/archive/archive_fixture.h"
#include "tests/archive/pulse_fixture.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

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
    void makeArchive() {
        ArchiveData a;
        ASSERT_TRUE(a.OpenArchive(folder()));
        addPatient(a, "Анна");
        addRegistration(a, 45000.5);
        ASSERT_TRUE(a.SaveArchive());
    }
};

TEST_F(ArchiveFaults, IdsThatCannotBeIntegersRefuseTheFile) {
    struct Case {
        const char* file;
        const char* sql;
        const char* why;
    };
    const Case cases[] = {
        {archive::kUserFile, "UPDATE dataset_rows SET f0 = 1e300", "field ID holds"},
        {archive::kUserFile, "UPDATE dataset_rows SET f0 = 2147483648", "2147483648"},
        {archive::kRegFile, "UPDATE dataset_rows SET f0 = 2.5", "2.5"},
        {archive::kWaveFile, "UPDATE dataset_rows SET f1 = -3e9 WHERE rid = 1", "field ID_REG"},
        {archive::kRegFile, "UPDATE dataset_rows SET rid = 9223372036854775807", "row id"},
    };
    for (const Case& c : cases) {
        makeArchive();
        tamper(dir.path(c.file), c.sql);
        ArchiveData b;
        QString error;
        EXPECT_FALSE(b.OpenArchive(folder(), &error)) << c.sql;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.why))) << error.toStdString();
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

} // namespace
