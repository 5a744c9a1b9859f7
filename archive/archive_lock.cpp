#include "archive/archive_lock.h"

#include <QDir>

ArchiveLock::Result ArchiveLock::acquire(const QString& folder) {
    release();
    const QString absolute = QDir(folder).absolutePath();
    const Result result = lock_.acquire(QDir(absolute).filePath(QString::fromLatin1(kFileName)));
    if (result == Result::Held) folder_ = absolute;
    return result;
}

void ArchiveLock::release() {
    lock_.release();
    folder_.clear();
}
