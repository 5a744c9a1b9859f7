/*
 * Checks how the table files become values, and what stays in force when a file is missing,
 * malformed or too large. TTabChange keeps text lines beside the parsed numbers: ParseConst and
 * ParseChange go from lines to values, Load reads the base file DefaultConst.txt before the cell
 * file, and Snapshot hands out a model. T_SignFile reads Signs.txt when it is constructed and
 * gives its factors through Get. After a failed read the built-in values, the earlier cells or
 * factors of 1 remain, and the error members tell what happened.
 */
#include "core/krv/krv_tables.h"
#include "core/text/textfile.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs it; a failure leaves only this helper, and the calling
// test goes on.
void writeText(const QString& path, const QStringList& lines) {
    ASSERT_TRUE(textfile::writeLines(path, lines));
}

// Builds one group of cells: a header and 6 rows of 12 equal tokens, 7 lines in all. A full cell
// file has four groups, 28 lines.
QStringList cellBlock(const QString& header, const QString& token) {
    QStringList lines{header};
    for (int r = 0; r < 6; ++r) {
        QStringList row;
        for (int c = 0; c < 12; ++c)
            row << token;
        lines << row.join(' ');
    }
    return lines;
}

TEST(KrvTables, SavedBaseFileRoundTrips) {
    TestDir tmp;
    TTabChange t(tmp.path());
    t.ParseConst(); // normalised built-in lines
    t.yangBase[0] = 1.25;
    t.constLines[1] = "Y_SAM    1.25";
    t.ParseConst();
    ASSERT_EQ(t.constLines.size(), 21);
    ASSERT_EQ(t.SaveConst("DefaultConst.txt"), 1);

    TTabChange back(tmp.path());
    back.LoadConst("DefaultConst.txt");
    EXPECT_EQ(back.constError, 0);
    EXPECT_DOUBLE_EQ(back.yangBase[0], 1.25);
    EXPECT_DOUBLE_EQ(back.divisor[5], 50);
    EXPECT_EQ(back.constLines, t.constLines);
    EXPECT_EQ(back.constLines[1], "Y_SAM    1.25");
}

TEST(KrvTables, BaseFileChecks) {
    TTabChange t;
    t.ParseConst();
    const QStringList full = t.constLines;

    struct Case {
        const char* what;
        QStringList lines;
        int error;
        double matYang;
        double samYang;
    };
    QStringList noMat = full;
    noMat.removeAt(5); // the line of MAT
    QStringList withMat = full;
    withMat[5] = "Y_MAT -3";
    QStringList dup = full;
    // The later of two equal names wins, so SAM becomes 7, while the missing SYN raises the error.
    dup[2] = "Y_SAM 7"; // SYN missing, SAM twice
    QStringList seventeen = full.mid(0, 17);
    seventeen[1] = "y_sam 3,5";
    QStringList tab = full;
    tab[1] = "Y_SAM\t4.5";
    const Case cases[] = {
        {"full", full, 0, -26, 26},
        {"without MAT", noMat, 1, -26, 26},
        {"MAT changed", withMat, 0, -3, 26},
        {"duplicate name", dup, 1, -26, 7},
        {"17 lines, lower case, comma", seventeen, 1, -26, 3.5},
        {"tab separator", tab, 0, -26, 4.5},
    };
    for (const auto& c : cases) {
        TTabChange x;
        x.constLines = c.lines;
        x.ParseConst();
        EXPECT_EQ(x.constError, c.error) << c.what;
        EXPECT_DOUBLE_EQ(x.yangBase[4], c.matYang) << c.what;
        EXPECT_DOUBLE_EQ(x.yangBase[0], c.samYang) << c.what;
        EXPECT_EQ(x.constLines.size(), 21) << c.what;
    }
}

TEST(KrvTables, CellFileParsing) {
    TestDir tmp;
    QStringList lines = cellBlock("// Ce-My man", "Y12");
    lines << cellBlock("// Ce-My woman", "I34") << cellBlock("// Trigramm man", "Y56")
          << cellBlock("// Trigramm woman", "I21");
    // An 11-token line is skipped and the next line fills the same row.
    lines.insert(1, "Y11 Y11 Y11 Y11 Y11 Y11 Y11 Y11 Y11 Y11 Y11");
    writeText(tmp.path("DefaultChange.txt"), lines);

    TTabChange t(tmp.path());
    EXPECT_EQ(t.Load("DefaultChange.txt"), 1);
    EXPECT_EQ(t.changeError, 0);
    EXPECT_EQ(t.constError, 1); // no base file: built-in values stay
    EXPECT_DOUBLE_EQ(t.yangBase[4], -26);
    const struct {
        int group, a, b, notYang;
    } expect[] = {{0, 1, 2, 0}, {1, 3, 4, 1}, {2, 5, 6, 0}, {3, 2, 1, 1}};
    for (const auto& e : expect) {
        // The two arguments make up the group number: group 3 is SetModel(1, 1), from 3 / 2 = 1
        // and 3 % 2 = 1.
        t.SetModel(e.group / 2, e.group % 2);
        EXPECT_EQ(t.group, e.group);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 12; ++c) {
                EXPECT_EQ(t.CellRow(r, c), e.a);
                EXPECT_EQ(t.CellColumn(r, c), e.b);
                EXPECT_EQ(t.CellNotYang(r, c), e.notYang);
            }
    }

    // Six lines: error 1 and the cells stay as they were.
    writeText(tmp.path("Short.txt"), lines.mid(0, 6));
    EXPECT_EQ(t.Load("Short.txt"), 0);
    EXPECT_EQ(t.changeError, 1);
    t.SetModel(0, 0);
    EXPECT_EQ(t.CellRow(0, 0), 1);
    EXPECT_EQ(t.Load("Missing.txt"), 0);
    EXPECT_EQ(t.changeError, 1);

    t.changeLines = lines.mid(0, 6);
    // Parsed directly, the same six lines give error 2, where Load gave error 1.
    EXPECT_EQ(t.ParseChange(), 0);
    EXPECT_EQ(t.changeError, 2);
}

// A valid cell is a letter with two digits from 1 to 6: 66 is the highest, 7 and 0 fall outside,
// and a missing digit makes the cell invalid as well.
TEST(KrvTables, InvalidCellsSelectNothing) {
    const struct {
        const char* token;
        bool valid;
    } cases[] = {{"Y15", true},  {"I66", true},  {"Y1", false}, {"I", false},
                 {"Y70", false}, {"Y0A", false}, {"", false},   {"Y16", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseTrigramCell(c.token).valid(), c.valid) << c.token;
    TTabChange t;
    EXPECT_FALSE(t.Snapshot().cell(0, 0).valid()) << "cells are empty before any load";
}

TEST(KrvTables, FailedSaveReturnsZeroAndLeavesNoFile) {
    TestDir tmp;
    QFile blocker(tmp.path("notadir"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TTabChange t(tmp.path("notadir")); // a file where the folder should be
    t.ParseConst();
    EXPECT_EQ(t.SaveConst("DefaultConst.txt"), 0);
    EXPECT_EQ(t.SaveChange("DefaultChange.txt"), 0);
    // The same call works in a real folder, which ties the failures above to the path and not to
    // the lines.
    TTabChange ok(tmp.path());
    ok.ParseConst();
    EXPECT_EQ(ok.SaveConst("DefaultConst.txt"), 1);
}

TEST(KrvTables, SignFile) {
    TestDir tmp;
    {
        T_SignFile none(tmp.path());
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 12; ++c)
                EXPECT_EQ(none.Get(r, c), 1.0);
    }
    writeText(tmp.path("Signs.txt"), {"D = -1 1 1"});
    EXPECT_EQ(T_SignFile(tmp.path()).Get(0, 0), 1.0) << "fewer than two lines are ignored";

    // Accepted lines take rows in the order they come: D is row 0, X is passed over, O is row 1
    // and Z is row 2. Decimal commas and tabs are understood, and columns without a number keep 1.
    writeText(tmp.path("Signs.txt"), {"// signs", "D = -1 1 1", "X = -1 -1", "O=0,5\t-2",
                                      "Z = 1 1 1 1 1 1 1 1 1 1 1 1 -7"});
    T_SignFile s(tmp.path());
    EXPECT_EQ(s.Get(0, 0), -1.0);
    EXPECT_EQ(s.Get(0, 1), 1.0);
    for (int c = 3; c < 12; ++c)
        EXPECT_EQ(s.Get(0, c), 1.0);
    EXPECT_EQ(s.Get(1, 0), 0.5) << "an unknown key is skipped without taking a row";
    EXPECT_EQ(s.Get(1, 1), -2.0);
    EXPECT_EQ(s.Get(2, 11), 1.0) << "at most 12 numbers a row";
}

TEST(KrvTables, NumbersBeyondTheDoublesMakeTheirLineInvalid) {
    TestDir tmp;
    TTabChange saved(tmp.path());
    saved.ParseConst();
    QStringList lines = saved.constLines;
    // The largest double is about 1.8e308, so neither 1e400 nor -1e999 can be held as a finite
    // number.
    lines[1] = "Y_SAM  1e400"; // instead of the yang base of SAM
    lines[17] = "MM -1e999";   // instead of the divisor MM
    writeText(tmp.path("DefaultConst.txt"), lines);
    TTabChange t(tmp.path());
    t.LoadConst("DefaultConst.txt");
    EXPECT_EQ(t.constError, 1);
    EXPECT_EQ(t.yangBase[0], 26.0) << "the built-in value stays";
    EXPECT_EQ(t.divisor[2], 40.0);

    // With the D line refused, O moves up to row 0 and Z to row 1, where 1,5 reads as 1.5.
    writeText(tmp.path("Signs.txt"), {"// signs", "D = -1 1e400 1", "O = -2", "Z = 1,5"});
    T_SignFile s(tmp.path());
    EXPECT_EQ(s.Get(0, 0), -2.0) << "the invalid line takes no row, like an unknown key";
    EXPECT_EQ(s.Get(1, 0), 1.5);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_TRUE(std::isfinite(s.Get(r, c)));
}

TEST(KrvTables, OversizedTableFilesAreRefusedAndLongLinesStayCheap) {
    TestDir tmp;
    // One line of a third of a million tokens: read, but only what a row can use is used.
    QByteArray line = "D =";
    line.reserve(1000 * 1000);
    // Each token takes 3 bytes, so about 333,000 of them stay just under a million bytes, which is
    // still within the size limit.
    while (line.size() < 1000 * 1000 - 4)
        line += " -1";
    {
        QFile f(tmp.path("Signs.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("// signs\n" + line + "\n");
    }
    T_SignFile s(tmp.path());
    EXPECT_TRUE(s.readError.isEmpty());
    EXPECT_EQ(s.Get(0, 11), -1.0);

    // Past the limit the file is not read at all, and says so.
    {
        QFile f(tmp.path("Signs.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The D line stands first on purpose: if even the start of the file were used, (0, 0)
        // would be -1 and not 1.
        f.write("// signs\nD = -1\n" + QByteArray(2 * 1024 * 1024, '\n'));
    }
    T_SignFile big(tmp.path());
    EXPECT_FALSE(big.readError.isEmpty());
    EXPECT_EQ(big.Get(0, 0), 1.0);

    {
        QFile f(tmp.path("DefaultConst.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2 * 1024 * 1024, ' '));
    }
    TTabChange t(tmp.path());
    t.LoadConst("DefaultConst.txt");
    EXPECT_EQ(t.constError, 1);
    EXPECT_TRUE(t.readError.contains("DefaultConst.txt")) << t.readError.toStdString();
    EXPECT_EQ(t.yangBase[0], 26.0);
}

// Table files in UTF-8 with bytes that are no UTF-8 are read as before (the bad bytes in
// comments change no value) and each is listed with its count; a clean reload lists none.
TEST(KrvTables, FilesReadWithBytesThatAreNoUtf8AreListed) {
    TestDir tmp;
    TTabChange saved(tmp.path());
    saved.ParseConst();
    QStringList constLines = saved.constLines;
    constLines[0] = QStringLiteral("// база ян \u00FF");
    QStringList cells = cellBlock("// Ce-My man", "Y12");
    for (const char* header : {"// Ce-My woman", "// Trigramm man", "// Trigramm woman"})
        cells << cellBlock(header, "I21");
    cells << QStringLiteral("// ячейки \u00FF\u00FF");
    const struct {
        const char* name;
        QStringList lines;
    } files[] = {{"DefaultConst.txt", constLines},
                 {"DefaultChange.txt", cells},
                 {"Signs.txt", {"// знаки \u00FF", "D = -1 1 1"}}};
    for (const auto& f : files) {
        // In UTF-8 (the Cyrillic), with every U+00FF cut to its lone byte 0xFF.
        QByteArray bytes = f.lines.join('\n').toUtf8();
        // U+00FF is the pair C3 BF in UTF-8, and a lone FF is never valid there, so each one
        // becomes one invalid byte: one in the base file, two in the cell file. The Cyrillic
        // letters are valid and add nothing to the count.
        bytes.replace("\xC3\xBF", "\xFF");
        QFile out(tmp.path(f.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    TTabChange t(tmp.path());
    t.Load("DefaultChange.txt");
    EXPECT_EQ(t.constError, 0);
    EXPECT_EQ(t.changeError, 0);
    EXPECT_TRUE(t.readError.isEmpty()) << t.readError.toStdString();
    ASSERT_EQ(t.lossyReads.size(), 2u);
    // The base file comes first in the list because Load reads it before the cell file.
    EXPECT_EQ(t.lossyReads[0].file, tmp.path("DefaultConst.txt"));
    EXPECT_EQ(t.lossyReads[0].invalidBytes, 1);
    EXPECT_EQ(t.lossyReads[1].file, tmp.path("DefaultChange.txt"));
    EXPECT_EQ(t.lossyReads[1].invalidBytes, 2);
    const T_SignFile signs(tmp.path());
    EXPECT_EQ(signs.Get(0, 0), -1.0);
    ASSERT_EQ(signs.lossyReads.size(), 1u);
    EXPECT_EQ(signs.lossyReads[0].invalidBytes, 1);

    writeText(tmp.path("DefaultConst.txt"), saved.constLines);
    // Takes the four groups of 7 lines and leaves out the comment after them, which held the
    // invalid bytes.
    writeText(tmp.path("DefaultChange.txt"), cells.mid(0, 28));
    t.Load("DefaultChange.txt");
    EXPECT_TRUE(t.lossyReads.empty());
}

} // namespace

// A table file that is a link to nothing is told like any other file that cannot be read,
// naming the file; a table that cannot be saved says why.
TEST(KrvTables, ALinkToNothingIsToldAndAFailedSaveSaysWhy) {
    TestDir tmp;
    for (const char* name : {"DefaultConst.txt", "DefaultChange.txt"})
        ASSERT_TRUE(QFile::link(tmp.path(QString::fromLatin1(name) + ".gone"),
                                tmp.path(QString::fromLatin1(name))));
    TTabChange t(tmp.path());
    t.Load("DefaultChange.txt");
    EXPECT_EQ(t.constError, 1);
    EXPECT_EQ(t.changeError, 1);
    // One Load can fail on both files, and readError must then name both, not just the last.
    for (const char* name : {"DefaultConst.txt", "DefaultChange.txt"})
        EXPECT_TRUE(t.readError.contains(QString::fromLatin1(name))) << t.readError.toStdString();
    // A failed read must not create the target of the link.
    EXPECT_FALSE(QFileInfo::exists(tmp.path("DefaultConst.txt.gone")));

    EXPECT_EQ(t.SaveConst("DefaultConst.txt"), 0) << "a link to nothing is not replaced";
    EXPECT_FALSE(t.writeError.isEmpty());
    EXPECT_EQ(t.SaveConst("Other.txt"), 1);
    // A save that works clears the message left by the failed one.
    EXPECT_TRUE(t.writeError.isEmpty());
}
