#include "views/herbbaselock.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

HerbBaseLock::~HerbBaseLock() {
    release();
}

HerbBaseLock::Result HerbBaseLock::acquire(const QString& baseFile) {
    release();
    const QByteArray path =
        QFile::encodeName(lockFileOf(QFileInfo(baseFile).absoluteFilePath()));
    // The companion file stays behind: removing it would let a third window lock a new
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
    return Result::Held;
}

void HerbBaseLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
