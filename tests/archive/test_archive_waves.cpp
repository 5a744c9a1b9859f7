// Wave rows read per registration: an edit survives moving away and back and a save, and a
// copy of the archive keeps the registrations and waves it was made with.
#include "archive/recording_store.h"
#include "core/wave/pulswavepacket.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace {

struct ArchiveWaves : ::testing::Test {
    TestDir dir;
    ArchiveData a;
    QString folder() const { return dir.path() + "/"; }
    int patient = 0;
    void SetUp() override {
        QString error;
        ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
        patient = addPatient(a, "Волков");
        for (int r = 0; r < 3; ++r)
            addRegistration(a, 45000 + r);
        ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();
        // From the file, as after a start of the program.
        ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    }
    static void onRegistration(ArchiveData& x, int regId) {
        ASSERT_TRUE(x.RegDataSet.locate("ID", {regId}));
        ASSERT_EQ(x.WaveDataSet.recordCount(), 12);
    }
    static double sample(ArchiveData& x, int channel, int i) {
        EXPECT_TRUE(x.WaveDataSet.locate("CHANNEL", {channel}));
        return x.WaveDataSet.field(QStringLiteral("Y%1").arg(i)).asDouble();
    }
};

TEST_F(ArchiveWaves, AnEditedWaveRowIsSeenAfterMovingAwayAndAfterReopening) {
    onRegistration(a, 2);
    ASSERT_TRUE(a.WaveDataSet.locate("CHANNEL", {3}));
    a.WaveDataSet.edit();
    a.WaveDataSet.field(u"Y5").setDouble(-77.25);
    ASSERT_TRUE(a.WaveDataSet.post());
    onRegistration(a, 1);
    EXPECT_EQ(sample(a, 3, 5), 2 * 1000 + 5 * 0.5);
    onRegistration(a, 2);
    EXPECT_EQ(sample(a, 3, 5), -77.25);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 36);
    QString error;
    ASSERT_TRUE(a.SaveArchive(&error)) << error.toStdString();

    ArchiveData c; // a second program, reading
    ASSERT_TRUE(c.OpenArchive(folder(), &error)) << error.toStdString();
    onRegistration(c, 2);
    EXPECT_EQ(sample(c, 3, 5), -77.25);
    EXPECT_EQ(sample(c, 3, 6), 2 * 1000 + 6 * 0.5);
    onRegistration(c, 3);
    EXPECT_EQ(sample(c, 3, 5), 2 * 1000 + 5 * 0.5);
    // And the program itself after a restart.
    ASSERT_TRUE(a.OpenArchive(folder(), &error)) << error.toStdString();
    onRegistration(a, 2);
    EXPECT_EQ(sample(a, 3, 5), -77.25);
}

TEST_F(ArchiveWaves, ACopyOfTheArchiveKeepsWhatItWasMadeWith) {
    // A window's snapshot: its own patients, registrations and waves, linked as the archive's.
    auto users = a.UserDataSet.clone();
    auto regs = a.RegDataSet.clone();
    auto waves = a.WaveDataSet.clone();
    regs->setMasterLink(users.get(), "ID", "ID_USER");
    waves->setMasterLink(regs.get(), "ID;ID_USER", "ID_REG;ID_USER");
    ASSERT_TRUE(regs->locate("ID", {1}));
    EXPECT_EQ(waves->recordCount(), 12);

    // The archive drops registration 3 and stores a new recording, which takes ID 3 again.
    onRegistration(a, 3);
    ASSERT_TRUE(a.RegDataSet.deleteRecord());
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> y(128, 5000.0 + k);
        p.SetChannel(y.data(), 128, 0.9, k);
    }
    p.Created = 46000;
    p.Type = QStringLiteral("Ce-May 12");
    const SaveRecordingResult saved = SaveRecording(a, p, patient, 0);
    ASSERT_EQ(saved.outcome, SaveOutcome::Saved) << saved.error.toStdString();
    ASSERT_EQ(saved.regId, 3);
    onRegistration(a, 3);
    EXPECT_EQ(sample(a, 1, 0), 5000.0);

    ASSERT_TRUE(regs->locate("ID", {3}));
    EXPECT_EQ(regs->field(u"CREATED").asDouble(), 45002);
    ASSERT_EQ(waves->recordCount(), 12);
    ASSERT_TRUE(waves->locate("CHANNEL", {1}));
    EXPECT_EQ(waves->field(u"Y0").asDouble(), 0.0);
    ASSERT_TRUE(waves->locate("CHANNEL", {12}));
    EXPECT_EQ(waves->field(u"Y1").asDouble(), 11 * 1000 + 0.5);
    EXPECT_EQ(waves->totalRowCount(), 36);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 36);
}

} // namespace
