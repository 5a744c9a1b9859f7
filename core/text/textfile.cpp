#include "core/text/textfile.h"

#include "core/system/atomicfile.h"
#include "core/system/oserror.h"
#include "core/system/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace textfile {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// Length of the well-formed UTF-8 sequence at p (at most end - p bytes), 0 when none.
int utf8SequenceAt(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = *p;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length) return 0;
    if (p[1] < low || p[1] > high) return 0;
    for (int k = 2; k < length; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    return length;
}

struct Utf8Census {
    qsizetype multiByte = 0; // well-formed sequences beyond ASCII
    qsizetype invalid = 0;   // bytes in no well-formed sequence
};

Utf8Census utf8Census(const QByteArray& bytes) {
    Utf8Census c;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const int n = utf8SequenceAt(p, end);
        if (n == 0) {
            ++c.invalid;
            ++p;
        } else {
            if (n > 1) ++c.multiByte;
            p += n;
        }
    }
    return c;
}

// The code page's upper half read back from the system's own decoder once, so that
// encoding is a table lookup (exchange files run to megabytes) with exactly the mapping
// the decoder reads. Empty when the system has no such code page.
struct Cp1251Table {
    std::array<unsigned char, 65536> byteOf{}; // 0: no byte for this character
    bool valid = false;
    Cp1251Table() {
        QStringDecoder dec("windows-1251");
        if (!dec.isValid()) return;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString c = dec.decode(QByteArrayView(&byte, 1));
            if (c.size() == 1 && c[0] != QChar::ReplacementCharacter)
                byteOf[c[0].unicode()] = static_cast<unsigned char>(b);
        }
        valid = true;
    }
};

const Cp1251Table& cp1251() {
    static const Cp1251Table table;
    return table;
}

// The text in CP1251 at out, which has room for text.size() bytes; nullptr when a
// character does not fit.
char* encodeCp1251(const Cp1251Table& t, QStringView text, char* out) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else if (const unsigned char b = t.byteOf[u]) {
            *out++ = char(b);
        } else {
            return nullptr;
        }
    }
    return out;
}

// The text in CP1251, or nothing when a character does not fit.
std::optional<QByteArray> toCp1251(const QString& text) {
    const Cp1251Table& t = cp1251();
    if (!t.valid) return std::nullopt;
    QByteArray out(text.size(), Qt::Uninitialized);
    if (!encodeCp1251(t, text, out.data())) return std::nullopt;
    return out;
}

} // namespace

QString decode(const QByteArray& bytes, Encoding* detected, qsizetype* invalidBytes) {
    if (invalidBytes) *invalidBytes = 0;
    const bool bom = bytes.startsWith(kUtf8Bom);
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    const Utf8Census census = utf8Census(body);
    if (bom || census.invalid == 0 || census.multiByte > census.invalid) {
        if (detected) *detected = bom ? Encoding::Utf8Bom : Encoding::Utf8;
        if (invalidBytes) *invalidBytes = census.invalid;
        return QString::fromUtf8(body);
    }
    if (detected) *detected = Encoding::Cp1251;
    QStringDecoder dec("windows-1251");
    if (!dec.isValid()) return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QString invalidBytesWarning(const QString& path, qsizetype invalidBytes) {
    if (invalidBytes <= 0) return {};
    return QCoreApplication::translate("TextFile",
                                       "Файл %1 записан в UTF-8, но %2 байт в нем не являются "
                                       "UTF-8: эти символы показаны знаком �. Проверьте "
                                       "прочитанные из него тексты.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
        .arg(invalidBytes);
}

bool fitsCp1251(const QString& text) {
    return toCp1251(text).has_value();
}

QByteArray encodeForExchange(const QString& text, Encoding* chosen) {
    if (std::optional<QByteArray> out = toCp1251(text)) {
        if (chosen) *chosen = Encoding::Cp1251;
        return *std::move(out);
    }
    if (chosen) *chosen = Encoding::Utf8Bom;
    return kUtf8Bom + text.toUtf8();
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    QString current;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        QChar c = text[i];
        if (c == u'\r') {
            lines << current;
            current.clear();
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            lines << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) lines << current;
    return lines;
}

TextResult readText(const QString& path, qint64 maxBytes) {
    TextResult r;
    const QString shown = QFileInfo(path).absoluteFilePath();
    // Opened once and judged on what was opened: a pipe under the name would hold the
    // open until someone writes into it.
    QString why;
    const int fd = regularfile::openForReading(path, &why);
    if (fd < 0) {
        r.error = QStringLiteral("%1: %2").arg(shown, why);
        return r;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = QStringLiteral("%1: %2").arg(shown, f.errorString());
        return r;
    }
    // The size is checked on what is read, not only on what the file says of itself, so
    // that a growing file cannot slip past it.
    errno = 0;
    QByteArray bytes = f.read(maxBytes + 1);
    const int readError = errno;
    if (bytes.size() > maxBytes) {
        r.error = QCoreApplication::translate("RegularFile",
                                              "%1: файл больше %2 байт, больше любого файла "
                                              "своего рода; не прочитан")
                      .arg(shown)
                      .arg(maxBytes);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = QStringLiteral("%1: %2").arg(shown, readError ? oserror::reason(readError)
                                                                : f.errorString());
        return r;
    }
    r.text = decode(bytes, &r.encoding, &r.invalidBytes);
    r.warning = invalidBytesWarning(path, r.invalidBytes);
    r.ok = true;
    return r;
}

ReadResult readLines(const QString& path, qint64 maxBytes) {
    TextResult text = readText(path, maxBytes);
    ReadResult r;
    r.ok = text.ok;
    r.encoding = text.encoding;
    r.error = std::move(text.error);
    r.invalidBytes = text.invalidBytes;
    r.warning = std::move(text.warning);
    if (r.ok) r.lines = splitLines(text.text);
    return r;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFile f(path);
    if (f.open() && f.write(bytes) && f.commit()) return true;
    if (error) *error = f.errorString();
    return false;
}

namespace {

// Encodes the lines piece by piece into one reused buffer and hands each full buffer to
// the file: exchange files run to megabytes, and a joined copy of the whole text, its
// encoded copy and their page faults cost more than the encoding itself.
class ChunkedWriter {
public:
    explicit ChunkedWriter(AtomicFile& file) : file_(file) { buffer_.reserve(kChunk); }

    // Room for at most bytes more at the end; nullptr when a flush to make it failed.
    char* room(qsizetype bytes) {
        if (buffer_.size() + bytes > buffer_.capacity() && !flush()) return nullptr;
        if (bytes > buffer_.capacity()) buffer_.reserve(bytes);
        const qsizetype used = buffer_.size();
        buffer_.resize(used + bytes);
        return buffer_.data() + used;
    }
    // Keeps what was written into room() up to end and gives back the rest.
    void keepUpTo(const char* end) { buffer_.resize(end - buffer_.constData()); }

    // False once a write failed.
    bool flush() {
        if (!buffer_.isEmpty()) ok_ = ok_ && file_.write(buffer_.constData(), buffer_.size());
        buffer_.resize(0);
        return ok_;
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    AtomicFile& file_;
    QByteArray buffer_;
    bool ok_ = true;
};

enum class Outcome { Written, Failed, DoesNotFit };

Outcome writeEncoded(const QString& path, qsizetype count, const LineSource& lineAt, bool utf8,
                     QString* error, const WriteOptions& options) {
    const Cp1251Table& table = cp1251();
    AtomicFile f(path);
    if (!f.open()) {
        if (error) *error = f.errorString();
        return Outcome::Failed;
    }
    ChunkedWriter out(f);
    if (utf8) {
        char* p = out.room(kUtf8Bom.size());
        out.keepUpTo(std::copy(kUtf8Bom.begin(), kUtf8Bom.end(), p));
    }
    const QByteArray end = options.lineEnd.toLatin1();
    QString line;
    for (qsizetype i = 0; i < count; ++i) {
        lineAt(i, line);
        // One UTF-16 unit is at most three bytes of UTF-8.
        char* p = out.room(line.size() * (utf8 ? 3 : 1) + end.size());
        if (!p) break; // the flush below reports the failed write
        if (utf8) {
            const QByteArray bytes = line.toUtf8();
            p = std::copy(bytes.begin(), bytes.end(), p);
        } else if (!(p = encodeCp1251(table, line, p))) {
            f.cancel();
            return Outcome::DoesNotFit;
        }
        if (options.trailingLineEnd || i + 1 < count) p = std::copy(end.begin(), end.end(), p);
        out.keepUpTo(p);
    }
    if (!out.flush()) {
        if (error) *error = f.errorString();
        f.cancel();
        return Outcome::Failed;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return Outcome::Failed;
    }
    return Outcome::Written;
}

} // namespace

bool writeLines(const QString& path, qsizetype count, const LineSource& lineAt, QString* error,
                const WriteOptions& options) {
    // Only a plain file or nothing is replaced: a pipe, folder or link to nothing stays.
    // The writer judges the name again when it opens; this look spares the lines' making.
    if (const QString refused = regularfile::refusal(path, true); !refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    const QString& end = options.lineEnd;
    // Line by line, the UTF-8 of each line is that of the joined text only when the line
    // end cannot pair a surrogate across it; any other end takes the joined text.
    const bool plainEnd = !end.isEmpty() && std::all_of(end.begin(), end.end(), [](QChar c) {
        return c.unicode() < 0x80;
    });
    if (!plainEnd) {
        QStringList lines;
        lines.reserve(count);
        for (qsizetype i = 0; i < count; ++i) lineAt(i, lines.emplace_back());
        QString text = lines.join(end);
        if (options.trailingLineEnd && count > 0) text += end;
        return writeBytes(path, encodeForExchange(text), error);
    }
    if (cp1251().valid) {
        const Outcome cp = writeEncoded(path, count, lineAt, false, error, options);
        if (cp != Outcome::DoesNotFit) return cp == Outcome::Written;
    }
    return writeEncoded(path, count, lineAt, true, error, options) == Outcome::Written;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error,
                const WriteOptions& options) {
    return writeLines(
        path, lines.size(), [&lines](qsizetype i, QString& line) { line = lines[i]; }, error,
        options);
}

} // namespace textfile
