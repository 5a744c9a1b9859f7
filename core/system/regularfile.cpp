#include "core/system/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace regularfile {

Kind kindOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) return S_ISREG(st.st_mode) ? Kind::Regular : Kind::NotRegular;
    if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) return Kind::DanglingLink;
    return Kind::Missing;
}

QString refusal(const QString& path, bool missingIsFine) {
    switch (kindOf(path)) {
    case Kind::Regular:
        return {};
    case Kind::Missing:
        return missingIsFine ? QString() : QStringLiteral("file not found");
    case Kind::DanglingLink:
        return QCoreApplication::translate("RegularFile", "ссылка на несуществующий файл; на "
                                                          "её месте ничего не создано");
    case Kind::NotRegular:
        return QCoreApplication::translate("RegularFile", "не файл (папка, канал или "
                                                          "устройство); не открыт");
    }
    return {};
}

} // namespace regularfile
