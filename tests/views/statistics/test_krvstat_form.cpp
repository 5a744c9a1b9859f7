/*
 * Drives the statistics window with real mouse clicks and key presses over a temporary archive,
 * while the job timer and the analyser are replaced by ones the test moves by hand. A typical test
 * fills the archive, opens a window, clicks a button, completes the scripted analyser through qis
 * and then runs the deferred timer steps through hub. Messages and report previews are caught by
 * callbacks in the context, so no dialog has to be answered. What was saved is checked by reading
 * the list file again with a separate reader, not from the window's memory.
 */
#include "core/krv/krv_tables.h"
#include "core/text/daytime.h"
#include "krvstat_fixture.h"
#include "support/contentchecks.h"
#include "krvstat_jobfixture.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"
#include "platform/reports/reportexport.h"
#include "platform/reports/reportlayout.h"
#include "platform/reports/reportpaint.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "support/fakeshelllinks.h"
#include "support/textsweep.h"
#include "tests/views/krv/krv_fixture.h"
#include "views/krv/krvopen.h"
#include "views/statistics/krvstatform.h"
#include "views/statistics/krvstatlistmodel.h"
#include "views/statistics/krvstatreport.h"
#include "views/statistics/krvstattexts.h"

#include <QDir>
#include <QFileInfo>

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The job timer of the newest window, fired by the test.
struct TimerHub {
    // Not owned: a timer enters when it is constructed and leaves when it is destroyed, so the
    // order is that of creation.
    std::vector<ManualTimer*> timers;
    // Needs at least one live timer, so call it only while a window is open.
    ManualTimer& last() { return *timers.back(); }
};

// The context's factory gives its timer away in a unique_ptr, which leaves the test no handle to
// it. This adapter forwards to a ManualTimer and registers that timer's address with the hub,
// where the test can fire it.
class HubTimer final : public JobTimer {
public:
    // Members are constructed before the body runs, so the registered address already belongs to a
    // live timer.
    explicit HubTimer(TimerHub& hub) : hub_(hub) { hub_.timers.push_back(&t_); }
    // Takes the address out while t_ still exists. The hub must outlive the adapter, because its
    // vector is changed here.
    ~HubTimer() override { std::erase(hub_.timers, &t_); }
    void start(int ms, std::function<void()> fire) override { t_.start(ms, std::move(fire)); }
    void stop() override { t_.stop(); }

private:
    TimerHub& hub_;
    ManualTimer t_;
};

// Members are destroyed in reverse order of declaration, and this order relies on it: arc comes
// first because tables takes its folder, and ctx, which points at nearly everything above it,
// comes last. A new member that a window refers to must be filled in before open() is called,
// since the window is built from ctx.
struct StatFormFixture : ::testing::Test {
    StatArchive arc;
    TTabChange tables{arc.dir.path()};
    FakeMainWindowLink main;
    TimerHub hub; // outlives the windows
    QMdiArea area;
    WindowRegistry registry;
    KrvStatListRegistry lists;
    // One entry for each analyser made, in order of creation. Statistics and KRV windows share the
    // factory, so qis[0] belongs to the first statistics window even after KRV windows have added
    // their own.
    std::vector<std::shared_ptr<ScriptedQiState>> qis;
    // Texts the window would have shown to the user, oldest first.
    QStringList messages;
    // One map for each previewed report, from memo name to text.
    std::vector<std::map<QString, QString>> reports;
    QStringList contentProblems; // of every previewed report
    KrvStatContext ctx;

    void SetUp() override {
        // The cell file has to be in the folder before the tables are loaded below and before a
        // window opens.
        writeKrvCellFile(arc.dir.path());
        area.resize(1400, 1000);
        // Without a shown area the windows inside it would not count as visible, and the isVisible
        // checks would fail.
        area.show();
        main.area = &area;
        ctx.main = &main;
        ctx.registry = &registry;
        ctx.lists = &lists;
        ctx.archive = &arc.a;
        ctx.tables = &tables;
        ctx.iniPath = arc.dir.filePath(QStringLiteral("FormSetting.ini"));
        ctx.signFolder = arc.dir.path();
        // The state is shared between the analyser and qis, so a test can still complete channels
        // after the window has destroyed its analyser.
        ctx.makeQi = [this] {
            auto s = std::make_shared<ScriptedQiState>();
            s->fillDistinct();
            qis.push_back(s);
            return std::make_unique<ScriptedQi>(s);
        };
        ctx.makeTimer = [this] { return std::make_unique<HubTimer>(hub); };
        ctx.inform = [this](QWidget*, const QString& m) { messages << m; };
        // Stands in for the preview dialog: it flattens the memos of all pages into one map and
        // returns at once. Two memos of the same name would leave the text of the later one.
        ctx.preview = [this](Report& r, QWidget*) {
            std::map<QString, QString> memos;
            for (int p = 0; p < r.pageCount(); ++p)
                for (int i = 0; i < r.page(p)->objectCount(); ++i)
                    if (auto* m = dynamic_cast<ReportMemo*>(r.page(p)->object(i)))
                        memos[m->name()] = m->text();
            memos[QStringLiteral("(title)")] = r.title; // the preview's and the PDF's title
            reports.push_back(memos);
            // The report has already been pushed, so the labels count from 1: the first is
            // stat_report_1.
            contentProblems << contentcheck::report(r, QStringLiteral("stat_report_%1").arg(reports.size()));
        };
        ctx.krv.main = &main;
        ctx.krv.registry = &registry;
        ctx.krv.tables = &tables;
        ctx.krv.signFolder = arc.dir.path();
        ctx.krv.iniPath = ctx.iniPath;
        // The same factory, so analysers of KRV windows opened from the list land in qis too.
        ctx.krv.makeQi = ctx.makeQi;
        // tables the KRV windows read; the statistics window loads them at creation
        LoadKrvDefaults(tables);
        tables.SetModel(0, 0);
    }
    void TearDown() override {
        // Closing only schedules the windows for deletion. The deferred deletes are delivered by
        // hand on the next line, so the windows are gone while the members they point to still
        // exist.
        area.closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The caller does not own the result: the window goes when it is closed, through closeWindow
    // or TearDown.
    TKrvStatForm* open() {
        auto* f = new TKrvStatForm(ctx);
        f->ShowInFrame();
        return f;
    }
    void patient(const QString& name, int gender, int regs, const QString& type = QStringLiteral("Ce-May 12")) {
        arc.addPatient(name, QStringLiteral("Иван"), QStringLiteral("Иванович"), gender);
        // The dates are whole days spaced by patient: the first patient's registrations start at
        // 46010, the second's at 46020. They stay distinct up to ten registrations a patient.
        for (int i = 0; i < regs; ++i)
            arc.addRegistration(46000 + i + arc.a.UserDataSet.recordCount() * 10, type, allChannels(),
                                QStringLiteral("n%1").arg(i));
    }
    // The list belongs to the registry of lists, not to one window: two windows on the same
    // archive return the same rows here.
    Dataset& listOf(TKrvStatForm* f) { return f->list().TableList; }
    void closeWindow(TKrvStatForm* f) {
        // A window shown in the frame area sits inside a subwindow, and that is what has to be
        // closed. Without one the window itself is closed.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget()))
            sub->close();
        else
            f->close();
        // Deletes now instead of at the next event loop, so that a QPointer to the window is null
        // when this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The saved list as a fresh reader sees it.
    int rowsOnDisk() {
        // A second list object on the same folder shares no memory with the window's, so a row
        // that was added but not saved is not counted.
        KrvStatList reader(arc.dir.path() + QLatin1Char('/'));
        reader.OpenListFile();
        return reader.TableList.recordCount();
    }
    int resultsOnDisk() {
        // Like rowsOnDisk, but counts the rows whose saved data holds a result.
        KrvStatList reader(arc.dir.path() + QLatin1Char('/'));
        reader.OpenListFile();
        int n = 0;
        for (int i = 0; i < reader.TableList.recordCount(); ++i)
            n += listRowHasResult(reader.TableList, reader.TableList.viewRow(i)) ? 1 : 0;
        return n;
    }
};

TEST_F(StatFormFixture, OpensOnTheArchiveFolderWithItsCaptionAndPages) {
    TKrvStatForm* f = open();
    EXPECT_EQ(registry.KrvStatForm.data(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Статистика КРВ"));
    EXPECT_EQ(f->size(), QSize(674, 497));
    // Opening alone creates the list file, before any row is added.
    EXPECT_TRUE(QFile::exists(arc.dir.filePath(QStringLiteral("Statistics.KRV"))));
    // The analysis page stays hidden until there is something to show on it; BtnPaintClick reveals
    // it.
    EXPECT_FALSE(f->PageControl1->isTabVisible(1));
    EXPECT_EQ(f->PageControl2->tabText(0), QStringLiteral("Toп 10"));
    EXPECT_EQ(f->PageControl2->count(), 3);
    EXPECT_TRUE(messages.isEmpty());
}

// The archive's grids widen with the window: maximised, they are wider than at the opened
// size, their columns lie inside them and the dates are whole at both sizes.
TEST_F(StatFormFixture, ArchiveGridsGrowWithTheWindow) {
    patient(QStringLiteral("Петрова-Водкина"), 1, 2);
    TKrvStatForm* f = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The layout is settled only after the events have run; widths read earlier would be those of
    // an unfinished window.
    QApplication::processEvents();
    const int usersBefore = f->DBUserGrid->width();
    const int regsBefore = f->DBRegGrid->width();
    // The opened size is checked first, because nothing restores the window after it has been
    // maximised.
    for (const bool maximised : {false, true}) {
        if (maximised) sub->showMaximized();
        QApplication::processEvents();
        SCOPED_TRACE(maximised ? "maximised" : "opened");
        for (QTableView* grid : {f->DBUserGrid, f->DBRegGrid}) {
            // The header's length is the sum of the column widths, so a larger value would mean
            // columns reaching past the visible part.
            EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width())
                << grid->objectName().toStdString();
            EXPECT_NO_CONTENT_PROBLEMS(contentcheck::gridColumns(*grid));
        }
    }
    // The area is 1400 wide and the window opens at 674, so maximising yields roughly 700 more.
    // Each grid has to receive over 200 of it.
    EXPECT_GT(f->DBUserGrid->width(), usersBefore + 200);
    EXPECT_GT(f->DBRegGrid->width(), regsBefore + 200);
}

TEST_F(StatFormFixture, AddOneAndAddAllWhichStopsAtOnceAndIgnoresClicksInTheArchive) {
    patient(QStringLiteral("Другой"), 0, 1);
    patient(QStringLiteral("Петров"), 0, 5);
    Dataset& regs = arc.a.RegDataSet;
    // The third of the last patient's five registrations, neither first nor last, so a cursor
    // moved by the adding would be noticed.
    regs.setRecNo(3);
    const int currentReg = regs.field(u"ID").asInt();
    TKrvStatForm* f = open();
    Dataset& t = listOf(f);

    QTest::mouseClick(f->BtnLoad1Rec, Qt::LeftButton);
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(rowsOnDisk(), 1);

    // Adding all: read at the click; clicks in the archive change nothing afterwards.
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    // The click only collects the registrations and arms the timer. The rows are appended by the
    // deferred steps that runDeferred fires.
    EXPECT_TRUE(f->adding());
    EXPECT_FALSE(f->BtnView->isEnabled());
    EXPECT_FALSE(f->BtnClearData->isEnabled());
    EXPECT_EQ(regs.field(u"ID").asInt(), currentReg);
    arc.a.UserDataSet.first(); // the user picks another patient
    hub.last().runDeferred();
    EXPECT_FALSE(f->adding());
    EXPECT_TRUE(f->BtnView->isEnabled());
    // One row from the single add plus five from adding all. The registration added first is in
    // the list twice, as adding does not look for duplicates.
    ASSERT_EQ(t.recordCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(t.viewRow(i).asString(t.fieldIndex(u"FIO")).startsWith(QStringLiteral("Петров")));
    EXPECT_EQ(rowsOnDisk(), 6);

    // A second click stops at once (the first slice is still pending).
    arc.a.UserDataSet.last();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    EXPECT_TRUE(f->adding());
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    // Unlike a computation, adding has nothing in flight to wait for: the stop takes effect within
    // the click and the count stays at 6.
    EXPECT_FALSE(f->adding());
    EXPECT_EQ(t.recordCount(), 6);
}

TEST_F(StatFormFixture, ComputeStopAndCloseMidJob) {
    patient(QStringLiteral("Петров"), 0, 3);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    Dataset& t = listOf(f);
    ASSERT_EQ(t.recordCount(), 3);

    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    EXPECT_TRUE(f->computing());
    EXPECT_FALSE(f->BtnPaint->isEnabled());
    EXPECT_FALSE(f->BtnLoadAll->isEnabled());
    EXPECT_TRUE(f->Progress->isVisible());
    // The same button starts and stops. The analyser cannot be interrupted in the middle of a row,
    // so the job goes on running until that row is complete.
    QTest::mouseClick(f->BtnView, Qt::LeftButton); // stop after the row in flight
    EXPECT_TRUE(f->computing());
    qis[0]->finishAll();
    EXPECT_FALSE(f->computing());
    // Three rows were waiting, but the stop was already requested when the first completed, so
    // just one result is stored and saved.
    EXPECT_EQ(resultsOnDisk(), 1);
    EXPECT_FALSE(f->Progress->isVisible());

    // Closing mid-job: aborted, saved, gone; the analyser's late report reaches nothing.
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    ASSERT_TRUE(f->computing());
    // Becomes null when the window is really deleted, which tells deletion from mere hiding.
    QPointer<TKrvStatForm> guard(f);
    // A copy of the shared pointer keeps the scripted state usable once the window and its
    // analyser are gone.
    auto qi = qis[0];
    closeWindow(f);
    EXPECT_FALSE(guard);
    qi->finishAll();
    // The row in flight at closing is dropped, so the count is still the one result from before.
    EXPECT_EQ(resultsOnDisk(), 1);
    EXPECT_EQ(rowsOnDisk(), 3);
}

TEST_F(StatFormFixture, DoubleClickOpensComputesFirstAndWithAltRecomputes) {
    patient(QStringLiteral("Петров"), 1, 2);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    Dataset& t = listOf(f);
    t.first();
    // visualRect gives viewport coordinates, so the event has to go to the viewport and not to the
    // view. Column 1 is used; any modifier keys are passed on.
    auto dblClick = [&](int row, Qt::KeyboardModifiers mods = {}) {
        const QRect r = f->DataList->visualRect(f->listModel->index(row, 1));
        QTest::mouseDClick(f->DataList->viewport(), Qt::LeftButton, mods, r.center());
    };
    // No result: computes, then opens.
    dblClick(0);
    EXPECT_TRUE(f->computing());
    // The request to open is remembered, but no KRV window may appear before the result is there.
    EXPECT_FALSE(registry.KrvForm);
    qis[0]->finishAll();
    hub.last().runDeferred();
    EXPECT_FALSE(f->computing());
    ASSERT_TRUE(registry.KrvForm);
    auto* krv = qobject_cast<TKrvForm*>(registry.KrvForm.data());
    ASSERT_TRUE(krv);
    EXPECT_TRUE(krv->isStoredResult());
    // Kept to compare with the block that the recomputation with Alt stores further down.
    const QByteArray first = t.viewRow(0).asBytes(t.fieldIndex(u"DataMC"));
    // The views equal those of a KRV window computing the same packet with the same model.
    TTabChange model = tables;
    // The patient was added with gender 1, so the second argument is 1. The call works on a copy,
    // which leaves the tables shared by the windows as they are.
    model.SetModel(0, 1);
    // fillDistinct gives this analyser the same answers as the window's, so any difference in the
    // results comes from the model or the packet.
    auto scripted = std::make_shared<ScriptedQiState>();
    scripted->fillDistinct();
    TKRV4_1 expected(std::make_unique<ScriptedQi>(scripted), &model);
    expected.SetSignFolder(arc.dir.path());
    expected.Assign(LoadListRow(t.viewRow(0), t, false), 1);
    scripted->finishAll();
    ASSERT_EQ(expected.done, 1);
    // Compared byte for byte without a tolerance, since both sides run the same arithmetic on the
    // same input.
    EXPECT_EQ(std::memcmp(krv->engine().live.T, expected.live.T, sizeof expected.live.T), 0);
    EXPECT_EQ(std::memcmp(krv->engine().live.w, expected.live.w, sizeof expected.live.w), 0);
    EXPECT_NE(krv->engine().live.w[7], 0.0); // the stored periods, not 60 bpm

    // With a result: opens at once, computes nothing.
    QPointer<QWidget> before = registry.KrvForm;
    dblClick(0);
    EXPECT_FALSE(f->computing());
    EXPECT_NE(registry.KrvForm, before);

    // With Alt: computes again first.
    before = registry.KrvForm;
    dblClick(0, Qt::AltModifier);
    EXPECT_TRUE(f->computing());
    // The window opened before stays the registered one until the new result has arrived.
    EXPECT_EQ(registry.KrvForm, before);
    qis[0]->finishAll();
    hub.last().runDeferred();
    EXPECT_NE(registry.KrvForm, before);
    // Recomputing an unchanged row must give the identical block, down to the last byte.
    EXPECT_EQ(t.viewRow(0).asBytes(t.fieldIndex(u"DataMC")), first);

    // During a job a row without a result opens nothing.
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    ASSERT_TRUE(f->computing());
    before = registry.KrvForm;
    // Row 1 has never been computed. Only one job can run, so its double click can neither open a
    // result nor start a computation.
    dblClick(1);
    EXPECT_EQ(registry.KrvForm, before);
    dblClick(0); // one with a result still opens
    EXPECT_NE(registry.KrvForm, before);
    qis[0]->finishAll();
    hub.last().runDeferred();
    EXPECT_FALSE(f->computing());
}

TEST_F(StatFormFixture, KeysColoursClearAndAnEmptySummary) {
    patient(QStringLiteral("Петров"), 0, 2);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    Dataset& t = listOf(f);
    t.first();
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    // Each pair of lines completes one row: the analyser's answers store the result, and the
    // deferred step moves the job on.
    qis[0]->finishAll();
    hub.last().runDeferred();
    qis[0]->finishAll();
    hub.last().runDeferred();
    ASSERT_EQ(resultsOnDisk(), 2);
    // The first column shows 1..n.
    EXPECT_EQ(f->listModel->data(f->listModel->index(1, 0)).toInt(), 2);
    EXPECT_FALSE(f->listModel->rowColour(0).isValid());

    t.first();
    f->DataList->setFocus();
    // Space unticks the current row. The row turns grey, and the reader below shows that the 0 is
    // saved at once.
    QTest::keyClick(f->DataList, Qt::Key_Space);
    EXPECT_EQ(f->listModel->data(f->listModel->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(192, 192, 192));
    {
        KrvStatList reader(arc.dir.path() + QLatin1Char('/'));
        reader.OpenListFile();
        EXPECT_EQ(reader.TableList.viewRow(0).asInt(reader.TableList.fieldIndex(u"CheckRecord")), 0);
    }
    QTest::mouseClick(f->BtnLoad1Rec, Qt::LeftButton);
    // recNo counts from 1 and model rows from 0: the row just added is record 3 and so model row
    // 2.
    const int added = t.recNo() - 1;
    EXPECT_EQ(f->listModel->rowColour(added), QColor(166, 202, 240));

    // "Показать" shows the analysis page; then every row goes.
    f->BtnPaintClick();
    EXPECT_TRUE(f->PageControl1->isTabVisible(1));
    // Kept as a reference: the same count is expected after the attempt with an empty list below.
    EXPECT_EQ(f->Chart1->model().series(0)->count(), 1);
    f->PageControl1->setCurrentIndex(0);
    // Ends only when each key press removes a row, so Delete has to work without asking and has to
    // leave another row current.
    while (!t.isEmpty()) {
        QTest::keyClick(f->DataList, Qt::Key_Delete);
    }
    EXPECT_EQ(rowsOnDisk(), 0);
    // With no rows there is nothing to summarise: the list page stays in front and the chart keeps
    // its earlier point.
    f->BtnPaintClick();
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->Chart1->model().series(0)->count(), 1);

    QTest::mouseClick(f->BtnLoad1Rec, Qt::LeftButton);
    QTest::mouseClick(f->BtnClearData, Qt::LeftButton);
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(rowsOnDisk(), 0);
}

TEST_F(StatFormFixture, TwoWindowsShareOneListWhicheverClosesFirst) {
    patient(QStringLiteral("Петров"), 0, 2);
    // The second round starts with the two computed rows of the first, so before is 0 and then 2.
    // This also shows that the list survives the closing of both windows.
    for (bool firstCloses : {true, false}) {
        SCOPED_TRACE(firstCloses);
        TKrvStatForm* a = open();
        TKrvStatForm* b = open();
        EXPECT_EQ(registry.KrvStatForm.data(), b);
        const int before = listOf(a).recordCount();
        QTest::mouseClick(a->BtnLoad1Rec, Qt::LeftButton);
        EXPECT_EQ(listOf(b).recordCount(), before + 1);
        QTest::mouseClick(b->BtnLoad1Rec, Qt::LeftButton);
        // A job in one window disables "Очистить" in the other.
        QTest::mouseClick(b->BtnView, Qt::LeftButton);
        ASSERT_TRUE(b->computing());
        EXPECT_FALSE(a->BtnClearData->isEnabled());
        // Window b was opened last, so the last analyser and the last timer are its own. Two
        // completions are enough in both rounds, because rows that already have a result are
        // passed over.
        qis.back()->finishAll();
        hub.last().runDeferred();
        qis.back()->finishAll();
        hub.last().runDeferred();
        EXPECT_FALSE(b->computing());
        EXPECT_TRUE(a->BtnClearData->isEnabled());
        closeWindow(firstCloses ? a : b);
        closeWindow(firstCloses ? b : a);
        // In the second round this is 2 + 2 = 4, whichever window closed first.
        EXPECT_EQ(rowsOnDisk(), before + 2);
        EXPECT_EQ(resultsOnDisk(), before + 2);
    }
}

TEST_F(StatFormFixture, MissingCellTablesAreToldAndNothingIsStored) {
    QFile::remove(arc.dir.filePath(QStringLiteral("DefaultChange.txt")));
    // Replaces the tables filled in SetUp, whose cells would otherwise hide the missing file. ctx
    // keeps pointing at the same object, so the window sees the new contents.
    tables = TTabChange(arc.dir.path());
    patient(QStringLiteral("Петров"), 0, 2);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    // The job is over within the click: the rows are refused before the analyser is asked for
    // anything, so there is nothing to complete.
    EXPECT_FALSE(f->computing());
    EXPECT_EQ(resultsOnDisk(), 0);
    // One message sums up the whole job instead of one for each row.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не рассчитано записей: 2.")));
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(arc.dir.path())));
}

// A constants file whose values overflow the computation: the rows keep no result and
// the user is told why, in the interface language.
TEST_F(StatFormFixture, ResultsBeyondTheDoublesAreToldAndNothingIsStored) {
    // Has to be written before open(), as the window reads the tables when it is created.
    writeOverflowingKrvConstFile(arc.dir.path());
    patient(QStringLiteral("Петров"), 0, 2);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    // Here, unlike with missing cells, the analyser runs for each row, and the result is refused
    // only after it has been computed.
    for (int row = 0; row < 2; ++row) {
        qis[0]->finishAll();
        hub.last().runDeferred();
    }
    EXPECT_FALSE(f->computing());
    EXPECT_EQ(resultsOnDisk(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Не рассчитано записей: 2.")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("бесконечные"))) << messages[0].toStdString();

    LanguageManager languages;
    languages.setActiveLanguage(LanguageManager::English);
    // The rows still have no result, so a second click tries both again.
    QTest::mouseClick(f->BtnView, Qt::LeftButton);
    for (int row = 0; row < 2; ++row) {
        qis[0]->finishAll();
        hub.last().runDeferred();
    }
    // Reset before the checks, since a failing ASSERT leaves the test at once. The message was
    // already composed in English when the job ended.
    languages.setActiveLanguage(LanguageManager::Russian);
    EXPECT_EQ(resultsOnDisk(), 0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Records not computed: 2.")))
        << messages[1].toStdString();
}

TEST_F(StatFormFixture, ReportAndLanguageSwitch) {
    patient(QStringLiteral("Иванов"), 0, 1);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoad1Rec, Qt::LeftButton);
    Dataset& t = listOf(f);
    // A result and a date are planted directly in the row, so the expected texts do not depend on
    // a computation.
    t.edit();
    t.field(u"DateT").setDouble(daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 5))));
    t.field(u"DataMC").setBytes(blockWithT({{0, 0, 2}, {0, 1, -4}}));
    t.post();
    f->BtnPaintClick();
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    // The heading joins the page caption, the patient's name and the row's date as planted above.
    EXPECT_EQ(reports[0]["Memo3"], QStringLiteral("Toп 10 - Иванов Иван Иванович 17.12.2026 10:05:00"));
    EXPECT_EQ(reports[0]["Memo14"], QStringLiteral("КРВ статистика"));
    EXPECT_EQ(reports[0]["(title)"], QStringLiteral("КРВ статистика"));
    EXPECT_EQ(reports[0]["Memo5"], main.state.Caption0);
    EXPECT_EQ(f->Chart1->model().series(0)->style().title, QStringLiteral(" 100.0%  Ветер Печень"));

    LanguageManager languages;
    // Language changes reach widgets as posted events. Running the queue before and after
    // delivering them also handles what the change itself posts.
    auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    };
    languages.setActiveLanguage(LanguageManager::English);
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("KRV statistics"));
    EXPECT_EQ(f->BtnView->text(), QStringLiteral("Compute"));
    // The series titles are composed text, so they must be rebuilt on a switch although BtnPaint
    // is not clicked again.
    EXPECT_EQ(f->Chart1->model().series(0)->style().title, QStringLiteral(" 100.0%  Wind Liver"));
    EXPECT_EQ(f->PageControl2->tabText(0), QStringLiteral("Top 10"));
    QTest::mouseClick(f->Button1, Qt::LeftButton);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1]["Memo14"], QStringLiteral("KRV statistics"));
    EXPECT_EQ(reports[1]["(title)"], QStringLiteral("KRV statistics"));
    languages.setActiveLanguage(LanguageManager::Chinese);
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("KRV 统计"));
    EXPECT_EQ(f->Chart1->model().series(0)->style().title, QStringLiteral(" 100.0%  风 肝"));
    languages.setActiveLanguage(LanguageManager::Russian);
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Статистика КРВ"));
    EXPECT_EQ(f->Chart1->model().series(0)->style().title, QStringLiteral(" 100.0%  Ветер Печень"));
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray = textsweep::strayInEveryLanguage(
            f, languages, {}, {QStringLiteral("Иванов Иван Иванович")});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

namespace {

// Creates the folder on first use. PULSE_BUILD_DIR must be a string literal, as QStringLiteral
// accepts nothing else.
QString shotPath(const QString& name) {
    const QString dir = QDir(QStringLiteral(PULSE_BUILD_DIR)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

// Pictures of the list page with rows in each colour, the three top-10 pages and the report's
// pages in each language, written to screenshots/ of the build folder for a look by eye; the
// exported PDF holds the three pages.
TEST_F(StatFormFixture, PicturesAndTheExportedReport) {
    patient(QStringLiteral("Иванов"), 0, 4);
    TKrvStatForm* f = open();
    QTest::mouseClick(f->BtnLoadAll, Qt::LeftButton);
    hub.last().runDeferred();
    Dataset& t = listOf(f);
    // Only three of the four rows get a result, so the list shows both kinds. The values shift
    // with r: cell [0][0] holds 2, 3 and 4, cell [0][1] holds -4, -3 and -2.
    for (int r = 0; r < 3; ++r) {
        t.setRecNo(r + 1);
        t.edit();
        t.field(u"DataMC").setBytes(blockWithT({{0, 0, 2.0 + r}, {0, 1, -4.0 + r}, {2, 8, 1.0 * r},
                                                {1, 3, 3.0 - r}, {5, 6, -3.0}, {4, 9, 1.5 * r}}));
        t.post();
    }
    t.setRecNo(3);
    t.edit();
    // Unticks the third row to get the grey colour into the picture.
    t.field(u"CheckRecord").setInt(0);
    t.post();
    t.first();
    LanguageManager languages;
    // Indexed by the language number, which starts at 1; the empty entry fills place 0.
    const char* names[] = {"", "ru", "en", "zh"};
    // Russian comes last, so the report built after the loop is in Russian, as its fixed inputs
    // expect.
    for (int language : {2, 3, 1}) {
        languages.setActiveLanguage(language);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
        const QString suffix = QLatin1String(names[language]);
        // The previous round ended on the analysis page, so the list has to be brought back before
        // it is grabbed.
        f->PageControl1->setCurrentIndex(0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->grab().save(shotPath(QStringLiteral("krvstat_list_") + suffix)));
        for (const QString& line : contentcheck::window(*f, QStringLiteral("stat_list_") + suffix))
            contentProblems << suffix + QStringLiteral(" list: ") + line;
        f->BtnPaintClick();
        for (int page = 0; page < 3; ++page) {
            f->PageControl2->setCurrentIndex(page);
            QCoreApplication::processEvents();
            EXPECT_TRUE(f->grab().save(shotPath(QStringLiteral("krvstat_top%1_").arg(page) + suffix)));
            for (const QString& line : contentcheck::window(*f, QStringLiteral("stat_top%1_").arg(page) + suffix))
                contentProblems << suffix + QStringLiteral(" top %1: ").arg(page) + line;
        }
        // Goes through ctx.preview, which adds the content problems of the report to the same list
        // as those of the window.
        QTest::mouseClick(f->Button1, Qt::LeftButton);
    }
    // Every grid, chart and report page showed all of its content in each language.
    EXPECT_NO_CONTENT_PROBLEMS(contentProblems);
    // The report as the print button builds it.
    auto report = makeKrvStatReport();
    KrvStatReportInput in;
    in.heading = krvStatReportHeading();
    in.footer = main.state.Caption0;
    in.pageCaptions = krvStatTopCaptions();
    in.fio = t.field(u"FIO").asString();
    in.dateText = QStringLiteral("17.12.2026 10:05:00");
    // The charts are taken from the open window in page order, so f has to stay open until the
    // report is filled.
    fillKrvStatReport(*report, {&f->topChart(0), &f->topChart(1), &f->topChart(2)}, in);
    LaidOutReport laid;
    ASSERT_TRUE(layoutReport(*report, laid));
    ASSERT_EQ(laid.pages.size(), 3u);
    for (std::size_t p = 0; p < laid.pages.size(); ++p)
        EXPECT_TRUE(renderReportPage(laid.pages[p], 60).save(shotPath(QStringLiteral("krvstat_report%1").arg(p))));
    const QString pdf = arc.dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(exportReportPdf(*report, pdf, &error)) << error.toStdString();
    // A bound low enough for any real document, there to catch an empty or barely started file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The archive folder is removed with the fixture, so the PDF is copied next to the pictures.
    // shotPath appends .png, which is swapped for .pdf here.
    QFile::copy(pdf, shotPath(QStringLiteral("krvstat_report")).replace(QStringLiteral(".png"), QStringLiteral(".pdf")));
}

} // namespace
