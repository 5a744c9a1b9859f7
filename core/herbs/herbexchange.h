#pragma once
// The herb base's text exchange: one line per herb with six texts and the 72-value
// effect vector, the header line that starts a file, the name of the base an import
// becomes, the recognition of base layouts and the vector of an older base's row.
//
// A file holds its texts as they stand unless one of them would break its line (";",
// braces, a line break, or "Fields" in a NAME, which would make the line a header). Then
// the header carries one more token, "Escaped", and every text of the file is written
// with backslash escapes, so the texts come back exactly; files without the token read
// as they always did, backslashes included.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace herbexchange {

inline constexpr int kTextCount = 6;
inline constexpr int kVectorLength = 72;
// The exchanged texts in file order and their positions in the herb base's fields.
inline constexpr std::array<const char*, kTextCount> kTextFieldNames = {
    "NAME", "NAME_FULL", "PARTS", "TASTE", "TEMP", "CINDICATIONS"};
inline constexpr std::array<int, kTextCount> kTextFieldPositions = {3, 4, 5, 12, 13, 8};
inline constexpr const char* kVectorFieldName = "Ms72";

// One herb as the file carries it. A null text was absent or blank in the file (the
// field is left as it is); an empty vector means the file gave none.
struct HerbLine {
    std::array<QString, kTextCount> texts;
    std::vector<double> vector;
};

// True when a text of these herbs needs the escaped form to come back whole.
bool needsEscaping(const std::vector<HerbLine>& herbs);
QString headerLine(bool escaped);
QString exportLine(const HerbLine& herb, bool escaped);
// exportLine into a string the caller reuses from line to line.
void exportLineInto(QString& line, const HerbLine& herb, bool escaped);
// Header and one line per herb, escaped when needsEscaping says so.
QStringList exportLines(const std::vector<HerbLine>& herbs);
// The file of exportLines, written a line at a time (textfile::writeLines): a large base
// never exists as a list of lines.
bool exportToFile(const QString& path, const std::vector<HerbLine>& herbs, QString* error);

// Every herb of the lines; headers and blank lines are skipped, a header chooses how
// the lines after it are read. Vector values that are not finite read as 0.
std::vector<HerbLine> parseLines(const QStringList& lines);

// An import holds at most this many herbs: a full materia medica has a few thousand, and
// the bound keeps a file of countless short lines from exhausting the memory.
inline constexpr int kMaxImportHerbs = 20000;

struct ParsedFile {
    std::vector<HerbLine> herbs;
    // The number (from 1) of the first line that is no herb: neither a ";" that ends a
    // text nor a vector. 0 when every line is a herb, a header or blank.
    qsizetype foreignLine = 0;
    // More herbs than the bound: nothing is kept.
    bool tooManyHerbs = false;
};
// The herbs of a file's text, walked a line at a time; it stops at the first line that is
// no herb and at the herb after maxHerbs, keeping none.
ParsedFile parseText(QStringView text, int maxHerbs = kMaxImportHerbs);

// The base file an import of importPath becomes: its folder, its name up to the first
// "." that does not start the name, and ".cds".
QString importTarget(const QString& importPath);

// Layout recognition by field names (compared without regard to case): 1 the herb
// base's own layout, 2 an older base (at least its first 30 fields, another count), 0
// anything else.
inline constexpr int kOlderFieldCount = 30;
int baseKind(const QStringList& fileFieldNames, const QStringList& layoutFieldNames);

// The older layout's organ fields in the order the conversion reads them: the six yang
// organs, then the six yin organs.
inline constexpr std::array<int, 12> kOlderOrganFields = {23, 24, 25, 26, 27, 28,
                                                          17, 18, 19, 20, 21, 22};
// The 72-value vector of an older row: organ k fills its organ's place in each of the
// six factors of its half, one organ row of the grid.
std::vector<double> vectorFromOlderOrgans(const std::array<double, 12>& organs);

} // namespace herbexchange
