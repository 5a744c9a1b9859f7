#pragma once
// The record of the transfer buffer: one patient, one registration of that patient and its
// wave rows, as copied out of the archive or read from a registration text file. Field
// names are the archive's column names; strings are UTF-8 inside (QString).

#include <QString>

#include <array>

inline constexpr int kWaveSlots = 16;       // slots held; the archive uses the first 12
inline constexpr int kArchiveChannels = 12; // wave rows of one registration
inline constexpr int kWaveSamples = 128;    // samples of one stored wave

struct TUserRecord {
    int ID = 0; // 0: the buffer holds no patient
    double BORN = 0.0;
    double CREATED = 0.0;
    double MODIFIED = 0.0;
    int GENDER = 0;
    QString FIO;
    QString NAME1;
    QString NAME2;
    QString NAME3;
    QString JOB;
    QString ADDRESS0;
    QString ADDRESSJ;
    QString ADDRESSX;

    bool operator==(const TUserRecord&) const = default;
};

struct TRegRecord {
    int ID = 0;
    int ID_USER = 0;
    int RATING = 0;
    double CREATED = 0.0;
    QString TYPE;
    QString NOTES;
    QString FILE;
    QString ID_SENSOR;

    bool operator==(const TRegRecord&) const = default;
};

struct TWaveSlot {
    int ID = 0;
    int ID_USER = 0;
    int ID_REG = 0;
    int CHANNEL = 0;
    double TPLS = 0.0;
    // Carried only from a read text file; the archive has no column for it.
    double DatePls = 0.0;
    double CREATED = 0.0;
    std::array<double, kWaveSamples> Y{};

    bool operator==(const TWaveSlot&) const = default;
};

struct TPulseRecord {
    TUserRecord User;
    TRegRecord Reg;
    std::array<TWaveSlot, kWaveSlots> Wave{};

    bool operator==(const TPulseRecord&) const = default;
};

// The archive's lookups of an equal patient and an equal registration, on values already
// read from a row (a null field read as "" or 0).
//
// A patient is the same when FIO, NAME2, NAME3 and BORN are equal, exactly and with case.
bool SameUser(const TUserRecord& wanted, const TUserRecord& row);
// A registration is the same when CREATED is equal and the row's NOTES, TYPE and ID_SENSOR
// each begin with the wanted ones (the archive matches its text keys as partial keys).
bool SameReg(const TRegRecord& wanted, const TRegRecord& row);
