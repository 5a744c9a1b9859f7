// The transfer buffer's work on the archive datasets: copy out, look up, paste in.
#include "archive/import_flag.h"
#include "archive/pulse_buffer.h"

#include "core/text/numtext.h"
#include "archive/archive_data.h"

#include <cmath>
#include <limits>

namespace {

// The null test comes first, so isActive is never called through a null pointer.
bool usable(const Dataset* ds) {
    return ds && ds->isActive();
}

// A key as the archive would hold it: text beyond the field's size is cut when posted, so
// a pasted value is looked up in that form.
QString asStored(const Dataset& ds, const char16_t* field, const QString& value) {
    // With a field size of 10, a 14-character value is looked up by its first 10 characters. An
    // unknown field or a size of 0 or less leaves the value whole.
    const int index = ds.fieldIndex(field);
    if (index < 0) return value;
    const int size = ds.fieldDefs()[index].size;
    return size > 0 && value.size() > size ? value.left(size) : value;
}

// The sample as the registration text file carries it: "%6.2f", read back, single
// precision. A value beyond the finite floats reads as 0, like any value that is no
// number: no sample of the archive can be infinite.
double pastedSample(double y) {
    // 3.14159 becomes "3.14" and then the nearest float, so a sample copied through the buffer
    // ends up equal to one that went through the file. A text that does not parse gives 0.
    const double v = numtext::parseDouble(numtext::formatFixed(y, 2)).value_or(0.0);
    // The range is tested before the cast, because converting a double beyond the float range to
    // float is undefined behaviour.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        return 0.0;
    return static_cast<double>(static_cast<float>(v));
}

// Short form for looking up column numbers by name in one dataset. It holds a reference, so the
// dataset must outlive it.
class Columns {
public:
    explicit Columns(const Dataset& ds) : ds_(ds) {}
    int operator()(const char16_t* name) const { return ds_.fieldIndex(name); }

private:
    const Dataset& ds_;
};

} // namespace

// The pointers are only stored, and the datasets must live as long as the buffer uses them. Null
// is allowed: usable turns such a dataset away in each method.
void TPulseBuffer::SetDataSets(Dataset* users, Dataset* regs, Dataset* waves) {
    users_ = users;
    regs_ = regs;
    waves_ = waves;
}

void TPulseBuffer::SetArchive(ArchiveData& archive) {
    SetDataSets(&archive.UserDataSet, &archive.RegDataSet, &archive.WaveDataSet);
}

// Reads the current patient, the current registration and its wave rows into the buffer. If the
// patient dataset cannot be used, the buffer keeps its former contents; the later parts clear what
// they cannot read.
void TPulseBuffer::CopyFromArchive() {
    if (!usable(users_)) return;
    {
        const RowRef r = users_->currentRow();
        const Columns c(*users_);
        User.ID = r.asInt(c(u"ID"));
        User.FIO = r.asString(c(u"FIO"));
        User.NAME1 = r.asString(c(u"NAME1"));
        User.NAME2 = r.asString(c(u"NAME2"));
        User.NAME3 = r.asString(c(u"NAME3"));
        User.GENDER = r.asInt(c(u"GENDER"));
        User.BORN = r.asDouble(c(u"BORN"));
        User.JOB = r.asString(c(u"JOB"));
        User.ADDRESS0 = r.asString(c(u"ADDRESS0"));
        User.ADDRESSJ = r.asString(c(u"ADDRESSJ"));
        User.ADDRESSX = r.asString(c(u"ADDRESSX"));
        User.CREATED = r.asDouble(c(u"CREATED"));
        User.MODIFIED = r.asDouble(c(u"MODIFIED"));
    }
    // Reset before the test, so that an unusable registration dataset does not leave the former
    // registration beside the new patient.
    Reg = TRegRecord{};
    if (usable(regs_)) {
        // Without a registration (none current) every value reads as null: zeros.
        const RowRef r = regs_->currentRow();
        const Columns c(*regs_);
        Reg.ID = r.asInt(c(u"ID"));
        Reg.ID_USER = r.asInt(c(u"ID_USER"));
        Reg.NOTES = r.asString(c(u"NOTES"));
        Reg.CREATED = r.asDouble(c(u"CREATED"));
        Reg.TYPE = r.asString(c(u"TYPE"));
        Reg.FILE = r.asString(c(u"FILE"));
        Reg.RATING = r.asInt(c(u"RATING"));
        Reg.ID_SENSOR = r.asString(c(u"ID_SENSOR"));
    }
    // Counts the slots filled from the archive. It stays 0 when waves are not read, and the
    // clearing loop at the end then covers all 16 slots.
    int read = 0;
    if (usable(waves_) && usable(regs_) && !regs_->isEmpty()) {
        const Columns c(*waves_);
        // Looked up once rather than per row. Only the first sample column is searched by name;
        // sample i is read from y0 + i, so Y0 to Y127 must be adjacent and in order.
        const int id = c(u"ID"), idUser = c(u"ID_USER"), idReg = c(u"ID_REG"),
                  channel = c(u"CHANNEL"), tpls = c(u"TPLS"), created = c(u"CREATED"),
                  y0 = c(u"Y0");
        for (; read < kArchiveChannels && read < waves_->recordCount(); ++read) {
            const RowRef r = waves_->viewRow(read);
            // Slots are filled in row order, not by channel number. The paste therefore goes by
            // CHANNEL and not by the slot's position.
            TWaveSlot& w = Wave[read];
            w.ID = r.asInt(id);
            w.ID_USER = r.asInt(idUser);
            w.ID_REG = r.asInt(idReg);
            w.CHANNEL = r.asInt(channel);
            w.TPLS = r.asDouble(tpls);
            w.CREATED = r.asDouble(created);
            for (int i = 0; i < kWaveSamples; ++i)
                w.Y[i] = r.asDouble(y0 + i);
        }
    }
    // No wave of another recording may survive into a paste of this one.
    for (int k = read; k < kWaveSlots; ++k) {
        // The archive has no column for DatePls, so the value is carried over the reset. With 10
        // rows read, slots 10 to 15 are cleared in this way.
        const double datePls = Wave[k].DatePls;
        Wave[k] = TWaveSlot{};
        Wave[k].DatePls = datePls;
    }
}

// Returns the position of the first equal patient counted from 1, so that 0 can mean none. An
// unusable dataset also gives 0.
int TPulseBuffer::FindEqualUser() {
    if (!usable(users_)) return 0;
    // A copy is shortened, so the buffer itself keeps the full texts.
    TUserRecord wanted = User;
    wanted.FIO = asStored(*users_, u"FIO", User.FIO);
    wanted.NAME2 = asStored(*users_, u"NAME2", User.NAME2);
    wanted.NAME3 = asStored(*users_, u"NAME3", User.NAME3);
    const Columns c(*users_);
    const int fio = c(u"FIO"), name2 = c(u"NAME2"), name3 = c(u"NAME3"), born = c(u"BORN");
    for (int i = 0; i < users_->recordCount(); ++i) {
        const RowRef r = users_->viewRow(i);
        // Only the four fields that SameUser compares are filled; the rest of the record plays no
        // part.
        TUserRecord row;
        row.FIO = r.asString(fio);
        row.NAME2 = r.asString(name2);
        row.NAME3 = r.asString(name3);
        row.BORN = r.asDouble(born);
        if (SameUser(wanted, row)) return i + 1;
    }
    return 0;
}

// Works like FindEqualUser, with a 1-based result, but SameReg accepts a row whose texts merely
// begin with the wanted ones. An empty NOTES in the buffer thus matches any notes.
int TPulseBuffer::FindEqualReg() {
    if (!usable(regs_)) return 0;
    TRegRecord wanted = Reg;
    wanted.NOTES = asStored(*regs_, u"NOTES", Reg.NOTES);
    wanted.TYPE = asStored(*regs_, u"TYPE", Reg.TYPE);
    wanted.ID_SENSOR = asStored(*regs_, u"ID_SENSOR", Reg.ID_SENSOR);
    const Columns c(*regs_);
    const int notes = c(u"NOTES"), created = c(u"CREATED"), type = c(u"TYPE"),
              sensor = c(u"ID_SENSOR");
    for (int i = 0; i < regs_->recordCount(); ++i) {
        const RowRef r = regs_->viewRow(i);
        TRegRecord row;
        row.NOTES = r.asString(notes);
        row.CREATED = r.asDouble(created);
        row.TYPE = r.asString(type);
        row.ID_SENSOR = r.asString(sensor);
        if (SameReg(wanted, row)) return i + 1;
    }
    return 0;
}

// Adds the buffer's patient as a new row. Pending edits are settled before the search for an equal
// patient, so that the search sees posted rows. False covers an unusable dataset, an equal patient
// and a failed store alike.
bool TPulseBuffer::PasteAsPatient() {
    if (!usable(users_) || !users_->checkBrowseMode() || FindEqualUser() > 0) return false;
    Dataset& ds = *users_;
    // The new row gets a number of this archive; User.ID from the buffer is not used, as it
    // belongs to the source.
    const int id = NextId(ds);
    if (id <= 0) return false;
    // The chain stops at the first call that fails, and post comes last, so a row with a missing
    // value is never posted. The cancel below then drops the unfinished row.
    const bool ok =
        ds.append() && ds.field(u"ID").setInt(id) && ds.field(u"FIO").setString(User.FIO) &&
        ds.field(u"NAME1").setString(User.NAME1) && ds.field(u"NAME2").setString(User.NAME2) &&
        ds.field(u"NAME3").setString(User.NAME3) && ds.field(u"GENDER").setInt(User.GENDER) &&
        ds.field(u"BORN").setDouble(User.BORN) && ds.field(u"JOB").setString(User.JOB) &&
        ds.field(u"ADDRESS0").setString(User.ADDRESS0) &&
        ds.field(u"ADDRESSJ").setString(User.ADDRESSJ) &&
        ds.field(u"ADDRESSX").setString(User.ADDRESSX) &&
        ds.field(u"CREATED").setDouble(User.CREATED) &&
        ds.field(u"MODIFIED").setDouble(User.MODIFIED) && ds.post();
    if (!ok) ds.cancel();
    return ok;
}

// Adds the buffer's registration and its waves under the current patient, whoever the buffer's own
// patient is. All three datasets must leave edit mode before anything is added.
bool TPulseBuffer::PasteAsRegistration(int* importFlag) {
    if (!usable(regs_) || !usable(waves_) || !usable(users_)) return false;
    if (!users_->checkBrowseMode() || !regs_->checkBrowseMode() || !waves_->checkBrowseMode())
        return false;
    // The registration belongs to the current patient; without one it would belong to none.
    if (users_->isEmpty() || FindEqualReg() > 0) return false;
    // Stands in when the caller passes no flag, so the guard has an int to refer to. It is
    // declared before the guard and so outlives it.
    int localFlag = 0;
    ImportFlagGuard importing(importFlag ? *importFlag : localFlag);

    // The owner is the patient current in the archive, not Reg.ID_USER, which is a number from the
    // source.
    const int uid = users_->field(u"ID").asInt();
    Dataset& regs = *regs_;
    const int rid = NextId(regs);
    if (rid <= 0) return false;
    const bool regOk =
        regs.append() && regs.field(u"ID").setInt(rid) && regs.field(u"ID_USER").setInt(uid) &&
        regs.field(u"NOTES").setString(Reg.NOTES) &&
        regs.field(u"CREATED").setDouble(Reg.CREATED) && regs.field(u"TYPE").setString(Reg.TYPE) &&
        regs.field(u"FILE").setString(Reg.FILE) && regs.field(u"RATING").setInt(Reg.RATING) &&
        regs.field(u"ID_SENSOR").setString(Reg.ID_SENSOR) && regs.post();
    if (!regOk) {
        regs.cancel();
        return false;
    }

    Dataset& waves = *waves_;
    ControlsDisabled quiet(waves);
    const int y0 = waves.fieldIndex(u"Y0");
    for (int k = 0; k < kArchiveChannels; ++k) {
        const TWaveSlot& w = Wave[k];
        // A slot that was never filled has CHANNEL 0 and is passed over. After a copy of 10 rows,
        // slots 10 and 11 add nothing, and a registration without waves can still be pasted.
        if (w.CHANNEL < 1 || w.CHANNEL > kArchiveChannels) continue;
        // A wave row takes its channel number as ID, so the same IDs recur under other
        // registrations and ID_REG tells them apart.
        bool ok = waves.append() && waves.field(u"ID").setInt(w.CHANNEL) &&
                  waves.field(u"ID_USER").setInt(uid) && waves.field(u"ID_REG").setInt(rid) &&
                  waves.field(u"CHANNEL").setInt(w.CHANNEL) &&
                  waves.field(u"TPLS").setDouble(w.TPLS) &&
                  waves.field(u"CREATED").setDouble(w.CREATED);
        for (int i = 0; ok && i < kWaveSamples; ++i)
            ok = waves.field(y0 + i).setDouble(pastedSample(w.Y[i]));
        if (!ok || !waves.post()) {
            // All or nothing: the registration goes again, with the rows already added.
            waves.cancel();
            // deleteRecord takes the current row, so it runs only once locate has found the new
            // one; otherwise another registration could go.
            if (regs.locate(QStringLiteral("ID"), QVariantList{rid})) regs.deleteRecord();
            return false;
        }
    }
    // Leaves the new registration current. The result is not tested, since the rows are already
    // stored.
    regs.locate(QStringLiteral("ID"), QVariantList{rid});
    return true;
}
