#pragma once
// An exclusive advisory lock on a lock file, taken without waiting. Locks of separate
// opens exclude each other even within one process, and the kernel drops the lock when
// the process ends in any way. The file stays behind after use: removing it would let a
// third holder lock a new file while a second still holds the old one.

#include <QString>

class FileLock {
public:
    enum class Result {
        Held,      // this object holds the lock now
        Elsewhere, // another object or program holds it
        NoLock,    // the lock file cannot be made, opened or locked (see failure())
    };
    // Why the last acquire gave NoLock.
    enum class Failure {
        None,
        NoPermission, // the folder or the lock file does not let this user in
        ReadOnlyMedia,
        NotAFile,     // the lock file's name belongs to a folder, a pipe, a device...
        Other,        // see systemError()
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Locks lockFile, creating it when missing (following a link to a regular file, never
    // creating one at a dangling link's target) (releasing any other lock this object held).
    // The lock file must open for writing: a user who may only read it gets NoLock.
    Result acquire(const QString& lockFile);
    void release();
    bool held() const { return fd_ >= 0; }
    Failure failure() const { return failure_; }
    int systemError() const { return errno_; }

private:
    Result fail(int error);

    int fd_ = -1;
    Failure failure_ = Failure::None;
    int errno_ = 0;
};
