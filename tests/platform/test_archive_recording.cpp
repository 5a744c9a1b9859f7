// Storing a recording under its patient and loading it back in the analyses' order.
#include "archive_fixture.h"
#include "core/channelorder.h"
#include "core/daytime.h"
#include "platform/archive_recording.h"
#include "support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Slot k holds k * 1000 + i; slot 4 holds 120 samples only.
TPulsWavePacket recording(double created, const QString& type = "Ce-May 12") {
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        // Slot 4 is eight samples short of the 128 that the other slots have, to show what storing
        // does with an incomplete channel.
        std::vector<double> v(k == 4 ? 120 : 128);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = k * 1000 + double(i);
        // The period differs from slot to slot and has more than six decimals, so both a mixed-up
        // channel and the rounding show after loading.
        p.SetChannel(v.data(), int(v.size()), 0.8123456789 + k * 0.01, k);
    }
    p.Created = created;
    p.Type = type;
    p.Id_Sensor = "VEZ-00042";
    return p;
}

struct Recording : ::testing::Test {
    // Declared before the archive and so destroyed after it: the directory outlives the object
    // that works in it.
    TestDir dir;
    ArchiveData a;
    int man = 0, woman = 0;
    void SetUp() override {
        ASSERT_TRUE(a.OpenArchive(dir.path() + "/"));
        man = addPatient(a, "Иванов", "Иван", "Иванович");
        woman = addPatient(a, "Петрова", "Анна");
        // Edits the current row, which is the patient added last, so the gender and birth date go
        // to the woman. The man keeps his defaults.
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.field(u"BORN").setDouble(daytime::fromDate(QDate(1980, 3, 10)));
        a.UserDataSet.post();
    }
    // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
    void storeFor(int patient, const TPulsWavePacket& p) {
        QString error;
        ASSERT_EQ(SaveRecording(a, p, patient, &error), SaveRecordingOutcome::Saved)
            << error.toStdString();
    }
};

TEST_F(Recording, StoredUnderTheGivenPatientAndLeftCurrent) {
    // Puts the cursor on the other patient first, to prove that storing goes by the id it is given
    // and not by the current row.
    a.UserDataSet.locate("ID", {woman});
    storeFor(man, recording(45100.25));
    EXPECT_EQ(a.UserDataSet.field(u"ID").asInt(), man);
    EXPECT_EQ(a.UserDataSet.field(u"MODIFIED").asDouble(), 45100.25);
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), 1);
    EXPECT_EQ(a.RegDataSet.field(u"TYPE").asString(), "Ce-May 12");
    EXPECT_EQ(a.RegDataSet.field(u"ID_SENSOR").asString(), "VEZ-00042");
    ASSERT_EQ(a.WaveDataSet.recordCount(), 12);
    for (a.WaveDataSet.first(); !a.WaveDataSet.eof(); a.WaveDataSet.next()) {
        const int c = a.WaveDataSet.field(u"CHANNEL").asInt();
        // Channels count from 1, so slot 4 is channel 5. The row ids match the channel numbers
        // because these are the first twelve rows of the table.
        EXPECT_EQ(a.WaveDataSet.field(u"ID").asInt(), c);
        EXPECT_EQ(a.WaveDataSet.field(u"ID_USER").asInt(), man);
        EXPECT_EQ(a.WaveDataSet.field(u"CREATED").asDouble(), 45100.25);
        // Channel 5 had 120 samples: period kept, samples null.
        EXPECT_EQ(a.WaveDataSet.field(u"Y0").isNull(), c == 5) << c;
        EXPECT_EQ(a.WaveDataSet.field(u"Y127").isNull(), c == 5) << c;
    }
    EXPECT_FALSE(a.hasUnsavedChanges()) << "the archive is saved after a recording";
    // A second recording is the newest and current.
    storeFor(man, recording(45200));
    // Id 2 at position 1: the recordings are ordered with the newest first.
    EXPECT_EQ(a.RegDataSet.recNo(), 1);
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), 2);
}

TEST_F(Recording, RefusedForAnUnknownPatientOrDuringAnImport) {
    QString error;
    EXPECT_EQ(SaveRecording(a, recording(45000), 99, &error), SaveRecordingOutcome::Refused);
    EXPECT_FALSE(error.isEmpty());
    {
        // Marks an import as running for this block only; the flag is back at 0 once the guard
        // goes out of scope.
        ImportFlagGuard importing(a);
        EXPECT_EQ(SaveRecording(a, recording(45000), man, &error), SaveRecordingOutcome::Refused);
    }
    EXPECT_EQ(a.ImportFlag, 0);
    // A refusal leaves no rows behind in either table, neither for the unknown patient nor during
    // the import.
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 0);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 0);
}

TEST_F(Recording, UnwritableFilesKeepTheRecordingInMemory) {
    // Saves the patients first, so that the recording is the only change still waiting when the
    // write fails.
    ASSERT_TRUE(a.SaveArchive());
    // A directory occupies the "-journal" name beside the recordings file, which makes the write
    // fail. Once it is removed, a plain SaveArchive writes the rows kept in memory.
    ASSERT_TRUE(QDir().mkdir(dir.path(archive::kRegFile) + "-journal"));
    QString error;
    EXPECT_EQ(SaveRecording(a, recording(45000), man, &error),
              SaveRecordingOutcome::StoredNotWritten);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 1);
    EXPECT_TRUE(a.hasUnsavedChanges());
    ASSERT_TRUE(QDir().rmdir(dir.path(archive::kRegFile) + "-journal"));
    ASSERT_TRUE(a.SaveArchive());
    // A second archive opened on the same directory reads from disk, so its twelve rows prove that
    // the late save was complete.
    ArchiveData b;
    ASSERT_TRUE(b.OpenArchive(dir.path() + "/"));
    EXPECT_EQ(b.WaveDataSet.totalRowCount(), 12);
}

TEST_F(Recording, LoadedInAnalysisOrder) {
    storeFor(man, recording(45100, "Trigram 1-16"));
    TPulsWavePacket p;
    ASSERT_EQ(LoadRegToPacket(a, &p, true), 1);
    // Archive channel c (slot c - 1 when recorded) lands in ChannelOrder[c - 1]; a man is
    // never corrected.
    for (int k = 0; k < 12; ++k) {
        const TEDATA& ch = p.Channel[std::size_t(ChannelOrder[std::size_t(k)])];
        ASSERT_EQ(ch.values().size(), 128u) << k;
        // Sample 0 of slot k is k * 1000, so the value tells where a channel came from. Slot 4
        // would give 4000 had its samples been kept; it comes back as 0.
        EXPECT_EQ(ch.values()[0], k == 4 ? 0.0 : k * 1000) << k;
        // Periods return rounded to six decimals: slot 0 went in as 0.8123456789 and comes out as
        // 0.812346.
        EXPECT_EQ(p.TPLS[std::size_t(ChannelOrder[std::size_t(k)])],
                  std::round((0.8123456789 + k * 0.01) * 1e6) / 1e6);
    }
    EXPECT_EQ(p.Channel[1].values()[5], 5.0);    // slot 0 -> slot 1
    EXPECT_EQ(p.Channel[7].values()[0], 1000.0); // slot 1 -> slot 7
    EXPECT_EQ(p.Channel[4].values()[127], 0.0);  // the 120-sample channel: zeros
    // Follows from the type text: "Trigram 1-16" gives 1, while the "Ce-May 12" recording in the
    // next test gives 0.
    EXPECT_EQ(p.Trigram, 1);
    EXPECT_EQ(p.Type, "Trigram 1-16");
    EXPECT_EQ(p.UserID, man);
    EXPECT_EQ(p.RegID, 1);
    EXPECT_EQ(p.Created, 45100);
    EXPECT_EQ(p.FIO, "Иванов Иван И.");
    EXPECT_EQ(p.Gender, 0);
    // With no packet to fill, the call returns 0 instead of 1.
    EXPECT_EQ(LoadRegToPacket(a, nullptr, true), 0);
}

TEST_F(Recording, FemalePositionCorrection) {
    storeFor(woman, recording(45100));
    struct Case {
        bool correction;
        int slotOfChannel1;
    } cases[] = {{true, GenderSwap[1]}, {false, 1}};
    EXPECT_EQ(GenderSwap[1], 3);
    for (const Case& c : cases) {
        TPulsWavePacket p;
        LoadRegToPacket(a, &p, c.correction);
        // The value 3 is sample 3 of slot 0, so this finds where that channel went. Uncorrected it
        // lies in slot 1, as for a man; the correction moves it on to GenderSwap[1], slot 3.
        EXPECT_EQ(p.Channel[std::size_t(c.slotOfChannel1)].values()[3], 3.0) << c.correction;
        EXPECT_EQ(p.Trigram, 0);
        EXPECT_EQ(p.Gender, 1);
        EXPECT_EQ(p.Age, AgeString(daytime::fromDate(QDate(1980, 3, 10))).AgeYears);
    }
}

// Days are counted from birth to the first of the next month, then on to the reference day. From
// 20 May 2000 to 10 May 2020 that is 12 + 10 = 22 days, and June 2000 to May 2020 gives 19 years
// and 11 months. A birth at noon makes it 21.5 days, cut to 21.
TEST(AgeString, Cases) {
    auto day = [](int y, int m, int d, int hour = 0) {
        return daytime::fromDateTime(QDateTime(QDate(y, m, d), QTime(hour, 0)));
    };
    struct Case {
        double born, ref;
        const char* text;
        int years;
    } cases[] = {
        {day(2000, 5, 20), day(2020, 5, 10), "19.11.22", 19},
        {day(2000, 5, 20, 12), day(2020, 5, 10), "19.11.21", 19},
        {0.5, day(2020, 5, 10), "xxx.xx.xx", 0},
        {day(1990, 3, 10), day(2020, 3, 10), "30.00.00", 30},
        {day(2020, 3, 10), day(1990, 3, 10), "30.00.00", 30}, // swapped
        {day(1999, 12, 31), day(2000, 1, 1), "0.00.02",
         0}, // days counted to the next month, then on
        {day(2001, 1, 31), day(2001, 3, 1), "0.01.02", 0},
    };
    // The order of the two dates does not matter. A birth value of 0.5 gives the placeholder text
    // and 0 years.
    for (const Case& c : cases) {
        const AgeResult r = AgeString(c.born, c.ref);
        EXPECT_EQ(r.AgeText, c.text);
        EXPECT_EQ(r.AgeYears, c.years) << c.text;
    }
}

} // namespace
