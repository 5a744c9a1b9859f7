// CHARx case changes and the bridge to QString.
#include "core/text/charx.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isValidUtf8(std::string_view s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() only prepares the conversion; it runs when the result is turned into a QString, so
    // hasError() means nothing before this line. Stateless makes a sequence cut off at the end
    // count as an error.
    QString ignored = decoder.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

// Unicode case mapping (Cyrillic included) for valid UTF-8. Bytes that are not UTF-8 are
// never rewritten: only their ASCII letters change.
std::string changedCase(std::string_view s, bool upper) {
    if (isAscii(s) || !isValidUtf8(s)) {
        std::string out(s);
        for (char& c : out) {
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (!upper && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    const QString wide = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // The byte length can change with the case: the two-byte dotless i becomes a one-byte "I".
    // Positions found in the old text need not fit the new one.
    const QByteArray bytes = (upper ? wide.toUpper() : wide.toLower()).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string fromQString(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Cuts at the first zero byte, so that Length() and the C string from Text() agree.
    return out.substr(0, out.find('\0'));
}

} // namespace

CHARx::CHARx(const QString& text) {
    // Calls replaceText directly, since SetText would turn an empty string into no text.
    replaceText(fromQString(text), true);
}

CHARx& CHARx::AssignAnsi(const QString& s) {
    replaceText(fromQString(s), true);
    return *this;
}

QString CHARx::ToAnsi() const {
    return QString::fromUtf8(text_.data(), Length());
}
QString CHARx::ToWide() const {
    return ToAnsi();
}
QString CharxToString(const CHARx& text) {
    return text.ToAnsi();
}

std::string& CHARx::LowerFrom(std::string& text, int pos) {
    std::size_t from = static_cast<std::size_t>(std::max(pos, 0));
    // Never start inside a multi-byte character.
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    if (from >= text.size()) return text;
    // Only this tail is checked and converted. Starting on a continuation byte would make it
    // invalid UTF-8, and then just its ASCII letters would change.
    text.replace(from, std::string::npos, changedCase(std::string_view(text).substr(from), false));
    return text;
}

const char* CHARx::Lower(int pos) {
    if (!hasText_) return nullptr;
    LowerFrom(text_, pos);
    // LowerFrom edits text_ directly, so the state derived from the text has to be told.
    textChanged();
    return Text();
}

std::optional<std::string> UpperText(const char* text) {
    if (!text) return std::nullopt;
    // The copy is made before entry 6 is written, so text may point into that entry. Null returns
    // earlier and leaves the entry as it was.
    std::string upper = changedCase(text, true);
    CharxScratch(6).SetText(upper);
    return upper;
}

std::optional<std::string> CHARx::Upper(const char* text) {
    if (text) return UpperText(text);
    if (!hasText_) return std::nullopt;
    std::optional<std::string> upper = UpperText(text_.c_str());
    replaceText(*upper, true);
    return upper;
}

const char* CHARx::UpperSelf() {
    Upper();
    return Text();
}

QString ExtractField(int index, const QString& text, QChar delimiter) {
    if (index < 1 || text.isEmpty()) return QString();
    QString rest = text;
    // Each round cuts one field off the front. For "a;b;c", index 2 gives "b", and index 5 stops
    // at "c" because no delimiter is left. For "a;;b", index 2 finds the delimiter at 0 and
    // returns ";b".
    for (int count = 1; count <= index; ++count) {
        const qsizetype at = rest.indexOf(delimiter);
        if (at <= 0) break;
        if (count == index) return rest.left(at);
        rest = rest.mid(at + 1);
    }
    return rest;
}
