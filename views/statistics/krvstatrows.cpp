/*
 * Carries recordings from the archive datasets into the statistics list, and list rows back into
 * wave packets for analysis. The Read functions each take their part from the current archive row
 * into a ListRecording, which appendListRow() writes out and LoadListRow() later decodes. Results
 * come back through storeListResult(), which finds its row by identity, not by cursor position.
 * The channel bytes written by one side and read by the other must keep the same layout.
 */
#include "views/statistics/krvstatrows.h"

#include "archive/archive_data.h"
#include "core/krv/channelorder.h"
#include "core/krv/krv_record.h"
#include "views/statistics/krvstatlist.h"

#include <cstring>

// Only the second and third names are trimmed. "Ivanov" with " Petr " and an empty third name
// gives "Ivanov Petr . ", with the trailing blank kept.
QString listFio(const QString& name1, const QString& name2, const QString& name3) {
    if (name1.isEmpty()) return QStringLiteral("...");
    auto part = [](const QString& s) {
        const QString t = archive::trimBlanks(s);
        return t.isEmpty() ? QStringLiteral(". ") : t;
    };
    return (name1 + QLatin1Char(' ') + part(name2) + QLatin1Char(' ') + part(name3)).left(30);
}

void ReadPatient(Dataset& user, ListRecording& out) {
    out.FIO = listFio(user.field(u"NAME1").asString(), user.field(u"NAME2").asString(),
                      user.field(u"NAME3").asString());
    out.UserID = user.field(u"ID").asString();
    out.Gender = user.field(u"GENDER").asInt();
}

void ReadRegistration(Dataset& reg, ListRecording& out) {
    out.RegID = reg.field(u"ID").asString();
    out.date = reg.field(u"CREATED").asDouble();
    out.Notes = reg.field(u"NOTES").asString();
    // The match is case-sensitive and finds "Trigram" anywhere in the type; any other text, also
    // an empty one, gives 1.
    out.TypeTrigramm = reg.field(u"TYPE").asString().contains(QLatin1String("Trigram")) ? 0 : 1;
}

void ReadWaves(Dataset& waves, ListRecording& out) {
    // Clearing first makes a channel without a wave row read as zeros, even when the caller reuses
    // the recording.
    for (auto& c : out.channel)
        c.fill(0.0);
    const int channelField = waves.fieldIndex(u"CHANNEL");
    const int periodField = waves.fieldIndex(u"TPLS");
    const int y0 = waves.fieldIndex(u"Y0");
    if (channelField < 0 || y0 < 0) return;
    int taken = 0;
    // The limit counts visited rows, including those skipped for a bad channel number. The walk
    // moves the cursor of the wave dataset and does not restore it.
    for (bool ok = waves.first(); ok && !waves.eof() && taken < 12; ok = waves.next(), ++taken) {
        const RowRef row = waves.currentRow();
        const int c = row.asInt(channelField) - 1;
        if (c < 0 || c >= 12) continue;
        // "CHANNEL" counts from 1, and ChannelOrder turns the zero-based number into the KRV slot.
        // If two rows name the same channel, the later one overwrites the earlier.
        auto& slot = out.channel[static_cast<std::size_t>(ChannelOrder[static_cast<std::size_t>(c)])];
        // The samples are read by position, so the 128 sample fields must follow one another from
        // "Y0" on.
        for (int i = 0; i < 128; ++i)
            slot[static_cast<std::size_t>(i)] = row.asDouble(y0 + i);
        // A dataset without "TPLS" is accepted and leaves the period at 0, whereas a missing
        // "CHANNEL" or "Y0" ends the read above.
        slot[128] = periodField >= 0 ? row.asDouble(periodField) : 0.0;
    }
}

bool appendListRow(Dataset& list, const ListRecording& rec) {
    if (!list.isActive() || !list.append()) return false;
    list.field(u"FIO").setString(rec.FIO);
    list.field(u"UserID").setString(rec.UserID);
    list.field(u"RegID").setString(rec.RegID);
    list.field(u"DateT").setDouble(rec.date);
    list.field(u"Notes").setString(rec.Notes);
    list.field(u"Gender").setInt(rec.Gender);
    list.field(u"CheckRecord").setInt(1);
    list.field(u"TypeTrigramm").setInt(rec.TypeTrigramm);
    for (int k = 0; k < 12; ++k) {
        const auto& c = rec.channel[static_cast<std::size_t>(k)];
        // The doubles go in as raw memory, samples first and period last, exactly as LoadListRow()
        // copies them out.
        list.field(krvstat::channelField(k))
            .setBytes(QByteArray(reinterpret_cast<const char*>(c.data()), krvstat::kChannelBytes));
    }
    if (list.post()) return true;
    // Cancelling after a failed post keeps a half-entered row from staying pending in the list.
    list.cancel();
    return false;
}

int AddRecording(Dataset& user, Dataset& reg, Dataset& waves, Dataset& list) {
    if (!user.isActive() || !reg.isActive() || !list.isActive() || reg.isEmpty()) return 0;
    ListRecording rec;
    ReadPatient(user, rec);
    ReadRegistration(reg, rec);
    ReadWaves(waves, rec);
    return appendListRow(list, rec) ? 1 : 0;
}

std::vector<ListRecording> readPatientRecordings(Dataset& user, Dataset& reg, Dataset& waves) {
    std::vector<ListRecording> out;
    if (!user.isActive() || !reg.isActive() || reg.isEmpty()) return out;
    // The patient's fields are the same for each registration, so they are read once and copied
    // into every recording.
    ListRecording patient;
    ReadPatient(user, patient);
    const QVariant currentId = reg.field(u"ID").value();
    for (bool ok = reg.first(); ok && !reg.eof(); ok = reg.next()) {
        ListRecording rec = patient;
        ReadRegistration(reg, rec);
        // No filter is applied to the waves here, so their dataset must already show the rows of
        // the registration just reached.
        ReadWaves(waves, rec);
        out.push_back(std::move(rec));
    }
    // The walk leaves the cursor at the end; the ID saved beforehand brings it back.
    if (currentId.isValid()) reg.locate(QStringLiteral("ID"), {currentId});
    return out;
}

TPulsWavePacket LoadListRow(const RowRef& row, const Dataset& list, bool femaleCorrection) {
    TPulsWavePacket p;
    p.Clear();
    const int gender = row.asInt(list.fieldIndex(u"Gender"));
    const bool swap = gender != 0 && femaleCorrection;
    for (int k = 0; k < 12; ++k) {
        // The zeroed buffer and the bounded copy handle a block of the wrong size: a short one is
        // completed with zeros, a longer one is cut.
        double v[krvstat::kChannelValues] = {};
        const QByteArray b = row.asBytes(list.fieldIndex(krvstat::channelField(k)));
        std::memcpy(v, b.constData(),
                    static_cast<std::size_t>(std::min<qsizetype>(b.size(), krvstat::kChannelBytes)));
        const int slot = swap ? GenderSwap[static_cast<std::size_t>(k)] : k;
        p.SetChannel(v, 128, v[128], slot);
    }
    p.FIO = row.asString(list.fieldIndex(u"FIO"));
    p.UserID = row.asString(list.fieldIndex(u"UserID")).toInt();
    p.RegID = row.asString(list.fieldIndex(u"RegID")).toInt();
    p.Created = row.asDouble(list.fieldIndex(u"DateT"));
    p.Gender = gender;
    // The stored flag is inverted: "TypeTrigramm" 0 becomes Trigram 1, and any other value becomes
    // 0.
    p.Trigram = row.asInt(list.fieldIndex(u"TypeTrigramm")) == 0 ? 1 : 0;
    p.Type = QString::fromLatin1(p.Trigram ? TPulsWavePacket::kTypeTrigram
                                           : TPulsWavePacket::kTypeCeMay);
    return p;
}

std::int64_t listRowId(const RowRef& row) { return row.row() ? row.row()->rid : 0; }

int findListRow(const Dataset& list, std::int64_t rid) {
    for (int i = 0; i < list.recordCount(); ++i)
        if (listRowId(list.viewRow(i)) == rid) return i;
    return -1;
}

bool storeListResult(Dataset& list, std::int64_t rid, const QByteArray& packed) {
    // The cursor is about to move, so the list must first be back in browse mode; otherwise
    // nothing is stored.
    if (!list.isActive() || !list.checkBrowseMode()) return false;
    const int at = findListRow(list, rid);
    if (at < 0) return false;
    const std::int64_t back = list.isEmpty() ? 0 : listRowId(list.currentRow());
    QByteArray block = packed.left(static_cast<qsizetype>(kDataKrvSize));
    // Cutting to the record size and padding with zeros gives the field one fixed length, whatever
    // length the packed input had.
    block.append(QByteArray(static_cast<qsizetype>(kDataMcFieldSize) - block.size(), '\0'));
    bool ok = false;
    // findListRow() counts from 0 and setRecNo() from 1, hence the added one.
    if (list.setRecNo(at + 1) && list.edit()) {
        ok = list.field(u"DataMC").setBytes(block) && list.post();
        if (!ok) list.cancel();
    }
    // The former row is searched again by identity, so the return holds even if the post changed
    // its position.
    const int home = findListRow(list, back);
    if (home >= 0) list.setRecNo(home + 1);
    return ok;
}

// A missing field, a null and an empty block all count as no result.
bool listRowHasResult(const Dataset& list, const RowRef& row) {
    const int f = list.fieldIndex(u"DataMC");
    return f >= 0 && !row.isNull(f) && !row.asBytes(f).isEmpty();
}
