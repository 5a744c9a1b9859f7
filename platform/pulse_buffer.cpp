/*
 * Moves one patient, one registration and its wave rows between the archive's datasets and an
 * in-memory record. The record is filled first, and a paste then appends its contents as a new
 * patient or as a new registration of the current patient. Each paste first calls its FindEqual
 * method, so an entry that is already there is reported instead of doubled. New rows take their
 * numbers from NextId, not from the buffer, and the waves are tied to the new registration through
 * that number.
 */
#include "platform/pulse_buffer.h"

#include "core/numtext.h"

namespace {

// The value a sample keeps through the text form "%6.2f", held in single precision.
double throughText(double v) {
    // Two decimals survive, then single precision: 1.23456 becomes the text 1.23, and the result
    // is the float nearest to it, about 1.23000002. A text that does not parse gives 0.
    const auto parsed = numtext::parseDouble(numtext::formatFixedWidth(v, 6, 2));
    return double(float(parsed ? *parsed : 0.0));
}

// Remembers a dataset's record number and returns to it.
class KeepRecNo {
public:
    explicit KeepRecNo(Dataset& ds) : ds_(ds), recNo_(ds.recNo()) {}
    ~KeepRecNo() {
        // A record number of 0 or below is no row to return to, so the cursor then stays where the
        // search left it.
        if (recNo_ > 0) ds_.setRecNo(recNo_);
    }
    // A copy would move the cursor back a second time when it is destroyed.
    KeepRecNo(const KeepRecNo&) = delete;
    KeepRecNo& operator=(const KeepRecNo&) = delete;

private:
    Dataset& ds_;
    int recNo_;
};

} // namespace

void TPulseBuffer::CopyFromArchive() {
    if (!archive_ || !archive_->UserDataSet.isActive()) return;
    Dataset& u = archive_->UserDataSet;
    User.ID = u.field(u"ID").asInt();
    User.FIO = u.field(u"FIO").asString();
    User.NAME1 = u.field(u"NAME1").asString();
    User.NAME2 = u.field(u"NAME2").asString();
    User.NAME3 = u.field(u"NAME3").asString();
    User.GENDER = u.field(u"GENDER").asInt();
    User.BORN = u.field(u"BORN").asDouble();
    User.JOB = u.field(u"JOB").asString();
    User.ADDRESS0 = u.field(u"ADDRESS0").asString();
    User.ADDRESSJ = u.field(u"ADDRESSJ").asString();
    User.ADDRESSX = u.field(u"ADDRESSX").asString();
    User.CREATED = u.field(u"CREATED").asDouble();
    User.MODIFIED = u.field(u"MODIFIED").asDouble();

    Dataset& r = archive_->RegDataSet;
    Reg.ID = r.field(u"ID").asInt();
    Reg.ID_USER = r.field(u"ID_USER").asInt();
    Reg.NOTES = r.field(u"NOTES").asString();
    Reg.CREATED = r.field(u"CREATED").asDouble();
    Reg.TYPE = r.field(u"TYPE").asString();
    Reg.FILE = r.field(u"FILE").asString();
    Reg.RATING = r.field(u"RATING").asInt();
    Reg.ID_SENSOR = r.field(u"ID_SENSOR").asString();

    // No wave of an earlier copy may survive into a paste.
    Waves = {};
    Dataset& w = archive_->WaveDataSet;
    // Samples are reached by position from Y0, so the sample columns must stay consecutive and in
    // order in the dataset.
    const int y0 = w.fieldIndex(u"Y0");
    int slot = 0;
    // Slots fill in row order, not by channel: if the first row has CHANNEL 5, it lands in slot 0.
    // Rows after the twelfth are not read.
    for (w.first(); !w.eof() && slot < 12; w.next(), ++slot) {
        TWaveSlot& s = Waves[std::size_t(slot)];
        s.ID = w.field(u"ID").asInt();
        s.ID_USER = w.field(u"ID_USER").asInt();
        s.ID_REG = w.field(u"ID_REG").asInt();
        s.CHANNEL = w.field(u"CHANNEL").asInt();
        s.TPLS = w.field(u"TPLS").asDouble();
        s.CREATED = w.field(u"CREATED").asDouble();
        const RowRef row = w.currentRow();
        for (int i = 0; i < archive::kWaveSamples; ++i)
            s.Y[std::size_t(i)] = row.asDouble(y0 + i);
    }
}

int TPulseBuffer::FindEqualUser() {
    if (!archive_ || !archive_->UserDataSet.isActive()) return 0;
    Dataset& u = archive_->UserDataSet;
    KeepRecNo keep(u);
    // NAME1 takes no part in the comparison. No partial-key option is passed here, unlike in
    // FindEqualReg.
    if (!u.locate(QStringLiteral("FIO;NAME2;NAME3;BORN"),
                  {User.FIO, User.NAME2, User.NAME3, User.BORN}))
        return 0;
    // The return value is computed before keep is destroyed, so the caller gets the found row's
    // number although the cursor then goes back.
    return u.recNo();
}

int TPulseBuffer::FindEqualReg() {
    if (!archive_ || !archive_->RegDataSet.isActive()) return 0;
    Dataset& r = archive_->RegDataSet;
    KeepRecNo keep(r);
    // With the partial-key option, a buffer whose NOTES is "rest" also matches a stored "rest,
    // seated" if the other fields agree.
    if (!r.locate(QStringLiteral("NOTES;CREATED;TYPE;ID_SENSOR"),
                  {Reg.NOTES, Reg.CREATED, Reg.TYPE, Reg.ID_SENSOR}, LocatePartialKey))
        return 0;
    return r.recNo();
}

PasteOutcome TPulseBuffer::PasteAsPatient() {
    if (!archive_ || !archive_->UserDataSet.isActive()) return PasteOutcome::Refused;
    if (FindEqualUser() != 0) return PasteOutcome::AlreadyThere;
    Dataset& u = archive_->UserDataSet;
    const int id = NextId(u);
    if (!u.append()) return PasteOutcome::Refused;
    u.field(u"ID").setInt(id);
    u.field(u"FIO").setString(User.FIO);
    u.field(u"NAME1").setString(User.NAME1);
    u.field(u"NAME2").setString(User.NAME2);
    u.field(u"NAME3").setString(User.NAME3);
    u.field(u"GENDER").setInt(User.GENDER);
    u.field(u"BORN").setDouble(User.BORN);
    u.field(u"JOB").setString(User.JOB);
    u.field(u"ADDRESS0").setString(User.ADDRESS0);
    u.field(u"ADDRESSJ").setString(User.ADDRESSJ);
    u.field(u"ADDRESSX").setString(User.ADDRESSX);
    u.field(u"CREATED").setDouble(User.CREATED);
    u.field(u"MODIFIED").setDouble(User.MODIFIED);
    // A row that could not be posted is still pending; cancel() drops it so that the dataset is
    // not left in the middle of an insert.
    if (!u.post()) {
        u.cancel();
        return PasteOutcome::Refused;
    }
    return PasteOutcome::Pasted;
}

PasteOutcome TPulseBuffer::PasteAsRegistration() {
    if (!archive_ || !archive_->RegDataSet.isActive() || !archive_->WaveDataSet.isActive())
        return PasteOutcome::Refused;
    Dataset& u = archive_->UserDataSet;
    if (u.isEmpty() || !u.checkBrowseMode()) return PasteOutcome::Refused;
    if (FindEqualReg() != 0) return PasteOutcome::AlreadyThere;
    // Taken only after the refusals above; it is held until the function returns by any path, so
    // it covers the registration and all its wave rows.
    ImportFlagGuard importing(*archive_);
    // The new rows belong to the patient the archive stands on now; Reg.ID_USER still names the
    // one they were copied from.
    const int uid = u.field(u"ID").asInt();
    Dataset& r = archive_->RegDataSet;
    const int rid = NextId(r);
    if (!r.append()) return PasteOutcome::Refused;
    r.field(u"ID").setInt(rid);
    r.field(u"ID_USER").setInt(uid);
    r.field(u"NOTES").setString(Reg.NOTES);
    r.field(u"CREATED").setDouble(Reg.CREATED);
    r.field(u"TYPE").setString(Reg.TYPE);
    r.field(u"FILE").setString(Reg.FILE);
    r.field(u"RATING").setInt(Reg.RATING);
    r.field(u"ID_SENSOR").setString(Reg.ID_SENSOR);
    if (!r.post()) {
        r.cancel();
        return PasteOutcome::Refused;
    }
    Dataset& w = archive_->WaveDataSet;
    ControlsDisabled quiet(w);
    const int y0 = w.fieldIndex(u"Y0");
    for (int k = 0; k < 12; ++k) {
        const TWaveSlot& s = Waves[std::size_t(k)];
        // A slot that was never filled has CHANNEL 0 and is skipped here.
        if (s.CHANNEL < 1 || s.CHANNEL > 12) continue;
        w.append();
        // The row's ID is its channel number, not the copied s.ID, so registrations share the IDs
        // 1 to 12 and ID_REG is needed to tell their rows apart.
        w.field(u"ID").setInt(s.CHANNEL);
        w.field(u"ID_USER").setInt(uid);
        w.field(u"ID_REG").setInt(rid);
        w.field(u"CHANNEL").setInt(s.CHANNEL);
        w.field(u"TPLS").setDouble(s.TPLS);
        w.field(u"CREATED").setDouble(s.CREATED);
        for (int i = 0; i < archive::kWaveSamples; ++i)
            w.field(y0 + i).setDouble(throughText(s.Y[std::size_t(i)]));
        w.post();
    }
    return PasteOutcome::Pasted;
}

// CHANNEL and the row numbers stay, so a slot with a valid channel would still be pasted, with
// zero samples. FIO and the whole registration stay as well.
void TPulseBuffer::ClearWaves() {
    for (TWaveSlot& s : Waves) {
        s.TPLS = 0;
        s.Y.fill(0.0);
    }
    User.ID = 0;
    User.NAME1.clear();
    User.NAME2.clear();
    User.NAME3.clear();
}
