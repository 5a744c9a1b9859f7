#pragma once
// The interfaces through which the shell's windows reach the archive window and the
// recording window. Each window implements its own; the main window and the other callers
// find them through the window registry and never include the windows themselves.

#include "archive/recording_store.h"

#include <QString>
#include <memory>
#include <optional>

class TMPort;
class TPulsWavePacket;

// A patient as the recording window captures it when a recording starts (fields of the
// archive's patient table).
struct ArchivePatient {
    int ID = 0;
    double CREATED = 0.0; // day number
    QString FIO;
    int GENDER = 0; // 0 man, 1 woman
    double BORN = 0.0; // day number
};

// Implemented by the archive window.
class ArchiveLink {
public:
    virtual ~ArchiveLink() = default;

    // For the main window.
    virtual int patientCount() const = 0;
    // The archive's hidden record button `BtnReg`: the gate of its recording command.
    virtual void setRecordGateEnabled(bool on) = 0;
    virtual void BtnRegClick() = 0;
    virtual void OpenRecordingForm() = 0;

    // For the recording window.
    virtual std::optional<ArchivePatient> currentPatient() const = 0;
    // Stores a finished recording (archive order) under the patient captured at its start.
    virtual SaveRecordingResult SaveRecording(const TPulsWavePacket& packet, int ID,
                                              double CREATED, const QString& FIO) = 0;
    virtual bool HasPatient(int ID, double CREATED) const = 0;
    // The recording with that patient's fields as the content of a registration text file;
    // null when the archive does not hold the patient.
    virtual std::shared_ptr<const TPulseRecord> RecordingAsRecord(const TPulsWavePacket& packet,
                                                                  int ID, double CREATED) const {
        (void)packet, (void)ID, (void)CREATED;
        return nullptr;
    }
    // The request that the next VEZ window opened from the archive shows its three state
    // matrices.
    virtual void setOpenThreeMatrices(int request) = 0;
    // Opens a KRV analysis window on the current registration.
    virtual void OpenAnalysisBtnClick() = 0;
};

// Implemented by the recording window.
class RecordingShellLink {
public:
    virtual ~RecordingShellLink() = default;

    // For the main window.
    virtual void setSensorPort(TMPort* port) = 0;
    virtual bool monitorPageShown() const = 0;
    // `PageTaskControl` on `TabSheetMonitor`.
    virtual void showMonitorPage() = 0;
    virtual bool fullScreenMonitor() const = 0;
    virtual void setFullScreenMonitor(bool on) = 0;
    virtual void BtnStartClick() = 0;
    virtual void BtnStopClick() = 0;
    virtual int FirstEmptyChannel() = 0;
    virtual void SelectChannel(int position) = 0;

    // For the archive's recording command.
    // `PageTaskControl` on `TabSheetReg`.
    virtual void showRecorderPage() = 0;
    // `BtnAutoReg` pressed down.
    virtual void setAutoRegDown() = 0;
    virtual bool autoRegDown() const = 0;
    virtual void BindPatient(int ID, double CREATED, const QString& FIO, int GENDER,
                             double BORN) = 0;
    virtual void UpdateCaptionAndMethod(int force) = 0;
};
