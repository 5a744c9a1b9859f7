#pragma once
// The import of an older archive's four tables ("tuser.cds", "treg.cds", "twavepls.cds",
// "thistory.cds") into the open archive, as a job that runs in short steps on the main
// thread: the window returns to its event loop between steps, so it stays responsive and
// a stop click is seen. The older files are only read, never written.

#include "archive/archive_data.h"
#include "archive/import_flag.h"
#include "platform/datasets/dataset_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace olderimport {

inline constexpr const char* kUserFile = "tuser.cds";
inline constexpr const char* kRegFile = "treg.cds";
inline constexpr const char* kWaveFile = "twavepls.cds";
inline constexpr const char* kHistoryFile = "thistory.cds";

// The four files of the folder of `chosenFile`, in the order above, each found without
// regard to case (the joined lower-case name when missing). The message names every missing
// file: "DB file not found: " and the path, each after the first file's preceded by a line
// feed; empty when all four are there.
QString findFiles(const QString& chosenFile, QStringList* paths);

// A number written with '.' as the separator (blanks around it and an exponent allowed),
// rounded to single precision; nothing for anything else, ',' and the empty text included.
std::optional<double> strToFloatDot(const QString& text);
// "d.m.yyyy" and the hours, minutes and seconds as a day number; nothing when any of them
// cannot be read or the date does not exist. `which` tells the field at fault (0 the date,
// 1..3 hours, minutes, seconds).
std::optional<double> registrationTime(const QString& date, const QString& hours,
                                       const QString& minutes, const QString& seconds,
                                       int* which = nullptr);
// An optionally signed decimal integer with blanks around it.
std::optional<int> sampleValue(QStringView text);
// A raw sample as a wave value: its distance from the zero line 2048 in units of 1/10.24,
// in single precision.
double sampleToWave(int raw);

// A link key: a key that reads as a decimal integer compares as that integer, any other as
// its trimmed text, so string keys of one file match numeric keys of another.
struct LinkKey {
    bool isNumber = false;
    qint64 number = 0;
    QString text;
    friend bool operator==(const LinkKey&, const LinkKey&) = default;
};
size_t qHash(const LinkKey& key, size_t seed = 0);
LinkKey linkKey(const RowRef& row, int field, FieldType type);

} // namespace olderimport

// What the window shows of a running import.
struct OlderImportProgress {
    bool running = false;
    int userPercent = 0, regPercent = 0;
    QString userCount, regCount; // "25/4": the percentage, "/" and the number of rows
    QString userName = QStringLiteral("....");
};

class OlderArchiveImport {
    Q_DECLARE_TR_FUNCTIONS(OlderArchiveImport)
public:
    struct Options {
        std::function<double()> now;          // day number of "now" (the patients' CREATED)
        std::function<qint64()> elapsedMs;    // a monotonic clock; empty: the system's
        int stepMs = 25;                      // a step's time limit; 0 switches it off
    };

    // Holds the import flag from here on until the job is destroyed.
    OlderArchiveImport(ArchiveData& archive, int& importFlag, Options options);
    // Ends the job if it still runs.
    ~OlderArchiveImport();
    OlderArchiveImport(const OlderArchiveImport&) = delete;
    OlderArchiveImport& operator=(const OlderArchiveImport&) = delete;

    // Finds and opens the older files of the chosen file's folder and checks their fields;
    // false with error() when files are missing or unreadable or a field is missing, and
    // then nothing has been imported and the job has ended.
    bool start(const QString& chosenFile);
    // Runs one step; false once the job has ended (finished, stopped or failed).
    bool step();
    // The stop request, seen at the start of the next step.
    void requestStop() { ImportStopRequested = 1; }
    bool running() const { return progress_.running; }
    bool reading() const { return running() && reading_; } // the older files are still being read
    bool missingFiles() const { return missingFiles_; }
    const OlderImportProgress& progress() const { return progress_; }
    // What ended the job; empty when it finished or was stopped.
    QString error() const { return error_; }

    int ImportStopRequested = 0;

private:
    struct OldUser {
        olderimport::LinkKey id;
        QString name1, name2, name3, sex, prof, place0, workplac, liveplac;
        double date0 = 0, time0 = 0;
    };
    struct OldReg {
        olderimport::LinkKey id, idUser;
        QString rowId, datepls, xh, xm, xs, diagnos, appeal;
    };
    struct OldWave {
        QString rowId;
        int chanal = 0;
        QString tpls, datepls;
        std::array<qint32, archive::kWaveSamples> y{};
        int badSample = -1; // the first sample that is not an integer
        QString badText;
    };
    struct OldPage {
        QString text;
        bool dateNull = true;
        double date = 0;
    };
    struct RegLink {
        olderimport::LinkKey reg, user;
        friend bool operator==(const RegLink&, const RegLink&) = default;
    };
    friend size_t qHash(const RegLink& k, size_t seed) {
        return olderimport::qHash(k.reg, seed) ^ (olderimport::qHash(k.user, seed) * 31u);
    }
    enum class File { Users, Regs, Waves, Pages };

    bool openReaders(const QStringList& paths);
    bool readStep();
    bool readRow(File file, const RowRef& row);
    bool overTime() const;
    bool makePatientCurrent();
    bool beginPatient();
    bool importRegistration(const OldReg& reg);
    bool importPage(const OldPage& page);
    bool fail(const QString& message);
    void finish();
    QString fileName(File file) const;

    ArchiveData& archive_;
    Options options_;
    std::optional<ImportFlagGuard> flag_;
    OlderImportProgress progress_;
    QString error_;
    bool missingFiles_ = false;
    bool ended_ = false;

    // The readers and the fields read from each.
    std::array<DatasetRowReader, 4> readers_;
    std::array<std::vector<int>, 4> fields_;
    std::array<std::vector<FieldType>, 4> types_;
    int readingFile_ = 0;
    bool reading_ = true;

    std::vector<OldUser> users_;
    std::vector<OldReg> regs_;
    std::vector<OldWave> waves_;
    std::vector<OldPage> pages_;
    QHash<olderimport::LinkKey, std::vector<int>> regsOfUser_, pagesOfUser_;
    QHash<RegLink, std::vector<int>> wavesOfReg_;
    std::vector<olderimport::LinkKey> pageUser_;
    std::vector<RegLink> waveLink_;

    // Where the job stands.
    std::size_t userIx_ = 0;
    bool inPatient_ = false;
    int patientId_ = 0;
    bool newPatient_ = false;
    std::size_t regIx_ = 0, pageIx_ = 0;
    bool regPending_ = false;
    const std::vector<int>* patientRegs_ = nullptr;
    const std::vector<int>* patientPages_ = nullptr;

    // The next patient and registration IDs once first asked: while the flag is set nothing
    // else adds patients or registrations, so counting on gives what NextId would, without
    // its pass over every changed row (tens of thousands of wave rows late in an import).
    int nextUserId_ = 0, nextRegId_ = 0;

    // What the job changes in the archive for its life, given back at its end.
    QString savedUserOrder_;
    std::vector<std::unique_ptr<ControlsDisabled>> quiet_;
    QElapsedTimer systemClock_;
    qint64 stepStart_ = 0;
};
