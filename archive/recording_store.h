#pragma once
// Storing a finished recording in the archive and loading a stored registration back into a
// recording packet for the analyses.

#include "archive/pulse_record.h"

#include <QString>

#include <memory>

class ArchiveData;
class Dataset;
class RowRef;
class TPulsWavePacket;

enum class SaveOutcome {
    // Nothing was stored (no such patient, the archive busy with an import, or a row the
    // archive would not take): the caller keeps the recording and may try again.
    Refused,
    // Stored and written to the archive files.
    Saved,
    // Stored in the archive in memory, but the files could not be written: the rows go out
    // with the next save point, so the recording must not be stored again.
    StoredNotWritten,
};

struct SaveRecordingResult {
    SaveOutcome outcome = SaveOutcome::Refused;
    int regId = 0; // the new registration's ID when stored
    QString error; // why it was refused or why the files were not written
    // When the archive itself could not keep the recording (read-only, refused or not
    // written; not when its patient is gone): the recording with its patient as a
    // registration text file holds it, so that the user can keep it that way.
    std::shared_ptr<const TPulseRecord> keepable;
};

// Stores the packet (in archive order: slot k is archive channel k + 1) as a new
// registration of the patient userId, who was captured when the recording started. That
// patient becomes current and the new registration stays current afterwards. A read-only
// archive refuses (with its reason) before anything changes. A wave of
// exactly 128 samples is stored in Y0..Y127; any other wave leaves them null. importFlag is
// the archive's import flag.
SaveRecordingResult SaveRecording(ArchiveData& archive, const TPulsWavePacket& packet, int userId,
                                  int importFlag);

// The recording of patient userId (the current patient row of the archive's patient
// dataset gives his fields) as the content of a registration text file; regId 0 when it
// has none yet.
TPulseRecord RecordingAsRecord(const Dataset& users, const TPulsWavePacket& packet, int userId,
                               int regId);
// The same with the patient's fields read from the given row of users.
TPulseRecord RecordingAsRecord(const Dataset& users, const RowRef& row,
                               const TPulsWavePacket& packet, int userId, int regId);
// Writes a record as a registration text file at path; false with *error naming the file.
bool WriteRegistrationFile(const TPulseRecord& record, const QString& path, QString* error);

// Fills the packet from the current registration in analysis order: archive channel c goes
// to slot ChannelOrder[c - 1], then, for a woman while femaleCorrection is on, through
// GenderSwap. A null Y reads as 0. Returns 0 for a null packet, else 1.
int LoadRegToPacket(ArchiveData& archive, TPulsWavePacket* packet, bool femaleCorrection);
// The same over three linked datasets of the archive's layout (a window's copies of them).
int LoadRegToPacket(Dataset& users, Dataset& regs, Dataset& waves, TPulsWavePacket* packet,
                    bool femaleCorrection);
