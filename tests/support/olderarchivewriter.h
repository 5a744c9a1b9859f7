#pragma once
// Writes an older archive (the four tables "tuser.cds", "treg.cds", "twavepls.cds",
// "thistory.cds" with the older field layout) through the dataset layer, from a small
// description or from counts: for the import's tests, its benchmark and manual runs.

#include <QString>
#include <QStringList>

#include <vector>

namespace olderarchive {

struct Wave {
    int chanal = 1;
    QString tpls = QStringLiteral("0.812");
    QString datepls = QStringLiteral("43971.5");
    QStringList y; // 128 texts; empty: "2048" plus the channel and the sample's index
};

struct Registration {
    QString datepls = QStringLiteral("20.05.2020");
    QString xh = QStringLiteral("14"), xm = QStringLiteral("30"), xs = QStringLiteral("0");
    QString diagnos, appeal;
    std::vector<Wave> waves; // empty: 12 channels of default waves
    bool noWaves = false;    // a registration without any wave row
};

struct Page {
    QString text;
    double date = 44000.25;
};

struct Patient {
    QString name1, name2, name3;
    QString sex = QStringLiteral("М");
    double date0 = 36666.0, time0 = 0.0;
    QString prof, place0, workplac, liveplac;
    std::vector<Registration> registrations;
    std::vector<Page> pages;
};

struct Archive {
    std::vector<Patient> patients;
};

struct WriteOptions {
    bool upperCaseNames = false; // "TUSER.CDS" and so on
    QStringList skipFiles;       // file names not written
    QString dropFile, dropField; // a field left out of one file
    // The wave rows' link keys are strings; with this they carry a leading blank ("  12").
    bool paddedWaveKeys = false;
};

// The wave rows of one registration as the older program wrote them when none are given.
std::vector<Wave> defaultWaves();

// Writes the archive's four files into folder (which must exist); false with *error.
bool write(const QString& folder, const Archive& archive, QString* error,
           const WriteOptions& options = {});

// A seeded synthetic archive: registrations and pages spread over the patients, 12 wave
// rows per registration unless waveRows says otherwise (then spread too).
Archive synthetic(int patients, int registrations, int waveRows, int pages, unsigned seed = 1);

} // namespace olderarchive
