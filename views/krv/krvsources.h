#pragma once
// Where a KRV window's result comes from besides a computation of a stored recording: the
// recording window's unsaved recording, and a statistics row's stored result block. Also
// the count of missing trigram cells and the key state that opens the table page.

#include "core/wave/pulswavepacket.h"

#include <QByteArray>
#include <QString>
#include <Qt>

class TKRV4_1;
struct KrvModel;

// The recording window's current recording as it stands: its packet in archive order
// (slot k is stored as channel k + 1) and the bound patient.
struct UnsavedRecording {
    TPulsWavePacket packet;
    QString fio;
    int userId = -1;
    int gender = 0; // 0 man, 1 woman
    int age = 0;    // years
    bool femaleCorrection = false; // the main window's female-position correction
};

// The recording in analysis order, as the archive's loader would give it once stored: slot
// k goes to ChannelOrder[k], then to GenderSwap of that for a woman while the correction is
// on, each wave with its period; the patient's fields; no registration ID yet.
TPulsWavePacket krvPacketFromUnsaved(const UnsavedRecording& unsaved);

// Loads a stored result block into the engine and derives the views' tables from its
// trigram table; the notes go with it. 0 when the block is refused (the engine's tables are
// then left as they were).
int loadStoredKrvResult(TKRV4_1& engine, const QByteArray& dataMc, const QString& notes);

// Cells of the model's current group that select no relation value (0..72).
int missingKrvCells(const KrvModel& model);

// The last key seen by any KRV window and the modifiers held with it. One object is shared
// by every KRV window of the program.
struct KrvKeyState {
    int key = 0;
    bool alt = false;
    bool shift = false;
    bool ctrl = false;
    void record(int keyCode, Qt::KeyboardModifiers modifiers) {
        key = keyCode;
        alt = modifiers.testFlag(Qt::AltModifier);
        shift = modifiers.testFlag(Qt::ShiftModifier);
        ctrl = modifiers.testFlag(Qt::ControlModifier);
    }
};

// Ctrl held, Alt not, the digit 1 last pressed, and the double-click on the Qi chart:
// the way to the table page.
inline bool opensKrvTablePage(const KrvKeyState& keys, bool onQiCirculationChart) {
    return onQiCirculationChart && keys.ctrl && !keys.alt && keys.key == Qt::Key_1;
}
