/*
 * Judges paths by file type in two ways. refusal turns kindOf's verdict into words without opening
 * anything, while openForReading opens first and checks the descriptor, so its answer concerns the
 * very file it returns. An empty string from refusal means no objection.
 */
#include "core/system/regularfile.h"

#include "core/system/oserror.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

Kind kindOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat follows links, so a link to a plain file counts as Regular.
    if (::stat(name.constData(), &st) == 0) return S_ISREG(st.st_mode) ? Kind::Regular : Kind::NotRegular;
    // stat has failed, so lstat looks at the name itself: a link found here is one whose target
    // could not be reached.
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return Kind::DanglingLink;
    return Kind::Missing;
}

QString refusal(const QString& path, bool missingIsFine) {
    switch (kindOf(path)) {
    case Kind::Regular:
        return {};
    case Kind::Missing:
        return missingIsFine ? QString()
                             : QCoreApplication::translate("RegularFile", "файл не найден");
    case Kind::DanglingLink:
        return QCoreApplication::translate("RegularFile", "ссылка на несуществующий файл; на "
                                                          "её месте ничего не создано");
    case Kind::NotRegular:
        return QCoreApplication::translate("RegularFile", "не файл (папка, канал или "
                                                          "устройство); не открыт");
    }
    return {};
}

int openForReading(const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    // O_NOCTTY keeps a terminal under this name from becoming the process's controlling terminal.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is saved first because the lstat below may overwrite it.
        const int error = errno;
        struct stat st {};
        if (error == ENOENT && ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            *why = refusal(path); // names the link to nothing
        else if (error == ENOENT)
            *why = QCoreApplication::translate("RegularFile", "файл не найден");
        else
            *why = oserror::reason(error);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = QCoreApplication::translate("RegularFile", "не файл (папка, канал или "
                                                          "устройство); не открыт");
        return -1;
    }
    // A plain file never blocks; later reads need no special handling of the flag.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller owns the descriptor and must close it; *why is left untouched on success.
    return fd;
}

} // namespace regularfile
