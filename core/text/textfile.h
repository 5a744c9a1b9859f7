#pragma once
// Text files of the program: read as lines whatever the line ends (CR LF, LF, CR) and
// whether UTF-8 (with or without BOM) or CP1251; exchange files are written in CP1251
// when every character fits, else in UTF-8 with a BOM, always atomically.

#include <QString>
#include <QStringList>

#include <functional>

namespace textfile {

enum class Encoding { Utf8, Utf8Bom, Cp1251 };

struct ReadResult {
    bool ok = false;
    QStringList lines;
    Encoding encoding = Encoding::Utf8;
    QString error;
    // Bytes of a UTF-8 file that are no UTF-8; each reads as U+FFFD.
    qsizetype invalidBytes = 0;
    // For the user when bytes were lost that way, naming the file; empty otherwise.
    QString warning;
};

// The file's whole text, for readers that walk a large file without a list of its lines.
struct TextResult {
    bool ok = false;
    QString text;
    Encoding encoding = Encoding::Utf8;
    QString error;
    qsizetype invalidBytes = 0;
    QString warning;
};

// Decodes bytes: a BOM or UTF-8 means UTF-8, anything else is CP1251. Text that is UTF-8
// but for a few bad bytes (more well-formed UTF-8 sequences than bad bytes) stays UTF-8,
// with *invalidBytes telling how many bytes read as U+FFFD; CP1251 text has next to no
// well-formed sequences.
QString decode(const QByteArray& bytes, Encoding* detected = nullptr,
               qsizetype* invalidBytes = nullptr);
// The warning of a read that turned invalidBytes bytes of the file at path into U+FFFD, in
// the interface language; empty for none.
QString invalidBytesWarning(const QString& path, qsizetype invalidBytes);
// CP1251 when every character fits, else UTF-8 with BOM.
QByteArray encodeForExchange(const QString& text, Encoding* chosen = nullptr);
bool fitsCp1251(const QString& text);
QStringList splitLines(const QString& text);

// Every error names the file. Only a plain file is read (links followed): a pipe, device
// or folder under the name is refused unopened.
// A file larger than maxBytes is refused unread (ok false): every
// text file of the program is small, and a huge one would only exhaust the memory. The
// callers know their kind of file and give a limit far above any real one.
inline constexpr qint64 kDefaultMaxTextBytes = 16 * 1024 * 1024;
ReadResult readLines(const QString& path, qint64 maxBytes = kDefaultMaxTextBytes);
TextResult readText(const QString& path, qint64 maxBytes = kDefaultMaxTextBytes);

struct WriteOptions {
    QString lineEnd = QStringLiteral("\r\n");
    bool trailingLineEnd = true;
};

// Writes through a temporary file and a rename: the old file stays whole on failure. Only a
// plain file or a free name is written: anything else under the name is refused, untouched.
// Returns false and fills *error when the file could not be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                const WriteOptions& options = {});
// The same file from lines made one at a time, for files too large to hold as a list:
// lineAt(i, line) sets line to line i (0 <= i < count) in a string the writer reuses;
// it may be asked for a line again (a late character that does not fit the code page
// starts the file over in UTF-8).
using LineSource = std::function<void(qsizetype index, QString& line)>;
bool writeLines(const QString& path, qsizetype count, const LineSource& lineAt,
                QString* error = nullptr, const WriteOptions& options = {});
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace textfile
