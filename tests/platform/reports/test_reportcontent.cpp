// Report pages that show all of their content: memo texts printed smaller rather than cut,
// and the shared page check that finds overlapping items, items off the page and texts
// too big for their boxes.
#include "platform/reports/report.h"
#include "platform/reports/reportlayout.h"
#include "platform/reports/reportpaint.h"
#include "support/contentchecks.h"

#include <gtest/gtest.h>

using contentcheck::mentions;

TEST(FittedMemoPoints, OwnSizeWhenItFitsSmallerWhenNotNeverBelowTheLeast) {
    // The bounds are equal where the size is certain. For the word that is too wide, the result
    // depends on the font's widths, so the test asks for something below 9 (at most 8.99) and not
    // under 6.3, the least size for a 9 point memo.
    struct Case {
        const char* what;
        const char* text;
        double widthMm, heightMm;
        double points;
        double wantAtLeast, wantAtMost;
    };
    const Case cases[] = {
        {"fits", "Вкус:", 30, 8, 9, 9, 9},
        {"one word too wide: smaller", "Ост.деформ.%", 21, 10, 9, 6.3, 8.99},
        {"two words wrap instead", "Показания +.%", 21, 10, 9, 9, 9},
        {"hopeless: the least size", "Остаточная деформация в процентах", 8, 5, 9, 6.3, 6.3},
        {"empty", "", 1, 1, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportMemo memo(QStringLiteral("M"), QRectF(0, 0, c.widthMm, c.heightMm));
        memo.fontPoints = c.points;
        memo.bold = true;
        const double got = fittedMemoPoints(memo, QString::fromUtf8(c.text), QSizeF(c.widthMm, c.heightMm));
        // The small margin absorbs rounding, since 6.3 has no exact binary form.
        EXPECT_GE(got, c.wantAtLeast - 1e-9);
        EXPECT_LE(got, c.wantAtMost + 1e-9);
    }
}

// Foot spans 282 to 288 mm and Low ends at 285, so they share 3 mm. Wide reaches 230 mm, past the
// right edge of the page. Blank lies wholly inside Low but has no text. The final count of 3 makes
// sure that nothing else is reported.
TEST(ReportContentCheck, FindsOverlapsItemsOffThePageAndTextsTooBigForTheirBoxes) {
    Report report;
    ReportPage* page = report.addPage();
    page->addMemo(QStringLiteral("Foot"), QRectF(15, 282, 180, 6), {QStringLiteral("[Page] / [Pages]")});
    page->addChart(QStringLiteral("Low"), QRectF(15, 240, 180, 45)); // runs into the foot
    page->addMemo(QStringLiteral("Wide"), QRectF(200, 20, 30, 8), {QStringLiteral("x")});
    page->addMemo(QStringLiteral("Crowded"), QRectF(15, 20, 20, 5),
                  {QStringLiteral("A text of many words that needs far more room than it has")});
    page->addMemo(QStringLiteral("Blank"), QRectF(15, 250, 10, 10)); // draws nothing: no overlap
    const QStringList problems = contentcheck::report(report);
    EXPECT_TRUE(mentions(problems, QStringLiteral("Foot and Low overlap"))) << problems.join('\n').toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("Wide lies outside the page")));
    EXPECT_TRUE(mentions(problems, QStringLiteral("the text of Crowded")));
    EXPECT_FALSE(mentions(problems, QStringLiteral("Blank")));
    EXPECT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
}

// A wrapped cell printed as a row of its own reads as a blank record; a wrapped line that
// falls back to the box's edge leaves the column its text stands in.
TEST(ReportContentCheck, FindsRowsWithoutTheirLeadingCellAndLinesWrappedOutOfTheirColumn) {
    Report report;
    // The sideways page holds the table, down to 70 mm, and five memos 22 mm apart, the last
    // ending at 188 of 210, so no overlap adds to the count.
    ReportPage* page = report.addPage(QSizeF(297, 210));
    ReportRowSource rows({QStringLiteral("NAME"), QStringLiteral("TASTE")});
    // Rows are counted from 1 in the messages. Row 2 has an empty first cell and is reported with
    // what remains. Row 4 holds a single blank, which counts as empty too. Row 3 breaks its text
    // inside the cell and is fine.
    rows.addRow({QStringLiteral("Корица"), QStringLiteral("острый,")});
    rows.addRow({QString(), QStringLiteral("сладкий")});
    rows.addRow({QStringLiteral("Пион"), QStringLiteral("горький,\nкислый")}); // wraps inside its row
    rows.addRow({QStringLiteral(" "), QString()});
    report.setDataSource(QStringLiteral("Rows"), &rows);
    ReportTable* table = page->addTable(QStringLiteral("Herbs"), QRectF(10, 10, 80, 60));
    table->source = QStringLiteral("Rows");
    for (const char* field : {"NAME", "TASTE"}) {
        ReportColumn c;
        c.field = QString::fromLatin1(field);
        table->columns.push_back(c);
    }
    // A tab or a run of blanks sets text in a column, and a wrapped line would start at the box
    // edge instead. Plain wraps too but has no column to leave; IndentedShort has a column but
    // fits on one line.
    struct Memo {
        const char* name;
        const char* text;
        bool wrapsOutOfColumn;
    };
    const Memo memos[] = {
        {"Indented", "\t   12%  Ци Жар (избыток Ци Огня) max избыток", true},
        {"AfterTab", "Ветер\tЦи= 12.5 dQi= -3.5 избыток Ци Огня", true},
        {"AfterBlanks", "Ветер      Ци= 12.5 dQi= -3.5 избыток Ци Огня", true},
        {"Plain", "Обычный текст из многих слов переносится у края", false},
        {"IndentedShort", "\t   12%  Жар", false},
    };
    double y = 80;
    for (const Memo& m : memos) {
        ReportMemo* memo = page->addMemo(QString::fromLatin1(m.name), QRectF(10, y, 40, 20),
                                         {QString::fromUtf8(m.text)});
        memo->fontPoints = 7;
        y += 22;
    }
    const QStringList problems = contentcheck::report(report);
    EXPECT_TRUE(mentions(problems, QStringLiteral("prints row 2 without its leading cell (only \"сладкий\")")))
        << problems.join('\n').toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("prints row 4 without its leading cell (nothing at all)")));
    EXPECT_FALSE(mentions(problems, QStringLiteral("row 3")));
    for (const Memo& m : memos)
        EXPECT_EQ(mentions(problems, QStringLiteral("text of %1 wraps").arg(QString::fromLatin1(m.name))),
                  m.wrapsOutOfColumn)
            << m.name << "\n" << problems.join('\n').toStdString();
    // Two rows and three memos; a sixth message would be a false alarm.
    EXPECT_EQ(problems.size(), 5) << problems.join('\n').toStdString();
}

// The 30 mm table has room for five lines of 6 mm: the header, row 0 and the three lines of row 1
// fill it. Counting rows instead would put four on the first page; here three move to the second.
TEST(ReportLayout, AWrappedCellMakesItsRowTallerAndTheTableBreaksByHeight) {
    Report report;
    ReportPage* page = report.addPage();
    ReportRowSource rows({QStringLiteral("A")});
    for (int i = 0; i < 5; ++i)
        rows.addRow({i == 1 ? QStringLiteral("one\ntwo\nthree") : QStringLiteral("row %1").arg(i)});
    report.setDataSource(QStringLiteral("Rows"), &rows);
    ReportTable* table = page->addTable(QStringLiteral("T"), QRectF(10, 10, 50, 30)); // header + 4 lines
    table->source = QStringLiteral("Rows");
    table->rowHeightMm = 6;
    ReportColumn c;
    c.field = QStringLiteral("A");
    table->columns.push_back(c);
    LaidOutReport laid;
    ASSERT_TRUE(layoutReport(report, laid));
    ASSERT_EQ(laid.pages.size(), 2u);
    ASSERT_EQ(laid.pages[0].items[0].rows.size(), 2u); // row 0 and the three-line row 1
    EXPECT_EQ(reportRowLines(laid.pages[0].items[0].rows[1]), 3);
    EXPECT_EQ(laid.pages[1].items[0].rows.size(), 3u);
}
