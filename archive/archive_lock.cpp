#include "archive/archive_lock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

ArchiveLock::~ArchiveLock() {
    release();
}

ArchiveLock::ArchiveLock(ArchiveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

ArchiveLock& ArchiveLock::operator=(ArchiveLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

ArchiveLock::Result ArchiveLock::acquire(const QString& folder) {
    release();
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray path =
        QFile::encodeName(QDir(absolute).filePath(QString::fromLatin1(kFileName)));
    // The file stays behind after use: removing it would let a third program lock a new
    // file while a second still holds the old one.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // another user's file
    if (fd < 0) return Result::NoLock;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::Elsewhere : Result::NoLock;
    }
    fd_ = fd;
    folder_ = absolute;
    return Result::Held;
}

void ArchiveLock::release() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
    fd_ = -1;
    folder_.clear();
}
