#pragma once
// The hold of one program on an archive folder: the lock of a lock file in the folder,
// held while the archive is open and released on close, and by the kernel when the
// program ends in any way. A second program finds it held and must not write.

#include "core/system/filelock.h"

#include <QString>

class ArchiveLock {
public:
    // Held: this program holds the folder now; Elsewhere: another program holds it;
    // NoLock: no lock file can be made there (read-only folder or media).
    using Result = FileLock::Result;

    // Takes the folder's lock (releasing any other this object held); never waits.
    Result acquire(const QString& folder);
    void release();
    bool held() const { return lock_.held(); }
    // The folder held, as an absolute path; empty when none.
    const QString& folder() const { return folder_; }

    static constexpr const char* kFileName = "vz4.lock";

private:
    FileLock lock_;
    QString folder_;
};
