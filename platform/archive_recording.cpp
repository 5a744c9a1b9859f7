/*
 * Stores a new recording in the archive's datasets, loads a stored one back into a packet, and
 * turns day numbers into ages. SaveRecording moves the user dataset to the patient first, then
 * adds a registration row and its wave rows under one new ID, and only after that writes the
 * archive. LoadRegToPacket reads from wherever the three datasets stand, so the caller must have
 * positioned them; it gets the age in years from AgeString.
 */
#include "platform/archive_recording.h"

#include "core/channelorder.h"
#include "core/daytime.h"

#include <QDate>
#include <array>
#include <cmath>
#include <utility>

namespace {

const QDate kDayZero(1899, 12, 30);

// The fraction of a day number is the time of day and is dropped: 1.75 gives 31 December 1899.
// floor rounds down below zero too, so -0.25 gives 29 December.
QDate dateOf(double dayNumber) {
    return kDayZero.addDays(qint64(std::floor(dayNumber)));
}

} // namespace

AgeResult AgeString(double born, double ref) {
    AgeResult r;
    // Written as a negated comparison so that NaN, too, counts as an unknown birth date; the three
    // numbers then stay 0.
    if (!(born >= 1.0)) {
        r.AgeText = QStringLiteral("xxx.xx.xx");
        return r;
    }
    if (ref == 0.0) ref = daytime::now();
    // Dates given in the wrong order yield the same positive age.
    if (ref < born) std::swap(born, ref);
    const QDate b = dateOf(born), e = dateOf(ref);
    int years = e.year() - b.year();
    int months;
    // The birthday month is still to come in the reference year: November 2000 to February 2001
    // gives 1 - 1 = 0 years and 12 - 11 + 2 = 3 months.
    if (e.month() < b.month()) {
        --years;
        months = 12 - b.month() + e.month();
    } else {
        months = e.month() - b.month();
    }
    int days;
    if (e.day() >= b.day()) {
        days = e.day() - b.day();
    } else {
        // Only equal months can drop below zero here, because the branch above leaves at least 1.
        // So a year is taken off once at most: 20 May 2000 to 10 May 2001 gives 0 years and 11
        // months.
        if (--months < 0) {
            months = 11;
            --years;
        }
        // The days left in the birth month are added to the reference day. Born on 20 March at
        // noon, with a reference on 10 May: 1 April is 11.5 days away, cut to 11, and 11 + 10 = 21
        // days.
        const QDate nextMonth = QDate(b.year(), b.month(), 1).addMonths(1);
        const double toNextMonth = double(kDayZero.daysTo(nextMonth)) - born;
        days = e.day() + int(std::trunc(toNextMonth));
    }
    r.AgeYears = years;
    r.AgeMonths = months;
    r.AgeDays = days;
    r.AgeText = QString::asprintf("%i.%02i.%02i", years, months, days);
    return r;
}

SaveRecordingOutcome SaveRecording(ArchiveData& a, const TPulsWavePacket& packet, int patientId,
                                   QString* error) {
    auto refuse = [&](const QString& why) {
        if (error) *error = why;
        return SaveRecordingOutcome::Refused;
    };
    if (!a.isOpen()) return refuse(QStringLiteral("The archive is not open"));
    if (a.ImportFlag != 0) return refuse(QStringLiteral("An import is running"));
    Dataset& user = a.UserDataSet;
    if (!user.checkBrowseMode()) return refuse(user.lastError());
    // The recording belongs to the patient it was started for, whoever is current now.
    if (!user.locate(QStringLiteral("ID"), {patientId}))
        return refuse(QStringLiteral("No patient with ID %1").arg(patientId));

    const bool wasOn = user.edit();
    user.field(u"MODIFIED").setDouble(packet.Created);
    if (!wasOn || !user.post()) {
        user.cancel();
        return refuse(user.lastError());
    }

    Dataset& reg = a.RegDataSet;
    // Taken before append adds the new row; each wave row below repeats it in ID_REG, which ties
    // the waves to this registration.
    const int rid = NextId(reg);
    reg.append();
    reg.field(u"ID").setInt(rid);
    reg.field(u"ID_USER").setInt(patientId);
    reg.field(u"CREATED").setDouble(packet.Created);
    reg.field(u"TYPE").setString(packet.Type);
    reg.field(u"ID_SENSOR").setString(packet.Id_Sensor);
    if (!reg.post()) {
        reg.cancel();
        return refuse(reg.lastError());
    }

    Dataset& wave = a.WaveDataSet;
    {
        ControlsDisabled quiet(wave);
        // Samples are addressed by position, sample i at y0 + i, so the sample fields must stay
        // consecutive in the table.
        const int y0 = wave.fieldIndex(u"Y0");
        for (int k = 0; k < TPulsWavePacket::kUsedChannels; ++k) {
            wave.append();
            wave.field(u"ID").setInt(k + 1);
            wave.field(u"ID_USER").setInt(patientId);
            wave.field(u"ID_REG").setInt(rid);
            wave.field(u"CHANNEL").setInt(k + 1);
            wave.field(u"TPLS").setDouble(packet.TPLS[std::size_t(k)]);
            wave.field(u"CREATED").setDouble(packet.Created);
            const TEDATA& ch = packet.Channel[std::size_t(k)];
            // Only a complete wave is stored; anything else leaves every sample null.
            if (ch.hasValues() && ch.values().size() == std::size_t(archive::kWaveSamples))
                for (int i = 0; i < archive::kWaveSamples; ++i)
                    wave.field(y0 + i).setDouble(ch.values()[std::size_t(i)]);
            wave.post();
        }
    }
    QString err;
    // A failure here takes nothing back: the rows posted above stay in the datasets, hence the
    // separate outcome.
    if (!a.SaveArchive(&err)) {
        if (error) *error = err;
        return SaveRecordingOutcome::StoredNotWritten;
    }
    return SaveRecordingOutcome::Saved;
}

int LoadRegToPacket(ArchiveData& a, TPulsWavePacket* packet, bool femaleCorrection) {
    if (!packet) return 0;
    // Cleared first, since the loop sets only the slots that some wave row names.
    packet->Clear();
    Dataset& user = a.UserDataSet;
    Dataset& reg = a.RegDataSet;
    Dataset& wave = a.WaveDataSet;
    const bool female = user.field(u"GENDER").asInt() != 0;
    const int y0 = wave.fieldIndex(u"Y0");
    std::array<double, archive::kWaveSamples> samples{};
    for (wave.first(); !wave.eof(); wave.next()) {
        const int c = wave.field(u"CHANNEL").asInt();
        // Guards the table lookup below, which is indexed by c - 1.
        if (c < 1 || c > 12) continue;
        int slot = ChannelOrder[std::size_t(c - 1)];
        const RowRef row = wave.currentRow();
        for (int i = 0; i < archive::kWaveSamples; ++i)
            samples[std::size_t(i)] = row.asDouble(y0 + i);
        const double period = wave.field(u"TPLS").asDouble();
        // GenderSwap is indexed by the analysis slot, so it has to follow the ChannelOrder lookup.
        if (female && femaleCorrection) slot = GenderSwap[std::size_t(slot)];
        packet->SetChannel(samples.data(), archive::kWaveSamples, period, slot);
    }
    packet->Created = reg.field(u"CREATED").asDouble();
    packet->Id_Sensor = reg.field(u"ID_SENSOR").asString();
    packet->UserID = reg.field(u"ID_USER").asInt();
    packet->RegID = reg.field(u"ID").asInt();
    packet->Type = reg.field(u"TYPE").asString();
    packet->Trigram = packet->Type.contains(QLatin1String("Trigr")) ? 1 : 0;
    packet->FIO = user.field(u"FIO").asString();
    packet->Gender = user.field(u"GENDER").asInt();
    // A reference of 0 means now, so the age is counted up to the moment of loading, not to the
    // recording's date.
    packet->Age = AgeString(user.field(u"BORN").asDouble(), 0.0).AgeYears;
    return 1;
}
