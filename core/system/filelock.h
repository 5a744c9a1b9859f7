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
        NoLock,    // the lock file cannot be made or locked (read-only folder or media)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // Locks lockFile, creating it when missing (releasing any other lock this object held).
    Result acquire(const QString& lockFile);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
