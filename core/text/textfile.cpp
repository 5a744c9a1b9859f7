#include "core/text/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace textfile {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)dec.decode(bytes).operator QString();
    return !dec.hasError();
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

// The text in CP1251, or nothing when a character does not fit.
std::optional<QByteArray> toCp1251(const QString& text) {
    const Cp1251Table& t = cp1251();
    if (!t.valid) return std::nullopt;
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (const unsigned char b = t.byteOf[u]) {
            *p++ = char(b);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

QString decode(const QByteArray& bytes, Encoding* detected) {
    if (bytes.startsWith(kUtf8Bom)) {
        if (detected) *detected = Encoding::Utf8Bom;
        return QString::fromUtf8(bytes.mid(3));
    }
    if (isValidUtf8(bytes)) {
        if (detected) *detected = Encoding::Utf8;
        return QString::fromUtf8(bytes);
    }
    if (detected) *detected = Encoding::Cp1251;
    QStringDecoder dec("windows-1251");
    if (!dec.isValid()) return QString::fromLatin1(bytes);
    return dec.decode(bytes);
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

ReadResult readLines(const QString& path, qint64 maxBytes) {
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    // The size is checked on what is read, not only on what the file says of itself, so
    // that a device or a growing file cannot slip past it.
    QByteArray bytes = f.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        r.error = QStringLiteral("%1: the file is larger than %2 bytes, more than any file "
                                 "of its kind; not read")
                      .arg(QFileInfo(path).absoluteFilePath())
                      .arg(maxBytes);
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.lines = splitLines(decode(bytes, &r.encoding));
    r.ok = true;
    return r;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error,
                const WriteOptions& options) {
    QString text = lines.join(options.lineEnd);
    if (options.trailingLineEnd && !lines.isEmpty()) text += options.lineEnd;
    return writeBytes(path, encodeForExchange(text), error);
}

} // namespace textfile
