/*
 * Converts herbs to and from text lines that hold the texts separated by semicolons and then the
 * vector in braces. An export first scans all herbs to decide whether the file needs backslash
 * escapes, and the header line records that choice. On reading, LineReader takes the mode from the
 * header and applies it to the lines that follow, so lines must reach one reader in file order.
 * Further functions derive the base path for an import, compare field layouts and expand a vector
 * of twelve organ values.
 */
#include "core/herbs/herbexchange.h"

#include "core/text/charx.h"
#include "core/text/numtext.h"
#include "core/text/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace herbexchange {

namespace {

const QString kFields = QStringLiteral("Fields");
const QString kEscapedToken = QStringLiteral("Escaped");
const QString kPlaceholder = QStringLiteral("...");

// Control characters count as blank along with the space, but a no-break space (160) does not.
bool isBlankChar(QChar c) {
    return c.unicode() <= 32;
}

bool isBlank(QStringView text) {
    for (QChar c : text)
        if (!isBlankChar(c)) return false;
    return true;
}

QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text[begin])) ++begin;
    while (end > begin && isBlankChar(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// What the file shows for a text: blank texts as the placeholder.
const QString& shownText(const QString& text) {
    // Returns a reference to the argument or to the constant, so the argument must outlive the use
    // of the result.
    return isBlank(text) ? kPlaceholder : text;
}

bool breaksLine(const QString& text) {
    for (QChar c : text) {
        // A backslash alone is not listed: in a file without the escape mark it is read back
        // literally, so it needs no escaping.
        const char16_t u = c.unicode();
        if (u == ';' || u == '{' || u == '}' || u == '\r' || u == '\n') return true;
    }
    return false;
}

// The "Fields" replacement has to follow the loop, which would otherwise double its backslash. On
// reading, unescaped drops the backslash before the "i" and restores the word.
QString escaped(const QString& text, bool isName) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case ';': out += QLatin1String("\\;"); break;
        case '{': out += QLatin1String("\\{"); break;
        case '}': out += QLatin1String("\\}"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        default: out += c;
        }
    }
    // The header test looks for "Fields" in a line's first token, which is the NAME.
    if (isName) out.replace(kFields, QStringLiteral("F\\ields"));
    return out;
}

QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == u'r')
            out += u'\r';
        else if (next == u'n')
            out += u'\n';
        else
            out += next;
    }
    return out;
}

// Runs of ';' separate tokens; with escapes, a ';' behind a backslash belongs to its
// token. At most maxTokens are cut.
QStringList splitTokens(QStringView line, bool withEscapes, int maxTokens) {
    QStringList tokens;
    QString current;
    bool inToken = false;
    for (qsizetype i = 0; i < line.size() && tokens.size() < maxTokens; ++i) {
        const QChar c = line[i];
        if (withEscapes && c == u'\\' && i + 1 < line.size()) {
            // Both characters stay in the token, because unescaped runs later on the cut token and
            // needs the backslash.
            current += c;
            current += line[++i];
            inToken = true;
        } else if (c == u';') {
            // Empty tokens vanish, so "a;;b" gives two tokens and the second text moves up a
            // place. This is why exports write a placeholder for blank texts. A token of spaces
            // still counts and holds its place.
            if (inToken) tokens << current;
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken && tokens.size() < maxTokens) tokens << current;
    return tokens;
}

// Position of the first c at or after from that no backslash escapes; -1 when none.
qsizetype findUnescaped(QStringView line, QChar c, qsizetype from, bool withEscapes) {
    for (qsizetype i = from; i < line.size(); ++i) {
        if (withEscapes && line[i] == u'\\') {
            // Skips the escaped character too, so "\\}" with two backslashes still ends at the
            // brace, while "\}" does not.
            ++i;
            continue;
        }
        if (line[i] == c) return i;
    }
    return -1;
}

bool isHeader(QStringView line) {
    // Split without escapes, since the mode is not known until the header has been read. The word
    // may stand anywhere in the first token.
    const QStringList first = splitTokens(line, false, 1);
    return !first.isEmpty() && first.front().contains(kFields);
}

bool headerMarksEscapes(QStringView line) {
    for (const QString& token : splitTokens(line, false, 64))
        if (trimmed(token) == kEscapedToken) return true;
    return false;
}

// The string class's decimal reading (',' or '.'), with a direct path for the plain
// "-0.25" form that every export writes.
double readNumber(const QString& token) {
    char plain[32];
    int n = 0;
    int separators = 0;
    bool digits = false;
    for (QChar c : token) {
        const char16_t u = c.unicode();
        // One place short of the buffer's size is the limit for the direct path; longer tokens go
        // to the string class.
        if (n == int(sizeof(plain)) - 1) return CHARx(token.toStdString()).ToDouble();
        if (u >= '0' && u <= '9') {
            digits = true;
            plain[n++] = char(u);
        } else if ((u == '-' || u == '+') && n == 0) {
            plain[n++] = char(u);
        } else if ((u == '.' || u == ',') && separators == 0 && digits) {
            // A separator is accepted only once and after a digit, and a comma is stored as a
            // point: "0,25" becomes "0.25", while ".5" leaves the direct path.
            ++separators;
            plain[n++] = '.';
        } else {
            CHARx number(token.toStdString());
            return number.ToDouble();
        }
    }
    // The digits test comes first: with a digit seen, n is at least 1 and plain[n - 1] exists. A
    // form such as "5." also goes to the string class.
    if (!digits || plain[n - 1] == '.') return CHARx(token.toStdString()).ToDouble();
    return numtext::parseDouble(std::string_view(plain, std::size_t(n))).value_or(0.0);
}

std::vector<double> parseVector(QStringView line, bool withEscapes) {
    const qsizetype open = findUnescaped(line, u'{', 0, withEscapes);
    if (open < 0) return {};
    qsizetype close = findUnescaped(line, u'}', open + 1, withEscapes);
    // Without a closing brace the vector runs to the end of the line.
    if (close < 0) close = line.size();
    const QStringView body = line.mid(open + 1, close - open - 1);
    // Empty braces give an empty vector, as a missing brace does, and not 72 zeros.
    if (isBlank(body.toString())) return {};
    const QStringList tokens = splitTokens(body, false, kVectorLength);
    // Values the line lacks stay 0 and those past the 72nd are not cut at all, so a non-empty
    // result has the full length.
    std::vector<double> values(kVectorLength, 0.0);
    for (int k = 0; k < tokens.size(); ++k) {
        const double v = readNumber(trimmed(tokens[k]));
        values[k] = std::isfinite(v) ? v : 0.0;
    }
    return values;
}

} // namespace

// One herb is enough to switch the whole file to escapes, because the header speaks for all lines.
// "Fields" matters only in the first text, the one isHeader looks at.
bool needsEscaping(const std::vector<HerbLine>& herbs) {
    for (const HerbLine& herb : herbs) {
        if (shownText(herb.texts[0]).contains(kFields)) return true;
        for (const QString& text : herb.texts)
            if (breaksLine(shownText(text))) return true;
    }
    return false;
}

QString headerLine(bool escaped) {
    QString line = kFields + u';';
    for (const char* name : kTextFieldNames)
        line += QLatin1String(name) + QLatin1String("; ");
    line += QLatin1String(kVectorFieldName) + QLatin1String("; ");
    if (escaped) line += kEscapedToken + QLatin1String("; ");
    return line;
}

namespace {

// "{", the values as "%6.2f;" and "}", formatted straight into a stack buffer: a file of
// thousands of herbs writes hundreds of thousands of numbers.
void appendVector(QString& line, const std::vector<double>& vector) {
    constexpr int kNumberWidth = 6;
    // Normal values need 1 + 72 * 7 + 1 = 506 characters and fit without an early flush. The room
    // check in the loop counts two more than the longest number, for its ";" and the closing
    // brace.
    std::array<char, 1024> buffer;
    char* p = buffer.data();
    const auto flush = [&] {
        line += QLatin1String(buffer.data(), p - buffer.data());
        p = buffer.data();
    };
    *p++ = '{';
    for (int k = 0; k < kVectorLength; ++k) {
        // Normal values take seven characters; a huge one takes up to the formatter's most.
        if (buffer.data() + buffer.size() - p < qsizetype(numtext::kFixedMaxChars) + 2) flush();
        // A vector shorter than 72 values is written with zeros, never read beyond.
        const double v = k < int(vector.size()) ? vector[std::size_t(k)] : 0.0;
        p = numtext::formatFixedWidthTo(p, v, kNumberWidth, 2);
        *p++ = ';';
    }
    *p++ = '}';
    flush();
}

} // namespace

void exportLineInto(QString& line, const HerbLine& herb, bool escape) {
    // The same 506 characters for the vector, plus each text with its "; ". Escapes can make the
    // line longer, and the string then grows by itself.
    qsizetype length = 2 + kVectorLength * 7;
    for (const QString& text : herb.texts) length += shownText(text).size() + 2;
    // Emptied this way, the string keeps its buffer for a caller that passes the same line again.
    line.resize(0);
    line.reserve(length);
    for (int k = 0; k < kTextCount; ++k) {
        const QString& text = shownText(herb.texts[k]);
        line += escape ? escaped(text, k == 0) : text;
        line += QLatin1String("; ");
    }
    appendVector(line, herb.vector);
}

QString exportLine(const HerbLine& herb, bool escape) {
    QString line;
    exportLineInto(line, herb, escape);
    return line;
}

QStringList exportLines(const std::vector<HerbLine>& herbs) {
    const bool escape = needsEscaping(herbs);
    QStringList lines;
    lines.reserve(qsizetype(herbs.size()) + 1);
    lines << headerLine(escape);
    for (const HerbLine& herb : herbs)
        lines << exportLine(herb, escape);
    return lines;
}

bool exportToFile(const QString& path, const std::vector<HerbLine>& herbs, QString* error) {
    // Decided before any line is written, because the header goes out first.
    const bool escape = needsEscaping(herbs);
    return textfile::writeLines(
        path, qsizetype(herbs.size()) + 1,
        [&](qsizetype i, QString& line) {
            // Row 0 is the header, so row i holds herb i - 1; that is also why one is added to the
            // row count.
            if (i == 0)
                line = headerLine(escape);
            else
                exportLineInto(line, herbs[std::size_t(i - 1)], escape);
        },
        error);
}

namespace {

// Reads the lines one at a time; a header chooses how the lines after it are read.
class LineReader {
public:
    enum class Kind { Skipped, Herb, Foreign };

    // strict: a line without a ";" or a "{" is no herb.
    Kind read(QStringView line, HerbLine& herb, bool strict) {
        if (isBlank(line)) return Kind::Skipped;
        if (isHeader(line)) {
            // Each header sets the mode anew, so a later one without the mark turns escapes off
            // again.
            withEscapes_ = headerMarksEscapes(line);
            return Kind::Skipped;
        }
        if (strict && !line.contains(u';') && !line.contains(u'{')) return Kind::Foreign;
        // Starts from a fresh herb, since callers reuse one object and may have moved its contents
        // away.
        herb = HerbLine();
        // Stops after the text fields, so in a complete line the braces are left to parseVector.
        const QStringList tokens = splitTokens(line, withEscapes_, kTextCount);
        for (int k = 0; k < tokens.size(); ++k) {
            const QString text = trimmed(tokens[k]);
            if (text.isEmpty()) continue;
            // Trimmed before unescaping, so a line break written as "\n" at the end of a text
            // survives the trim.
            herb.texts[k] = withEscapes_ ? unescaped(text) : text;
        }
        herb.vector = parseVector(line, withEscapes_);
        return Kind::Herb;
    }

private:
    // Lines before the first header are read without escapes.
    bool withEscapes_ = false;
};

} // namespace

std::vector<HerbLine> parseLines(const QStringList& lines) {
    std::vector<HerbLine> herbs;
    LineReader reader;
    HerbLine herb;
    for (const QString& line : lines)
        if (reader.read(line, herb, false) == LineReader::Kind::Herb)
            herbs.push_back(std::move(herb));
    return herbs;
}

ParsedFile parseText(QStringView text, int maxHerbs) {
    ParsedFile parsed;
    LineReader reader;
    HerbLine herb;
    qsizetype number = 0;
    qsizetype begin = 0;
    const qsizetype size = text.size();
    while (begin < size) {
        qsizetype end = begin;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // Counts blank and header lines as well, so foreignLine is the line's 1-based number in
        // the text.
        ++number;
        const LineReader::Kind kind = reader.read(text.mid(begin, end - begin), herb, true);
        // All or nothing: one foreign line drops the herbs already read.
        if (kind == LineReader::Kind::Foreign) {
            parsed.foreignLine = number;
            parsed.herbs.clear();
            return parsed;
        }
        if (kind == LineReader::Kind::Herb) {
            // Checked before adding, so exactly maxHerbs herbs are accepted. With a limit of 2,
            // the third herb sets the flag and empties the result.
            if (int(parsed.herbs.size()) == maxHerbs) {
                parsed.tooManyHerbs = true;
                parsed.herbs.clear();
                return parsed;
            }
            parsed.herbs.push_back(std::move(herb));
        }
        begin = end;
        // Taking "\r" and then "\n" makes the pair one line end, while either character alone also
        // ends a line.
        if (begin < size && text[begin] == u'\r') ++begin;
        if (begin < size && text[begin] == u'\n') ++begin;
    }
    return parsed;
}

QString importTarget(const QString& importPath) {
    const QFileInfo info(importPath);
    const QString name = info.fileName();
    // The search starts at the second character, so a leading dot stays part of the name. The
    // first dot after it cuts: "a.b.txt" gives "a.cds" and ".x.txt" gives ".x.cds".
    const qsizetype dot = name.indexOf(u'.', 1);
    const QString stem = dot > 0 ? name.left(dot) : name;
    return QDir(info.path()).filePath(stem + QLatin1String(".cds"));
}

int baseKind(const QStringList& fileFieldNames, const QStringList& layoutFieldNames) {
    // Reads both lists up to count without checking, so callers pass a count that neither list
    // falls short of.
    auto sameNames = [&](qsizetype count) {
        for (qsizetype k = 0; k < count; ++k)
            if (fileFieldNames[k].compare(layoutFieldNames[k], Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    const qsizetype fileCount = fileFieldNames.size();
    const qsizetype layoutCount = layoutFieldNames.size();
    // With equal counts every name must match, ignoring case; a mismatch gives 0 without trying
    // the shorter comparison below.
    if (fileCount == layoutCount) return sameNames(fileCount) ? 1 : 0;
    if (fileCount >= kOlderFieldCount && layoutCount >= kOlderFieldCount &&
        sameNames(kOlderFieldCount))
        return 2;
    return 0;
}

// Each organ value is repeated for all six factors of its half, so the 12 values fill all 72
// places. For k = 8, half is 1 and organ is 2, which sets indices 38, 44, 50, 56, 62 and 68.
std::vector<double> vectorFromOlderOrgans(const std::array<double, 12>& organs) {
    std::vector<double> vector(kVectorLength, 0.0);
    for (int k = 0; k < 12; ++k) {
        const int half = k / 6;
        const int organ = k % 6;
        for (int factor = 0; factor < 6; ++factor)
            vector[half * 36 + factor * 6 + organ] = organs[k];
    }
    return vector;
}

} // namespace herbexchange
