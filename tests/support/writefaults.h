#pragma once
// Write failures made on purpose, to show that a writer tells of them and keeps the old
// file: a size limit on the files this process writes (a write error late in a file, for
// anyone), and a small disk of its own filled to the brim (only where a file system can be
// mounted, that is for the superuser).
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

// While it lives, every write of this process beyond `bytes` into a file fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool ok_ = false;
};

// A small memory disk mounted on a folder of its own, unmounted at the end. ok() is false
// where mounting is not allowed; the test then skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        if (::geteuid() != 0 || !dir_.isValid()) return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                           options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return mounted_; }
    QString path(const QString& name = QString()) const {
        return name.isEmpty() ? dir_.path() : QDir(dir_.path()).filePath(name);
    }
    // Fills the disk up to `leave` bytes or fewer of free room.
    void fill(qint64 leave) {
        QFile filler(path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        const QByteArray block(1024, 'x');
        while (true) {
            const qint64 room = freeBytes();
            if (room <= leave) break;
            const qint64 n = std::min<qint64>(block.size(), room - leave);
            if (filler.write(block.constData(), n) != n || !filler.flush()) break;
        }
    }
    qint64 freeBytes() const {
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &st) != 0) return 0;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
