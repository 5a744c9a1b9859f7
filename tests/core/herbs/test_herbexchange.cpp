/*
 * Checks the text format for herbs in both directions: herbs become a header and one line each,
 * with six texts and 72 numbers in braces, and such lines become herbs again. A plain and an
 * escaped variant exist; the header announces which, and the reader switches as headers go by.
 * Lists of lines are read tolerantly, while a file's whole text is bounded and refused at the
 * first line that is no herb. Further tests cover encodings and line breaks in real files, target
 * names, recognising a base by its fields and converting older organ values.
 */
#include "core/herbs/herbexchange.h"
#include "core/text/textfile.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace herbexchange;

namespace {

// Without an "Escaped" field at the end, backslashes in the lines below are ordinary characters.
const QString kPlainHeader =
    QStringLiteral("Fields;NAME; NAME_FULL; PARTS; TASTE; TEMP; CINDICATIONS; Ms72; ");

// Each number is padded on the left to six characters and followed by a semicolon.
QString zeros(int n) {
    QString s;
    for (int k = 0; k < n; ++k) s += QStringLiteral("  0.00;");
    return s;
}

HerbLine herb(std::array<QString, kTextCount> texts, std::vector<double> vector = {}) {
    HerbLine h;
    h.texts = std::move(texts);
    h.vector = std::move(vector);
    return h;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The reader gives either no vector or one of full length, so expected values are filled up with
// zeros.
std::vector<double> padded(std::vector<double> v) {
    v.resize(kVectorLength, 0.0);
    return v;
}

} // namespace

TEST(HerbExport, LineHeaderAndFileEncoding) {
    std::vector<double> v(72, 0.0);
    v[0] = 0.5;
    v[1] = -0.25;
    v[2] = 1;
    v[71] = -1;
    const HerbLine ginseng = herb({QStringLiteral("Женьшень"), QStringLiteral("Panax ginseng"),
                                   QStringLiteral("корень"), QString(), QStringLiteral("тёплый"),
                                   QStringLiteral("   ")},
                                  v);
    // Null and blank texts both become "...", which keeps the six places filled. The vector is
    // three values, 68 zeros and the last -1, 72 in all.
    const QString expected = QStringLiteral("Женьшень; Panax ginseng; корень; ...; тёплый; ...; "
                                            "{  0.50; -0.25;  1.00;") +
                             zeros(68) + QStringLiteral(" -1.00;}");
    const QStringList lines = exportLines({ginseng});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], kPlainHeader);
    EXPECT_EQ(lines[1], expected);

    TestDir dir;
    ASSERT_TRUE(textfile::writeLines(dir.path("a.txt"), lines));
    const QByteArray bytes = readBytes(dir.path("a.txt"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.startsWith("Fields;NAME; NAME_FULL;"));
    EXPECT_TRUE(bytes.endsWith("-1.00;}\r\n"));
    EXPECT_TRUE(bytes.contains(QByteArray("\xC6\xE5\xED\xFC\xF8\xE5\xED\xFC"))); // CP1251

    // A text outside CP1251 makes the file UTF-8 with BOM, and it reads back whole.
    const HerbLine dangGui = herb({QStringLiteral("当归"), {}, {}, {}, {}, {}});
    ASSERT_TRUE(textfile::writeLines(dir.path("b.txt"), exportLines({ginseng, dangGui})));
    EXPECT_TRUE(readBytes(dir.path("b.txt")).startsWith("\xEF\xBB\xBF"));
    const textfile::ReadResult back = textfile::readLines(dir.path("b.txt"));
    ASSERT_TRUE(back.ok);
    const std::vector<HerbLine> herbs = parseLines(back.lines);
    ASSERT_EQ(herbs.size(), 2u);
    EXPECT_EQ(herbs[0].texts[0], QStringLiteral("Женьшень"));
    // 0.5, -0.25 and 1 are exact at two decimals, so they survive the trip; finer values would
    // come back rounded.
    EXPECT_EQ(herbs[0].vector, v);
    EXPECT_EQ(herbs[1].texts[0], QStringLiteral("当归"));
}

TEST(HerbExport, ShortOrMissingVectorsAreWrittenWithZeros) {
    const QString texts = QStringLiteral("a; ...; ...; ...; ...; ...; ");
    EXPECT_EQ(exportLine(herb({QStringLiteral("a")}), false), texts + u'{' + zeros(72) + u'}');
    EXPECT_EQ(exportLine(herb({QStringLiteral("a")}, {0, 0, 0}), false),
              texts + u'{' + zeros(3) + zeros(69) + u'}');
    // More than 72 values (the tape's 73rd): only the first 72 go out.
    std::vector<double> tape(73, 0.0);
    tape[72] = 0.9;
    EXPECT_EQ(exportLine(herb({QStringLiteral("a")}, tape), false), texts + u'{' + zeros(72) + u'}');
}

// The file is written a line at a time; it must be the file of the lines as a list, for
// a base in CP1251, one whose last herb needs UTF-8, an escaped one and an empty one, with
// values far outside the herbs' range and a line reused after a longer one.
TEST(HerbExport, FileWrittenLineByLineIsTheFileOfTheLines) {
    std::vector<HerbLine> plain;
    for (int h = 0; h < 300; ++h) {
        // Lengths run from 0 to 79: some vectors are cut at 72, and herb 80 with no values follows
        // herb 79 with the most. A line buffer not reset in between would show old numbers.
        std::vector<double> v(std::size_t(h % 80));
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = std::sin(double(h * 72 + int(k)));
        plain.push_back(herb({QStringLiteral("Трава %1").arg(h), QString(h % 7, QChar(u'x')),
                              QStringLiteral("корень"), {}, QStringLiteral("тёплый"), {}},
                             std::move(v)));
    }
    // At two decimals 1e300 takes over 300 characters instead of the usual six, and NaN has no
    // digits. Both ways of writing must still print the same bytes.
    plain[5].vector = {1e300, -1e300, 123456789.125, -0.0, 0.005, std::nan("")};
    std::vector<HerbLine> lateUtf8 = plain;
    // The 299 herbs before this one fit CP1251, so the encoding can't be settled from the first
    // lines.
    lateUtf8.back().texts[3] = QStringLiteral("当归");
    std::vector<HerbLine> escapedBase = plain;
    escapedBase[7].texts[5] = QStringLiteral("строка 1\r\nстрока 2 {x}");
    const std::pair<const char*, std::vector<HerbLine>> cases[] = {
        {"cp1251", plain}, {"late utf-8", lateUtf8}, {"escaped", escapedBase}, {"empty", {}}};
    TestDir dir;
    for (const auto& [name, herbs] : cases) {
        QString error;
        ASSERT_TRUE(exportToFile(dir.path("stream.txt"), herbs, &error)) << name;
        ASSERT_TRUE(textfile::writeLines(dir.path("list.txt"), exportLines(herbs))) << name;
        EXPECT_EQ(readBytes(dir.path("stream.txt")), readBytes(dir.path("list.txt"))) << name;
    }
    // The empty case ran last, so stream.txt now holds its output.
    EXPECT_TRUE(readBytes(dir.path("stream.txt")).startsWith("Fields;")) << "empty: the header";
    QString error;
    // Missing directories are not created; the call fails and fills in the error.
    EXPECT_FALSE(exportToFile(dir.path("missing/dir/a.txt"), plain, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HerbImport, UnmarkedLinesAsTheOriginalReadsThem) {
    struct Case {
        const char* line;
        std::array<const char*, kTextCount> texts; // nullptr: not given
        std::vector<double> vector;                // empty: none
    };
    std::vector<double> eighty(72);
    QString eightyText = QStringLiteral("n; {");
    for (int k = 0; k < 80; ++k) {
        if (k < 72) eighty[k] = k / 100.0;
        eightyText += QString::number(k / 100.0) + u';';
    }
    eightyText += u'}';
    // The case below keeps only a pointer into this string, so it must stay alive and unchanged
    // through the loop.
    const std::string eightyLine = eightyText.toStdString();
    // Texts are the first six non-empty pieces between semicolons, trimmed, and pieces inside the
    // braces count too. So "Name; Full; {0,5; 1.5E-1}" gives the texts "{0,5" and "1.5E-1}" as
    // well as the vector 0.5, 0.15. A decimal comma and a missing closing brace are accepted, a
    // number that overflows or can't be read becomes 0, and values after the 72nd are dropped.
    // Empty braces mean no vector.
    const Case cases[] = {
        {"...; ...", {"...", "..."}, {}},
        {"Name; Full", {"Name", "Full"}, {}},
        {"a;;;b", {"a", "b"}, {}},
        {";;  a  ;\tb\t", {"a", "b"}, {}},
        {"Name; Full; {0,5; 1.5E-1}", {"Name", "Full", "{0,5", "1.5E-1}"}, padded({0.5, 0.15})},
        {"x; {}", {"x", "{}"}, {}},
        {"x; { }", {"x", "{ }"}, {}},
        {"x; {1; 2", {"x", "{1", "2"}, padded({1, 2})},
        {"x; {1e999; -1e999; 2}", {"x", "{1e999", "-1e999", "2}"}, padded({0, 0, 2})},
        {eightyLine.c_str(), {"n", "{0", "0.01", "0.02", "0.03", "0.04"}, eighty},
        {"C:\\new; C:\\dir\\{x", {"C:\\new", "C:\\dir\\{x"}, padded({0})},
        {"a; b; c; d; e; f; g; h", {"a", "b", "c", "d", "e", "f"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<HerbLine> herbs = parseLines({QString::fromUtf8(c.line)});
        ASSERT_EQ(herbs.size(), 1u);
        for (int k = 0; k < kTextCount; ++k) {
            // A text that the line does not give stays null, which is checked apart from its being
            // empty.
            if (c.texts[k])
                EXPECT_EQ(herbs[0].texts[k], QString::fromUtf8(c.texts[k])) << k;
            else
                EXPECT_TRUE(herbs[0].texts[k].isNull()) << k;
        }
        EXPECT_EQ(herbs[0].vector, c.vector);
    }
}

TEST(HerbImport, HeadersAndBlankLinesAreSkipped) {
    // A line is a header if its first non-empty text starts with "Fields", which covers "Fields of
    // gold" and ";Fields". In a later text the word has no effect, so the last line is a herb.
    const std::vector<HerbLine> herbs = parseLines(
        {kPlainHeader, QString(), QStringLiteral("  \t "), QStringLiteral("Fields of gold; x"),
         QStringLiteral(";Fields"), QStringLiteral("Gold; Fields")});
    ASSERT_EQ(herbs.size(), 1u);
    EXPECT_EQ(herbs[0].texts[0], QStringLiteral("Gold"));
    EXPECT_EQ(herbs[0].texts[1], QStringLiteral("Fields"));
}

// A file's text is walked a line at a time and bounded: a file of countless short lines
// stops at the bound with nothing kept, and a line that is no herb (no ";" to end a text,
// no vector) refuses the file at its number.
TEST(HerbImport, FileTextIsBoundedAndHoldsOnlyHerbs) {
    // Four herbs come out: a lone CR breaks a line just as LF and CRLF do, "B;" counts for its
    // semicolon and "D {1}" for its vector.
    const QString three = kPlainHeader + QStringLiteral("\r\nA; a; {0.5}\r\n\r\nB;\nC; c\rD {1}");
    ParsedFile parsed = parseText(three);
    EXPECT_EQ(parsed.foreignLine, 0);
    EXPECT_FALSE(parsed.tooManyHerbs);
    ASSERT_EQ(parsed.herbs.size(), 4u);
    const std::vector<HerbLine> byLines = parseLines(textfile::splitLines(three));
    for (std::size_t k = 0; k < byLines.size(); ++k) {
        EXPECT_EQ(parsed.herbs[k].texts, byLines[k].texts) << k;
        EXPECT_EQ(parsed.herbs[k].vector, byLines[k].vector) << k;
    }

    struct Case {
        const char* name;
        QString text;
        int maxHerbs;
        // Counted from 1, with headers and blank lines included; 0 means that no such line was
        // found.
        qsizetype foreignLine;
        bool tooMany;
        std::size_t herbs;
    };
    QString shortLines, words;
    // At three characters a line this makes 1048512 characters. A lone semicolon counts as a herb,
    // so a small file can pass the bound.
    for (int k = 0; k < 349504; ++k)
        shortLines += QStringLiteral(";\r\n");
    for (int k = 0; k < 1000; ++k)
        words += QStringLiteral("word\n");
    const Case cases[] = {
        {"at the bound", three, 4, 0, false, 4},
        {"over the bound", three, 3, 0, true, 0},
        {"a megabyte of short lines", shortLines, kMaxImportHerbs, 0, true, 0},
        {"a file of words", words, kMaxImportHerbs, 1, false, 0},
        {"a word among herbs", kPlainHeader + QStringLiteral("\nA; a\n\nplain text\nB; b"),
         kMaxImportHerbs, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parsed = parseText(c.text, c.maxHerbs);
        EXPECT_EQ(parsed.foreignLine, c.foreignLine);
        EXPECT_EQ(parsed.tooManyHerbs, c.tooMany);
        EXPECT_EQ(parsed.herbs.size(), c.herbs);
    }
}

TEST(HerbImport, FilesInEitherEncodingAndLineBreak) {
    TestDir dir;
    const QString line = QStringLiteral("Женьшень; корень; {0.5}");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same herb at one byte per letter. These bytes are not valid UTF-8, so the reader has to
    // fall back to CP1251.
    const QByteArray cp1251 = "\xC6\xE5\xED\xFC\xF8\xE5\xED\xFC; \xEA\xEE\xF0\xE5\xED\xFC; {0.5}";
    const Case cases[] = {
        {"utf8-lf", (kPlainHeader + u'\n' + line + u'\n').toUtf8()},
        {"utf8bom-crlf", "\xEF\xBB\xBF" + (kPlainHeader + QStringLiteral("\r\n") + line).toUtf8()},
        {"cp1251-crlf", kPlainHeader.toLatin1() + "\r\n" + cp1251 + "\r\n"},
        {"cp1251-lf", cp1251 + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(textfile::writeBytes(dir.path(c.name), c.bytes));
        const textfile::ReadResult read = textfile::readLines(dir.path(c.name));
        ASSERT_TRUE(read.ok);
        const std::vector<HerbLine> herbs = parseLines(read.lines);
        ASSERT_EQ(herbs.size(), 1u);
        EXPECT_EQ(herbs[0].texts[0], QStringLiteral("Женьшень"));
        EXPECT_EQ(herbs[0].texts[1], QStringLiteral("корень"));
        EXPECT_EQ(herbs[0].vector, padded({0.5}));
    }
}

TEST(HerbImport, OriginalFormatFileComesBackLineForLine) {
    // In a plain file "..." is read as a text of three dots and written back unchanged, and the
    // backslash in the path calls for no escaping. With 72 numbers at two decimals, the export
    // then equals the input.
    QStringList file{kPlainHeader};
    file << QStringLiteral("Аир; Acorus calamus; корневище; горький; тёплый; ...; {") + zeros(70) +
                QStringLiteral("  0.25; -1.00;}");
    file << QStringLiteral("Бадьян; ...; плоды; сладкий; ...; C:\\path; {") + zeros(71) +
                QStringLiteral("  0.99;}");
    file << QStringLiteral("Гвоздика; Syzygium; ...; ...; ...; ...; {") + zeros(72) + u'}';
    std::vector<HerbLine> herbs = parseLines(file);
    ASSERT_EQ(herbs.size(), 3u);
    EXPECT_TRUE(herbs[2].texts[2] == QStringLiteral("..."));
    EXPECT_EQ(exportLines(herbs), file);
}

TEST(HerbImport, MarkedFileRoundTripsEveryText) {
    // These texts hold what would break a plain line: semicolons, braces, line breaks and a first
    // text starting with "Fields", which would pass for a header. A backslash followed by the
    // letter r must stay two characters and not turn into a break.
    const std::vector<HerbLine> herbs = {
        herb({QStringLiteral("A;B"), QStringLiteral("full {name}"), QStringLiteral("C:\\dir"),
              QStringLiteral("x\\"), QStringLiteral("\\r not a break"),
              QStringLiteral("строка 1\r\nстрока 2 {x}")},
             padded({0.25, -0.5})),
        herb({QStringLiteral("Fields"), {}, {}, {}, {}, {}}),
        herb({QStringLiteral("Fields of gold"), QStringLiteral("Fields"), {}, {}, {}, {}}),
        herb({QStringLiteral("\\Fields;"), QStringLiteral(";;"), {}, {}, {}, QStringLiteral("}{")}),
    };
    ASSERT_TRUE(needsEscaping(herbs));
    const QStringList lines = exportLines(herbs);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], kPlainHeader + QStringLiteral("Escaped; "));
    // An unescaped break inside a text would spread one herb over several lines.
    for (const QString& line : lines) EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r'));

    const std::vector<HerbLine> back = parseLines(lines);
    ASSERT_EQ(back.size(), herbs.size());
    for (std::size_t h = 0; h < herbs.size(); ++h) {
        for (int k = 0; k < kTextCount; ++k) {
            // Null is not preserved: it is written as "..." and comes back as that text.
            const QString expected = herbs[h].texts[k].isNull() ? QStringLiteral("...") : herbs[h].texts[k];
            EXPECT_EQ(back[h].texts[k], expected) << h << ' ' << k;
        }
        EXPECT_EQ(back[h].vector, padded(herbs[h].vector)) << h;
    }

    // A base without such texts carries no marker; a later plain header switches it off.
    EXPECT_FALSE(needsEscaping({herb({QStringLiteral("a\\b"), QStringLiteral("Fields")})}));
    const std::vector<HerbLine> mixed =
        parseLines({lines[0], QStringLiteral("a\\;b; c"), kPlainHeader, QStringLiteral("a\\;b; c")});
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].texts[0], QStringLiteral("a;b"));
    EXPECT_EQ(mixed[1].texts[0], QStringLiteral("a\\"));
    EXPECT_EQ(mixed[1].texts[1], QStringLiteral("b"));
}

TEST(HerbImport, ImportTargets) {
    // The file name is cut at its first dot, apart from a leading one: "herbs.v2.txt" loses both
    // endings, ".herbs.txt" only the last. Dots in directories such as ".local" do not count.
    const struct {
        const char* from;
        const char* target;
    } cases[] = {
        {"/home/u/.local/share/herbs/base.txt", "/home/u/.local/share/herbs/base.cds"},
        {"/data/herbs.v2.txt", "/data/herbs.cds"},
        {"/data/.herbs.txt", "/data/.herbs.cds"},
        {"/data/herbs", "/data/herbs.cds"},
        {"/data/herbs.cds", "/data/herbs.cds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(importTarget(QString::fromUtf8(c.from)), QString::fromUtf8(c.target)) << c.from;
}

TEST(HerbBaseKind, ByFieldNames) {
    QStringList layout;
    for (int k = 0; k < 40; ++k) layout << QStringLiteral("F%1").arg(k);
    QStringList lower;
    for (const QString& n : layout) lower << n.toLower();
    QStringList renamed = layout.mid(0, 30);
    renamed[12] = QStringLiteral("OTHER");
    QStringList renamedLate = layout;
    renamedLate[35] = QStringLiteral("OTHER");
    // Kind 1 takes all 40 names, in either case of letters. Kind 2 takes the first 30 or 35, and
    // 29 are too few. A list of 40 with a changed name at position 35 is kind 0, although its
    // first 30 match.
    const struct {
        const char* what;
        QStringList names;
        int kind;
    } cases[] = {
        {"own layout", layout, 1},
        {"case differs", lower, 1},
        {"first 30", layout.mid(0, 30), 2},
        {"35 fields", layout.mid(0, 35), 2},
        {"29 fields", layout.mid(0, 29), 0},
        {"renamed in the first 30", renamed, 0},
        {"40 fields, one renamed", renamedLate, 0},
        {"nothing", QStringList(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(baseKind(c.names, layout), c.kind) << c.what;
}

TEST(HerbBaseKind, OlderOrgansFillOneGridRowEach) {
    std::array<double, 12> organs{};
    organs[0] = 0.25; // gall bladder
    organs[6] = 0.5;  // liver
    organs[11] = -1;  // pericardium
    const std::vector<double> v = vectorFromOlderOrgans(organs);
    ASSERT_EQ(v.size(), 72u);
    std::vector<double> expected(72, 0.0);
    // Each organ's single value is repeated for the six factors. Organs 6 to 11 go to the second
    // half, so organ 11 fills 36 + 5 = 41, then 47 and so on up to 71.
    for (int f = 0; f < 6; ++f) {
        expected[f * 6] = 0.25;
        expected[36 + f * 6] = 0.5;
        expected[41 + f * 6] = -1;
    }
    EXPECT_EQ(v, expected);
}

// Mutated export texts, marked and unmarked, never crash or hang the reader.
TEST(HerbImport, RandomisedTextsParse) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261217);
    const QString alphabet = QStringLiteral(";;{}{}\\\\ \t,.-eE0123456789FieldsEscapedжё当\r\n");
    const QStringList seeds = exportLines(
        {herb({QStringLiteral("A;B"), QStringLiteral("x{y}"), {}, {}, {}, QStringLiteral("a\r\nb")},
              padded({0.5, -1}))});
    const QStringList plain = exportLines({herb({QStringLiteral("a")}, padded({0.25}))});
    std::size_t herbsSeen = 0;
    for (int round = 0; round < 100000; ++round) {
        // Odd rounds change the escaped line and even ones the plain line. The header is passed on
        // untouched, so that both modes are really exercised.
        const QStringList& source = round % 2 ? seeds : plain;
        QString line = source[1];
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The added 1 allows a position after the last character and keeps the divisor above
            // zero once the line is empty.
            const qsizetype at = qsizetype(random() % (line.size() + 1));
            switch (random() % 3) {
            case 0: line.insert(at, alphabet[qsizetype(random() % alphabet.size())]); break;
            case 1: line.remove(at, 1 + qsizetype(random() % 12)); break;
            default: line.truncate(at); break;
            }
        }
        const std::vector<HerbLine> herbs = parseLines({source[0], line});
        herbsSeen += herbs.size();
        for (const HerbLine& h : herbs) {
            ASSERT_TRUE(h.vector.empty() || h.vector.size() == 72u);
            for (double v : h.vector) ASSERT_TRUE(std::isfinite(v));
        }
    }
    // An edit can leave a blank line or one without herbs. This count shows that the checks in the
    // loop did run on a good share of the rounds.
    EXPECT_GT(herbsSeen, 50000u);
}
