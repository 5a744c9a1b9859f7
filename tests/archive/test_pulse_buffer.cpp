// The transfer buffer on the archive: copy out, paste as patient or registration, and the
// way through the registration text file between two archives.
#include "archive/pulse_buffer.h"
#include "archive/archive_data.h"
#include "tests/archive/archive_fixture.h"

#include "tests/archive/pulse_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/writefaults.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how a transfer buffer carries a patient, a registration and its waves between dataset
// rows, memory and text lines. CopyFromArchive fills the record from the current patient and
// registration, and the paste calls add rows only when no equal entry is found, a registration
// going to whichever patient is current. On the way to a file, WriteText turns the record into
// lines and SaveText stores them; LoadText and ReadText go the other way. Tests therefore place
// the cursor first and copy again after changing the archive. The temporary directory is declared
// before the archive, so it is destroyed after it.
struct OpenArchive {
    TestDir dir;
    ArchiveData a;
    OpenArchive() { a.OpenArchive(dir.path() + "/"); }
};

// Each test starts with two patients: Anna, who owns one registration with twelve waves, and
// Boris, who has none. The buffer is declared after the archive it is bound to, so it goes away
// first.
struct PulseBufferArchive : ::testing::Test {
    OpenArchive one;
    ArchiveData& a = one.a;
    TPulseBuffer buffer;
    int anna = 0, boris = 0, rid = 0;

    void SetUp() override {
        ASSERT_TRUE(a.isOpen());
        buffer.SetArchive(a);
        anna = addPatient(a, "Анна", "Андреевна", "");
        // The registration has to be added before Boris is, because it attaches to the patient
        // current at that moment.
        rid = addRegistration(a, 45500.25);
        setRegistrationText(QStringLiteral("заметки"), QStringLiteral("VEZ-4"));
        boris = addPatient(a, "Борис", "Б", "Б");
    }
    // Edits the current registration, so SetUp calls it straight after adding one. A failed ASSERT
    // in this helper, as in the two below, leaves only the helper; the test body carries on with
    // the failure recorded.
    void setRegistrationText(const QString& notes, const QString& sensor) {
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString(notes);
        a.RegDataSet.field(u"ID_SENSOR").setString(sensor);
        a.RegDataSet.field(u"RATING").setInt(4);
        ASSERT_TRUE(a.RegDataSet.post());
    }
    // Counts channels from 1 and samples from 0, and relies on the sample fields following Y0
    // without gaps. The row is looked up among the waves of the current registration, so the right
    // patient must be current; the wave cursor stays on that channel.
    void setSample(int channel, int index, double value) {
        ASSERT_TRUE(a.WaveDataSet.locate("CHANNEL", {channel}));
        a.WaveDataSet.edit();
        a.WaveDataSet.field(a.WaveDataSet.fieldIndex(u"Y0") + index).setDouble(value);
        ASSERT_TRUE(a.WaveDataSet.post());
    }
    void current(int id) { ASSERT_TRUE(a.UserDataSet.locate("ID", {id})); }
};

TEST_F(PulseBufferArchive, CopiesPatientRegistrationAndWaves) {
    current(anna);
    setSample(3, 7, 12.3456);
    buffer.CopyFromArchive();
    EXPECT_EQ(buffer.User.ID, anna);
    EXPECT_EQ(buffer.User.NAME1, QStringLiteral("Анна"));
    EXPECT_EQ(buffer.User.FIO, QStringLiteral("Анна Андреевна"));
    EXPECT_EQ(buffer.User.CREATED, 45000.5);
    EXPECT_EQ(buffer.User.BORN, 0.0);
    EXPECT_EQ(buffer.Reg.ID, rid);
    EXPECT_EQ(buffer.Reg.ID_USER, anna);
    EXPECT_EQ(buffer.Reg.CREATED, 45500.25);
    EXPECT_EQ(buffer.Reg.NOTES, QStringLiteral("заметки"));
    EXPECT_EQ(buffer.Reg.RATING, 4);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(buffer.Wave[k].CHANNEL, k + 1);
        EXPECT_EQ(buffer.Wave[k].ID_REG, rid);
        EXPECT_DOUBLE_EQ(buffer.Wave[k].TPLS, 0.8 + k * 0.01);
    }
    // Channel 3 lands in slot 2, one below its number. The copy keeps the full double; rounding
    // comes only with pasting, where the same 12.3456 ends up as 12.35.
    EXPECT_EQ(buffer.Wave[2].Y[7], 12.3456);
    // An untouched fixture sample: slot 5, sample 2 gives 5 * 1000 + 2 * 0.5 = 5001.
    EXPECT_EQ(buffer.Wave[5].Y[2], 5 * 1000 + 2 * 0.5);
}

TEST_F(PulseBufferArchive, CopyOfAPatientWithoutRegistrationsLeavesNoOldWaves) {
    // The cast assigns only the record part of the buffer, which leaves its binding to the archive
    // in place.
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    // Slot 13 lies past the twelve that a copy fills, so this stale channel disappears only if the
    // copy clears all the slots.
    buffer.Wave[13].CHANNEL = 5;
    current(boris);
    buffer.CopyFromArchive();
    EXPECT_EQ(buffer.User.ID, boris);
    EXPECT_EQ(buffer.Reg, TRegRecord{});
    for (int k = 0; k < kWaveSlots; ++k) {
        TWaveSlot empty;
        // Taking DatePls from the slot itself leaves that field out of the comparison; all else
        // must equal a default slot.
        empty.DatePls = buffer.Wave[k].DatePls;
        EXPECT_EQ(buffer.Wave[k], empty) << k;
    }
}

TEST_F(PulseBufferArchive, ThirteenWaveRowsGiveTwelveSlots) {
    current(anna);
    a.WaveDataSet.append();
    a.WaveDataSet.field(u"ID").setInt(13);
    a.WaveDataSet.field(u"ID_USER").setInt(anna);
    a.WaveDataSet.field(u"ID_REG").setInt(rid);
    a.WaveDataSet.field(u"CHANNEL").setInt(13);
    ASSERT_TRUE(a.WaveDataSet.post());
    // Makes sure the extra row really belongs to Anna's registration; otherwise the copy would see
    // twelve rows and the checks below would prove nothing.
    ASSERT_EQ(a.WaveDataSet.recordCount(), 13);
    buffer.CopyFromArchive();
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(buffer.Wave[k].CHANNEL, k + 1);
    for (int k = 12; k < kWaveSlots; ++k)
        EXPECT_EQ(buffer.Wave[k].CHANNEL, 0);
}

TEST_F(PulseBufferArchive, PastingACopiedPatientIntoTheSameArchiveAddsNothing) {
    // Anna has no birth date: a null BORN equals the buffer's 0.
    current(anna);
    buffer.CopyFromArchive();
    const int before = a.UserDataSet.recordCount();
    // The result is a record position, not an ID, and a value above zero means a match.
    EXPECT_GT(buffer.FindEqualUser(), 0);
    EXPECT_FALSE(buffer.PasteAsPatient());
    EXPECT_EQ(a.UserDataSet.recordCount(), before);
    // Looking did not move the cursor.
    EXPECT_EQ(a.UserDataSet.field(u"ID").asInt(), anna);

    // Another birth date is another patient: a new ID, FIO rebuilt from the names.
    buffer.User.BORN = 30000.5;
    buffer.User.FIO = QStringLiteral("whatever the file said");
    buffer.User.ADDRESS0 = QStringLiteral("Тверь");
    buffer.User.ADDRESSX = QStringLiteral("Москва");
    ASSERT_TRUE(buffer.PasteAsPatient());
    EXPECT_EQ(a.UserDataSet.recordCount(), before + 1);
    // Boris was the last patient added, so the new one gets the next number after his.
    EXPECT_EQ(a.UserDataSet.field(u"ID").asInt(), boris + 1);
    EXPECT_EQ(a.UserDataSet.field(u"FIO").asString(), QStringLiteral("Анна Андреевна"));
    EXPECT_EQ(a.UserDataSet.field(u"BORN").asDouble(), 30000.5);
    EXPECT_EQ(a.UserDataSet.field(u"ADDRESS0").asString(), QStringLiteral("Тверь"));
    EXPECT_EQ(a.UserDataSet.field(u"ADDRESSX").asString(), QStringLiteral("Москва"));
    // The registration of the buffer is not pasted with the patient.
    EXPECT_EQ(a.RegDataSet.recordCount(), 0);
}

TEST_F(PulseBufferArchive, RegistrationOfAPastedIntoB) {
    current(anna);
    setSample(1, 0, 12.3456);
    buffer.CopyFromArchive();
    current(boris);

    int flag = 0, flagSeenInPost = 0;
    // The hook notes the flag at each wave post, showing that it is raised while the paste is
    // writing rows. It is back at 0 once the call returns.
    a.WaveDataSet.afterPost = [&](Dataset&) { flagSeenInPost = flag; };
    // totalRowCount covers the rows of all patients, while recordCount sees only those under the
    // current one.
    const int regsBefore = a.RegDataSet.totalRowCount();
    ASSERT_TRUE(buffer.PasteAsRegistration(&flag));
    EXPECT_EQ(flagSeenInPost, 1);
    EXPECT_EQ(flag, 0);

    ASSERT_EQ(a.RegDataSet.recordCount(), 1);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), regsBefore + 1);
    const int newRid = a.RegDataSet.field(u"ID").asInt();
    EXPECT_EQ(newRid, rid + 1);
    // The owner is the current patient, although the buffer still carries Anna's ID in ID_USER.
    // Her own identical registration does not count as a duplicate for Boris.
    EXPECT_EQ(a.RegDataSet.field(u"ID_USER").asInt(), boris);
    EXPECT_EQ(a.RegDataSet.field(u"CREATED").asDouble(), 45500.25);
    EXPECT_EQ(a.RegDataSet.field(u"TYPE").asString(), QStringLiteral("Ce-May 12"));
    EXPECT_EQ(a.RegDataSet.field(u"NOTES").asString(), QStringLiteral("заметки"));
    EXPECT_EQ(a.RegDataSet.field(u"ID_SENSOR").asString(), QStringLiteral("VEZ-4"));
    EXPECT_EQ(a.RegDataSet.field(u"RATING").asInt(), 4);
    ASSERT_EQ(a.WaveDataSet.recordCount(), 12);
    const int y0 = a.WaveDataSet.fieldIndex(u"Y0");
    for (int row = 0; row < 12; ++row) {
        const RowRef w = a.WaveDataSet.viewRow(row);
        const int channel = w.asInt(a.WaveDataSet.fieldIndex(u"CHANNEL"));
        EXPECT_EQ(w.asInt(a.WaveDataSet.fieldIndex(u"ID")), channel);
        EXPECT_EQ(channel, row + 1);
        EXPECT_EQ(w.asInt(a.WaveDataSet.fieldIndex(u"ID_USER")), boris);
        EXPECT_EQ(w.asInt(a.WaveDataSet.fieldIndex(u"ID_REG")), newRid);
        EXPECT_EQ(w.asDouble(a.WaveDataSet.fieldIndex(u"CREATED")), 45500.25);
        // Sample 3 of each row is row * 1000 + 3 * 0.5, passed through float because samples are
        // pasted in single precision.
        EXPECT_EQ(w.asDouble(y0 + 3), double(float((row * 1000 + 1.5))));
    }
    // 12.3456 goes in as the single-precision value of "12.35".
    EXPECT_EQ(a.WaveDataSet.viewRow(0).asDouble(y0), 12.35000038146972656);

    // A second paste finds the equal registration and adds nothing; the flag is clear.
    flagSeenInPost = 0;
    EXPECT_GT(buffer.FindEqualReg(), 0);
    EXPECT_FALSE(buffer.PasteAsRegistration(&flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(a.RegDataSet.totalRowCount(), regsBefore + 1);
    // Twelve waves from Anna's registration plus twelve from the one successful paste.
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 24);
}

TEST_F(PulseBufferArchive, PastesOnlyChannelsOneToTwelve) {
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    for (int k = 0; k < kWaveSlots; ++k)
        buffer.Wave[k].CHANNEL = 0;
    // 4 and 12 are valid, while 13, -1 and the 0 in the remaining slots fall outside the range and
    // must give no row.
    buffer.Wave[0].CHANNEL = 4;
    buffer.Wave[1].CHANNEL = 13;
    buffer.Wave[2].CHANNEL = -1;
    buffer.Wave[3].CHANNEL = 12;
    current(boris);
    ASSERT_TRUE(buffer.PasteAsRegistration());
    ASSERT_EQ(a.WaveDataSet.recordCount(), 2);
    EXPECT_EQ(a.WaveDataSet.viewRow(0).asInt(a.WaveDataSet.fieldIndex(u"CHANNEL")), 4);
    EXPECT_EQ(a.WaveDataSet.viewRow(1).asInt(a.WaveDataSet.fieldIndex(u"CHANNEL")), 12);
}

TEST_F(PulseBufferArchive, SamplesBeyondTheFloatsPasteAsZero) {
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    // The largest float is about 3.4028e38, so 1e39 and -3.5e38 do not fit on either side, while
    // 3.0e38 does and is kept in single precision.
    buffer.Wave[0].Y[5] = 1e39;
    buffer.Wave[0].Y[6] = -3.5e38;
    buffer.Wave[0].Y[7] = 3.0e38;
    current(boris);
    ASSERT_TRUE(buffer.PasteAsRegistration());
    ASSERT_TRUE(a.WaveDataSet.locate("CHANNEL", {buffer.Wave[0].CHANNEL}));
    const int y0 = a.WaveDataSet.fieldIndex(u"Y0");
    EXPECT_EQ(a.WaveDataSet.field(y0 + 5).asDouble(), 0.0);
    EXPECT_EQ(a.WaveDataSet.field(y0 + 6).asDouble(), 0.0);
    EXPECT_EQ(a.WaveDataSet.field(y0 + 7).asDouble(), double(3.0e38f));
}

// A registration kept as a file (also what the exit question's "save to files" writes)
// that cannot be written whole is not taken as kept: the save says so, and a file of that
// name written before stays as it was, not cut.
TEST_F(PulseBufferArchive, AKeptFileThatCannotBeWrittenWholeSaysSoAndKeepsTheOldOne) {
    current(anna);
    buffer.CopyFromArchive();
    buffer.WriteText();
    const QString path = one.dir.path("kept.vz4r");
    ASSERT_TRUE(buffer.SaveText(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The old file must be longer than the larger limit below, so that a save of similar length
    // breaks off midway.
    ASSERT_GT(before.size(), 4096);
    // The new sample makes the next text differ from the stored one, so an overwritten file would
    // show. It reaches the lines only through a fresh copy and WriteText.
    setSample(3, 7, 99.5);
    buffer.CopyFromArchive();
    buffer.WriteText();
    // With 0 not a single byte can be written; with 4096 the beginning fits and the rest fails.
    for (const rlim_t limit : {rlim_t(0), rlim_t(4096)}) {
        QString error;
        {
            FileSizeLimit limited(limit);
            EXPECT_FALSE(buffer.SaveText(path, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
    }
}

TEST_F(PulseBufferArchive, OversizedRegistrationFileIsRefusedUnread) {
    const QString path = one.dir.path("huge.vz4r");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray newlines(64 * 1024, '\n');
        // 17 blocks of 64 KiB make 1,114,112 bytes, one block more than 1 MiB. The enclosing scope
        // closes the file, so everything is on disk before the load.
        for (int i = 0; i < 17; ++i)
            ASSERT_EQ(f.write(newlines), newlines.size());
    }
    buffer.AddLine(QStringLiteral("kept"));
    QString error;
    EXPECT_FALSE(buffer.LoadText(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("huge.vz4r"))) << error.toStdString();
    // A refused load leaves the lines already in the buffer untouched.
    EXPECT_EQ(buffer.Lines, QStringList{QStringLiteral("kept")});
}

TEST_F(PulseBufferArchive, NoCurrentPatientNoPaste) {
    OpenArchive empty;
    TPulseBuffer b;
    b.SetArchive(empty.a);
    static_cast<TPulseRecord&>(b) = fixtureRecord();
    int flag = 0;
    EXPECT_FALSE(b.PasteAsRegistration(&flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(empty.a.RegDataSet.totalRowCount(), 0);
    EXPECT_EQ(empty.a.WaveDataSet.totalRowCount(), 0);

    // Without datasets the buffer does nothing at all.
    TPulseBuffer unbound;
    static_cast<TPulseRecord&>(unbound) = fixtureRecord();
    unbound.CopyFromArchive();
    EXPECT_EQ(static_cast<const TPulseRecord&>(unbound), fixtureRecord());
    EXPECT_FALSE(unbound.PasteAsPatient());
    EXPECT_FALSE(unbound.PasteAsRegistration());
}

TEST_F(PulseBufferArchive, ValuesLongerThanTheirFieldsAreStillFoundAgain) {
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    buffer.User.NAME2 = QString(40, u'я');
    buffer.Reg.NOTES = QString(300, u'n');
    ASSERT_TRUE(buffer.PasteAsPatient());
    // The paste stores a FIO built from the names, which need not match the buffer's. Taking over
    // the stored one leaves the overlong name as the difference under test.
    buffer.User.FIO = a.UserDataSet.field(u"FIO").asString();
    EXPECT_FALSE(buffer.PasteAsPatient());
    ASSERT_TRUE(buffer.PasteAsRegistration());
    EXPECT_FALSE(buffer.PasteAsRegistration());
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);
}

// Export from one archive, import into another as patient and as registration, as the
// archive window's file commands do: load, read, write normalised, paste.
TEST_F(PulseBufferArchive, RegistrationTravelsThroughTheTextFile) {
    current(anna);
    a.UserDataSet.edit();
    // The added 1e-9 of a day is under a tenth of a millisecond. The exact comparisons further
    // down fail if the text rounds dates to seconds or drops digits.
    a.UserDataSet.field(u"BORN").setDouble(fixtureDay(1980, 2, 29, 6, 7) + 1e-9);
    a.UserDataSet.field(u"MODIFIED").setDouble(46000.62347117);
    a.UserDataSet.field(u"ADDRESS0").setString(QStringLiteral("Тверь"));
    a.UserDataSet.field(u"ADDRESSX").setString(QStringLiteral("Москва"));
    ASSERT_TRUE(a.UserDataSet.post());
    a.RegDataSet.edit();
    a.RegDataSet.field(u"CREATED").setDouble(46000.123456789012);
    ASSERT_TRUE(a.RegDataSet.post());
    buffer.CopyFromArchive();
    buffer.WriteText();
    const QString path = one.dir.path(buffer.ExportFileName());
    ASSERT_TRUE(buffer.SaveText(path));

    OpenArchive two;
    TPulseBuffer in;
    in.SetArchive(two.a);
    QString error;
    ASSERT_TRUE(in.LoadText(path, &error)) << error.toStdString();
    ASSERT_TRUE(in.ReadText(&error)) << error.toStdString();
    in.WriteText();
    // The second archive starts empty, so the patient must go in first: it becomes the current one
    // that the registration needs.
    ASSERT_TRUE(in.PasteAsPatient());
    int flag = 0;
    ASSERT_TRUE(in.PasteAsRegistration(&flag));
    ArchiveData& b = two.a;
    EXPECT_EQ(b.UserDataSet.field(u"ID").asInt(), 1);
    EXPECT_EQ(b.UserDataSet.field(u"ADDRESS0").asString(), QStringLiteral("Тверь"));
    EXPECT_EQ(b.UserDataSet.field(u"ADDRESSX").asString(), QStringLiteral("Москва"));
    EXPECT_EQ(b.UserDataSet.field(u"MODIFIED").asDouble(), 46000.62347117);
    EXPECT_EQ(b.UserDataSet.field(u"BORN").asDouble(), fixtureDay(1980, 2, 29, 6, 7) + 1e-9);
    EXPECT_EQ(b.RegDataSet.field(u"CREATED").asDouble(), 46000.123456789012);
    EXPECT_EQ(b.RegDataSet.field(u"NOTES").asString(), QStringLiteral("заметки"));
    EXPECT_EQ(b.WaveDataSet.recordCount(), 12);

    // Read back into the archive it came from, it is recognised: nothing is added.
    TPulseBuffer back;
    back.SetArchive(a);
    ASSERT_TRUE(back.LoadText(path));
    ASSERT_TRUE(back.ReadText());
    // The cursor in the first archive still stands on Anna, so the match must be her record, and
    // her registrations are the ones searched for a duplicate.
    EXPECT_EQ(back.FindEqualUser(), a.UserDataSet.recNo());
    EXPECT_FALSE(back.PasteAsPatient());
    EXPECT_FALSE(back.PasteAsRegistration());
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);
}

} // namespace
