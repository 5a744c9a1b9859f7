/*
 * Keeps the statistics list as a dataset ordered by DateT and backed by one file. The registry
 * turns a folder into a file key and returns the list already held for it, or creates one and runs
 * OpenListFile(). That checks the file's field definitions before loading any rows, and setAside()
 * deals with a file that fails a check. persistent_ carries the outcome on to save() and clear(),
 * which leave the disk alone when it is false. The job count lives in the list, so windows sharing
 * it see each other's jobs.
 */
#include "views/statistics/krvstatlist.h"

#include "platform/datasets/dataset_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace krvstat {

// sameLayout() compares files with this list, so changing a name, kind, size or the order makes
// existing files count as another format and be set aside. There are 21 fields: eight, then twelve
// channels of 129 * 8 = 1032 bytes, then TypeTrigramm.
QList<FieldDef> listFields() {
    using T = FieldType;
    QList<FieldDef> d{{QStringLiteral("CheckRecord"), T::Integer, 0, false},
                      {QStringLiteral("FIO"), T::String, 30, false},
                      {QStringLiteral("Gender"), T::Integer, 0, false},
                      {QStringLiteral("DateT"), T::DateTime, 0, false},
                      {QStringLiteral("DataMC"), T::Bytes, 26000, false},
                      {QStringLiteral("UserID"), T::String, 20, false},
                      {QStringLiteral("RegID"), T::String, 20, false},
                      {QStringLiteral("Notes"), T::WideString, 250, false}};
    for (int k = 0; k < 12; ++k)
        d.append({channelField(k), T::Bytes, kChannelBytes, false});
    d.append({QStringLiteral("TypeTrigramm"), T::Integer, 0, false});
    return d;
}

// Slots count from 0 and names from 1: slot 0 gives "Chanal1", slot 11 "Chanal12".
QString channelField(int slot) { return QStringLiteral("Chanal%1").arg(slot + 1); }

} // namespace krvstat

namespace {

// The file's fields are the list's: same names, kinds and sizes in the same order.
bool sameLayout(const QList<FieldDef>& file) {
    const QList<FieldDef> want = krvstat::listFields();
    if (file.size() != want.size()) return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        // Names match regardless of case; the fourth member of a definition is not compared.
        if (file[i].name.compare(want[i].name, Qt::CaseInsensitive) != 0) return false;
        if (file[i].type != want[i].type || file[i].size != want[i].size) return false;
    }
    return true;
}

} // namespace

KrvStatList::KrvStatList(const QString& folder) : folder_(folder) {}

KrvStatList::~KrvStatList() = default;

QString KrvStatList::path() const {
    return QDir(folder_).filePath(QString::fromLatin1(krvstat::kListFile));
}

// Works in memory only; writing the file is left to the callers.
void KrvStatList::createEmpty() {
    TableList.close();
    TableList.setFieldDefs(krvstat::listFields());
    TableList.createDataSet();
    TableList.setIndexFieldNames(QStringLiteral("DateT"));
}

QString KrvStatList::setAside(const QString& reason) {
    const QString file = path();
    const QString backup =
        file + QLatin1Char('.') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
        QStringLiteral(".bak");
    // Done before the rename, so the dataset is closed and every return below leaves a usable
    // empty list.
    createEmpty();
    // The stamp is exact to the second; a backup already bearing that name is kept, and the list
    // then stays in memory.
    if (QFile::exists(backup) || !QFile::rename(file, backup)) {
        persistent_ = false;
        return QCoreApplication::translate("TKrvStatForm", "Файл списка «%1» не читается как список статистики (%2) и не может быть "
                  "переименован. Окно работает с пустым списком в памяти, который не будет "
                  "записан в этот файл.")
            .arg(QDir::toNativeSeparators(file), reason);
    }
    QString saveError;
    // The old file has been moved away by now, so this writes a new one. A failure also ends
    // persistence, and later save() calls write nothing.
    if (!TableList.saveToFile(file)) {
        persistent_ = false;
        return QCoreApplication::translate("TKrvStatForm", "Файл списка «%1» не читается как список статистики (%2); он сохранён как "
                  "«%3». Новый список не удалось записать: %4")
            .arg(QDir::toNativeSeparators(file), reason, QDir::toNativeSeparators(backup),
                 TableList.lastError());
    }
    return QCoreApplication::translate("TKrvStatForm", "Файл списка «%1» не читается как список статистики (%2); он сохранён как «%3», "
              "создан пустой список.")
        .arg(QDir::toNativeSeparators(file), reason, QDir::toNativeSeparators(backup));
}

QString KrvStatList::OpenListFile() {
    // Reopening forgets an earlier failure; the paths below clear the flag again if needed.
    persistent_ = true;
    const QString file = path();
    TableList.close();
    if (!QFileInfo::exists(file)) {
        createEmpty();
        // Written at once, so a folder that cannot be written to is reported on opening rather
        // than at the first save.
        if (!TableList.saveToFile(file)) {
            persistent_ = false;
            return QCoreApplication::translate("TKrvStatForm", "Файл списка «%1» не удалось создать: %2")
                .arg(QDir::toNativeSeparators(file), TableList.lastError());
        }
        return QString();
    }
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QString error;
    if (!DatasetStorage::readDefinitions(file, &fields, &indexes, &error)) return setAside(error);
    if (!sameLayout(fields)) return setAside(QCoreApplication::translate("TKrvStatForm", "другой формат"));
    TableList.setFileName(file);
    if (!TableList.open()) return setAside(TableList.lastError());
    TableList.setIndexFieldNames(QStringLiteral("DateT"));
    TableList.first();
    return QString();
}

bool KrvStatList::save(QString* error) {
    // True here does not mean that rows reached the disk; persistent() tells the difference.
    if (!persistent_ || !TableList.isActive()) return true;
    TableList.checkBrowseMode();
    if (TableList.saveIfChanged()) return true;
    if (error)
        *error = QCoreApplication::translate("TKrvStatForm", "Список «%1» не записан: %2")
                     .arg(QDir::toNativeSeparators(path()), TableList.lastError());
    return false;
}

bool KrvStatList::clear(QString* error) {
    // The rows are gone before the write is tried, so a failed write does not bring them back.
    // runningJobs() is not consulted here; that is up to the caller.
    createEmpty();
    if (!persistent_) return true;
    if (TableList.saveToFile(path())) return true;
    if (error)
        *error = QCoreApplication::translate("TKrvStatForm", "Список «%1» не записан: %2")
                     .arg(QDir::toNativeSeparators(path()), TableList.lastError());
    return false;
}

void KrvStatList::beginJob() {
    // A count, not a flag: with jobs in two windows it is 2, and the first to end leaves 1, so the
    // list still counts as busy.
    ++jobs_;
    emit jobsChanged();
}

void KrvStatList::endJob() {
    if (jobs_ > 0) --jobs_;
    emit jobsChanged();
}

std::shared_ptr<KrvStatList> KrvStatListRegistry::acquire(const QString& folder,
                                                          QString* message) {
    // The absolute, cleaned path makes "data" and "data/../data" one key. Symbolic links are not
    // resolved.
    const QString key = QDir::cleanPath(QFileInfo(QDir(folder).filePath(
                                                      QString::fromLatin1(krvstat::kListFile)))
                                            .absoluteFilePath());
    // Drops entries whose list has been released; erase() returns the next iterator, so the loop
    // does not step past it.
    for (auto it = lists_.begin(); it != lists_.end();)
        it = it->second.expired() ? lists_.erase(it) : std::next(it);
    // For a new key the lookup inserts an empty weak pointer, whose lock() gives null; the entry
    // is filled below. When a list is held, *message is left untouched.
    if (auto held = lists_[key].lock()) return held;
    auto list = std::make_shared<KrvStatList>(folder);
    const QString said = list->OpenListFile();
    if (message) *message = said;
    lists_[key] = list;
    return list;
}
