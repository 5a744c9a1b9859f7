/*
 * Prepares what a window shows when no archived recording is loaded: an unsaved recording is
 * rearranged into a packet ready for computing, and a stored block is turned back into results. It
 * also counts model cells without a valid value.
 */
#include "views/krv/krvsources.h"

#include "core/krv/channelorder.h"
#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"

#include <cstring>

TPulsWavePacket krvPacketFromUnsaved(const UnsavedRecording& u) {
    const TPulsWavePacket& src = u.packet;
    TPulsWavePacket out;
    out.Clear();
    const bool swap = u.gender != 0 && u.femaleCorrection;
    for (int k = 0; k < TPulsWavePacket::kUsedChannels; ++k) {
        const TEDATA& wave = src.Channel[static_cast<std::size_t>(k)];
        if (!wave.hasValues()) continue;
        int slot = ChannelOrder[static_cast<std::size_t>(k)];
        // The swap table is indexed by the slot ChannelOrder gave, not by k, so the two steps
        // cannot change places.
        if (swap) slot = GenderSwap[static_cast<std::size_t>(slot)];
        const auto v = wave.values();
        out.SetChannel(v.data(), static_cast<int>(v.size()), src.TPLS[static_cast<std::size_t>(k)],
                       slot);
    }
    out.Type = src.Type;
    out.Id_Sensor = src.Id_Sensor;
    out.Created = src.Created;
    out.Trigram = src.Type.contains(QStringLiteral("Trigr")) ? 1 : 0;
    out.FIO = u.fio;
    out.UserID = u.userId;
    out.Gender = u.gender;
    out.Age = u.age;
    out.RegID = -1;
    return out;
}

int loadStoredKrvResult(TKRV4_1& engine, const QByteArray& dataMc, const QString& notes) {
    // Nothing is touched after a refusal, the notes included.
    if (!engine.LoadBlob(dataMc)) return 0;
    // The record keeps the trigram table with its signs applied; everything the views read
    // besides the tension and balance follows from it.
    std::memcpy(engine.results.trigramTable, engine.live.T, sizeof engine.results.trigramTable);
    // Must follow the copy, because the derived tables are calculated from trigramTable.
    engine.results.DeriveFromTrigramTable();
    engine.notes = notes;
    return 1;
}

int missingKrvCells(const KrvModel& model) {
    int missing = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 12; ++c)
            if (!model.cell(r, c).valid()) ++missing;
    return missing;
}
