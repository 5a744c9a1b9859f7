#pragma once
// The hold of one recipe window on a herb base file: an exclusive advisory lock on the
// companion file "<base file>.lock". Locks of separate opens exclude each other even within
// one process, so a second window of this program finds the base held as a second running
// program does; the kernel drops the lock when the process ends in any way.

#include <QString>

class HerbBaseLock {
public:
    enum class Result {
        Held,      // this object holds the base now
        Elsewhere, // another window or program holds it
        NoLock,    // no companion file can be made (read-only folder): counts as not held
    };

    HerbBaseLock() = default;
    ~HerbBaseLock();
    HerbBaseLock(const HerbBaseLock&) = delete;
    HerbBaseLock& operator=(const HerbBaseLock&) = delete;

    // Takes the lock of baseFile (releasing any other this object held); never waits.
    Result acquire(const QString& baseFile);
    void release();
    bool held() const { return fd_ >= 0; }

    static QString lockFileOf(const QString& baseFile) { return baseFile + QStringLiteral(".lock"); }

private:
    int fd_ = -1;
};
