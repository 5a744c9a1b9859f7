#pragma once
// TPulseBuffer: the archive window's transfer buffer. It holds one patient, one
// registration and its waves copied out of the archive, pastes them as a new patient or as
// a new registration of another patient, and carries them through the registration text
// file. It is not the system clipboard.

#include "archive/pulse_record.h"
#include "archive/registration_text.h"

#include <QString>
#include <QStringList>

#include <memory>

class ArchiveData;
class Dataset;

class TPulseBuffer : public TPulseRecord {
public:
    // The lines the text file is written from and read into; they stay until the next
    // export or import.
    QStringList Lines;

    // The archive's datasets the buffer copies from and pastes into; null until given.
    // (History pages never pass through the buffer.)
    void SetDataSets(Dataset* users, Dataset* regs, Dataset* waves);
    void SetArchive(ArchiveData& archive);

    // The current patient, its current registration and at most 12 of that registration's
    // wave rows into slots 0..11, in the wave rows' order; the slots after the last row read
    // are emptied. Nothing happens while the patient dataset is missing or closed.
    void CopyFromArchive();
    // Record number (from 1) of a patient equal to the buffer's (FIO, NAME2, NAME3, BORN),
    // 0 when there is none. The current record stays.
    int FindEqualUser();
    // Record number among the current patient's registrations of one equal to the buffer's
    // (CREATED equal; NOTES, TYPE, ID_SENSOR as leading text), 0 when there is none.
    int FindEqualReg();
    // The buffer's patient as a new patient with a new ID, unless an equal one exists.
    // True when one was added; it is then current.
    bool PasteAsPatient();
    // The buffer's registration and its wave slots with CHANNEL 1..12 as a new registration
    // of the current patient, unless that patient has an equal one. Refused without a
    // current patient. importFlag (the archive's import flag) is 1 while it runs. True when
    // one was added; it is then current. A sample is stored as the single-precision value
    // of its "%6.2f" text, as the text file carries it. The archive has no widgets: the
    // window that pastes shows the hourglass (TWaitCursor) around the call.
    bool PasteAsRegistration(int* importFlag = nullptr);

    // Every wave slot's TPLS and samples to 0; patient ID to 0 (no patient to paste) and
    // NAME1..NAME3 emptied.
    void ClearWaves();
    void AddLine(const QString& line);

    // Lines := the 150 lines of the buffer's content.
    void WriteText();
    // The buffer := the record read from Lines. A file that fails to read leaves the
    // buffer as it was and says why in *error.
    bool ReadText(QString* error = nullptr);

    // Lines to and from a ".vz4r" file. Reading takes UTF-8 or CP1251; writing gives CP1251
    // when every character fits, else UTF-8 with a BOM, with CR LF line ends. A read that
    // went through with bytes of its UTF-8 that are no UTF-8 says so in *warning (empty
    // otherwise): those characters read as U+FFFD.
    bool SaveText(const QString& path, QString* error = nullptr) const;
    bool LoadText(const QString& path, QString* error = nullptr, QString* warning = nullptr);

    // The file name proposed for exporting the buffer's registration.
    QString ExportFileName() const { return regtext::ExportFileName(User, Reg); }

    // The mask of the older two-digit form; without one such files are refused.
    void SetOlderFormMask(std::shared_ptr<const regtext::OlderFormMask> mask) {
        olderFormMask_ = std::move(mask);
    }

private:
    Dataset* users_ = nullptr;
    Dataset* regs_ = nullptr;
    Dataset* waves_ = nullptr;
    std::shared_ptr<const regtext::OlderFormMask> olderFormMask_;
};
