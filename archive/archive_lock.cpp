#include "archive/archive_lock.h"

#include <QDir>
#include <QFileInfo>

QString ArchiveLock::identity(const QString& folder) {
    const QString absolute = QDir(folder).absolutePath();
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() ? absolute : canonical;
}

ArchiveLock::Result ArchiveLock::acquire(const QString& folder) {
    release();
    const QString id = identity(folder);
    const Result result = lock_.acquire(QDir(id).filePath(QString::fromLatin1(kFileName)));
    if (result == Result::Held) folder_ = id;
    return result;
}

void ArchiveLock::release() {
    lock_.release();
    folder_.clear();
}
