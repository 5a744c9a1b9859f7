#include "archive/archive_data.h"

#include "core/system/appfolders.h"
#include "core/system/regularfile.h"
#include "platform/datasets/dataset_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace archive {

namespace {
FieldDef f(const char* name, FieldType type, int size = 0, bool required = false) {
    return FieldDef{QString::fromLatin1(name), type, size, required};
}
} // namespace

QList<FieldDef> userFields() {
    using T = FieldType;
    return {f("ID", T::Integer, 0, true),     f("NAME1", T::WideString, 30),
            f("NAME2", T::WideString, 20),    f("NAME3", T::WideString, 20),
            f("GENDER", T::Integer),          f("BORN", T::DateTime),
            f("JOB", T::WideString, 20),      f("PHONE", T::WideString, 20),
            f("ADDRESS0", T::WideString, 50), f("ADDRESSJ", T::WideString, 50),
            f("ADDRESSX", T::WideString, 50), f("CREATED", T::DateTime),
            f("MODIFIED", T::DateTime),       f("FIO", T::String, 30)};
}

QList<FieldDef> regFields() {
    using T = FieldType;
    return {f("ID", T::Integer, 0, true),
            f("ID_USER", T::Integer),
            f("TYPE", T::WideString, 15),
            f("FILE", T::WideString, 50),
            f("RATING", T::Integer),
            f("NOTES", T::WideString, 250),
            f("ID_SENSOR", T::WideString, 50),
            f("CREATED", T::DateTime),
            f("LASTID", T::Integer)};
}

QList<FieldDef> waveFields() {
    using T = FieldType;
    QList<FieldDef> d{f("ID", T::Integer, 0, true), f("ID_REG", T::Integer),
                      f("ID_USER", T::Integer),     f("CHANNEL", T::Integer),
                      f("TPLS", T::Bcd, 6),         f("CREATED", T::DateTime)};
    for (int i = 0; i < kWaveSamples; ++i)
        d.append(FieldDef{QStringLiteral("Y%1").arg(i), T::Float, 0, false});
    d.append(f("LASTID", T::Integer));
    return d;
}

QList<FieldDef> historyFields() {
    using T = FieldType;
    return {f("ID", T::Integer, 0, true), f("ID_USER", T::Integer), f("CREATED", T::DateTime),
            f("TEXT", T::Memo)};
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString buildFio(const QString& name1, const QString& name2, const QString& name3) {
    const QString n1 = trimBlanks(name1), n2 = trimBlanks(name2), n3 = trimBlanks(name3);
    QString fio = n1;
    if (!n2.isEmpty()) fio += u' ' + n2;
    if (!n3.isEmpty()) {
        const qsizetype len = n3.at(0).isHighSurrogate() && n3.size() > 1 ? 2 : 1;
        fio += u' ' + n3.left(len) + u'.';
    }
    if (fio.size() > 30) fio.truncate(fio.at(29).isHighSurrogate() ? 29 : 30);
    return fio;
}

QString defaultFolder() {
    return appfolders::programFolder() + QLatin1Char('/');
}

} // namespace archive

int NextId(Dataset& ds) {
    ds.checkBrowseMode();
    const int id = ds.fieldIndex(u"ID");
    if (ds.totalRowCount() > 0 && ds.findIndexDef(QStringLiteral("ID")) < 0)
        ds.addIndexDef({QStringLiteral("ID"), QStringLiteral("ID"), false});
    // Every field that carries these IDs, following the master-detail links down: a
    // detail's field linked to a carrier's field carries them too.
    std::vector<std::pair<const Dataset*, int>> carriers{{&ds, id}};
    for (std::size_t i = 0; i < carriers.size() && i < 16; ++i) {
        const auto [carrier, field] = carriers[i];
        if (field < 0) continue;
        const QString name = carrier->fieldDefs()[field].name;
        for (const Dataset* detail : carrier->details()) {
            const QStringList from = splitFieldNames(detail->masterFields());
            const QStringList to = splitFieldNames(detail->detailFields());
            for (qsizetype k = 0; k < from.size() && k < to.size(); ++k)
                if (from[k].compare(name, Qt::CaseInsensitive) == 0 && detail->isActive())
                    carriers.push_back({detail, detail->fieldIndex(to[k])});
        }
    }
    // An empty file starts at 1, and so does one whose IDs are all below 1.
    qint64 largest = 0;
    for (const auto& [carrier, field] : carriers)
        if (field >= 0) largest = std::max(largest, carrier->maxOverAllRows(field));
    if (largest >= INT_MAX) return 0;
    return int(largest + 1);
}

ArchiveData::ArchiveData() {
    UserDataSet.setFieldDefs(archive::userFields());
    RegDataSet.setFieldDefs(archive::regFields());
    WaveDataSet.setFieldDefs(archive::waveFields());
    // The details are read per patient and per registration, not all at open, so that
    // opening takes what is shown, not what the archive holds; only patients stay loaded.
    RegDataSet.setRowsOnDemand(true, {QStringLiteral("ID_USER"), QStringLiteral("ID")});
    HistoryDataSet.setRowsOnDemand(true, {QStringLiteral("ID_USER"), QStringLiteral("ID")});
    WaveDataSet.setRowsOnDemand(true, {QStringLiteral("ID_REG;ID_USER"), QStringLiteral("ID"),
                                       QStringLiteral("ID_USER")});
    HistoryDataSet.setFieldDefs(archive::historyFields());

    UserDataSet.setIndexFieldNames(QStringLiteral("NAME1;NAME2;NAME3"));
    // Patients are shown whole, in name order: the file keeps that order, so that an open
    // reads only the patients the grid shows instead of reading and sorting them all.
    UserDataSet.setOrderStored(true, {QStringLiteral("ID")});
    RegDataSet.addIndexDef({QStringLiteral("DateIndex"), QStringLiteral("ID_USER;CREATED"), true});
    RegDataSet.setIndexName(QStringLiteral("DateIndex"));
    HistoryDataSet.setIndexFieldNames(QStringLiteral("ID_USER"));
    WaveDataSet.setIndexFieldNames(QStringLiteral("ID_REG;ID_USER;Channel;Created"));

    RegDataSet.setMasterLink(&UserDataSet, QStringLiteral("ID"), QStringLiteral("ID_USER"));
    HistoryDataSet.setMasterLink(&UserDataSet, QStringLiteral("ID"), QStringLiteral("ID_USER"));
    WaveDataSet.setMasterLink(&RegDataSet, QStringLiteral("ID;ID_USER"),
                              QStringLiteral("ID_REG;ID_USER"));

    UserDataSet.beforePost = [this](Dataset& ds) { return UserDataSetBeforePost(ds); };
    UserDataSet.beforeDelete = [this](Dataset& ds) { return UserDataSetBeforeDelete(ds); };
    RegDataSet.beforeDelete = [this](Dataset& ds) { return RegDataSetBeforeDelete(ds); };
}

bool ArchiveData::UserDataSetBeforePost(Dataset& ds) {
    return ds.field(u"FIO").setString(archive::buildFio(ds.field(u"NAME1").asString(),
                                                        ds.field(u"NAME2").asString(),
                                                        ds.field(u"NAME3").asString()));
}

bool ArchiveData::UserDataSetBeforeDelete(Dataset&) {
    // The links limit the details to the patient being deleted.
    while (!HistoryDataSet.isEmpty())
        if (!HistoryDataSet.deleteRecord()) return false;
    ControlsDisabled quiet(WaveDataSet);
    while (!RegDataSet.isEmpty())
        if (!RegDataSet.deleteRecord()) return false;
    return true;
}

bool ArchiveData::RegDataSetBeforeDelete(Dataset&) {
    while (!WaveDataSet.isEmpty())
        if (!WaveDataSet.deleteRecord()) return false;
    return true;
}

bool ArchiveData::hasUnsavedChanges() const {
    return UserDataSet.isDirty() || RegDataSet.isDirty() || WaveDataSet.isDirty() ||
           HistoryDataSet.isDirty();
}

namespace {
QString heldElsewhere(const QString& folder) {
    return QCoreApplication::translate("ArchiveData",
                                       "Архив в папке %1 открыт другой программой; "
                                       "изменения в нём не сохраняются")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()));
}

// Why no lock could be taken on the folder, in the user's words.
QString lockFailure(const ArchiveLock& lock, const QString& folder) {
    const QString lockFile = QDir::toNativeSeparators(
        QDir(folder).absoluteFilePath(QString::fromLatin1(ArchiveLock::kFileName)));
    switch (lock.failure()) {
    case FileLock::Failure::NoPermission:
        return QCoreApplication::translate("ArchiveData",
                                           "нет прав на запись в папку или на файл блокировки %1")
            .arg(lockFile);
    case FileLock::Failure::ReadOnlyMedia:
        return QCoreApplication::translate("ArchiveData",
                                           "папка находится на носителе только для чтения");
    case FileLock::Failure::NotAFile:
        return QCoreApplication::translate("ArchiveData",
                                           "на месте файла блокировки %1 находится не обычный "
                                           "файл")
            .arg(lockFile);
    case FileLock::Failure::None:
    case FileLock::Failure::Other:
        break;
    }
    return QCoreApplication::translate("ArchiveData", "файл блокировки %1 не создаётся (%2)")
        .arg(lockFile, QString::fromLocal8Bit(std::strerror(lock.systemError())));
}

// The folder or the first of its files this user may not write; empty when all may be.
QString firstNotWritable(const QString& folder, const QStringList& files) {
    for (const QString& p : QStringList{folder} + files) {
        if (::faccessat(AT_FDCWD, QFile::encodeName(p).constData(), W_OK, AT_EACCESS) != 0 &&
            errno != ENOENT)
            return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
    }
    return {};
}

QString unlocked(const QString& folder, const QString& why) {
    return QCoreApplication::translate("ArchiveData",
                                       "Архив в папке %1 открыт только для чтения: %2; "
                                       "изменения в нём не сохраняются")
        .arg(QDir::toNativeSeparators(QDir(folder).absolutePath()), why);
}
} // namespace

QString ArchiveData::damageNotice(const QStringList& damaged) const {
    return QCoreApplication::translate("ArchiveData",
                                       "Файл архива повреждён: %1. Изменения архива не "
                                       "сохраняются, чтобы не умножить повреждение; "
                                       "восстановите файл из резервной копии")
        .arg(damaged.join(QStringLiteral("; ")));
}

QString ArchiveData::TakeDamageNotice() {
    if (!check_ || damageTold_ || !check_->done() || check_->wait().isEmpty()) return {};
    damageTold_ = true;
    return damageNotice(check_->wait());
}

bool ArchiveData::SaveArchive(QString* error) {
    if (readOnly_) {
        if (error) *error = readOnlyReason_;
        return false;
    }
    QString err;
    if (check_ && !check_->wait().isEmpty()) {
        damageTold_ = true;
        if (error) *error = damageNotice(check_->wait());
        return false;
    }
    for (Dataset* ds : all()) {
        if (!ds->checkBrowseMode()) {
            if (error) *error = ds->lastError();
            return false;
        }
    }
    if (!DatasetStorage::saveTogether(all(), &err)) {
        if (error) *error = err;
        return false;
    }
    return true;
}

bool ArchiveData::OpenArchive(const QString& folder, QString* error) {
    QString err;
    auto failWith = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    // The open archive's changes belong to its own folder: write them before switching
    // (a read-only archive was told at its open that its changes are not saved).
    if (isOpen() && !readOnly_ && hasUnsavedChanges() && !SaveArchive(&err))
        return failWith(err);

    const QString base = folder.isEmpty() ? archive::defaultFolder() : folder;
    if (!QFileInfo(base).isDir())
        return failWith(QCoreApplication::translate("ArchiveData", "Папка архива %1 не найдена")
                            .arg(QDir::toNativeSeparators(QDir(base).absolutePath())));
    // The folder is held while its archive is open: a second program opens it read-only,
    // and so does one that cannot make or open the lock file (it cannot tell who else
    // writes there). Reopening the folder this object holds, by any name, keeps its lock.
    Dataset* sets[4] = {&HistoryDataSet, &WaveDataSet, &RegDataSet, &UserDataSet};
    const char* names[4] = {archive::kHistoryFile, archive::kWaveFile, archive::kRegFile,
                            archive::kUserFile};
    QString paths[4];
    for (int i = 0; i < 4; ++i)
        paths[i] = base + QString::fromLatin1(names[i]);

    ArchiveLock newLock;
    ArchiveLock::Result lockResult = ArchiveLock::Result::Held;
    const bool sameFolder = lock_.holds(base);
    if (!sameFolder) lockResult = newLock.acquire(base);
    // The lock stands for writing: one who may not write the folder or its files lets it
    // go again, so that the folder's owner is not locked out by a reader.
    QString noWrite;
    if (!sameFolder && lockResult == ArchiveLock::Result::Held) {
        const QString denied = firstNotWritable(base, {paths[0], paths[1], paths[2], paths[3]});
        if (!denied.isEmpty()) {
            newLock.release();
            lockResult = ArchiveLock::Result::NoLock;
            noWrite =
                QCoreApplication::translate("ArchiveData", "нет прав на запись в %1").arg(denied);
        }
    }
    const bool readOnly = lockResult != ArchiveLock::Result::Held;
    const QString why = noWrite.isEmpty() && readOnly ? lockFailure(newLock, base) : noWrite;
    const QString readOnlyReason = lockResult == ArchiveLock::Result::Elsewhere
                                       ? heldElsewhere(base)
                                   : readOnly ? unlocked(base, why)
                                              : QString();
    // Missing files are made empty first; should the folder fail, they go again.
    QStringList created;
    auto undoCreated = [&]() {
        for (const QString& p : created)
            QFile::remove(p);
    };
    for (int i = 0; i < 4; ++i) {
        // Only a name with nothing under it is a missing file: a link to nothing or a pipe
        // is refused by the read below, and nothing is made in its place.
        if (regularfile::kindOf(paths[i]) != regularfile::Kind::Missing) continue;
        // The program that holds the folder makes its files; this one writes nothing there.
        if (readOnly) {
            undoCreated();
            return failWith(
                lockResult == ArchiveLock::Result::Elsewhere
                    ? heldElsewhere(base)
                    : QCoreApplication::translate("ArchiveData", "Архив в папке %1 не создан: %2")
                          .arg(QDir::toNativeSeparators(QDir(base).absolutePath()), why));
        }
        Dataset empty;
        empty.setFieldDefs(sets[i]->fieldDefs());
        for (const IndexDef& d : sets[i]->indexDefs())
            empty.addIndexDef(d);
        empty.createDataSet();
        if (!DatasetStorage::writeWhole(empty, paths[i], &err)) {
            undoCreated();
            return failWith(err);
        }
        created << paths[i];
    }
    DatasetContent content[4];
    for (int i = 0; i < 4; ++i) {
        // A read-only archive is only read: no index made, no broken save rolled back.
        if (!DatasetStorage::read(paths[i], &content[i], &err, sets[i], readOnly)) {
            undoCreated();
            return failWith(err);
        }
        if (content[i].fields != sets[i]->fieldDefs()) {
            undoCreated();
            return failWith(
                QCoreApplication::translate("ArchiveData", "%1: поля не те, что у архива")
                    .arg(QFileInfo(paths[i]).absoluteFilePath()));
        }
    }
    // Details before their masters, so that each master's move lands on loaded details.
    check_.reset(); // the previous folder's check, if it still runs
    for (int i = 0; i < 4; ++i)
        DatasetStorage::apply(*sets[i], std::move(content[i]));
    check_ = std::make_unique<DatasetFileCheck>(
        QStringList{paths[0], paths[1], paths[2], paths[3]});
    damageTold_ = false;
    ArchivePath = folder.isEmpty() ? base : folder;
    if (!sameFolder) lock_ = std::move(newLock);
    readOnly_ = readOnly;
    readOnlyReason_ = readOnlyReason;
    OpenNotices.clear();
    if (readOnly) OpenNotices << readOnlyReason;
    // A new archive is made silently; a file missing from an existing one is news: its
    // rows are gone, and the other files may still refer to them.
    if (created.size() < 4)
        for (const QString& p : std::as_const(created))
            OpenNotices << QCoreApplication::translate(
                               "ArchiveData", "Файл архива %1 не найден; он создан заново, пустым")
                               .arg(QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath()));
    return true;
}
