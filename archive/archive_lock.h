#pragma once
// The hold of one program on an archive folder: the lock of a lock file in the folder,
// held while the archive is open and released on close, and by the kernel when the
// program ends in any way. A second program finds it held and must not write; so must a
// program that cannot make or open the lock file, since it cannot tell who else writes.

#include "core/system/filelock.h"

#include <QString>

class ArchiveLock {
public:
    // Held: this program holds the folder now; Elsewhere: another program holds it;
    // NoLock: the lock file cannot be made or opened there (failure() says why).
    using Result = FileLock::Result;

    // Takes the folder's lock (releasing any other this object held); never waits.
    Result acquire(const QString& folder);
    void release();
    bool held() const { return lock_.held(); }
    // The folder held, as a canonical path (links resolved); empty when none.
    const QString& folder() const { return folder_; }
    FileLock::Failure failure() const { return lock_.failure(); }
    int systemError() const { return lock_.systemError(); }

    // The one name of a folder, however it is reached (relative, through links): what the
    // lock's identity is compared by.
    static QString identity(const QString& folder);

    static constexpr const char* kFileName = "vz4.lock";

private:
    FileLock lock_;
    QString folder_;
};
