#pragma once
// The hold of one recipe window on a herb base file: the lock of the companion file
// "<base file>.lock". Locks of separate opens exclude each other even within one process,
// so a second window of this program finds the base held as a second running program does.

#include "core/system/filelock.h"

#include <QString>

class HerbBaseLock {
public:
    // Held: this object holds the base now; Elsewhere: another window or program holds it;
    // NoLock: no companion file can be made (read-only folder), which counts as not held.
    using Result = FileLock::Result;

    // Takes the lock of baseFile (releasing any other this object held); never waits.
    Result acquire(const QString& baseFile);
    void release() { lock_.release(); }
    bool held() const { return lock_.held(); }

    static QString lockFileOf(const QString& baseFile) { return baseFile + QStringLiteral(".lock"); }

private:
    FileLock lock_;
};
