#pragma once
// TPulseBuffer: the archive window's transfer buffer. It holds one patient, one
// registration and its waves copied out of the archive, pastes them as a new patient or as
// a new registration of another patient, and carries them through the registration text
// file. It is not the system clipboard.

#include "app/pulse_record.h"
#include "app/registration_text.h"

#include <QString>
#include <QStringList>

#include <memory>

class TPulseBuffer : public TPulseRecord {
public:
    // The lines the text file is written from and read into; they stay until the next
    // export or import.
    QStringList Lines;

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
    // when every character fits, else UTF-8 with a BOM, with CR LF line ends.
    bool SaveText(const QString& path, QString* error = nullptr) const;
    bool LoadText(const QString& path, QString* error = nullptr);

    // The file name proposed for exporting the buffer's registration.
    QString ExportFileName() const { return regtext::ExportFileName(User, Reg); }

    // The mask of the older two-digit form; without one such files are refused.
    void SetOlderFormMask(std::shared_ptr<const regtext::OlderFormMask> mask) {
        olderFormMask_ = std::move(mask);
    }

private:
    std::shared_ptr<const regtext::OlderFormMask> olderFormMask_;
};
