#pragma once
// Moving a recording between memory and the archive: storing a new recording under its
// patient, loading the current registration in the analyses' channel order, and ages.

#include "core/pulswavepacket.h"
#include "platform/archive_data.h"

#include <QString>

struct AgeResult {
    QString AgeText; // "%i.%02i.%02i", or "xxx.xx.xx" for an unknown birth date
    int AgeYears = 0;
    int AgeMonths = 0;
    int AgeDays = 0;
};

// Age between a birth date-time and a reference date-time (0 = now), as years, months and
// days; the days of an incomplete month are counted with the length of the birth month.
AgeResult AgeString(double born, double ref = 0.0);

enum class SaveRecordingOutcome {
    Refused,         // no such patient, or an import is running: nothing was stored
    Saved,           // stored and written to the files
    StoredNotWritten // in the archive in memory; the files could not be written (error says why)
};

// Stores a recording (archive channel order: slot k is CHANNEL k + 1) as a new registration
// with 12 wave rows of the patient with the given ID, then saves the archive. That patient
// becomes current, and the new registration stays current afterwards.
SaveRecordingOutcome SaveRecording(ArchiveData& archive, const TPulsWavePacket& packet,
                                   int patientId, QString* error = nullptr);

// Fills the packet from the current registration in analysis order (ChannelOrder, then
// GenderSwap for a woman while the female-position correction is on). 0 for a null packet.
int LoadRegToPacket(ArchiveData& archive, TPulsWavePacket* packet, bool femaleCorrection);
