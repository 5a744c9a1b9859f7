#pragma once
// The archive's transfer buffer: one patient, one registration and its wave rows, copied
// out of the archive to be pasted as a new patient or as a new registration of another
// patient, or written to and read from a registration text file (".vz4r").

#include "platform/archive_data.h"

#include <QString>
#include <QStringList>
#include <array>

struct TUserRecord {
    int ID = 0; // 0: the buffer holds no patient
    double BORN = 0, CREATED = 0, MODIFIED = 0;
    int GENDER = 0;
    QString FIO, NAME1, NAME2, NAME3, JOB, ADDRESS0, ADDRESSJ, ADDRESSX;
};

struct TRegRecord {
    int ID = 0, ID_USER = 0, RATING = 0;
    double CREATED = 0;
    QString TYPE, NOTES, FILE, ID_SENSOR;
};

struct TWaveSlot {
    int ID = 0, ID_USER = 0, ID_REG = 0, CHANNEL = 0;
    double TPLS = 0;
    double DatePls = 0; // carried only from a read text file
    double CREATED = 0;
    std::array<double, archive::kWaveSamples> Y{};
};

struct TPulseRecord {
    static constexpr int kSlots = 16; // 12 are used
    TUserRecord User;
    TRegRecord Reg;
    std::array<TWaveSlot, kSlots> Waves;
};

enum class PasteOutcome { Refused, AlreadyThere, Pasted };

// The registration text file parsed into a record. olderForm is set by the older two-digit
// key "02="; such files hold masked Fourier coefficients instead of samples.
struct ParsedRegistrationText {
    TPulseRecord record;
    bool olderForm = false;
};
// Parses the lines of a registration text file; false (and *error) for a value that must be
// an integer and is not.
bool ParseRegistrationText(const QStringList& lines, ParsedRegistrationText* out, QString* error);

class TPulseBuffer : public TPulseRecord {
public:
    explicit TPulseBuffer(ArchiveData* archive) : archive_(archive) {}

    // Current patient, current registration and its first 12 wave rows into the buffer;
    // slots not read are cleared.
    void CopyFromArchive();
    // Record number of a patient equal to the buffer's (FIO, NAME2, NAME3, BORN), or 0.
    int FindEqualUser();
    // Record number of a registration of the current patient equal to the buffer's
    // (NOTES, CREATED, TYPE, ID_SENSOR; strings as leading parts), or 0.
    int FindEqualReg();
    PasteOutcome PasteAsPatient();
    // A new registration of the current patient with the wave rows of the slots whose
    // CHANNEL is 1..12; refused without a current patient. Holds the import flag meanwhile.
    PasteOutcome PasteAsRegistration();
    void ClearWaves();
    void AddLine(const QString& line) { Lines.append(line); }

    // The registration text file: exactly 150 lines from the buffer into Lines.
    void WriteText();
    // Lines into the buffer; on failure the buffer stays as it was and *error says why.
    bool ReadText(QString* error);
    bool SaveTextFile(const QString& path, QString* error);
    bool LoadTextFile(const QString& path, QString* error);
    // FIO + "_N" + registration ID + "_" + CREATED as "ddmmyyyy_hhnn" + ".vz4r".
    QString ExportFileName() const;

    QStringList Lines;

private:
    ArchiveData* archive_;
};
