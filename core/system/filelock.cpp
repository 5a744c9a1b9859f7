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
    // A dangling link is no free lock: creating its target would put a file somewhere
    // nobody chose. O_NONBLOCK keeps a pipe under the name from holding the open.
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
        ::stat(path.constData(), &st) != 0) {
        errno_ = ENOENT;
        failure_ = Failure::NotAFile;
        return Result::NoLock;
    }
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EACCES) { // another user's file, or a folder closed to writing
        const int denied = errno;
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return fail(errno == ENOENT ? denied : errno);
    }
    if (fd < 0) return fail(errno);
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
