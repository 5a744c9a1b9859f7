/*
 * Reads the model's constants, its four groups of trigram cells and the sign table from text
 * files, and hands them to the computation. Load reads the constants first and then the cells,
 * collecting the reading reports of both files; ParseConst and ParseChange work on the line lists,
 * so edited lines can be parsed without a file. Snapshot copies the current tables into a
 * KrvModel. T_SignFile stands apart and parses its file on construction, with 1 as the neutral
 * sign.
 */
#include "core/krv/krv_tables.h"

#include "core/system/regularfile.h"

#include "core/system/appfolders.h"
#include "core/text/charx.h"
#include "core/text/numtext.h"
#include "core/text/textfile.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>

namespace {

// The position of a name here and in kDivisorNames is the relation number by which RelTab picks
// bases and divisors, so the order must not change.
const char* const kRelationNames[6] = {"SAM", "SYN", "DRUG", "VRAG", "MAT", "PAPA"};
const char* const kDivisorNames[6] = {"FF", "EE", "MM", "WW", "TT", "OO"};
const double kBuiltInBase[6] = {26, -20, 23, -1, -26, -2};
const double kBuiltInDivisor[6] = {55, 40, 40, 30, 20, 50};

// The tables follow the program's text-parser rules: tokens are runs of characters
// between runs of delimiters, trimming takes every character up to code 32, and a
// decimal number takes ',' or '.'.
// At most maxCount tokens are collected: a line never needs more than its kind can use,
// and a crafted line of a million tokens must not cost a million lookups.
QStringList tokens(const QString& text, const char* delimiters, int maxCount) {
    CHARx line(text);
    QStringList out;
    // Token numbers start at 1, and the first missing token ends the list.
    for (int n = 1; n <= maxCount; ++n) {
        const auto token = line.Token(n, delimiters);
        if (!token) return out;
        out << QString::fromStdString(*token);
    }
    return out;
}

// The tables are a few hundred bytes; a megabyte is no table file of this program.
constexpr qint64 kMaxTableFileBytes = 1024 * 1024;

// Neither output is cleared here: a good read leaves an earlier error standing and lossy reads are
// appended, so callers reset both before the first file.
QStringList readTableLines(const QString& file, QString* readError,
                           std::vector<LossyRead>* lossyReads) {
    textfile::ReadResult read = textfile::readLines(file, kMaxTableFileBytes);
    if (!read.ok) *readError = read.error;
    if (read.invalidBytes > 0) lossyReads->push_back({file, read.invalidBytes});
    return read.lines;
}

QString trimmedUpper(const QString& line) {
    CHARx text(line);
    text.Trim();
    text.UpperSelf();
    return text.ToWide();
}

bool isBlankLine(const QString& line) { return trimmedUpper(line).isEmpty(); }

double toDouble(const QString& token) { return CHARx(token).ToDouble(); }

QString fixed62(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, 2));
}

} // namespace

// "Y23" gives notYang 0, a 2, b 3. A first character other than a capital Y means not yang, a
// missing digit reads as 0 and a non-digit as -1; characters after the third are ignored.
trigramCell ParseTrigramCell(const QString& token) {
    trigramCell c;
    c.notYang = (!token.isEmpty() && token[0] == u'Y') ? 0 : 1;
    auto digit = [&](int i) {
        if (i >= token.size()) return 0;
        const QChar ch = token[i];
        return (ch >= u'0' && ch <= u'9') ? ch.unicode() - u'0' : -1;
    };
    c.a = digit(1);
    c.b = digit(2);
    return c;
}

TTabChange::TTabChange() : TTabChange(QString()) {}

// The bases and divisors are usable before any file has been loaded.
TTabChange::TTabChange(QString folder) : folder_(std::move(folder)) {
    SetDefaults();
}

void TTabChange::SetDefaults() {
    for (int j = 0; j < 6; ++j) {
        yangBase[j] = kBuiltInBase[j];
        yinBase[j] = kBuiltInBase[j];
        divisor[j] = kBuiltInDivisor[j];
    }
}

// Also records the result in path, which therefore names the file asked for last, whether for
// reading or writing.
QString TTabChange::BuildPath(const QString& fileName) {
    const QString dir = folder_.isEmpty() ? appfolders::programFolder() : folder_;
    path = QDir(dir).filePath(fileName);
    return path;
}

void TTabChange::LoadConst(const QString& fileName) {
    constError = 0;
    readError.clear();
    lossyReads.clear();
    constLines.clear();
    const QString file = BuildPath(fileName);
    // Only nothing under the name is a missing file: a link to nothing is told as unreadable.
    if (regularfile::kindOf(file) == regularfile::Kind::Missing) {
        constError = 1;
        return;
    }
    constLines = readTableLines(file, &readError, &lossyReads);
    if (constLines.size() < 18) constError = 1;
    ParseConst();
}

// Returns 1 only when the cell table was parsed. The constants must come first because LoadConst
// clears the reading reports to which this file's are added.
int TTabChange::Load(const QString& fileName) {
    LoadConst(QStringLiteral("DefaultConst.txt"));
    changeError = 0;
    changeLines.clear();
    const QString file = BuildPath(fileName);
    // The base table's reading error stays told beside this one's.
    QString changeReadError;
    if (regularfile::kindOf(file) != regularfile::Kind::Missing)
        changeLines = readTableLines(file, &changeReadError, &lossyReads);
    if (!changeReadError.isEmpty())
        readError = readError.isEmpty() ? changeReadError
                                        : readError + QLatin1Char('\n') + changeReadError;
    // Seven lines are the least a group needs: a heading and six rows. With fewer, the cells keep
    // their former values.
    if (changeLines.size() < 7) {
        changeError = 1;
        return 0;
    }
    return ParseChange();
}

// Starts again from the built-in values, so a constant missing from the lines falls back to its
// default rather than to the value of an earlier parse.
void TTabChange::ParseConst() {
    SetDefaults();
    constError = 0;
    // Eighteen is six yang bases, six yin bases and six divisors.
    if (constLines.size() < 18) constError = 1;
    // Each relation of each kind and each divisor must be named exactly once.
    int seen[3][6] = {};
    changeText = changeLines.join(QStringLiteral("\r\n"));
    for (const QString& raw : std::as_const(constLines)) {
        if (isBlankLine(raw)) continue;
        const QString line = trimmedUpper(raw);
        // The marker drops the whole line wherever it stands, so a value followed by a remark on
        // the same line is not read.
        if (line.contains(QStringLiteral("//"))) continue;
        const QStringList parts = tokens(line, " \t", 2);
        if (parts.isEmpty()) continue;
        const QString key = parts[0];
        // A name without a number counts as given with value 0; for a divisor, that makes its
        // relations 0 in RelationStage.
        const double value = parts.size() > 1 ? toDouble(parts[1]) : 0.0;
        // A number beyond the doubles is no value: the line counts as not given.
        if (!std::isfinite(value)) continue;
        // An underscore separates bases from divisors: "Y_SAM" splits into "Y" and "SAM", while
        // "FF" stays whole and goes to the divisor branch.
        const QStringList keyParts = tokens(key, "_", 2);
        if (keyParts.size() > 1) {
            const QString suffix = keyParts[1];
            int kind = -1;
            if (key.contains(QStringLiteral("Y_"))) kind = 0;
            if (key.contains(QStringLiteral("I_"))) kind = 1;
            if (kind < 0) continue;
            for (int j = 0; j < 6; ++j) {
                if (suffix.contains(QLatin1String(kRelationNames[j]))) {
                    (kind == 0 ? yangBase : yinBase)[j] = value;
                    // A repeated name overwrites the earlier value, and its count of 2 raises
                    // constError below.
                    ++seen[kind][j];
                    break;
                }
            }
        } else {
            for (int j = 0; j < 6; ++j) {
                if (key.contains(QLatin1String(kDivisorNames[j]))) {
                    divisor[j] = value;
                    ++seen[2][j];
                    break;
                }
            }
        }
    }
    if (!constLines.isEmpty()) {
        for (auto& kind : seen)
            for (int count : kind)
                if (count != 1) constError = 1;
    }
    // The lines are rewritten in a fixed form of three headings and eighteen values, so remarks
    // and unknown lines are gone from what SaveConst later writes.
    QStringList out;
    out << QStringLiteral("//Yang base");
    for (int j = 0; j < 6; ++j)
        out << QStringLiteral("Y_%1  %2")
                   .arg(QLatin1String(kRelationNames[j]), fixed62(yangBase[j]));
    out << QStringLiteral("//Yin base");
    for (int j = 0; j < 6; ++j)
        out << QStringLiteral("I_%1  %2")
                   .arg(QLatin1String(kRelationNames[j]), fixed62(yinBase[j]));
    out << QStringLiteral("//Divisor's");
    for (int j = 0; j < 6; ++j)
        out << QStringLiteral("%1  %2").arg(QLatin1String(kDivisorNames[j]), fixed62(divisor[j]));
    constLines = out;
    constText = out.join(QStringLiteral("\r\n"));
}

int TTabChange::ParseChange() {
    // SetChangeLines arrives here without the length test of Load, and code 2 tells this case
    // apart.
    if (changeLines.size() < 7) {
        changeError = 2;
        return 0;
    }
    changeError = 0;
    changeText = changeLines.join(QStringLiteral("\r\n"));
    int currentGroup = -1, row = -1, kind = -1;
    for (const QString& raw : std::as_const(changeLines)) {
        if (isBlankLine(raw)) continue;
        const QString line = trimmedUpper(raw);
        // A heading selects group 2 · kind + woman, so "//TRIGR WOMAN" gives 3. The kind carries
        // over to later headings that name none. Once a kind is known, any line with the marker
        // restarts at row 0, even a plain remark between rows.
        if (line.contains(QStringLiteral("//"))) {
            if (line.contains(QStringLiteral("TRIGR")))
                kind = 1;
            else if (line.contains(QStringLiteral("CE")))
                kind = 0;
            const int woman = line.contains(QStringLiteral("WOMAN")) ? 1 : 0;
            if (kind >= 0) {
                currentGroup = 2 * kind + woman;
                row = 0;
            }
            continue;
        }
        if (currentGroup < 0 || row < 0 || row > 5) continue;
        // Asking for a thirteenth token exposes a line that is too long. A line without exactly
        // twelve is skipped and row stays put, so the next good line takes its place.
        const QStringList parts = tokens(line, " ", 13);
        if (parts.size() != 12) continue;
        for (int j = 0; j < 12; ++j)
            cells[currentGroup][row][j] = ParseTrigramCell(parts[j].trimmed());
        ++row;
    }
    ParseConst();
    return 1;
}

int TTabChange::SaveLines(const QString& fileName, const QStringList& lines) {
    writeError.clear();
    return textfile::writeLines(BuildPath(fileName), lines, &writeError) ? 1 : 0;
}

int TTabChange::SaveChange(const QString& fileName) {
    return SaveLines(fileName, changeLines);
}

int TTabChange::SaveConst(const QString& fileName) {
    return SaveLines(fileName, constLines);
}

void TTabChange::SetModel(int type, int genderValue) {
    modelType = type;
    gender = genderValue;
    // Uses the same numbering as the headings in ParseChange: type 1 with gender 1 gives 3. The
    // mask keeps other arguments within the four groups.
    group = (2 * type + genderValue) & 3;
}

void TTabChange::SetChangeLines(const QStringList& lines) {
    changeLines = lines;
    ParseChange();
}

// Returns the digit as written, counted from 1. Row and column are not checked: callers must stay
// within 0..5 and 0..11.
int TTabChange::CellRow(int row, int column) const {
    return cells[group & 3][row][column].a;
}
int TTabChange::CellColumn(int row, int column) const {
    return cells[group & 3][row][column].b;
}
int TTabChange::CellNotYang(int row, int column) const {
    return cells[group & 3][row][column].notYang;
}

KrvModel TTabChange::Snapshot() const {
    KrvModel m;
    // Copies all 288 cells as one flat run, which needs both arrays to have the same 4 by 6 by 12
    // shape.
    std::copy(&cells[0][0][0], &cells[0][0][0] + 4 * 6 * 12, &m.cells[0][0][0]);
    std::copy(yangBase, yangBase + 6, m.yangBase);
    std::copy(yinBase, yinBase + 6, m.yinBase);
    std::copy(divisor, divisor + 6, m.divisor);
    m.modelType = modelType;
    m.gender = gender;
    m.group = group & 3;
    return m;
}

void LoadKrvDefaults(TTabChange& tables) {
    tables.LoadConst(QStringLiteral("DefaultConst.txt"));
    tables.Load(QStringLiteral("DefaultChange.txt"));
}

TTabChange& TabChange() {
    // Built on the first call with an empty folder, so its files are looked for in the program
    // folder.
    static TTabChange tables;
    return tables;
}

T_SignFile::T_SignFile(const QString& folder) : folder_(folder) {
    Parse();
}

void T_SignFile::Reset() {
    for (auto& row : sign)
        for (double& s : row)
            s = 1.0;
}

int T_SignFile::LoadIfExists() {
    Reset();
    readError.clear();
    lossyReads.clear();
    lines.clear();
    const QString dir = folder_.isEmpty() ? QDir::currentPath() : folder_;
    const QString file = QDir(dir).filePath(fileName);
    if (regularfile::kindOf(file) == regularfile::Kind::Missing) return 0;
    lines = readTableLines(file, &readError, &lossyReads);
    // 1 means that something exists under the name, not that it could be read; readError tells
    // that.
    return 1;
}

void T_SignFile::Parse() {
    LoadIfExists();
    // With fewer than two lines, every sign stays 1 and table values pass unchanged.
    if (lines.size() < 2) return;
    static const QString kRowKeys = QStringLiteral("DOZMVT");
    int row = -1;
    for (const QString& line : std::as_const(lines)) {
        if (!line.contains(u'=')) continue;
        const QStringList keyParts = tokens(line, "= ", 1);
        // The key only admits a line; its letter does not choose the row. Admitted lines fill the
        // rows in file order, and the match is case-sensitive.
        if (keyParts.isEmpty() || !kRowKeys.contains(keyParts[0])) continue;
        const QStringList halves = tokens(line, "=", 2);
        const QStringList values =
            halves.size() < 2 ? QStringList() : tokens(halves[1], "\t ", 12);
        double parsed[12];
        bool finite = true;
        for (int k = 0; k < values.size(); ++k) {
            parsed[k] = toDouble(values[k]);
            finite = finite && std::isfinite(parsed[k]);
        }
        // A number beyond the doubles makes the line as invalid as an unknown key.
        if (!finite) continue;
        // Counting only after the checks keeps a rejected line from using up a row. Fewer than
        // twelve values leave the remaining columns at 1.
        if (++row > 6) break;
        for (int k = 0; k < values.size(); ++k)
            sign[row][k] = parsed[k];
    }
}

double T_SignFile::Get(int row, int column) const {
    // Outside the table the neutral factor 1 is returned, so a product with it keeps its value.
    if (row < 0 || row > 6 || column < 0 || column > 11) return 1.0;
    return sign[row][column];
}
