#pragma once
// A file replaced as a whole: written to a new file beside it, synced, and renamed over the
// old one only when every byte reached the disk. Each write is checked as it happens (a
// buffer flushed only at the end can lose a full disk's error on the way), so the old file
// is never replaced by a cut one.
//
// The name is judged once, at open: only a plain file (directly or through links) or a free
// name is written, and a link is resolved then. The rename goes to that resolved name and
// never follows a link: a link or pipe swapped in meanwhile is refused, untouched.

#include <QByteArray>
#include <QString>

class AtomicFile {
public:
    explicit AtomicFile(QString path);
    ~AtomicFile(); // an uncommitted new file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open();
    // Writes every byte or fails; a failed write fails the commit too.
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, closes and renames; false leaves the old file as it was.
    bool commit();
    void cancel();
    // Why the last step failed, in the interface language.
    const QString& errorString() const { return error_; }

private:
    bool fail(const QString& why);
    bool failErrno(int error);

    QString path_;
    QByteArray target_; // the name renamed over: the path with its links resolved
    QByteArray temp_;
    int fd_ = -1;
    bool failed_ = false;
    QString error_;
};
