#include "core/system/atomicfile.h"

#include "core/system/oserror.h"
#include "core/system/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QByteArray folderOf(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

} // namespace

AtomicFile::AtomicFile(QString path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    cancel();
}

bool AtomicFile::fail(const QString& why) {
    failed_ = true;
    error_ = why;
    return false;
}

bool AtomicFile::failErrno(int error) {
    return fail(oserror::reason(error));
}

bool AtomicFile::open() {
    cancel();
    failed_ = false;
    error_.clear();
    if (const QString refused = regularfile::refusal(path_, true); !refused.isEmpty())
        return fail(refused);
    const QByteArray name = QFile::encodeName(path_);
    target_ = name;
    struct stat st {};
    mode_t mode = 0;
    bool existed = false;
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // A link to a plain file is written through, to where it points now.
            char resolved[PATH_MAX];
            if (!::realpath(name.constData(), resolved)) return failErrno(errno);
            target_ = resolved;
            if (::lstat(resolved, &st) != 0) return failErrno(errno);
        }
        if (!S_ISREG(st.st_mode))
            return fail(QCoreApplication::translate("RegularFile", "не файл (папка, канал или "
                                                                   "устройство); не открыт"));
        mode = st.st_mode & 07777;
        existed = true;
    }
    // The new file's name is unique by its random part; O_EXCL never follows a link.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temp_ = target_ + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) +
                ".new";
        fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            temp_.clear();
            return failErrno(errno);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return failErrno(EEXIST);
    }
    // The file keeps the permissions it had; a new one gets what the user's mask gives.
    if (existed && ::fchmod(fd_, mode) != 0) {
        const int error = errno;
        cancel();
        return failErrno(error);
    }
    return true;
}

bool AtomicFile::write(const char* data, qsizetype size) {
    if (fd_ < 0 || failed_) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return failErrno(errno);
        }
        if (n == 0) return failErrno(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0) {
        if (!failed_) fail(oserror::reason(EBADF));
        return false;
    }
    if (failed_) {
        cancel();
        return false;
    }
    // Some file systems tell of a full disk only when the data is synced or the file closed.
    if (::fsync(fd_) != 0) {
        const int error = errno;
        cancel();
        return failErrno(error);
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        const int error = errno;
        cancel();
        return failErrno(error);
    }
    // What stands under the name now must still be a plain file or nothing: a link or a pipe
    // put there since the open is left alone.
    struct stat st {};
    if (::lstat(target_.constData(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) {
        cancel();
        return fail(QCoreApplication::translate("RegularFile",
                                                "файл подменён во время записи; не заменён"));
    }
    if (::rename(temp_.constData(), target_.constData()) != 0) {
        const int error = errno;
        cancel();
        return failErrno(error);
    }
    temp_.clear();
    // The rename itself lasts once the folder is synced.
    const int dir = ::open(folderOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
}
