#include "core/text/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace textfile {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)dec.decode(bytes).operator QString();
    return !dec.hasError();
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
    QStringEncoder enc("windows-1251");
    if (!enc.isValid()) return false;
    (void)enc.encode(text).operator QByteArray();
    return !enc.hasError();
}

QByteArray encodeForExchange(const QString& text, Encoding* chosen) {
    QStringEncoder enc("windows-1251");
    if (enc.isValid()) {
        QByteArray out = enc.encode(text);
        if (!enc.hasError()) {
            if (chosen) *chosen = Encoding::Cp1251;
            return out;
        }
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
