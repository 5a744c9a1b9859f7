// The transfer buffer: copies out of the archive and pastes back as a patient or as a
// registration of another patient, never twice.
#include "archive_fixture.h"
#include "platform/pulse_buffer.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// Drives a pulse buffer against an archive opened in a fresh temporary directory. The archive
// holds patient A, who has one registration with twelve waves, and patient B, who has none.
// CopyFromArchive takes whatever patient is current, and PasteAsRegistration adds to whatever
// patient is current, so makeCurrent must come before either call. A paste is judged both by its
// returned outcome and by the row counts and fields it leaves in the datasets.
struct Buffer : ::testing::Test {
    TestDir dir;
    ArchiveData a;
    TPulseBuffer buffer{&a};
    int patientA = 0, patientB = 0;
    void SetUp() override {
        ASSERT_TRUE(a.OpenArchive(dir.path() + "/"));
        patientA = addPatient(a, "Андреев", "Андрей", "Андреевич");
        addRegistration(a, 45000.5);
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString("заметка");
        a.RegDataSet.field(u"ID_SENSOR").setString("VEZ-1");
        a.RegDataSet.post();
        a.WaveDataSet.first();
        a.WaveDataSet.edit();
        // Four decimals on purpose: the pasted copy is expected to come back rounded to two.
        a.WaveDataSet.field(u"Y3").setDouble(12.3456);
        a.WaveDataSet.post();
        patientB = addPatient(a, "Борисов"); // no birth date: BORN null
    }
    void makeCurrent(int id) { ASSERT_TRUE(a.UserDataSet.locate("ID", {id})); }
};

TEST_F(Buffer, CopyAndPastePatientIntoTheSameArchiveAddsNothing) {
    for (int id : {patientA, patientB}) {
        makeCurrent(id);
        buffer.CopyFromArchive();
        EXPECT_EQ(buffer.User.ID, id);
        const int rec = a.UserDataSet.recNo();
        // Moving the cursor to row 1 first means that for a patient on another row the search has
        // to find the match by itself and then put the cursor back.
        a.UserDataSet.first();
        EXPECT_EQ(buffer.FindEqualUser(), rec);
        EXPECT_EQ(a.UserDataSet.recNo(), 1) << "the search returns to where it was";
        EXPECT_EQ(buffer.PasteAsPatient(), PasteOutcome::AlreadyThere);
        EXPECT_EQ(a.UserDataSet.totalRowCount(), 2);
    }
    // Another archive gets the patient with a new ID.
    TestDir other;
    ArchiveData b;
    ASSERT_TRUE(b.OpenArchive(other.path() + "/"));
    addPatient(b, "Третий");
    TPulseBuffer into(&b);
    // Only the record part is assigned, so `into` keeps its own archive b and pastes there. After
    // the loop above, the record holds patient B.
    static_cast<TPulseRecord&>(into) = buffer;
    EXPECT_EQ(into.PasteAsPatient(), PasteOutcome::Pasted);
    EXPECT_EQ(b.UserDataSet.field(u"ID").asInt(), 2);
    EXPECT_EQ(b.UserDataSet.field(u"NAME1").asString(), "Борисов");
}

TEST_F(Buffer, RegistrationOfAPastedIntoBOnce) {
    makeCurrent(patientA);
    buffer.CopyFromArchive();
    EXPECT_EQ(buffer.Reg.NOTES, "заметка");
    EXPECT_EQ(buffer.Waves[0].CHANNEL, 1);
    EXPECT_EQ(buffer.Waves[11].CHANNEL, 12);
    EXPECT_EQ(buffer.Waves[12].CHANNEL, 0);
    makeCurrent(patientB);
    // Starts at -1, a value the archive does not give here, so a hook that did not run fails the
    // check for 1.
    int flagDuringPaste = -1;
    a.WaveDataSet.afterPost = [&](Dataset&) { flagDuringPaste = a.ImportFlag; };
    EXPECT_EQ(buffer.PasteAsRegistration(), PasteOutcome::Pasted);
    EXPECT_EQ(flagDuringPaste, 1);
    EXPECT_EQ(a.ImportFlag, 0);
    ASSERT_EQ(a.RegDataSet.recordCount(), 1);
    // The source registration is still in the table, so the copy takes the next ID, while
    // recordCount shows just the one belonging to patient B.
    EXPECT_EQ(a.RegDataSet.field(u"ID").asInt(), 2);
    EXPECT_EQ(a.RegDataSet.field(u"ID_USER").asInt(), patientB);
    EXPECT_EQ(a.RegDataSet.field(u"CREATED").asDouble(), 45000.5);
    EXPECT_EQ(a.RegDataSet.field(u"TYPE").asString(), "Ce-May 12");
    EXPECT_EQ(a.RegDataSet.field(u"NOTES").asString(), "заметка");
    EXPECT_EQ(a.RegDataSet.field(u"ID_SENSOR").asString(), "VEZ-1");
    ASSERT_EQ(a.WaveDataSet.recordCount(), 12);
    // Wave IDs start again at 1 within the new registration and run in step with the channels.
    int expected = 1;
    for (a.WaveDataSet.first(); !a.WaveDataSet.eof(); a.WaveDataSet.next(), ++expected) {
        EXPECT_EQ(a.WaveDataSet.field(u"ID").asInt(), expected);
        EXPECT_EQ(a.WaveDataSet.field(u"CHANNEL").asInt(), expected);
        EXPECT_EQ(a.WaveDataSet.field(u"ID_USER").asInt(), patientB);
    }
    a.WaveDataSet.first();
    // 12.3456 becomes 12.35 in single precision, so the expected value must pass through float
    // too; the plain double 12.35 would not be equal.
    EXPECT_EQ(a.WaveDataSet.field(u"Y3").asDouble(), double(12.35f));
    EXPECT_EQ(buffer.PasteAsRegistration(), PasteOutcome::AlreadyThere);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), 2);
}

TEST_F(Buffer, ThirteenWaveRowsGiveTwelveSlotsAndOldSlotsAreCleared) {
    makeCurrent(patientA);
    a.WaveDataSet.append();
    a.WaveDataSet.field(u"ID").setInt(13);
    a.WaveDataSet.field(u"CHANNEL").setInt(13);
    a.WaveDataSet.post();
    ASSERT_EQ(a.WaveDataSet.recordCount(), 13);
    // A leftover value in the slot after the twelfth shows whether the copy clears what it does
    // not fill.
    buffer.Waves[12].CHANNEL = 99;
    buffer.CopyFromArchive();
    EXPECT_EQ(buffer.Waves[11].CHANNEL, 12);
    EXPECT_EQ(buffer.Waves[12].CHANNEL, 0);
    // A patient without registrations: a registration of zeros and no wave left over.
    makeCurrent(patientB);
    buffer.CopyFromArchive();
    EXPECT_EQ(buffer.Reg.ID, 0);
    EXPECT_EQ(buffer.Reg.CREATED, 0.0);
    for (const TWaveSlot& s : buffer.Waves)
        EXPECT_EQ(s.CHANNEL, 0);
}

TEST_F(Buffer, PastingARegistrationNeedsAPatient) {
    TestDir empty;
    ArchiveData b;
    ASSERT_TRUE(b.OpenArchive(empty.path() + "/"));
    TPulseBuffer into(&b);
    // The buffer has a registration and a wave to offer, so the missing patient is the reason for
    // the refusal, and neither table may gain a row.
    into.Reg.CREATED = 45000;
    into.Waves[0].CHANNEL = 1;
    EXPECT_EQ(into.PasteAsRegistration(), PasteOutcome::Refused);
    EXPECT_EQ(b.RegDataSet.totalRowCount(), 0);
    EXPECT_EQ(b.WaveDataSet.totalRowCount(), 0);
}

TEST_F(Buffer, ClearWaves) {
    makeCurrent(patientA);
    buffer.CopyFromArchive();
    buffer.ClearWaves();
    // ClearWaves empties the patient as well as the wave numbers, but leaves the registration as
    // copied.
    EXPECT_EQ(buffer.User.ID, 0);
    EXPECT_EQ(buffer.User.NAME1, "");
    EXPECT_EQ(buffer.Waves[0].TPLS, 0.0);
    EXPECT_EQ(buffer.Waves[0].Y[3], 0.0);
    EXPECT_EQ(buffer.Waves[0].CHANNEL, 1) << "channels stay";
    EXPECT_EQ(buffer.Reg.NOTES, "заметка");
}

} // namespace
