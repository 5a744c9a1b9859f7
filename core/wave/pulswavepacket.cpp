/*
 * Fills, empties and copies a packet of waves, keeping SampleTotal in step as samples are stored.
 */
#include "core/wave/pulswavepacket.h"

TPulsWavePacket::TPulsWavePacket() {
    Clear();
}

void TPulsWavePacket::Clear() {
    for (TEDATA& wave : Channel)
        wave.Clear();
    TPLS.fill(0.0);
    SampleTotal = 0;
    FIO.clear();
    Created = 0.0;
    UserID = -1;
    RegID = -1;
    Age = 0;
}

int TPulsWavePacket::SetChannel(const double* samples, int count, double period, int k) {
    if (k < 0 || k >= kChannels) return 0;
    TEDATA& wave = Channel[static_cast<std::size_t>(k)];
    wave.Clear();
    TPLS[static_cast<std::size_t>(k)] = period;
    if (!wave.SetData(samples, count)) return 0;
    SampleTotal += count;
    return 1;
}

TPulsWavePacket& TPulsWavePacket::Assign(const TPulsWavePacket& other) {
    // Memberwise assignment, not TEDATA::Assign: that one refuses a source without values and
    // would leave the old wave in place.
    if (&other != this) *this = other;
    return *this;
}
