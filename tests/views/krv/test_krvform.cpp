/*
 * Opens KRV windows from an archived recording, an unsaved recording and a stored result, and
 * checks their charts, captions, notices and reports. The fixture hands the windows a context
 * whose Qi sources are scripted: a run stays open until the test calls finishAll, so a window can
 * be examined both before and after its result. Windows of one test share the tables, the registry
 * and the key state, which lets the tests check how they affect one another. Previewed reports are
 * not displayed but reduced to their memo texts. The last test uses no fixture and pumps a task
 * queue by hand until the engine is done.
 */
#include "core/krv/channelorder.h"
#include "core/krv/krv_compute.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "core/text/daytime.h"
#include "core/text/textfile.h"
#include "krv_fixture.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "support/contentchecks.h"
#include "support/fakeshelllinks.h"
#include "support/textsweep.h"
#include "views/krv/krvopen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the y values in point order. The series is dereferenced without a test, so the name must
// exist in the chart; an existing series without points gives an empty vector.
std::vector<double> ys(const ChartModel& c, const char* name) {
    std::vector<double> out;
    for (const ChartPoint& p : c.findSeries(QString::fromLatin1(name))->points())
        out.push_back(p.y);
    return out;
}

// The folder is declared before the tables because their constructor takes its path. Entries of
// qis follow the order in which sources are made, so qis[0] belongs to the first window of a test
// and qis.back() to the newest.
struct KrvFormFixture : ::testing::Test {
    QTemporaryDir dir;
    TTabChange tables{dir.path()};
    FakeMainWindowLink main;
    QMdiArea area;
    WindowRegistry registry;
    KrvKeyState keys;
    std::vector<std::shared_ptr<ScriptedQiState>> qis;
    std::vector<std::map<QString, QString>> reports; // memo texts of each previewed report
    KrvWindowContext ctx;

    void SetUp() override {
        area.resize(1400, 1000);
        area.show();
        main.area = &area;
        ctx.main = &main;
        ctx.registry = &registry;
        ctx.keys = &keys;
        ctx.tables = &tables;
        ctx.iniPath = dir.filePath(QStringLiteral("FormSetting.ini"));
        ctx.signFolder = dir.path();
        // The state is shared: the window's side owns the source, while the test keeps the state
        // and can end the run or count the started channels later.
        ctx.makeQi = [this] {
            auto s = std::make_shared<ScriptedQiState>();
            s->fillDistinct();
            qis.push_back(s);
            return std::make_unique<ScriptedQi>(s);
        };
        // Memos of all pages land in one map by name, so a name used on two pages keeps the text
        // of the later page.
        ctx.preview = [this](Report& r, QWidget*) {
            std::map<QString, QString> memos;
            for (int p = 0; p < r.pageCount(); ++p)
                for (int i = 0; i < r.page(p)->objectCount(); ++i)
                    if (auto* m = dynamic_cast<ReportMemo*>(r.page(p)->object(i)))
                        memos[m->name()] = m->text();
            reports.push_back(memos);
        };
    }
    // The context points at members of the fixture, so the windows are closed while those members
    // still exist.
    void TearDown() override { area.closeAllSubWindows(); }

    // Type and Trigram are set together so that they agree. Name, age, ids and time are the data
    // that the caption is expected to show, the ids as 12/345.
    TPulsWavePacket packet(int gender, bool trigram) {
        TPulsWavePacket p = krvTestPacket();
        p.Gender = gender;
        p.Trigram = trigram ? 1 : 0;
        p.Type = QString::fromLatin1(trigram ? TPulsWavePacket::kTypeTrigram : TPulsWavePacket::kTypeCeMay);
        p.FIO = QStringLiteral("Иванов И.");
        p.Age = 45;
        p.UserID = 12;
        p.RegID = 345;
        p.Created = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 5)));
        return p;
    }
};

TEST_F(KrvFormFixture, ArchiveEntryComputesInTheBackgroundAndRedrawsOnCompletion) {
    writeKrvCellFile(dir.path());
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QStringLiteral("Пульс ровный"));
    ASSERT_TRUE(form);
    EXPECT_EQ(registry.KrvForm.data(), form);
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->pos(), QPoint(1, 1));
    EXPECT_EQ(form->size(), QSize(891, 702));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->engine().notes, QStringLiteral("Пульс ровный"));
    // The opening itself has started the run; the scripted channels keep it unfinished until
    // finishAll below.
    EXPECT_EQ(form->runCounter, 1);
    // Drawn once with zeros before the result.
    EXPECT_EQ(ys(form->charts().chart9, "Series24"), std::vector<double>(12, 0.0));
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("КРВ анализ КРВ 2.3.71SG-17.12.2026 10:05  - Иванов И.-45 12/345"));
    // The written table has all its cells, so there is nothing to warn about.
    EXPECT_FALSE(form->CellNotice->isVisible());

    // finishAll calls the progress handler directly, and the last of the twelve channels reports
    // the done code. The result is therefore there on return, without an event loop.
    qis[0]->finishAll();
    ASSERT_EQ(form->engine().done, 1);
    // The reference charts are drawn from the window's own results, so these comparisons test that
    // the window redrew itself, not that the figures are right.
    KrvCharts expected;
    drawKrvViews(expected, form->engine().results, sourceKrvTexts());
    EXPECT_EQ(ys(form->charts().chart9, "Series24"), ys(expected.chart9, "Series24"));
    // Two charts full of zeros would also be equal; this makes sure that the result really
    // replaced the first drawing.
    EXPECT_NE(ys(form->charts().chart9, "Series24"), std::vector<double>(12, 0.0));
    EXPECT_EQ(ys(form->charts().chart7, "Series10"), ys(expected.chart7, "Series10"));

    // The report carries the notes and the caption.
    form->ListKRVListBoxDblClick(4);
    // Activating row 4 of the list prints, and must do so once.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Memo15"], QStringLiteral("Пульс ровный"));
    EXPECT_EQ(reports[0]["Memo22"], form->windowTitle());
    EXPECT_TRUE(reports[0]["MemoCellNotice"].isEmpty());
}

// The group is the gender plus 2 for a trigram recording: gender 1 with trigram gives 3, the last
// block of the cell file.
TEST_F(KrvFormFixture, PrepareAndComputeSelectsTheCellTableOfTypeAndGender) {
    writeKrvCellFile(dir.path());
    struct Case {
        int gender;
        bool trigram;
        int group;
    } cases[] = {{0, false, 0}, {1, false, 1}, {0, true, 2}, {1, true, 3}};
    // Earlier windows stay open while the next one selects its group in the same tables object, so
    // each pass checks the shared tables, the engine's model and the two button groups right after
    // opening.
    for (const Case& c : cases) {
        TKrvForm* form = OpenKrvForArchive(ctx, packet(c.gender, c.trigram), QString());
        EXPECT_EQ(tables.group, c.group);
        EXPECT_EQ(form->engine().Model().group, c.group);
        EXPECT_EQ(form->TypeMC->checkedId(), c.trigram ? 1 : 0);
        EXPECT_EQ(form->CheckGender->checkedId(), c.gender);
        EXPECT_EQ(form->shownModelType, c.trigram ? 1 : 0);
        EXPECT_EQ(form->shownGender, c.gender);
    }
}

// Opening the second window moves the shared tables to group 3 while the first is still computing
// for group 0. The first engine must go on with the model it was started with.
TEST_F(KrvFormFixture, ASecondWindowSetUpMeanwhileLeavesTheFirstResultAlone) {
    writeKrvCellFile(dir.path());
    TKrvForm* first = OpenKrvForArchive(ctx, packet(0, false), QString());
    TKrvForm* second = OpenKrvForArchive(ctx, packet(1, true), QString());
    // Confirms that the shared tables really have moved on before the first run ends; without this
    // the test would prove nothing.
    EXPECT_EQ(tables.group, 3);
    EXPECT_EQ(registry.KrvForm.data(), second);
    qis[0]->finishAll();
    qis[1]->finishAll();

    // What the first window would show had it been alone.
    TTabChange alone(dir.path());
    // The reference repeats the first window's set-up by hand. Table and model have to be chosen
    // before Assign, and finishAll has to follow it, since it skips channels that are not running.
    alone.Load(QStringLiteral("DefaultChange.txt"));
    alone.SetModel(0, 0);
    auto s = std::make_shared<ScriptedQiState>();
    s->fillDistinct();
    TKRV4_1 reference(std::make_unique<ScriptedQi>(s), &alone);
    reference.SetSignFolder(dir.path());
    reference.Assign(packet(0, false), 1);
    s->finishAll();
    // A byte comparison is fair here, because both runs take the same inputs through the same
    // arithmetic.
    EXPECT_EQ(std::memcmp(first->engine().results.trigramTable, reference.results.trigramTable,
                          sizeof reference.results.trigramTable),
              0);
    // The other group must give another table; otherwise the equality above would hold even if the
    // first window had used the wrong cells.
    EXPECT_NE(std::memcmp(second->engine().results.trigramTable, reference.results.trigramTable,
                          sizeof reference.results.trigramTable),
              0);
}

TEST_F(KrvFormFixture, WithoutACellFileTheResultIsMarkedInvalid) {
    // Replaces the fixture's factory before the window is opened and leaves out fillDistinct, so
    // the chart values expected below belong to Qi values of zero.
    ctx.makeQi = [this] {
        auto s = std::make_shared<ScriptedQiState>(); // Qi all 0
        qis.push_back(s);
        return std::make_unique<ScriptedQi>(s);
    };
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("File TabChange ERROR!"));
    EXPECT_EQ(form->Label5->text(), QStringLiteral("File ConstBase ERROR!"));
    // With no file to read, the memos still show content: the default cell text and the built-in
    // base values.
    EXPECT_EQ(form->Memo3->toPlainText().split(QLatin1Char('\n')), TKrvForm::defaultCellText());
    EXPECT_EQ(form->MemoBase->toPlainText().split(QLatin1Char('\n')).size(), 21);
    EXPECT_TRUE(form->MemoBase->toPlainText().contains(QStringLiteral("Y_SAM   26.00")));
    EXPECT_EQ(tables.changeError, 2);
    qis[0]->finishAll();

    EXPECT_TRUE(form->CellNotice->isVisible());
    // The 72 cells are the 6 rows of 12 columns in the one block that the window uses, not those
    // of the whole file.
    EXPECT_TRUE(form->CellNotice->text().contains(QStringLiteral("не задано ячеек: 72 из 72")));
    EXPECT_TRUE(form->CellNotice->text().contains(QDir::toNativeSeparators(dir.path())));
    for (const char* n : {"Series24", "Series29", "Series23"})
        EXPECT_EQ(ys(form->charts().chart9, n), std::vector<double>(12, 0.0)) << n;
    EXPECT_EQ(ys(form->charts().chart11, "Series1"), std::vector<double>(12, 0.0));
    EXPECT_EQ(ys(form->charts().chart13, "Series7"), std::vector<double>(12, 0.0));
    EXPECT_EQ(ys(form->charts().chart7, "Series9"), std::vector<double>{-150});
    EXPECT_EQ(ys(form->charts().chart7, "Series8"), std::vector<double>{-150});
    EXPECT_NEAR(ys(form->charts().chart7, "Series10")[0], 16.5788, 1e-4);

    // The warning has to reach the paper too, so the report must carry the very text of the
    // window.
    form->PrintReport();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["MemoCellNotice"], form->CellNotice->text());
}

TEST_F(KrvFormFixture, OneMissingCellIsCounted) {
    // Row 3, column 4 of the first block would be I45: 4 + 3 is odd, which gives I, then 3 + 1 and
    // 4 + 1. Generated tokens use the digits 1 to 6, so the 7 in Y17 makes this one cell count as
    // not set, while the file as a whole still loads.
    writeKrvCellFile(dir.path(), krvCellLines(3, 4, QStringLiteral("Y17")));
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    EXPECT_TRUE(form->Label4->text().isEmpty());
    EXPECT_TRUE(form->CellNotice->isVisibleTo(form));
    EXPECT_TRUE(form->CellNotice->text().contains(QStringLiteral("1 из 72")));
    // A woman's table of the same file is complete.
    TKrvForm* woman = OpenKrvForArchive(ctx, packet(1, false), QString());
    // Only the first block was altered and a woman's window takes the second, so the count covers
    // the selected block alone.
    EXPECT_FALSE(woman->CellNotice->isVisibleTo(woman));
}

TEST_F(KrvFormFixture, TableFilesThatAreThereButUnreadAreToldByNameAndWhy) {
    writeKrvCellFile(dir.path());
    // The base table a folder (no plain file), the signs over their size limit.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("DefaultConst.txt")));
    {
        // The enclosing block closes the file before the window is opened, so its full length is
        // on disk. One valid line stands in front of the 2 MiB of line breaks, so the size alone
        // is the reason for refusal.
        QFile f(QDir(dir.path()).filePath(QStringLiteral("Signs.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("D = -1\n" + QByteArray(2 * 1024 * 1024, '\n'));
    }
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    qis[0]->finishAll();
    const QString notice = form->CellNotice->text();
    EXPECT_TRUE(form->CellNotice->isVisibleTo(form));
    EXPECT_FALSE(notice.contains(QStringLiteral("из 72"))) << "every cell is there";
    // Both paths are expected in native form, since that is how the notice writes them.
    for (const char* file : {"DefaultConst.txt", "Signs.txt"})
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(QDir(dir.path()).filePath(file))))
            << file << " in " << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("не прочитан"))) << notice.toStdString();
    form->PrintReport();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["MemoCellNotice"], notice);
}

// Table files read with bytes that are no UTF-8 are named in the notice, with the count,
// in the interface language.
TEST_F(KrvFormFixture, TableFilesWithBytesThatAreNoUtf8AreToldByName) {
    LanguageManager languages;
    ctx.languages = &languages;
    writeKrvCellFile(dir.path());
    // No base file exists yet, so ParseConst supplies the built-in lines. Writing them back below
    // leaves the stray bytes as the only thing wrong with the file.
    TTabChange saved(dir.path());
    saved.ParseConst();
    // In UTF-8 (the Cyrillic), with every U+00FF cut to its lone byte 0xFF.
    const auto marred = [](const QString& text) {
        // 0xC3 0xBF is the UTF-8 form of U+00FF, and 0xFF alone never occurs in valid UTF-8.
        // Cyrillic letters begin with other lead bytes, so the replacement leaves them whole.
        return text.toUtf8().replace("\xC3\xBF", "\xFF");
    };
    const QString constFile = QDir(dir.path()).filePath(QStringLiteral("DefaultConst.txt"));
    // Two marred characters go into this file, which is the count of 2 expected in the warning
    // below; the signs file gets one.
    ASSERT_TRUE(textfile::writeBytes(constFile, marred(QStringLiteral("// база ян \u00FF\u00FF\n") +
                                                       saved.constLines.join('\n'))));
    ASSERT_TRUE(textfile::writeBytes(QDir(dir.path()).filePath(QStringLiteral("Signs.txt")),
                                     marred(QStringLiteral("// знаки \u00FF\nD = -1\n"))));
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    qis[0]->finishAll();
    EXPECT_TRUE(form->CellNotice->isVisibleTo(form));
    const QString notice = form->CellNotice->text();
    EXPECT_TRUE(notice.contains(textfile::invalidBytesWarning(constFile, 2))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("Signs.txt"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("из 72"))) << "every cell is there";

    languages.setActiveLanguage(LanguageManager::English);
    // Delivers the posted language changes to every receiver at once; the processEvents call after
    // it handles whatever those changes cause.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
    const QString english = form->CellNotice->text();
    const QString named = QStringLiteral("The file ") + QDir::toNativeSeparators(constFile);
    // The notice is built anew in English, not left as it was worded when the window opened, and
    // it begins with the base file.
    EXPECT_TRUE(english.startsWith(named)) << english.toStdString();
    // Other tests compare against Russian texts, so the language is set back before the manager
    // goes.
    languages.setActiveLanguage(LanguageManager::Russian);
}

TEST_F(KrvFormFixture, ResultsBeyondTheDoublesAreRefusedWithANotice) {
    writeKrvCellFile(dir.path());
    // The largest double is about 1.8e308, so merely doubling the base of 1e308 already gives
    // infinity.
    writeOverflowingKrvConstFile(dir.path());
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    qis[0]->finishAll();
    const QString notice = form->CellNotice->text();
    EXPECT_TRUE(form->CellNotice->isVisibleTo(form));
    EXPECT_TRUE(notice.contains(QStringLiteral("бесконечные"))) << notice.toStdString();
    // Besides showing the notice, the engine must hold no infinite or undefined stage values that
    // charts or reports could pick up.
    EXPECT_TRUE(krvStagesFinite(form->engine().results));
}

TEST_F(KrvFormFixture, StoredResultOpensWithoutComputingAndKeepsTheRowsCaption) {
    writeKrvCellFile(dir.path());
    TKrvForm* computing = OpenKrvForArchive(ctx, packet(0, false), QString());
    qis[0]->finishAll();
    // Builds the stored field from the raw bytes of a finished result, so the run must have ended
    // first. The rest of the field is filled with zeros up to its fixed size.
    QByteArray block(reinterpret_cast<const char*>(&computing->engine().packedData), kDataKrvSize);
    block.append(QByteArray(kDataMcFieldSize - kDataKrvSize, '\0'));

    const double dateT = daytime::fromDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    TKrvForm* stored = OpenKrvForStoredResult(ctx, block, QStringLiteral("Петров П."), dateT,
                                              QStringLiteral("Заметка"));
    // Opening a stored result still makes a Qi source, hence the second entry, but must not start
    // any of its channels.
    EXPECT_EQ(qis[1]->starts, 0);
    EXPECT_TRUE(stored->isStoredResult());
    // The caption consists of the name and time passed in, not of the analysis caption used for
    // recordings.
    EXPECT_EQ(stored->windowTitle(), QStringLiteral("Петров П. 01.12.2026 09:30"));
    EXPECT_FALSE(stored->CellNotice->isVisibleTo(stored));
    EXPECT_EQ(ys(stored->charts().chart9, "Series23"), ys(computing->charts().chart9, "Series23"));
    EXPECT_EQ(ys(stored->charts().chart13, "Series7"), ys(computing->charts().chart13, "Series7"));
    // This series stays without points in a stored window, while a computed window gives it one.
    EXPECT_EQ(stored->charts().chart7.findSeries(QStringLiteral("Series9"))->count(), 0);

    // Both windows are switched to the same wave before each comparison, because the call changes
    // what chart14 shows.
    for (int i = 7; i <= 18; ++i) {
        computing->ShowPulseWave(i);
        stored->ShowPulseWave(i);
        EXPECT_EQ(ys(stored->charts().chart14, "Series30"), ys(computing->charts().chart14, "Series30"));
        EXPECT_EQ(stored->charts().chart14.settings().foot, computing->charts().chart14.settings().foot);
        EXPECT_EQ(stored->charts().chart14.settings().title, computing->charts().chart14.settings().title);
    }

    // Sent directly, so the handler has run when the call returns. Retranslating must not replace
    // the caller's caption with the analysis caption.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(stored, &change);
    EXPECT_EQ(stored->windowTitle(), QStringLiteral("Петров П. 01.12.2026 09:30"));
    stored->PrintReport();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["Memo15"], QStringLiteral("Заметка"));
    EXPECT_EQ(reports[0]["UserId"], QStringLiteral("Петров П. 01.12.2026 09:30"));

    // A block of 100 bytes is not accepted as a result. The window opens all the same, with its
    // charts at zero, and an empty name appears as three dots.
    TKrvForm* refused = OpenKrvForStoredResult(ctx, QByteArray(100, '\x11'), QString(), dateT, QString());
    EXPECT_EQ(refused->windowTitle(), QStringLiteral("... 01.12.2026 09:30"));
    EXPECT_EQ(ys(refused->charts().chart9, "Series23"), std::vector<double>(12, 0.0));
}

TEST_F(KrvFormFixture, UnsavedRecordingComputesInAnalysisOrderAndShowsItsTimeForAWhile) {
    writeKrvCellFile(dir.path());
    // Short enough for a test, yet the caption checked right after opening is still the first one,
    // as no event loop has run by then.
    ctx.unsavedCaptionDelayMs = 50;
    UnsavedRecording u;
    u.packet = krvTestPacket();
    // Patient data travel beside the packet in this case: the gender comes from u and, with the
    // trigram type, selects group 3.
    u.packet.Type = QString::fromLatin1(TPulsWavePacket::kTypeTrigram);
    u.packet.Created = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30)));
    u.fio = QStringLiteral("Иванова А.");
    u.gender = 1;
    u.age = 30;
    u.userId = 7;
    TKrvForm* form = OpenKrvForUnsaved(ctx, u);
    EXPECT_EQ(tables.group, 3);
    EXPECT_EQ(form->engine().Model().group, 3);
    // Recorded channel 0 must be found at position ChannelOrder[0], so the window keeps the
    // channels in analysis order and not as recorded.
    EXPECT_EQ(form->recording.TPLS[static_cast<std::size_t>(ChannelOrder[0])], u.packet.TPLS[0]);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("КРВ анализ")));
    // Polls while running the event loop, which lets the delayed caption change fire; the long
    // limit only matters on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(form->windowTitle(), QStringLiteral("Reg. data 17-12-2026 10:20:30"), 10000);
    qis[0]->finishAll();
    // Completion brings the analysis caption back. The record number reads -1, as the recording
    // has not been saved.
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("Иванова А.-30 7/-1")));

    // Closed within the delay: nothing fires afterwards.
    ctx.unsavedCaptionDelayMs = 30;
    // The guarded pointer turns null once the window is deleted. The wait of 100 ms outlasts the
    // 30 ms delay, so a timer that survived the window would fire within the test.
    QPointer<TKrvForm> early = OpenKrvForUnsaved(ctx, u);
    early->parentWidget()->close();
    QTest::qWait(100);
    EXPECT_TRUE(early.isNull());
}

TEST_F(KrvFormFixture, ListItemsSelectPagesAndPrintOnce) {
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    QListWidget* list = form->ListKRV;
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(4)->text(), QStringLiteral("Печать"));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    auto click = [&](int row) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Pages in list order, which differs from the order of their numbers: row 0 shows TabSheet3
    // and row 2 shows TabSheet1.
    const QWidget* pages[4] = {form->TabSheet3, form->TabSheet2, form->TabSheet1, form->TabSheet4};
    // Rows 2 and 1 are clicked twice in a row: a second click on the current row must keep its
    // page.
    for (int row : {2, 2, 0, 3, 1, 1}) {
        click(row);
        EXPECT_EQ(form->Pages->currentWidget(), pages[row]);
    }
    EXPECT_TRUE(reports.empty());
    // One click must print exactly one report and leave the page of row 1, the last one chosen, in
    // place.
    click(4);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(form->Pages->currentWidget(), form->TabSheet2);
    // The list has five rows, so row 7 does not exist and must do nothing.
    form->ListKRVListBoxDblClick(7);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(KrvFormFixture, CtrlOneAndADoubleClickOnTheQiChartOpenTheTablePage) {
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    TKrvForm* other = OpenKrvForArchive(ctx, packet(0, false), QString());
    auto dbl = [](ChartWidget* w) {
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    };
    // Keys typed in another KRV window count too: the key state is shared.
    QTest::keyPress(other, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(other, Qt::Key_1, Qt::ControlModifier);
    // The key combination alone is not enough: on another chart the double click leaves the page
    // as it is.
    dbl(form->Chart8);
    EXPECT_EQ(form->Pages->currentIndex(), 0);
    dbl(form->Chart9);
    EXPECT_EQ(form->Pages->currentWidget(), form->TabSheet8);

    form->Pages->setCurrentIndex(0);
    // With Alt held as well the combination does not count. The earlier Ctrl+1, which was never
    // released, must not linger either.
    QTest::keyPress(form, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    dbl(form->Chart9);
    EXPECT_EQ(form->Pages->currentIndex(), 0);

    QTest::keyPress(form, Qt::Key_1, Qt::ControlModifier);
    // Letting go of Ctrl ends the combination, even though no release of the 1 key was sent.
    QTest::keyRelease(form, Qt::Key_Control, Qt::NoModifier);
    dbl(form->Chart9);
    EXPECT_EQ(form->Pages->currentIndex(), 0);
}

TEST_F(KrvFormFixture, StoredSizeAndSplitterComeBack) {
    {
        TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
        // The surrounding subwindow is resized, since it determines the form's size. Events are
        // processed before the splitter is set, so that the new layout does not shift the panes
        // afterwards.
        form->parentWidget()->resize(760, 640);
        QCoreApplication::processEvents();
        form->QiSplitter->setSizes({300, 150, 120});
        // Read back instead of taking the 120 asked for, because a splitter fits the requested
        // sizes to the space it has.
        const int chart13 = form->QiSplitter->sizes()[2];
        const QSize size = form->size();
        form->parentWidget()->close();
        QCoreApplication::processEvents();
        TKrvForm* again = OpenKrvForArchive(ctx, packet(0, false), QString());
        EXPECT_EQ(again->size(), size);
        // Size and splitter come from the previous window; the position is the usual starting
        // corner.
        EXPECT_EQ(again->parentWidget()->pos(), QPoint(1, 1));
        QCoreApplication::processEvents();
        // The layout has to settle first, and a difference of up to 2 pixels is accepted.
        EXPECT_NEAR(again->QiSplitter->sizes()[2], chart13, 2);
        QSettings ini(ctx.iniPath, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("KrvForm/Chart13.Height")).toInt(), chart13);
    }
}

TEST_F(KrvFormFixture, LanguageSwitchRetranslatesAndRedraws) {
    LanguageManager languages;
    ctx.languages = &languages;
    // The first cell would be Y11. Making it Y77 leaves one cell unset, so a notice is present
    // whose wording can be followed through the languages.
    writeKrvCellFile(dir.path(), krvCellLines(0, 0, QStringLiteral("Y77")));
    TKrvForm* form = OpenKrvForArchive(ctx, packet(0, false), QString());
    qis[0]->finishAll();
    const QString caption = form->windowTitle();
    // Runs pending events, delivers the posted language changes, then runs events again for the
    // redrawing that those changes ask for.
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    };
    auto angle = [&] { return form->charts().chart8.axis(AxisId::Bottom).labelAngle; };
    // Russian comes last so that the caption can be compared with the one taken at the start. The
    // axis labels lie flat only in Chinese, and the return to 90 shows that the angle is not left
    // behind.
    struct Step {
        int language;
        const char* item0;
        const char* chart9Title;
        const char* label;
        const char* notice;
        double angle;
    } steps[] = {
        {2, "Qi", "Qi circulation", "Wind", "of 72", 90},
        {3, "气", "气的循环", "风", "/72", 0},
        {1, "Ци", "Циркуляция Ци", "Ветер", "из 72", 90},
    };
    EXPECT_EQ(angle(), 90);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.language);
        languages.setActiveLanguage(s.language);
        settle();
        EXPECT_EQ(form->ListKRV->item(0)->text(), QString::fromUtf8(s.item0));
        EXPECT_EQ(form->charts().chart9.settings().title, QStringList{QString::fromUtf8(s.chart9Title)});
        EXPECT_EQ(form->charts().chart8.findSeries(QStringLiteral("Series38"))->label(0),
                  QString::fromUtf8(s.label));
        EXPECT_TRUE(form->CellNotice->text().contains(QString::fromUtf8(s.notice)))
            << form->CellNotice->text().toStdString();
        EXPECT_EQ(angle(), s.angle);
    }
    EXPECT_EQ(form->windowTitle(), caption);
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray =
            textsweep::strayInEveryLanguage(form, languages, {}, {QStringLiteral("Иванов И.")});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }

    // In Chinese the report prints the English labels; the window shows its own again.
    languages.setActiveLanguage(3);
    settle();
    std::vector<QString> printed;
    ctx.preview = nullptr;
    // The old window goes before the Chinese one opens. Its deferred deletion is delivered
    // explicitly, as processEvents alone can leave it pending.
    form->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A copy keeps the fixture's other settings, including the Qi factory, so qis.back() is the
    // state of the window opened next.
    KrvWindowContext chinese = ctx;
    chinese.preview = [&](Report& r, QWidget*) {
        printed.push_back(r.findChart(QStringLiteral("Chart11"))->chart.series(0)->label(0));
        printed.push_back(r.findMemo(QStringLiteral("Memo14"))->text());
    };
    TKrvForm* zh = OpenKrvForArchive(chinese, packet(0, false), QString());
    qis.back()->finishAll();
    zh->PrintReport();
    ASSERT_EQ(printed.size(), 2u);
    // The chart label is English while the heading memo is Chinese: only the labels within the
    // charts are swapped for printing.
    EXPECT_EQ(printed[0], QStringLiteral("Wind"));
    EXPECT_EQ(printed[1], QStringLiteral("KRV 分析"));
    // Printing must not leave the English labels in the window's own chart.
    EXPECT_EQ(zh->charts().chart8.findSeries(QStringLiteral("Series38"))->label(0), QStringLiteral("风"));
    languages.setActiveLanguage(1);
    settle();
}

// Every view and every report page shows all of its content, in a window switched to each
// language and in one opened while that language is active.
TEST_F(KrvFormFixture, ViewsAndReportShowAllTheirContentInEachLanguage) {
    LanguageManager languages;
    ctx.languages = &languages;
    writeKrvCellFile(dir.path());
    QStringList problems;
    QString tag;
    // The tag is captured by reference, so each report is filed under the language that is active
    // when it prints.
    ctx.preview = [&](Report& r, QWidget*) { problems << contentcheck::report(r, QStringLiteral("krv_report_") + tag); };
    // Collects problems instead of failing at the first one, so a single run lists them for every
    // language. Rows 0 to 3 are the views; row 4 would print, which is done once at the end.
    auto checkViews = [&](TKrvForm* form, const QString& how) {
        for (int row = 0; row < 4; ++row) {
            form->ListKRVListBoxDblClick(row);
            contentcheck::settle();
            for (const QString& line : contentcheck::window(*form, QStringLiteral("krv_%1_%2_%3").arg(tag, how).arg(row)))
                problems << tag + QLatin1Char(' ') + how + QLatin1Char(' ') + line;
        }
        // The doshas as large as a window maximised on a 1440 x 900 screen shows them.
        const QSize usual = form->size();
        form->resize(1420, 760);
        form->ListKRVListBoxDblClick(1);
        contentcheck::settle();
        for (const QString& line : contentcheck::window(*form, QStringLiteral("krv_%1_%2_large").arg(tag, how)))
            problems << tag + QLatin1Char(' ') + how + QStringLiteral(" large ") + line;
        // The same window is checked again in the next language, so its usual size has to come
        // back.
        form->resize(usual);
        contentcheck::settle();
        form->PrintReport();
    };
    TKrvForm* switched = OpenKrvForArchive(ctx, packet(0, false), QStringLiteral("Пульс ровный"));
    qis.back()->finishAll();
    contentcheck::forEachLanguage(languages, [&](int, const QString& t) {
        // Set before anything is checked, because both the view checks and the preview read it.
        tag = t;
        checkViews(switched, QStringLiteral("switched"));
        // A woman's trigram recording, so the second window also covers another model than the one
        // kept open throughout.
        TKrvForm* opened = OpenKrvForArchive(ctx, packet(1, true), QString());
        qis.back()->finishAll();
        checkViews(opened, QStringLiteral("opened"));
        // A window opened in a language and one switched to it must end up with the same axis
        // setting.
        EXPECT_EQ(opened->charts().chart8.axis(AxisId::Bottom).labelAngle,
                  switched->charts().chart8.axis(AxisId::Bottom).labelAngle) << t.toStdString();
        // Deleted within the pass, so that windows do not pile up from one language to the next.
        opened->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    EXPECT_NO_CONTENT_PROBLEMS(problems);
}

// The real engine on its Qi workers: closing the window while they run frees it at once.
TEST(KrvFormEngine, ClosingWhileComputingIsClean) {
    QTemporaryDir dir;
    writeKrvCellFile(dir.path());
    TTabChange tables(dir.path());
    TaskQueuePoster poster;
    FakeMainWindowLink main;
    QMdiArea area;
    main.area = &area;
    // No Qi factory is set here, unlike in the fixture, and the poster queue holds its tasks until
    // this test runs them.
    KrvWindowContext ctx;
    ctx.main = &main;
    ctx.tables = &tables;
    ctx.poster = &poster;
    ctx.iniPath = dir.filePath(QStringLiteral("FormSetting.ini"));
    ctx.signFolder = dir.path();
    ctx.preview = [](Report&, QWidget*) {};

    QPointer<TKrvForm> closed = OpenKrvForArchive(ctx, krvTestPacket(), QString());
    closed->parentWidget()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Checked before the queue is pumped: freeing the window must not wait for its tasks. Any that
    // are still queued then run in the loop below, when their window is gone.
    EXPECT_TRUE(closed.isNull());

    TKrvForm* kept = OpenKrvForArchive(ctx, krvTestPacket(), QString());
    // The number of rounds is limited, so a run that never completes fails at the check of done
    // instead of looping on.
    for (int i = 0; i < 2000 && kept->engine().done == 0; ++i)
        poster.runOne(20);
    poster.drain();
    EXPECT_EQ(kept->engine().done, 1);
    EXPECT_NE(ys(kept->charts().chart9, "Series23"), std::vector<double>(12, 0.0));
    // There is no TearDown here, so the window is closed by hand while the tables and poster it
    // was given still exist; the last drain empties the queue.
    area.closeAllSubWindows();
    poster.drain();
}

} // namespace
