/*
 * Moves recordings between a wave packet and the patient, registration and wave datasets.
 * SaveRecording updates the patient's session time, adds the registration and then its waves, and
 * finally writes the files; a failure before the write is taken back by undoStore. The steps rely
 * on the current rows of the datasets, so the patient must stay current until the store has ended.
 * RecordingAsRecord makes a separate copy that WriteRegistrationFile can put into a text file when
 * the archive cannot keep the recording. LoadRegToPacket goes the other way and rearranges the
 * channels for analysis.
 */
#include "archive/recording_store.h"

#include "core/text/agestring.h"
#include "core/krv/channelorder.h"
#include "core/wave/pulswavepacket.h"
#include "archive/archive_data.h"
#include "archive/registration_text.h"
#include "core/text/textfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace {

// Only the error is set; the outcome stays Refused and regId 0 by their defaults.
SaveRecordingResult refused(const QString& why) {
    SaveRecordingResult r;
    r.error = why;
    return r;
}

// Makes the patient with the given ID current. A filter of the patient list that hides
// the patient is switched off: the new registration must end up current.
bool makePatientCurrent(Dataset& users, int userId) {
    // The first search runs with the filter as it is, so a filter that already shows the patient
    // stays on. Without a filter a second search could find nothing more.
    const QVariantList key{userId};
    if (users.locate(QStringLiteral("ID"), key)) return true;
    if (!users.filtered()) return false;
    users.setFiltered(false);
    return users.locate(QStringLiteral("ID"), key);
}

// Takes back what a failed store added: the new registration with its wave rows and the
// patient's previous session time.
void undoStore(ArchiveData& a, int regId, const QVariant& previousModified) {
    // Unposted rows are dropped first, so that the search and the deletion do not meet a pending
    // append. A regId of 0 means no registration was posted, and only the session time is put
    // back.
    a.WaveDataSet.cancel();
    a.RegDataSet.cancel();
    if (regId > 0 && a.RegDataSet.locate(QStringLiteral("ID"), QVariantList{regId}))
        a.RegDataSet.deleteRecord();
    // Edits whichever patient is current, which is why SaveRecording must not move off the patient
    // before calling this.
    if (a.UserDataSet.edit()) {
        a.UserDataSet.field(u"MODIFIED").setValue(previousModified);
        if (!a.UserDataSet.post()) a.UserDataSet.cancel();
    }
}

} // namespace

// The checks run from the cheapest to those that touch rows. Refusals before the patient is found
// carry no keepable record, since there is no patient to put in it; later ones do.
SaveRecordingResult SaveRecording(ArchiveData& a, const TPulsWavePacket& packet, int userId,
                                  int importFlag) {
    if (importFlag != 0)
        return refused(QCoreApplication::translate(
            "RecordingStore", "Архив занят импортом; запись не сохранена, повторите позже"));
    if (!a.isOpen())
        return refused(
            QCoreApplication::translate("RecordingStore", "Архив не открыт; запись не сохранена"));
    // An edit left pending in a bound view is posted first; one that cannot be posted
    // stops the store before anything changes.
    for (Dataset* ds : {&a.UserDataSet, &a.RegDataSet, &a.WaveDataSet})
        if (!ds->checkBrowseMode()) return refused(ds->lastError());
    if (!makePatientCurrent(a.UserDataSet, userId))
        return refused(QCoreApplication::translate(
                           "RecordingStore", "Пациент %1 не найден в архиве; запись не сохранена")
                           .arg(userId));

    Dataset& users = a.UserDataSet;
    // From here on the patient is known: what the archive cannot keep, a file can.
    auto keepable = [&](SaveRecordingResult r, int regId) {
        // The record is built at the moment of the call from the current patient row, and shared
        // as const, so later changes to the archive do not reach it.
        r.keepable = std::make_shared<const TPulseRecord>(
            RecordingAsRecord(users, packet, userId, regId));
        return r;
    };
    // Tested only after the patient is found, so that this refusal can still offer the recording
    // for a file.
    if (a.isReadOnly()) return keepable(refused(a.ReadOnlyReason()), 0);
    // Kept as a QVariant, so undoStore can hand back just what the field gave; asDouble would turn
    // a null into 0.
    const QVariant previousModified = users.field(u"MODIFIED").value();
    if (!users.edit() || !users.field(u"MODIFIED").setDouble(packet.Created) || !users.post()) {
        // The message is fetched before cancel, as further dataset calls might replace it. The
        // same order is kept at the failures below.
        const QString why = users.lastError();
        users.cancel();
        return keepable(refused(why), 0);
    }

    Dataset& regs = a.RegDataSet;
    const int rid = NextId(regs);
    if (rid <= 0) {
        // No registration exists yet, hence the 0; only the session time has to be restored.
        undoStore(a, 0, previousModified);
        return keepable(refused(QCoreApplication::translate(
                            "RecordingStore",
                            "Архив исчерпал номера регистраций; запись не сохранена")),
                        0);
    }
    const bool regStored = regs.append() && regs.field(u"ID").setInt(rid) &&
                           regs.field(u"ID_USER").setInt(userId) &&
                           regs.field(u"CREATED").setDouble(packet.Created) &&
                           regs.field(u"TYPE").setString(packet.Type) &&
                           regs.field(u"ID_SENSOR").setString(packet.Id_Sensor) && regs.post();
    if (!regStored) {
        const QString why = regs.lastError();
        undoStore(a, 0, previousModified);
        return keepable(refused(why), 0);
    }

    Dataset& waves = a.WaveDataSet;
    {
        // The enclosing braces end the life of quiet before the new registration is located again.
        ControlsDisabled quiet(waves);
        const int y0 = waves.fieldIndex(u"Y0");
        // Each used channel gets a row, even when its wave is not of the stored length. Slot 0
        // becomes ID 1 and CHANNEL 1.
        for (int k = 0; k < TPulsWavePacket::kUsedChannels; ++k) {
            bool ok = waves.append() && waves.field(u"ID").setInt(k + 1) &&
                      waves.field(u"ID_USER").setInt(userId) &&
                      waves.field(u"ID_REG").setInt(rid) && waves.field(u"CHANNEL").setInt(k + 1) &&
                      waves.field(u"TPLS").setDouble(packet.TPLS[k]) &&
                      waves.field(u"CREATED").setDouble(packet.Created);
            const auto samples = packet.Channel[k].values();
            if (samples.size() == archive::kWaveSamples)
                for (int i = 0; ok && i < archive::kWaveSamples; ++i)
                    ok = waves.field(y0 + i).setDouble(samples[i]);
            if (!ok || !waves.post()) {
                const QString why = waves.lastError();
                // From here the registration is posted, so its ID is passed and undoStore deletes
                // it.
                undoStore(a, rid, previousModified);
                return keepable(refused(why), 0);
            }
        }
    }
    // Back on the new registration: bound views and the analysis that follows use it.
    regs.locate(QStringLiteral("ID"), QVariantList{rid});

    SaveRecordingResult result;
    result.regId = rid;
    QString error;
    // A failed write is not undone: the rows stay in the datasets and regId stays set.
    if (a.SaveArchive(&error)) {
        result.outcome = SaveOutcome::Saved;
    } else {
        result.outcome = SaveOutcome::StoredNotWritten;
        result.error = error;
        // Passes the real ID, where the refusals pass 0. The result is handed over whole, so its
        // outcome, regId and error survive.
        result = keepable(result, rid);
    }
    return result;
}

TPulseRecord RecordingAsRecord(const Dataset& users, const TPulsWavePacket& packet, int userId,
                               int regId) {
    return RecordingAsRecord(users, users.currentRow(), packet, userId, regId);
}

TPulseRecord RecordingAsRecord(const Dataset& users, const RowRef& row,
                               const TPulsWavePacket& packet, int userId, int regId) {
    TPulseRecord r;
    // An unknown column and a null field both give an empty text; number below gives 0 in the same
    // cases.
    auto text = [&](const char16_t* name) {
        const int f = users.fieldIndex(name);
        return f >= 0 && !row.isNull(f) ? row.asString(f) : QString();
    };
    auto number = [&](const char16_t* name) {
        const int f = users.fieldIndex(name);
        return f >= 0 && !row.isNull(f) ? row.asDouble(f) : 0.0;
    };
    // The row's fields are used only if it really is the row of userId. Otherwise the record
    // carries the patient's ID with empty fields, rather than another patient's name.
    const bool ours =
        users.isActive() && !users.isEmpty() && row.valid() && int(number(u"ID")) == userId;
    r.User.ID = userId;
    if (ours) {
        r.User.FIO = text(u"FIO");
        r.User.NAME1 = text(u"NAME1");
        r.User.NAME2 = text(u"NAME2");
        r.User.NAME3 = text(u"NAME3");
        r.User.JOB = text(u"JOB");
        r.User.ADDRESS0 = text(u"ADDRESS0");
        r.User.ADDRESSJ = text(u"ADDRESSJ");
        r.User.ADDRESSX = text(u"ADDRESSX");
        r.User.GENDER = int(number(u"GENDER"));
        r.User.BORN = number(u"BORN");
        r.User.CREATED = number(u"CREATED");
        // Taken from the packet, because after a refusal the row still holds, or has been given
        // back, the earlier session time.
        r.User.MODIFIED = packet.Created;
    }
    r.Reg.ID = regId;
    r.Reg.ID_USER = userId;
    r.Reg.CREATED = packet.Created;
    r.Reg.TYPE = packet.Type;
    r.Reg.ID_SENSOR = packet.Id_Sensor;
    // Bounded by both the packet's channels and the archive's. Slots beyond keep their defaults,
    // with CHANNEL 0.
    for (int k = 0; k < TPulsWavePacket::kUsedChannels && k < kArchiveChannels; ++k) {
        TWaveSlot& w = r.Wave[std::size_t(k)];
        w.ID = k + 1;
        w.ID_USER = userId;
        w.ID_REG = regId;
        w.CHANNEL = k + 1;
        w.TPLS = packet.TPLS[k];
        w.CREATED = packet.Created;
        const auto samples = packet.Channel[k].values();
        // A wave of another length leaves zeros here, while the archive row would keep nulls.
        if (samples.size() == kWaveSamples)
            for (int i = 0; i < kWaveSamples; ++i)
                w.Y[std::size_t(i)] = samples[i];
    }
    return r;
}

bool WriteRegistrationFile(const TPulseRecord& record, const QString& path, QString* error) {
    if (textfile::writeLines(path, regtext::Write(record), error)) return true;
    // Puts the full path before the message that writeLines left. Both texts go into one arg call,
    // so a "%2" within the path is not taken for a placeholder.
    if (error)
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), *error);
    return false;
}

int LoadRegToPacket(ArchiveData& a, TPulsWavePacket* packet, bool femaleCorrection) {
    return LoadRegToPacket(a.UserDataSet, a.RegDataSet, a.WaveDataSet, packet, femaleCorrection);
}

int LoadRegToPacket(Dataset& users, Dataset& regs, Dataset& waves, TPulsWavePacket* packet,
                    bool femaleCorrection) {
    if (!packet) return 0;
    // Cleared before reading, so channels without a wave row do not keep data of the former
    // recording.
    packet->Clear();

    // Any GENDER other than 0 counts as female.
    const bool female = users.field(u"GENDER").asInt() != 0;
    const int channelField = waves.fieldIndex(u"CHANNEL");
    const int tplsField = waves.fieldIndex(u"TPLS");
    const int y0 = waves.fieldIndex(u"Y0");
    std::array<double, archive::kWaveSamples> samples{};
    for (int row = 0; row < waves.recordCount(); ++row) {
        const RowRef r = waves.viewRow(row);
        const int c = r.asInt(channelField);
        // Keeps c - 1 within the used channels; a row with a null channel reads as 0 and is
        // skipped.
        if (c < 1 || c > TPulsWavePacket::kUsedChannels) continue;
        int slot = ChannelOrder[c - 1];
        for (int i = 0; i < archive::kWaveSamples; ++i)
            samples[i] = r.asDouble(y0 + i);
        // GenderSwap is indexed by the slot that ChannelOrder gave, not by the archive channel, so
        // the two steps cannot change places.
        if (female && femaleCorrection) slot = GenderSwap[slot];
        packet->SetChannel(samples.data(), archive::kWaveSamples, r.asDouble(tplsField), slot);
    }

    // Without a current registration the packet keeps the empty IDs of Clear (-1).
    if (!regs.isEmpty()) {
        packet->Created = regs.field(u"CREATED").asDouble();
        packet->Id_Sensor = regs.field(u"ID_SENSOR").asString();
        packet->UserID = regs.field(u"ID_USER").asInt();
        packet->RegID = regs.field(u"ID").asInt();
        packet->Type = regs.field(u"TYPE").asString();
        // The search respects case: a type with "Trigram" gives 1, one with "trigram" gives 0.
        packet->Trigram = packet->Type.contains(QStringLiteral("Trigr")) ? 1 : 0;
    }

    packet->FIO = users.field(u"FIO").asString();
    packet->Gender = users.field(u"GENDER").asInt();
    // AgeYears is read straight after this call, which works out the age from BORN, so the two
    // lines must stay together and in this order.
    AgeString(users.field(u"BORN").asDouble(), 0.0);
    packet->Age = AgeYears;
    return 1;
}
