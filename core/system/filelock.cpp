#include "core/system/filelock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::Result FileLock::fail(int error) {
    errno_ = error;
    switch (error) {
    case EACCES:
    case EPERM:
        failure_ = Failure::NoPermission;
        break;
    case EROFS:
        failure_ = Failure::ReadOnlyMedia;
        break;
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case ELOOP:
    case ENOTDIR:
        failure_ = Failure::NotAFile;
        break;
    default:
        failure_ = Failure::Other;
    }
    return Result::NoLock;
}

FileLock::Result FileLock::acquire(const QString& lockFile) {
    release();
    failure_ = Failure::None;
    errno_ = 0;
    const QByteArray path = QFile::encodeName(lockFile);
    // A lock stands for the right to write: only a descriptor open for writing takes it, so
    // that one who may only read the folder never locks its owner out. The name is opened
    // once and judged on what was opened; O_NONBLOCK keeps a pipe under it from holding
    // the open.
    const int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(path.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL never follows a link: a link to nothing stays as it is instead of making a
        // file somewhere nobody chose.
        fd = ::open(path.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(path.constData(), flags); // made meanwhile, or a link to nothing
            if (fd < 0 && errno == ENOENT) {
                errno_ = ENOENT;
                failure_ = Failure::NotAFile;
                return Result::NoLock;
            }
        }
    }
    if (fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = Failure::NotAFile;
        return Result::NoLock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::Elsewhere;
        return fail(error);
    }
    fd_ = fd;
    return Result::Held;
}

void FileLock::release() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor releases the lock
    fd_ = -1;
}
