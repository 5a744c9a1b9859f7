#pragma once
// Between the archive and the statistics list: one archive registration read into a list
// row, a list row read back into a recording in analysis order, and a result stored into
// the row it belongs to wherever the user has moved the cursor meanwhile.

#include "core/wave/pulswavepacket.h"
#include "platform/datasets/dataset.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One archive registration as the list keeps it.
struct ListRecording {
    QString FIO, UserID, RegID, Notes;
    double date = 0.0;
    int Gender = 0;
    int TypeTrigramm = 1; // 0 for a trigram recording
    // Slot k in KRV channel order: 128 samples, then the period.
    std::array<std::array<double, 129>, 12> channel{};
};

// The patient's short name of the list: "..." without a first name, else the first name and
// the other two without surrounding blanks (". " when empty); at most 30 characters.
QString listFio(const QString& name1, const QString& name2, const QString& name3);

// The current patient, registration and wave rows (the waves walked from their first row).
void ReadPatient(Dataset& user, ListRecording& out);
void ReadRegistration(Dataset& reg, ListRecording& out);
void ReadWaves(Dataset& waves, ListRecording& out);
// Appends the recording as a new list row ("CheckRecord" 1, no result).
bool appendListRow(Dataset& list, const ListRecording& rec);
// The archive's current registration into the list: 1 when a row was added, 0 when a
// dataset is closed or the patient has no registration.
int AddRecording(Dataset& user, Dataset& reg, Dataset& waves, Dataset& list);
// Every registration of the current patient, read in one pass from the first to the last;
// the registration that was current is current again afterwards.
std::vector<ListRecording> readPatientRecordings(Dataset& user, Dataset& reg, Dataset& waves);

// The current list row as a recording in analysis order: "Chanal" k + 1 goes to slot k, or
// to GenderSwap[k] for a woman while the female-position correction is on; each wave with
// its period.
TPulsWavePacket LoadListRow(const RowRef& row, const Dataset& list, bool femaleCorrection);

// The model type a row is computed with: 1 for a trigram recording, else 0.
inline int listRowModelType(int typeTrigramm) { return typeTrigramm == 0 ? 1 : 0; }

// The row's stable identity, and the view position of a row by it (-1 once deleted).
std::int64_t listRowId(const RowRef& row);
int findListRow(const Dataset& list, std::int64_t rid);

// "DataMC" of the row with that identity := the packed record followed by zeros up to
// 26000 bytes; the current row stays where it was. False when the row is gone.
bool storeListResult(Dataset& list, std::int64_t rid, const QByteArray& packed);

// The view's row has a result.
bool listRowHasResult(const Dataset& list, const RowRef& row);
