/*
 * Pairs the lock with the folder's device and inode, so that a folder reached by another path is
 * still recognised as the one held.
 */
#include "archive/archive_lock.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

bool ArchiveLock::idOf(const QString& folder, FolderId* id) {
    struct stat st {};
    if (::stat(QFile::encodeName(QDir(folder).absolutePath()).constData(), &st) != 0) return false;
    *id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

bool ArchiveLock::holds(const QString& folder) const {
    FolderId id;
    return held() && idOf(folder, &id) && id == folder_;
}

ArchiveLock::Result ArchiveLock::acquire(const QString& folder) {
    release();
    FolderId id;
    const bool known = idOf(folder, &id);
    const Result result =
        lock_.acquire(QDir(folder).absoluteFilePath(QString::fromLatin1(kFileName)));
    // An unidentified folder leaves folder_ cleared by release(), so holds() does not recognise it
    // although the lock is held.
    if (result == Result::Held && known) folder_ = id;
    return result;
}

void ArchiveLock::release() {
    lock_.release();
    folder_ = {};
}
