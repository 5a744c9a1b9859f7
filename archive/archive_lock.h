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
    // Whether the folder held is this one, however it is reached (relative, through links,
    // through another mount of the same folder).
    bool holds(const QString& folder) const;
    FileLock::Failure failure() const { return lock_.failure(); }
    int systemError() const { return lock_.systemError(); }

    static constexpr const char* kFileName = "vz4.lock";

private:
    struct FolderId {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FolderId&) const = default;
    };
    // A path names a folder only while nothing is mounted over or beside it; the device
    // and inode are the folder itself.
    static bool idOf(const QString& folder, FolderId* id);

    FileLock lock_;
    FolderId folder_;
};
