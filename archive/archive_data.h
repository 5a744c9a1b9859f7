#pragma once
// The patient archive: four datasets kept in four files of one folder (patients,
// registrations, wave rows, history pages), their orders and links, the cascading deletes,
// the identifier rule and the all-or-nothing save. The archive window owns one of these.

#include "archive/archive_lock.h"
#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_check.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace archive {

inline constexpr const char* kUserFile = "vz4_user.cds";
inline constexpr const char* kRegFile = "vz4_reg.cds";
inline constexpr const char* kWaveFile = "vz4_wave.cds";
inline constexpr const char* kHistoryFile = "vz4_history.cds";
inline constexpr int kWaveSamples = 128;

QList<FieldDef> userFields();
QList<FieldDef> regFields();
QList<FieldDef> waveFields();
QList<FieldDef> historyFields();

// Trims every character up to code 32 at both ends, as the program's string class does.
QString trimBlanks(const QString& s);
// NAME1, then " " + NAME2 when not empty, then " " + first character of NAME3 + "." when
// not empty; each name trimmed first; at most 30 characters.
QString buildFio(const QString& name1, const QString& name2, const QString& name3);

// The folder used when none is given: the executable's folder when writable, else the
// per-user data folder; always ends with a separator.
QString defaultFolder();

} // namespace archive

// One more than the largest ID of the dataset's whole file, whatever the link, index and
// cursor (which stay as they were); 1 for an empty file. Adds the index definition "ID".
// The IDs that the rows of linked details refer to (registrations' and wave rows'
// ID_USER for patients, wave rows' ID_REG for registrations) count as taken too, so that
// rows left behind by a lost file never join a new row. 0 when no ID is left (the file
// already holds the largest one): the caller refuses the insert; never a duplicate.
int NextId(Dataset& ds);

class ArchiveData {
public:
    ArchiveData();
    ArchiveData(const ArchiveData&) = delete;
    ArchiveData& operator=(const ArchiveData&) = delete;

    Dataset UserDataSet{QStringLiteral("UserDataSet")};
    Dataset RegDataSet{QStringLiteral("RegDataSet")};
    Dataset WaveDataSet{QStringLiteral("WaveDataSet")};
    Dataset HistoryDataSet{QStringLiteral("HistoryDataSet")};

    // The folder exactly as last passed to a successful OpenArchive (ends with a separator).
    QString ArchivePath;

    // Opens the archive of a folder: all four files or none. The open archive's unsaved
    // changes are written first; a missing file is created empty. On failure the error
    // names the file, and ArchivePath and the open archive stay as they were.
    bool OpenArchive(const QString& folder, QString* error = nullptr);
    // What the last OpenArchive had to tell the user although it opened (the folder held
    // by another program, a file that was missing and has been recreated empty); empty
    // when there is nothing to tell.
    QStringList OpenNotices;

    // Writes the changes of all four datasets in one transaction: all files or none.
    // On failure the files stay as they were and the changes stay in memory.
    bool SaveArchive(QString* error = nullptr);
    bool isOpen() const { return UserDataSet.isActive(); }
    // Another program held the folder when it was opened, or its lock file could not be
    // made or opened: the archive is shown as it is, and every save is refused
    // (OpenNotices says so).
    bool isReadOnly() const { return readOnly_; }
    // Why a read-only archive takes no changes, naming the folder; empty otherwise.
    const QString& ReadOnlyReason() const { return readOnlyReason_; }
    // The open checks the files' inner structure in the background. Once that check has
    // found damage, this returns its notice, once; empty before and otherwise. Saves
    // wait for the check and are refused while a file is damaged, so that damage is
    // never written over.
    QString TakeDamageNotice();
    bool hasUnsavedChanges() const;

    // The handlers the datasets call (public so that a window can chain its own).
    bool UserDataSetBeforePost(Dataset& ds);
    bool UserDataSetBeforeDelete(Dataset& ds);
    bool RegDataSetBeforeDelete(Dataset& ds);

private:
    QString damageNotice(const QStringList& damaged) const;

    ArchiveLock lock_;
    bool readOnly_ = false;
    QString readOnlyReason_;
    std::unique_ptr<DatasetFileCheck> check_;
    bool damageTold_ = false;
    std::vector<Dataset*> all() {
        return {&UserDataSet, &RegDataSet, &HistoryDataSet, &WaveDataSet};
    }
};
