/*
 * Checks the text logic behind the table page without any widget. PickTableToken finds the name at
 * a caret position, storeKrvPick keeps a successful pick in a TXYmc record, and ReplaceTableCell
 * compares that record with the current text before it returns a range and a name. A cell
 * therefore has to be picked and stored before it can be replaced, and the caller applies the
 * edit. Indexes count characters in the lines joined by one line break each.
 */
#include "views/krv/krvtableedit.h"

#include <gtest/gtest.h>

namespace {

// Twelve names of three characters with single blanks, 47 characters in all. Name n, counted from
// 0, starts at column 4n, so Y32 starts at column 8.
const QString kRow = QStringLiteral("Y15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61");

QStringList cellLines() {
    return {QStringLiteral("// Ce-My man"), kRow};
}

// Builds six lines of six names, I11 to I16 up to I61 to I66. A line has 23 characters, so with
// its break the next one starts 24 further on.
QStringList yinPalette() {
    QStringList lines;
    for (int a = 1; a <= 6; ++a) {
        QStringList row;
        for (int b = 1; b <= 6; ++b)
            row << QStringLiteral("I%1%2").arg(a).arg(b);
        lines << row.join(QLatin1Char(' '));
    }
    return lines;
}

// The defaults describe a valid pick at the start of the text; picked = 0 makes a record that
// counts as no pick.
TXYmc record(const QString& token, int position = 0, int picked = 1) {
    TXYmc r;
    r.token = CHARx(token);
    r.start = r.position = position;
    r.picked = picked;
    return r;
}

} // namespace

TEST(KrvTablePick, PicksTheTokenLeftOfTheCaret) {
    // label1 is the position after clamping and stepping back over blanks, label2 the caret as it
    // was passed in, label3 the name and its memo.
    struct Case {
        QStringList lines;
        int line, column;
        KrvMemo memo;
        QString token;
        int index;
        QString label1, label2, label3;
    };
    const QString spaced = QStringLiteral("Y15   I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61");
    const Case cases[] = {
        {cellLines(), 1, 9, KrvMemo::Cells, "Y32", 21, "X = 9, Y = 1", "X = 9, Y = 1",
         "Y32 Memo_MS"},
        // On the blank after a token: one step back onto it.
        {cellLines(), 1, 11, KrvMemo::Cells, "Y32", 21, "X = 10, Y = 1", "X = 11, Y = 1",
         "Y32 Memo_MS"},
        // The line end picks the last token.
        {cellLines(), 1, 47, KrvMemo::Cells, "I61", 57, "X = 47, Y = 1", "X = 47, Y = 1",
         "I61 Memo_MS"},
        // A column past the line end counts as the line end.
        {cellLines(), 1, 80, KrvMemo::Cells, "I61", 57, "X = 47, Y = 1", "X = 80, Y = 1",
         "I61 Memo_MS"},
        {cellLines(), 1, 0, KrvMemo::Cells, "Y15", 13, "X = 0, Y = 1", "X = 0, Y = 1",
         "Y15 Memo_MS"},
        // Three blanks walked back to the first token.
        {{spaced}, 0, 5, KrvMemo::Cells, "Y15", 0, "X = 2, Y = 0", "X = 5, Y = 0",
         "Y15 Memo_MS"},
        // A line beyond the last is the last.
        {cellLines(), 7, 4, KrvMemo::Cells, "I15", 17, "X = 4, Y = 1", "X = 4, Y = 7",
         "I15 Memo_MS"},
        // The palette's sixth name on its first line is reachable.
        {yinPalette(), 0, 21, KrvMemo::Yin, "I16", 20, "X = 21, Y = 0", "X = 21, Y = 0",
         "I16 Memo_I"},
        {yinPalette(), 2, 1, KrvMemo::Yin, "I31", 48, "X = 1, Y = 2", "X = 1, Y = 2",
         "I31 Memo_I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label2.toStdString() + " " + c.token.toStdString());
        const KrvPick pick = PickTableToken(c.lines, c.line, c.column, c.memo);
        ASSERT_EQ(pick.outcome, KrvPick::Picked);
        EXPECT_EQ(pick.token, c.token);
        EXPECT_EQ(pick.index, c.index);
        EXPECT_EQ(pick.label1, c.label1);
        EXPECT_EQ(pick.label2, c.label2);
        EXPECT_EQ(pick.label3, c.label3);
        // The index names the token in the memo's whole text.
        EXPECT_EQ(c.lines.join(QLatin1Char('\n')).mid(pick.index, 3), c.token);
    }
}

TEST(KrvTablePick, HeadersBlanksAndWrongRowsPickNothing) {
    // One row is a name short of the twelve cells, the other a name over the six of a palette
    // line. Wrong counts give TextError, while headers, blank lines and an empty text give Stop.
    const QString eleven = QStringLiteral("Y15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61");
    const QString seven = QStringLiteral("Y11 Y12 Y13 Y14 Y15 Y16 Y17");
    struct Case {
        QStringList lines;
        int line;
        KrvMemo memo;
        KrvPick::Outcome outcome;
    };
    const Case cases[] = {
        {{QStringLiteral("// Trigramm man"), kRow}, 0, KrvMemo::Cells, KrvPick::Stop},
        {{QStringLiteral("   "), kRow}, 0, KrvMemo::Cells, KrvPick::Stop},
        {{QString(), kRow}, 0, KrvMemo::Cells, KrvPick::Stop},
        {{}, 0, KrvMemo::Cells, KrvPick::Stop},
        {{eleven}, 0, KrvMemo::Cells, KrvPick::TextError},
        {{seven}, 0, KrvMemo::Yang, KrvPick::TextError},
        // A palette line is six names, a cell row twelve.
        {{kRow}, 0, KrvMemo::Yang, KrvPick::TextError},
        {{yinPalette()[0]}, 0, KrvMemo::Cells, KrvPick::TextError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.value(0).toStdString());
        // Column 2 lies beyond the end of the empty lines, yet label2 has to repeat it unclamped.
        const KrvPick pick = PickTableToken(c.lines, c.line, 2, c.memo);
        EXPECT_EQ(pick.outcome, c.outcome);
        EXPECT_EQ(pick.label2, QStringLiteral("X = 2, Y = 0"));
        EXPECT_TRUE(pick.token.isEmpty());
        // Holds an earlier valid pick, to show that storing a failed one leaves the record alone.
        TXYmc r = record(QStringLiteral("Y32"), 21);
        storeKrvPick(r, pick);
        EXPECT_EQ(r.tokenText(), QStringLiteral("Y32")); // the last pick stays
        EXPECT_EQ(r.position, 21);
    }
}

TEST(KrvTablePick, AShortTokenAtTheLineEndStopsThere) {
    // The row has 46 characters with I6 at column 44. Taking three characters from there would
    // include the line break and join the row to the next.
    const QString row = QStringLiteral("Y15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I6");
    const QStringList lines = {row, kRow};
    const KrvPick pick = PickTableToken(lines, 0, int(row.size()), KrvMemo::Cells);
    ASSERT_EQ(pick.outcome, KrvPick::Picked);
    EXPECT_EQ(pick.token, QStringLiteral("I6"));
    TXYmc cell;
    storeKrvPick(cell, pick);
    // The length has to come from the old token I6, although the new name I61 has three
    // characters.
    const KrvReplace r = ReplaceTableCell(KrvMemo::Yin, record(QStringLiteral("I61")), cell,
                                          lines.join(QLatin1Char('\n')));
    ASSERT_EQ(r.outcome, KrvReplace::Replaced);
    EXPECT_EQ(r.length, 2); // the line break stays where it is
}

TEST(KrvTableReplace, WritesThePaletteNameOverThePickedCell) {
    const QString text = cellLines().join(QLatin1Char('\n'));
    TXYmc cell;
    storeKrvPick(cell, PickTableToken(cellLines(), 1, 9, KrvMemo::Cells));
    EXPECT_EQ(cell.picked, 1);
    EXPECT_EQ(cell.start, 21);
    EXPECT_EQ(cell.line, 1);

    // The blanks around the name must not reach r.name, or the row would grow by two characters.
    const KrvReplace r = ReplaceTableCell(KrvMemo::Yin, record(QStringLiteral(" I54 ")), cell, text);
    ASSERT_EQ(r.outcome, KrvReplace::Replaced);
    EXPECT_EQ(r.name, QStringLiteral("I54"));
    EXPECT_EQ(r.index, 21);
    EXPECT_EQ(r.length, 3);
    QString edited = text;
    // ReplaceTableCell changes no text itself, so its result is applied here the way a caller
    // would do it.
    edited.replace(r.index, r.length, r.name);
    EXPECT_EQ(edited.split(QLatin1Char('\n'))[1],
              QStringLiteral("Y15 I15 I54 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61"));
}

TEST(KrvTableReplace, RefusesWhatWouldNotLandOnThePickedCell) {
    const QString text = cellLines().join(QLatin1Char('\n'));
    TXYmc cell;
    storeKrvPick(cell, PickTableToken(cellLines(), 1, 9, KrvMemo::Cells));
    const TXYmc name = record(QStringLiteral("Y21"));
    struct Case {
        const char* what;
        KrvMemo clicked;
        TXYmc source, cell;
        QString text;
        KrvReplace::Outcome outcome;
    };
    // Nothing means that the click or the records give no pair to work with. TextError means that
    // the text no longer has the token at its index: with X typed in front, index 21 holds the
    // blank before Y32, and "// Ce" ends after 5 characters.
    const Case cases[] = {
        {"double-click in the cell text", KrvMemo::Cells, name, cell, text, KrvReplace::Nothing},
        {"no cell picked", KrvMemo::Yang, name, TXYmc{}, text, KrvReplace::Nothing},
        {"picked flag down", KrvMemo::Yang, name, record(QStringLiteral("Y32"), 21, 0), text,
         KrvReplace::Nothing},
        {"blank cell token", KrvMemo::Yang, name, record(QStringLiteral("   "), 21), text,
         KrvReplace::Nothing},
        {"blank name", KrvMemo::Yang, record(QStringLiteral("  ")), cell, text,
         KrvReplace::Nothing},
        {"no name", KrvMemo::Yin, TXYmc{}, cell, text, KrvReplace::Nothing},
        {"typed before the cell", KrvMemo::Yang, name, cell,
         QStringLiteral("// Ce-My man\nXY15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61"),
         KrvReplace::TextError},
        {"text shorter than the pick", KrvMemo::Yang, name, cell, QStringLiteral("// Ce"),
         KrvReplace::TextError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReplaceTableCell(c.clicked, c.source, c.cell, c.text).outcome, c.outcome);
    }
}
