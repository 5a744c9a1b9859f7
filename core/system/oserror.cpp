/*
 * Maps errno values to translated phrases in one switch, where codes that mean the same to a user
 * share a phrase, and lets strerror word the rest.
 */
#include "core/system/oserror.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace oserror {

QString reason(int errnum) {
    // When no translation is loaded for this context, translate returns the source phrase itself,
    // so the text below is also what users see by default.
    const char* ctx = "OsError";
    switch (errnum) {
    case ENOENT:
        return QCoreApplication::translate(ctx, "файл или папка не найдены");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate(ctx, "нет прав доступа");
    case ENAMETOOLONG:
        return QCoreApplication::translate(ctx, "слишком длинное имя файла");
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate(ctx, "на диске нет места");
    case EFBIG:
        return QCoreApplication::translate(ctx, "файл больше, чем позволяет система");
    case EROFS:
        return QCoreApplication::translate(ctx, "носитель только для чтения");
    case EIO:
        return QCoreApplication::translate(ctx, "ошибка ввода-вывода на диске");
    case ENOTDIR:
        return QCoreApplication::translate(ctx, "часть пути не является папкой");
    case EISDIR:
        return QCoreApplication::translate(ctx, "это папка, а не файл");
    case ELOOP:
        return QCoreApplication::translate(ctx, "слишком много ссылок в пути");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate(ctx, "открыто слишком много файлов");
    case EBUSY:
    case ETXTBSY:
        return QCoreApplication::translate(ctx, "файл занят");
    default:
        break;
    }
    // strerror answers in the locale's encoding, hence the local 8-bit decoding. QString copies
    // the text at once, because a later strerror call may reuse the buffer.
    return QString::fromLocal8Bit(std::strerror(errnum));
}

} // namespace oserror
