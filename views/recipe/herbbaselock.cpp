/*
 * Makes the path absolute first, so relative and absolute spellings share one lock.
 */
#include "views/recipe/herbbaselock.h"

#include <QFileInfo>

HerbBaseLock::Result HerbBaseLock::acquire(const QString& baseFile) {
    return lock_.acquire(lockFileOf(QFileInfo(baseFile).absoluteFilePath()));
}
