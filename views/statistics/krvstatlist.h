#pragma once
// The statistics list "Statistics.KRV": its fields, opening it (a file that cannot be read
// as a list is kept as a dated backup, never overwritten), saving, emptying, and one shared
// list per file for every statistics window of the process.

#include "platform/datasets/dataset.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace krvstat {

inline constexpr const char* kListFile = "Statistics.KRV";
inline constexpr int kChannelValues = 129; // 128 samples, then the period
inline constexpr int kChannelBytes = kChannelValues * 8;

QList<FieldDef> listFields();
// "Chanal1" .. "Chanal12".
QString channelField(int slot);

} // namespace krvstat

class KrvStatList : public QObject {
    Q_OBJECT
public:
    explicit KrvStatList(const QString& folder);
    ~KrvStatList() override;

    Dataset TableList{QStringLiteral("TableList")};

    QString folder() const { return folder_; }
    QString path() const;
    // False while the list is an empty one in memory because a damaged file could not be
    // set aside: it is then never saved over that file.
    bool persistent() const { return persistent_; }

    // Opens the list of the folder; returns what the user must be told (empty: nothing).
    QString OpenListFile();
    // Writes what changed; true when there was nothing to write or the list is not
    // persistent. On failure *error names the file and the reason; the rows stay.
    bool save(QString* error = nullptr);
    // "Очистить": an empty list, written at once.
    bool clear(QString* error = nullptr);

    // Jobs of any window that compute on this list ("Очистить" waits for them).
    int runningJobs() const { return jobs_; }
    void beginJob();
    void endJob();

signals:
    void jobsChanged();

private:
    void createEmpty();
    QString setAside(const QString& reason);

    QString folder_;
    bool persistent_ = true;
    int jobs_ = 0;
};

// The lists open in the process, one per file; a list is released with its last window.
class KrvStatListRegistry {
public:
    // The folder's list, opened when no window holds it yet; *message gets what the opening
    // had to say (only for the window that opened it).
    std::shared_ptr<KrvStatList> acquire(const QString& folder, QString* message = nullptr);

private:
    std::map<QString, std::weak_ptr<KrvStatList>> lists_;
};
