// Storing a recording under its patient and loading a registration back in analysis order.
#include "archive/recording_store.h"
#include "core/text/agestring.h"
#include "core/krv/channelorder.h"
#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"
#include "archive/archive_data.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Sample i of archive channel k: tells channel and position apart at a glance.
double sample(int k, int i) {
    // Channels lie 100 apart while 128 positions span 31.75, so no two pairs of channel and
    // position share a value: sample(0, 0) is 97.0, sample(0, 127) is 128.75, sample(1, 0) is
    // 197.0. Steps of 0.25 are exact in binary, which lets the tests compare with EXPECT_EQ, and
    // no value is 0, which is how an absent wave loads.
    return 100.0 * (k + 1) + i * 0.25 - 3.0;
}

// A recording in archive order: slot k is archive channel k + 1. Slot 4 holds 120 samples,
// which is no wave the archive keeps.
TPulsWavePacket recording() {
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> y(k == 4 ? 120 : 128);
        for (int i = 0; i < int(y.size()); ++i)
            y[i] = sample(k, i);
        // The third argument has more than six decimals so that the rounding on storing shows, and
        // grows by 0.01 per slot so that swapped channels show too.
        p.SetChannel(y.data(), int(y.size()), 0.8123456789 + k * 0.01, k);
    }
    p.Created = 46000.5123456789;
    p.Type = QStringLiteral("Ce-May 12");
    p.Id_Sensor = QStringLiteral("VEZ-4 №1021");
    return p;
}

// A fresh archive in its own folder with two patients, Boris being current. dir is declared before
// a and is therefore destroyed after it, so the folder outlives the archive object.
struct RecordingStore : ::testing::Test {
    TestDir dir;
    ArchiveData a;
    int anna = 0, boris = 0;
    void SetUp() override {
        QString error;
        ASSERT_TRUE(a.OpenArchive(dir.path() + "/", &error)) << error.toStdString();
        anna = addPatient(a, "Анна", "А", "А");
        boris = addPatient(a, "Борис", "Б", "Б");
        a.UserDataSet.locate("ID", {boris});
    }
    // Leaves the patient with this ID current, and the tests then load from that patient. A born
    // of 0 or less keeps the BORN field as it was. A failed ASSERT returns from this helper alone;
    // the calling test goes on.
    void setGender(int id, int gender, double born = 0.0) {
        ASSERT_TRUE(a.UserDataSet.locate("ID", {id}));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(gender);
        if (born > 0) a.UserDataSet.field(u"BORN").setDouble(born);
        ASSERT_TRUE(a.UserDataSet.post());
    }
};

TEST_F(RecordingStore, StoresUnderTheGivenPatientAndKeepsTheRegistrationCurrent) {
    const TPulsWavePacket p = recording();
    // Boris is current when the recording is saved; it was started for Anna.
    const SaveRecordingResult r = SaveRecording(a, p, anna, 0);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved) << r.error.toStdString();
    EXPECT_EQ(r.regId, 1);

    EXPECT_EQ(a.UserDataSet.field(u"ID").asInt(), anna);
    // The patient's MODIFIED takes the recording's own Created, not the time of saving.
    EXPECT_EQ(a.UserDataSet.field(u"MODIFIED").asDouble(), p.Created);
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), r.regId);
    EXPECT_EQ(a.RegDataSet.field(u"ID_USER").asInt(), anna);
    EXPECT_EQ(a.RegDataSet.field(u"CREATED").asDouble(), p.Created);
    EXPECT_EQ(a.RegDataSet.field(u"TYPE").asString(), p.Type);
    EXPECT_EQ(a.RegDataSet.field(u"ID_SENSOR").asString(), p.Id_Sensor);

    // What was written to the files, read by a second archive on the same folder.
    ArchiveData b;
    ASSERT_TRUE(b.OpenArchive(dir.path() + "/"));
    ASSERT_TRUE(b.UserDataSet.locate("ID", {anna}));
    ASSERT_EQ(b.RegDataSet.recordCount(), 1);
    ASSERT_EQ(b.WaveDataSet.recordCount(), 12);
    const int y0 = b.WaveDataSet.fieldIndex(u"Y0");
    for (int row = 0; row < 12; ++row) {
        const RowRef w = b.WaveDataSet.viewRow(row);
        const int k = w.asInt(b.WaveDataSet.fieldIndex(u"CHANNEL")) - 1;
        SCOPED_TRACE(k);
        EXPECT_EQ(w.asInt(b.WaveDataSet.fieldIndex(u"ID")), k + 1);
        EXPECT_EQ(w.asInt(b.WaveDataSet.fieldIndex(u"ID_REG")), r.regId);
        EXPECT_EQ(w.asInt(b.WaveDataSet.fieldIndex(u"ID_USER")), anna);
        // TPLS is stored to six decimals: channel 1 has 0.8123456789 and reads back as 0.812346.
        EXPECT_DOUBLE_EQ(w.asDouble(b.WaveDataSet.fieldIndex(u"TPLS")),
                         std::round((0.8123456789 + k * 0.01) * 1e6) / 1e6);
        EXPECT_EQ(w.asDouble(b.WaveDataSet.fieldIndex(u"CREATED")), p.Created);
        for (int i = 0; i < 128; ++i) {
            // The 120-sample channel still gets its row with TPLS and CREATED. Its 128 sample
            // fields are null, not zero, so a missing wave can be told from a flat one.
            if (k == 4) {
                ASSERT_TRUE(w.isNull(y0 + i)) << i;
            } else {
                ASSERT_EQ(w.asDouble(y0 + i), sample(k, i)) << i;
            }
        }
    }
    // Registrations follow the current patient: moving to Boris empties the view although Anna's
    // registration is still stored.
    ASSERT_TRUE(b.UserDataSet.locate("ID", {boris}));
    EXPECT_EQ(b.RegDataSet.recordCount(), 0);
}

TEST_F(RecordingStore, LoadsInAnalysisOrder) {
    // Born 30 years ago to the day is the lower edge of age 30; a birth one day later would give
    // 29.
    setGender(anna, 0, daytime::fromDate(QDate::currentDate().addYears(-30)));
    const SaveRecordingResult r = SaveRecording(a, recording(), anna, 0);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);

    TPulsWavePacket p;
    p.Type = QStringLiteral("left over");
    ASSERT_EQ(LoadRegToPacket(a, &p, true), 1);
    for (int c = 1; c <= 12; ++c) {
        const int slot = ChannelOrder[c - 1];
        SCOPED_TRACE(c);
        const auto y = p.Channel[slot].values();
        ASSERT_EQ(y.size(), 128u);
        EXPECT_DOUBLE_EQ(p.TPLS[slot], std::round((0.8123456789 + (c - 1) * 0.01) * 1e6) / 1e6);
        for (int i = 0; i < 128; ++i)
            ASSERT_EQ(y[i], c == 5 ? 0.0 : sample(c - 1, i)) << i;
    }
    // Recording slot 0 comes back in slot 1, slot 1 in slot 7; channel 5 in slot 4 as zeros.
    EXPECT_EQ(p.Channel[1].values()[0], sample(0, 0));
    EXPECT_EQ(p.Channel[7].values()[0], sample(1, 0));
    // Channel 5 keeps its TPLS although its wave is gone: 0.8123456789 + 4 * 0.01 = 0.8523456789,
    // rounded to 0.852346.
    EXPECT_EQ(p.TPLS[4], 0.852346);
    // The zero-filled channel counts too, hence 1536 and not 1408.
    EXPECT_EQ(p.SampleTotal, 12 * 128);
    for (int s = 12; s < 16; ++s)
        EXPECT_FALSE(p.Channel[s].hasValues());

    EXPECT_EQ(p.Created, 46000.5123456789);
    EXPECT_EQ(p.Type, QStringLiteral("Ce-May 12"));
    EXPECT_EQ(p.Trigram, 0);
    EXPECT_EQ(p.Id_Sensor, QStringLiteral("VEZ-4 №1021"));
    EXPECT_EQ(p.UserID, anna);
    EXPECT_EQ(p.RegID, r.regId);
    EXPECT_EQ(p.FIO, QStringLiteral("Анна А А."));
    EXPECT_EQ(p.Gender, 0);
    EXPECT_EQ(p.Age, 30);

    EXPECT_EQ(LoadRegToPacket(a, nullptr, true), 0);
}

TEST_F(RecordingStore, PatientWithoutRegistrationsLoadsAnEmptyPacket) {
    ASSERT_EQ(SaveRecording(a, recording(), anna, 0).outcome, SaveOutcome::Saved);
    a.UserDataSet.locate("ID", {boris});
    TPulsWavePacket p = recording();
    // The result is 1 even with no registration to load; a RegID of -1 is what tells the caller
    // so.
    ASSERT_EQ(LoadRegToPacket(a, &p, true), 1);
    EXPECT_EQ(p.SampleTotal, 0);
    for (int s = 0; s < 16; ++s)
        EXPECT_FALSE(p.Channel[s].hasValues());
    EXPECT_EQ(p.RegID, -1);
    EXPECT_EQ(p.UserID, -1);
    EXPECT_EQ(p.FIO, QStringLiteral("Борис Б Б."));
}

TEST_F(RecordingStore, FemalePositionCorrection) {
    ASSERT_EQ(SaveRecording(a, recording(), anna, 0).outcome, SaveOutcome::Saved);
    struct Case {
        int gender;
        bool correction;
        bool swapped;
    };
    // The swap needs both a GENDER of 1 and the correction flag; either one alone leaves the plain
    // channel order.
    for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.gender << c.correction);
        setGender(anna, c.gender);
        a.RegDataSet.first();
        TPulsWavePacket p;
        ASSERT_EQ(LoadRegToPacket(a, &p, c.correction), 1);
        EXPECT_EQ(p.Gender, c.gender);
        for (int ch = 1; ch <= 12; ++ch) {
            int slot = ChannelOrder[ch - 1];
            // The swap is applied on top of the channel order: archive channel 1 goes to slot 1 by
            // ChannelOrder, then on to slot 3 by GenderSwap.
            if (c.swapped) slot = GenderSwap[slot];
            ASSERT_EQ(p.Channel[slot].values().size(), 128u) << ch;
            EXPECT_EQ(p.Channel[slot].values()[1], ch == 5 ? 0.0 : sample(ch - 1, 1)) << ch;
        }
        // Archive channel 1 of a woman lands in slot 3 with the correction, else in slot 1.
        EXPECT_EQ(p.Channel[c.swapped ? 3 : 1].values()[0], sample(0, 0));
    }
}

TEST_F(RecordingStore, TrigramFlagFollowsTheType) {
    for (const auto& [type, trigram] : {std::pair{"Trigram 1-16", 1}, std::pair{"Ce-May 12", 0}}) {
        TPulsWavePacket rec = recording();
        rec.Type = QString::fromLatin1(type);
        // The first recording is dated a day later than the second, so the second pass also shows
        // that the load takes the registration just saved and not the one with the latest Created.
        rec.Created += trigram;
        ASSERT_EQ(SaveRecording(a, rec, anna, 0).outcome, SaveOutcome::Saved);
        TPulsWavePacket p;
        LoadRegToPacket(a, &p, false);
        EXPECT_EQ(p.Type, rec.Type);
        EXPECT_EQ(p.Trigram, trigram) << type;
    }
}

TEST_F(RecordingStore, LoaderSkipsForeignChannelsAndTakesTheLaterRow) {
    ASSERT_TRUE(a.UserDataSet.locate("ID", {anna}));
    const int rid = addRegistration(a, 45500.0);
    const int y0 = a.WaveDataSet.fieldIndex(u"Y0");
    // 0 and 13 lie just outside the valid channels 1 to 12 and must be skipped; 3 repeats a
    // channel the registration already has.
    for (int channel : {0, 13, 3}) {
        a.WaveDataSet.append();
        a.WaveDataSet.field(u"ID").setInt(99);
        a.WaveDataSet.field(u"ID_USER").setInt(anna);
        a.WaveDataSet.field(u"ID_REG").setInt(rid);
        a.WaveDataSet.field(u"CHANNEL").setInt(channel);
        a.WaveDataSet.field(u"TPLS").setDouble(9.0);
        a.WaveDataSet.field(u"CREATED").setDouble(45500.5); // after the fixture's rows
        // Y0 is the one sample set, the others stay null. They read back as 0.0, which shows that
        // the later row replaces the whole wave instead of being merged into the earlier one.
        a.WaveDataSet.field(y0).setDouble(-7.0);
        ASSERT_TRUE(a.WaveDataSet.post());
    }
    TPulsWavePacket p;
    ASSERT_EQ(LoadRegToPacket(a, &p, false), 1);
    const int slot3 = ChannelOrder[2];
    EXPECT_EQ(p.Channel[slot3].values()[0], -7.0);
    EXPECT_EQ(p.Channel[slot3].values()[1], 0.0);
    EXPECT_EQ(p.TPLS[slot3], 9.0);
    EXPECT_EQ(p.SampleTotal, 13 * 128); // the later row replaced the wave, the count grew
    for (int s = 12; s < 16; ++s)
        EXPECT_FALSE(p.Channel[s].hasValues());
}

TEST_F(RecordingStore, RefusesAndStoresNothing) {
    // recordCount follows the current patient and could miss a row stored under another, so the
    // totals are compared.
    const int regsBefore = a.RegDataSet.totalRowCount();
    const double modifiedBefore = a.UserDataSet.field(u"MODIFIED").asDouble();

    SaveRecordingResult r = SaveRecording(a, recording(), 77, 0);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_FALSE(r.error.isEmpty());

    // The patient exists this time; the fourth argument alone, 1 instead of 0, makes the
    // difference.
    r = SaveRecording(a, recording(), anna, 1);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_FALSE(r.error.isEmpty());

    EXPECT_EQ(a.RegDataSet.totalRowCount(), regsBefore);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 0);
    ASSERT_TRUE(a.UserDataSet.locate("ID", {anna}));
    EXPECT_EQ(a.UserDataSet.field(u"MODIFIED").asDouble(), modifiedBefore);
    EXPECT_TRUE(a.UserDataSet.field(u"MODIFIED").isNull());
}

TEST_F(RecordingStore, PatientHiddenByAFilterIsStillFound) {
    // The filter hides Anna's row, so a search among the visible rows would miss her and the
    // recording would be refused.
    a.UserDataSet.setFilter(
        [&](const RowRef& row) { return row.asInt(a.UserDataSet.fieldIndex(u"ID")) != anna; });
    a.UserDataSet.setFiltered(true);
    const SaveRecordingResult r = SaveRecording(a, recording(), anna, 0);
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    EXPECT_EQ(a.UserDataSet.field(u"ID").asInt(), anna);
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), r.regId);
}

TEST_F(RecordingStore, StoredButNotWrittenIsToldApart) {
    // The archive folder vanishes under the running program.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    const SaveRecordingResult r = SaveRecording(a, recording(), anna, 0);
    // Unlike Refused, this outcome means that the registration exists in memory and has a valid
    // regId, although error is set. A caller has to keep the two apart, since the recording is
    // already in the archive's tables.
    EXPECT_EQ(r.outcome, SaveOutcome::StoredNotWritten);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.regId, 1);
    // The rows are there in memory for the next save point.
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), 1);
    EXPECT_EQ(a.WaveDataSet.recordCount(), 12);
    EXPECT_TRUE(a.hasUnsavedChanges());
}

} // namespace
