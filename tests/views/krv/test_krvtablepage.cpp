/*
 * Drives the table page of the KRV window through its widgets: a click picks a name, a
 * double-click on a palette name writes it over the picked cell, and the buttons save both tables
 * or rerun the trigram stage. The fixture builds a window context with a scripted Qi, a temporary
 * folder and a collected list of warnings. The windows opened from it share one TTabChange, so
 * what one saves or selects reaches those opened later. Mouse events are sent in Qt's order,
 * because the page treats the release after a double-click differently from the one after a click.
 */
#include "core/krv/krv_tables.h"
#include "support/contentchecks.h"
#include "support/fakeshelllinks.h"
#include "krv_fixture.h"
#include "platform/charts/chartwidget.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "views/krv/krvform.h"
#include "views/krv/krvopen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QImage>
#include <QPixmap>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <cstring>

namespace {

const QString kRow = QStringLiteral("Y15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61");

// Turns a line and column into a pixel position. cursorRect answers in viewport coordinates, which
// is what send needs.
QPoint at(QPlainTextEdit* memo, int line, int column) {
    QTextCursor c(memo->document()->findBlockByNumber(line));
    c.setPosition(c.block().position() + column);
    return memo->cursorRect(c).center();
}

void send(QPlainTextEdit* memo, QEvent::Type type, QPoint p) {
    // The text edit receives its mouse events through the viewport, so they are sent there and not
    // to the edit itself.
    QWidget* w = memo->viewport();
    // On a release the button that went up no longer counts as held; on a press or double-click it
    // does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Qt's order for a click and for a double-click.
void click(QPlainTextEdit* memo, int line, int column) {
    // The point is computed once, so press and release hit the same place even if the press moves
    // the caret.
    const QPoint p = at(memo, line, column);
    send(memo, QEvent::MouseButtonPress, p);
    send(memo, QEvent::MouseButtonRelease, p);
}

void doubleClick(QPlainTextEdit* memo, int line, int column) {
    // Taken before the click, because the pick made by its release may move the caret. The full
    // sequence is press, release, double-click, release, so the form sees an ordinary pick before
    // the replacement.
    const QPoint p = at(memo, line, column);
    click(memo, line, column);
    send(memo, QEvent::MouseButtonDblClick, p);
    send(memo, QEvent::MouseButtonRelease, p);
}

// index is an offset in the whole text, the same count that the stored picks use.
QColor colourAt(QPlainTextEdit* memo, int index) {
    QTextCursor c(memo->document());
    c.setPosition(index + 1); // the format of the character before the position
    return c.charFormat().foreground().color();
}

QStringList lines(QPlainTextEdit* memo) {
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// Reads a saved table so that it compares with the memo's lines: carriage returns and empty lines
// at the end are dropped. A file that cannot be opened gives an empty list.
QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : out)
        l.remove(QLatin1Char('\r'));
    // A line break at the end of the file leaves an empty element after the split.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

struct KrvTablePage : ::testing::Test {
    // Declared before tables, which is built from its path and reads and writes its files there.
    QTemporaryDir dir;
    TTabChange tables{dir.path()};
    FakeMainWindowLink main;
    QMdiArea area;
    WindowRegistry registry;
    KrvKeyState keys;
    // One entry per makeQi call in order of creation, so qis[0] belongs to the first window
    // opened.
    std::vector<std::shared_ptr<ScriptedQiState>> qis;
    std::vector<QString> warnings;
    KrvWindowContext ctx;

    void SetUp() override {
        // Clicks are aimed at pixel positions of the text, so the area is shown at a size that
        // gives the memos a real layout.
        area.resize(1400, 1000);
        area.show();
        main.area = &area;
        ctx.main = &main;
        ctx.registry = &registry;
        ctx.keys = &keys;
        ctx.tables = &tables;
        ctx.iniPath = dir.filePath(QStringLiteral("FormSetting.ini"));
        ctx.signFolder = dir.path();
        ctx.makeQi = [this] {
            auto s = std::make_shared<ScriptedQiState>();
            // Filled before the Qi is handed over, so the window finds its results prepared when
            // the test calls finishAll.
            s->fillDistinct();
            qis.push_back(s);
            return std::make_unique<ScriptedQi>(s);
        };
        // Neither callback opens anything: the preview does nothing and a warning is recorded, so
        // no dialog can hold up a test.
        ctx.preview = [](Report&, QWidget*) {};
        ctx.warn = [this](QWidget*, const QString& text) { warnings.push_back(text); };
    }
    // Closes the windows while registry and keys still exist. Both are declared after area, so
    // they are destroyed before it.
    void TearDown() override { area.closeAllSubWindows(); }

    TPulsWavePacket packet(int gender = 0, bool trigram = false) {
        TPulsWavePacket p = krvTestPacket();
        p.Gender = gender;
        // Trigram and Type are set together so that the packet does not contradict itself.
        p.Trigram = trigram ? 1 : 0;
        p.Type = QString::fromLatin1(trigram ? TPulsWavePacket::kTypeTrigram : TPulsWavePacket::kTypeCeMay);
        return p;
    }

    // An empty cellText leaves in Memo3 what the form itself put there, as the tests that start
    // from a cell file need.
    TKrvForm* openPage(const QStringList& cellText = {}) {
        TKrvForm* form = OpenKrvForArchive(ctx, packet(), QString());
        form->Pages->setCurrentWidget(form->TabSheet8);
        if (!cellText.isEmpty()) form->Memo3->setPlainText(cellText.join(QLatin1Char('\n')));
        return form;
    }
};

} // namespace

TEST_F(KrvTablePage, PalettesAndCaptions) {
    TKrvForm* form = openPage();
    EXPECT_EQ(lines(form->Memo1).first(), QStringLiteral("Y11 Y12 Y13 Y14 Y15 Y16"));
    EXPECT_EQ(lines(form->Memo1).last(), QStringLiteral("Y61 Y62 Y63 Y64 Y65 Y66"));
    EXPECT_EQ(lines(form->Memo2).first(), QStringLiteral("I11 I12 I13 I14 I15 I16"));
    EXPECT_EQ(lines(form->Memo2).size(), 6);
    // The palettes are fixed lists to pick from, while the cell text starts out editable with
    // CheckRead off.
    EXPECT_TRUE(form->Memo1->isReadOnly());
    EXPECT_TRUE(form->Memo2->isReadOnly());
    EXPECT_FALSE(form->CheckRead->isChecked());
    EXPECT_FALSE(form->Memo3->isReadOnly());
    EXPECT_EQ(form->BtnSetChange->text(), QStringLiteral("Save to file"));
    EXPECT_EQ(form->BtnSolve->text(), QStringLiteral("Solve"));
    EXPECT_TRUE(form->BtnSolve->isEnabled());
}

TEST_F(KrvTablePage, PickThenDoubleClickANameReplacesTheCell) {
    TKrvForm* form = openPage({QStringLiteral("// Ce-My man"), kRow});
    click(form->Memo3, 1, 9);
    EXPECT_EQ(form->Label1->text(), QStringLiteral("X = 9, Y = 1"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("X = 9, Y = 1"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Y32 Memo_MS"));
    // XYmc[2] is the record of the pick in the cell text. Its position counts from the start of
    // the text: 13 for the header and its break, plus column 8 of Y32.
    EXPECT_EQ(form->XYmc[2].position, 21);
    EXPECT_EQ(form->XYmc[2].picked, 1);
    EXPECT_EQ(colourAt(form->Memo3, 21), QColor(Qt::red));
    // Offset 13 is the first character of Y15, which shows that the colour stays on the picked
    // name.
    EXPECT_EQ(colourAt(form->Memo3, 13), QColor(Qt::black));
    // The caret goes to the start of the picked name, not to the clicked column 9, and nothing is
    // selected.
    EXPECT_EQ(form->Memo3->textCursor().position(), 21);
    EXPECT_FALSE(form->Memo3->textCursor().hasSelection());

    // "I54" is the fourth name of the palette's fifth line.
    doubleClick(form->Memo2, 4, 13);
    EXPECT_EQ(form->Label3->text(), QStringLiteral("I54 Memo_I"));
    EXPECT_EQ(lines(form->Memo3)[1],
              QStringLiteral("Y15 I15 I54 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61"));
    // Offsets 21 to 23 are the new name and 24 is the blank behind it, which must keep its colour.
    for (int i = 21; i < 24; ++i)
        EXPECT_EQ(colourAt(form->Memo3, i), QColor(Qt::magenta)) << i;
    EXPECT_EQ(colourAt(form->Memo3, 24), QColor(Qt::black));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Modify TabChange "));
    EXPECT_EQ(form->Memo3->window()->focusWidget(), form->Memo3);
    EXPECT_EQ(form->skipNextMouseUp, 0); // the release ending the double-click was skipped

    // A second name at once goes to the same cell.
    doubleClick(form->Memo1, 1, 1);
    // This works only if the stored pick followed the first replacement. A record that still named
    // Y32 would not match the I54 now at offset 21, and the second name would be refused.
    EXPECT_EQ(lines(form->Memo3)[1],
              QStringLiteral("Y15 I15 Y21 I32 Y54 I54 Y21 I21 Y43 I43 Y61 I61"));

    // A double-click in the cell text itself replaces nothing.
    const QString before = form->Memo3->toPlainText();
    doubleClick(form->Memo3, 1, 1);
    EXPECT_EQ(form->Memo3->toPlainText(), before);
    // The click inside the double-click still counts as a pick, so the label names Y15 although
    // the text is unchanged.
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Y15 Memo_MS"));
}

TEST_F(KrvTablePage, HeadersWrongRowsAndStaleText) {
    const QString eleven = QStringLiteral("Y15 I15 Y32 I32 Y54 I54 Y21 I21 Y43 I43 Y61");
    TKrvForm* form = openPage({QStringLiteral("// Ce-My man"), kRow, QString(), eleven});
    click(form->Memo3, 1, 9);
    // A key press in the cell text sets the status even when it changes nothing, as End does. That
    // gives the later clicks a status they must leave alone.
    QTest::keyClick(form->Memo3, Qt::Key_End);
    ASSERT_EQ(form->Label4->text(), QStringLiteral("Modify TabChange "));

    // A header or a blank line: only the caret's label changes.
    click(form->Memo3, 0, 4);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("X = 4, Y = 0"));
    click(form->Memo3, 2, 0);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("X = 0, Y = 2"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("X = 9, Y = 1"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Y32 Memo_MS"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Modify TabChange "));
    EXPECT_EQ(form->XYmc[2].position, 21);

    // Eleven cells: "Text error", the last pick stays.
    click(form->Memo3, 3, 5);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Text error"));
    // The status reports the bad row, but the earlier pick stays usable.
    EXPECT_EQ(form->XYmc[2].position, 21);

    // Typed before the picked cell since the pick: nothing lands, the pick is dropped.
    QTextCursor c(form->Memo3->document()->findBlockByNumber(1));
    c.insertText(QStringLiteral("X"));
    const QString typed = form->Memo3->toPlainText();
    doubleClick(form->Memo1, 0, 1);
    EXPECT_EQ(form->Memo3->toPlainText(), typed);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Text error"));
    // A pick that no longer matches the text is given up, so it cannot lead to a replacement
    // later.
    EXPECT_EQ(form->XYmc[2].picked, 0);
    // And with no pick a name does nothing (its own pick empties the status).
    doubleClick(form->Memo1, 0, 1);
    EXPECT_EQ(form->Memo3->toPlainText(), typed);
    EXPECT_TRUE(form->Label4->text().isEmpty());
}

TEST_F(KrvTablePage, ReadOnlyStopsTypingButNotReplacing) {
    TKrvForm* form = openPage({QStringLiteral("// Ce-My man"), kRow});
    form->CheckRead->setChecked(true);
    EXPECT_TRUE(form->Memo3->isReadOnly());
    const QString before = form->Memo3->toPlainText();
    const QString status = form->Label4->text();
    // The key must change neither the text nor the status while the box is ticked.
    QTest::keyClick(form->Memo3, Qt::Key_A);
    EXPECT_EQ(form->Memo3->toPlainText(), before);
    EXPECT_EQ(form->Label4->text(), status);

    click(form->Memo3, 1, 0);
    // Column 21 lies in the sixth name, which starts at column 20. The replacement reaches Memo3
    // although it is read-only to the user.
    doubleClick(form->Memo2, 0, 21);
    EXPECT_EQ(lines(form->Memo3)[1].left(4), QStringLiteral("I16 "));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Modify TabChange "));

    form->CheckRead->setChecked(false);
    click(form->Memo3, 1, 0); // a pick empties the status
    // The status has to be empty at this point, or the next check would not prove that typing sets
    // it.
    ASSERT_TRUE(form->Label4->text().isEmpty());
    QTest::keyClick(form->Memo3, Qt::Key_A);
    EXPECT_EQ(form->Label4->text(), QStringLiteral("Modify TabChange "));
    // The pick left the caret at the start of the name, so the typed letter lands in front of I16.
    EXPECT_EQ(lines(form->Memo3)[1].left(4), QStringLiteral("aI16"));
    // No constants file was written for this test, and the message about it outlasts edits of the
    // cell text. A key press in MemoBase then replaces it.
    EXPECT_EQ(form->Label5->text(), QStringLiteral("File ConstBase ERROR!"));
    QTest::keyClick(form->MemoBase, Qt::Key_End);
    EXPECT_EQ(form->Label5->text(), QStringLiteral("Modify Const"));
}

TEST_F(KrvTablePage, SaveWritesBothTablesForEveryLaterWindow) {
    QStringList cells = krvCellLines();
    TKrvForm* form = openPage(cells);
    click(form->Memo3, 1, 0);
    doubleClick(form->Memo2, 5, 9); // "I63"
    cells[1].replace(0, 3, QStringLiteral("I63"));
    ASSERT_EQ(lines(form->Memo3), cells);

    form->BtnSetChange->click();
    // Empty statuses on both labels mean that both tables were written and parsed without an
    // error.
    EXPECT_TRUE(form->Label4->text().isEmpty());
    EXPECT_TRUE(form->Label5->text().isEmpty());
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(fileLines(dir.filePath(QStringLiteral("DefaultChange.txt"))), cells);

    // A second object reads the files back, so the comparison covers what is on disk and not just
    // the tables the windows share.
    TTabChange reloaded(dir.path());
    reloaded.Load(QStringLiteral("DefaultChange.txt"));
    EXPECT_EQ(reloaded.changeError, 0);
    EXPECT_EQ(reloaded.constError, 0);
    EXPECT_EQ(reloaded.constLines.size(), 21);
    EXPECT_EQ(reloaded.constLines, tables.constLines);
    EXPECT_EQ(std::memcmp(reloaded.cells, tables.cells, sizeof tables.cells), 0);
    EXPECT_EQ(reloaded.cells[0][0][0].notYang, 1);
    EXPECT_EQ(reloaded.cells[0][0][0].a, 6);
    EXPECT_EQ(reloaded.cells[0][0][0].b, 3);

    // Another window loads the saved tables and computes with them.
    TKrvForm* second = OpenKrvForArchive(ctx, packet(), QString());
    // Compared over the length of cells, so additional lines at the end of the memo do not matter.
    EXPECT_EQ(lines(second->Memo3).mid(0, int(cells.size())), cells);
    const KrvModel model = second->engine().Model();
    EXPECT_EQ(model.cell(0, 0).notYang, 1);
    EXPECT_EQ(model.cell(0, 0).a, 6);
    EXPECT_EQ(model.cell(0, 0).b, 3);
    // isVisibleTo asks whether the label would show along with the form, so the answer does not
    // depend on the form being on screen.
    EXPECT_FALSE(second->CellNotice->isVisibleTo(second));
}

TEST_F(KrvTablePage, BrokenTextsAreSavedAndReported) {
    // Six lines are too few for a full set of cells, and the base text loses its Y_MAT line, so
    // both tables have an error to report.
    TKrvForm* form = openPage(krvCellLines().mid(0, 6));
    QStringList base = form->MemoBase->toPlainText().split(QLatin1Char('\n'));
    base.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("Y_MAT")); });
    form->MemoBase->setPlainText(base.join(QLatin1Char('\n')));
    form->BtnSetChange->click();
    EXPECT_EQ(form->Label4->text(), QStringLiteral("TabChange ERROR!"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("ConstBase ERROR!"));
    // The cell text is written as it stands, errors included. The constants file, by contrast,
    // holds a Y_MAT line although the memo no longer had one.
    EXPECT_EQ(fileLines(dir.filePath(QStringLiteral("DefaultChange.txt"))), krvCellLines().mid(0, 6));
    EXPECT_TRUE(fileLines(dir.filePath(QStringLiteral("DefaultConst.txt")))
                    .contains(QStringLiteral("Y_MAT  -26.00")));
    // Errors in the content show on the labels; warnings are kept for writes that fail.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KrvTablePage, AFailedWriteIsReportedWithItsPath) {
    TKrvForm* form = openPage(krvCellLines());
    // A plain file in the place of the folder makes both writes fail, whatever rights the user
    // running the tests has.
    QFile blocker(dir.filePath(QStringLiteral("notadir")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tables.SetFolder(blocker.fileName()); // a file where the folder should be
    form->BtnSetChange->click();
    EXPECT_EQ(form->Label4->text(), QStringLiteral("TabChange ERROR!"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("ConstBase ERROR!"));
    // Both files fail, yet the user gets one warning that names the two paths.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(
        QDir::toNativeSeparators(blocker.fileName() + QStringLiteral("/DefaultChange.txt"))));
    EXPECT_TRUE(warnings[0].contains(
        QDir::toNativeSeparators(blocker.fileName() + QStringLiteral("/DefaultConst.txt"))));
    // The tables in memory are the parsed text all the same.
    EXPECT_EQ(tables.changeError, 0);
    EXPECT_TRUE(tables.Snapshot().cell(0, 0).valid());
}

TEST_F(KrvTablePage, SolveRerunsTheTrigramStageWithTheChosenTable) {
    // Written before the page opens, so that the window loads a complete set of cells.
    writeKrvCellFile(dir.path());
    TKrvForm* form = openPage();
    // Solve works on a finished computation, so the scripted Qi is completed first.
    qis[0]->finishAll();
    ASSERT_EQ(form->engine().done, 1);
    // Kept so that the chart can be shown to be unchanged by Solve.
    std::vector<double> chart9Before;
    for (const ChartPoint& p : form->charts().chart9.findSeries(QStringLiteral("Series24"))->points())
        chart9Before.push_back(p.y);

    // Type 1 and gender 1 select group 1 * 2 + 1 = 3, away from the group 0 of the recording.
    form->TypeMC->button(1)->setChecked(true);
    form->CheckGender->button(1)->setChecked(true);
    form->BtnSolve->click();
    EXPECT_EQ(form->shownModelType, 1);
    EXPECT_EQ(form->shownGender, 1);
    EXPECT_EQ(tables.group, 3);

    // Copies the solved result and runs the stage on it once more. With the same tables and sign
    // folder this has to reproduce the trigram table byte for byte.
    TKRV2_3 expected = form->engine().results;
    expected.TrigramStage(tables.Snapshot(), T_SignFile(dir.path()));
    EXPECT_EQ(std::memcmp(form->engine().results.trigramTable, expected.trigramTable,
                          sizeof expected.trigramTable),
              0);
    // The relation matrix stays; only the trigram stage changed, and with it the table.
    TTabChange first(dir.path());
    first.Load(QStringLiteral("DefaultChange.txt"));
    first.SetModel(0, 0);
    TKRV2_3 asComputed = form->engine().results;
    asComputed.TrigramStage(first.Snapshot(), T_SignFile(dir.path()));
    EXPECT_NE(std::memcmp(form->engine().results.trigramTable, asComputed.trigramTable,
                          sizeof asComputed.trigramTable),
              0);
    // The views wait for their next drawing.
    std::vector<double> chart9After;
    // Solve changes the engine's results but redraws nothing, so the series still has its old
    // points.
    for (const ChartPoint& p : form->charts().chart9.findSeries(QStringLiteral("Series24"))->points())
        chart9After.push_back(p.y);
    EXPECT_EQ(chart9After, chart9Before);

    // Another window preparing a computation takes the table of its recording.
    OpenKrvForArchive(ctx, packet(0, false), QString());
    // The group is shared through the context, so opening a window for an ordinary recording
    // replaces the 3 that Solve left there.
    EXPECT_EQ(tables.group, 0);
}

TEST_F(KrvTablePage, AStoredResultCannotBeSolved) {
    // Created directly and not through OpenKrvForArchive, so the test deletes it itself.
    TKrvForm* form = new TKrvForm(ctx);
    form->ShowStoredResult(QByteArray(26000, '\0'), QStringLiteral("Иванов"), 46000.5, QString());
    EXPECT_FALSE(form->BtnSolve->isEnabled());
    const double before = form->engine().results.trigramTable[0][0];
    // Calls the handler itself, because click() does nothing on a disabled button and would not
    // show that the handler refuses too.
    form->BtnSolveClick();
    EXPECT_EQ(form->engine().results.trigramTable[0][0], before);
    delete form;
}

TEST_F(KrvTablePage, CaptionsAndStatusesFollowTheLanguageButTheTablesDoNot) {
    LanguageManager languages;
    // Set before the page is opened, since the form is built from the context.
    ctx.languages = &languages;
    TKrvForm* form = openPage({QStringLiteral("// Ce-My man"), kRow});
    click(form->Memo3, 1, 9);
    // Leaves a status on Label4, so a change of language has to translate a text already on
    // display and not just the fixed captions.
    doubleClick(form->Memo1, 0, 0);
    const QString cells = form->Memo3->toPlainText();
    const QString yang = form->Memo1->toPlainText();
    // Delivers the posted LanguageChange events explicitly; the event loop runs before and after,
    // so follow-up events are handled before the texts are read.
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    };
    // Languages 2 and 1 expect the same English texts. Language 3 lies between them, so the last
    // step also shows that its texts are replaced again.
    struct Step {
        int language;
        const char* solve;
        const char* status;
        const char* woman;
    } steps[] = {
        {2, "Solve", "Modify TabChange ", "Woman"},
        {3, "计算", "TabChange 已修改 ", "女"},
        {1, "Solve", "Modify TabChange ", "Woman"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.language);
        languages.setActiveLanguage(s.language);
        settle();
        EXPECT_EQ(form->BtnSolve->text(), QString::fromUtf8(s.solve));
        EXPECT_EQ(form->Label4->text(), QString::fromUtf8(s.status));
        EXPECT_EQ(form->CheckGender->button(1)->text(), QString::fromUtf8(s.woman));
        // The names in the tables are data that the parser reads, so no language may alter them.
        EXPECT_EQ(form->Memo3->toPlainText(), cells);
        EXPECT_EQ(form->Memo1->toPlainText(), yang);
    }
}

TEST_F(KrvTablePage, ThePickShowsRedAndTheReplacementMagenta) {
    TKrvForm* form = openPage({QStringLiteral("// Ce-My man"), kRow, kRow});
    click(form->Memo3, 1, 9);
    // Comes before the palette click, so the cell text keeps the magenta while the palette shows
    // the red of its own pick.
    doubleClick(form->Memo2, 4, 13); // magenta in the cell text
    click(form->Memo2, 0, 1);        // red in the palette
    // Glyph edges are blended with the background; their cores carry the colour.
    auto hasColour = [](const QImage& image, bool blue) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Red and magenta both have a high red and a low green part, so the blue part
                // alone tells them apart. The wide limits accept cores that are slightly blended.
                if (qRed(p) > 200 && qGreen(p) < 80 && (blue ? qBlue(p) > 200 : qBlue(p) < 80))
                    return true;
            }
        return false;
    };
    const QImage image = form->TabSheet8->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With the variable unset nothing is written; otherwise the picture is kept in that folder for
    // viewing.
    const QString saveTo = qEnvironmentVariable("PULSE_GRAB_DIR");
    if (!saveTo.isEmpty()) image.save(QDir(saveTo).filePath(QStringLiteral("krv_table_page.png")));
    EXPECT_TRUE(hasColour(image, false));
    EXPECT_TRUE(hasColour(image, true));
}

TEST_F(KrvTablePage, TheGestureOpensThePageWhoseSavedCellsTheNextWindowComputesWith) {
    QStringList cells = krvCellLines();
    writeKrvCellFile(dir.path(), cells);
    TKrvForm* form = OpenKrvForArchive(ctx, packet(), QString());
    // Ctrl and 1 are still down when the double-click arrives, as the gesture requires, and are
    // released afterwards.
    QTest::keyPress(form, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(form, Qt::Key_1, Qt::ControlModifier);
    QTest::mouseDClick(form->Chart9, Qt::LeftButton, {}, form->Chart9->rect().center());
    ASSERT_EQ(form->Pages->currentWidget(), form->TabSheet8);
    QTest::keyRelease(form, Qt::Key_1, Qt::ControlModifier);
    QTest::keyRelease(form, Qt::Key_Control, Qt::NoModifier);

    // Column 5 lies in the name at columns 4 to 6, the same range that is replaced in the expected
    // line.
    click(form->Memo3, 2, 5); // second cell of the second row
    doubleClick(form->Memo1, 5, 21); // "Y66"
    cells[2].replace(4, 3, QStringLiteral("Y66"));
    ASSERT_EQ(lines(form->Memo3).mid(0, int(cells.size())), cells);
    form->BtnSetChange->click();
    EXPECT_TRUE(form->Label4->text().isEmpty());

    TKrvForm* next = OpenKrvForArchive(ctx, packet(), QString());
    const trigramCell c = next->engine().Model().cell(1, 1);
    EXPECT_EQ(c.notYang, 0);
    EXPECT_EQ(c.a, 6);
    EXPECT_EQ(c.b, 6);
}

// At the window's own size every line of the cell text and of the base shows whole, in each
// language, and saving (well or with errors) moves nothing.
TEST_F(KrvTablePage, TheTextBoxesShowTheirLinesWholeAndSavingMovesNothing) {
    LanguageManager languages;
    ctx.languages = &languages;
    TKrvForm* form = openPage(krvCellLines());
    QStringList base = form->MemoBase->toPlainText().split(QLatin1Char('\n'));
    // The value is made longer so that the check on the box's width covers a long entry.
    for (QString& line : base)
        if (line.startsWith(QStringLiteral("Y_SAM"))) line = QStringLiteral("Y_SAM  -126.00");
    form->MemoBase->setPlainText(base.join(QLatin1Char('\n')));
    // Positions are mapped to the form, so a box that moves along with its parent is noticed as
    // well. The names in the text show which one moved.
    auto geometry = [form] {
        QStringList boxes;
        for (QWidget* w : std::initializer_list<QWidget*>{form->Memo3, form->Memo1, form->Memo2, form->MemoBase,
                                                          form->BtnSetChange, form->Label4, form->Label5}) {
            const QPoint at = w->mapTo(form, QPoint(0, 0));
            boxes << QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
        }
        return boxes.join(QStringLiteral("; ")).toStdString();
    };
    contentcheck::forEachLanguage(languages, [&](int, const QString& tag) {
        SCOPED_TRACE(tag.toStdString());
        contentcheck::settle();
        // A scroll bar whose maximum is 0 means that no line is wider than the viewport.
        for (QPlainTextEdit* memo : {form->Memo3, form->MemoBase})
            EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0)
                << memo->objectName().toStdString() << " is " << memo->viewport()->width() << " px wide";
        // Taken anew in each language, because captions may differ in width; what must hold is
        // that saving shifts nothing.
        const std::string before = geometry();
        form->BtnSetChange->click();
        contentcheck::settle();
        EXPECT_EQ(geometry(), before);
        contentcheck::shoot(*form, QStringLiteral("krv_tables_saved_") + tag);
        // A save that finds errors shows both statuses whole, still without a move.
        form->MemoBase->setPlainText(base.mid(0, 5).join(QLatin1Char('\n')));
        // Together with the base cut to five lines, six cell lines leave both tables incomplete,
        // so both labels have an error to show.
        form->Memo3->setPlainText(krvCellLines().mid(0, 6).join(QLatin1Char('\n')));
        form->BtnSetChange->click();
        contentcheck::settle();
        EXPECT_FALSE(form->Label5->text().isEmpty());
        EXPECT_EQ(geometry(), before);
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::controls(*form));
        // The full texts go back in, or the next language would start its first save with the
        // shortened ones.
        form->Memo3->setPlainText(krvCellLines().join(QLatin1Char('\n')));
        form->MemoBase->setPlainText(base.join(QLatin1Char('\n')));
    });
}
