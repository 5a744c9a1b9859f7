/*
 * Asks Qt for the executable's folder on each call and caches nothing, so a change in that
 * folder's write permission moves later results to the per-user folder.
 */
#include "core/system/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace appfolders {

QString programFolder() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    QFileInfo info(exeDir);
    if (!exeDir.isEmpty() && info.isDir() && info.isWritable()) return QDir::cleanPath(exeDir);
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

} // namespace appfolders
