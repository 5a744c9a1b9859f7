/*
 * Drives a real recipe window over a test archive, a temporary folder and an engine that the tests
 * finish by hand. The rig fills a window context with callbacks that record or answer at once,
 * opens forms from it, and ends a solve by giving the engine a table under the current run id. The
 * tests then operate the form's own controls and read back the herb dataset, the chart series and
 * the saved settings. The context points into the rig, so the tests close their forms and settle
 * the event queue before the rig goes out of scope.
 */
#include "core/system/mainthreadposter.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"
#include "platform/shell/windowregistry.h"
#include "support/eventwait.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/views/recipe/recipe_fixture.h"
#include "views/recipe/herbeditorpages.h"
#include "views/recipe/herbexchangemenu.h"
#include "views/recipe/receptform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// processEvents leaves deferred deletes pending when no event loop has been entered, so they are
// sent explicitly; whatever was released with deleteLater is gone on return.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A recipe window over the fixture archive with a scripted computation.
struct HerbFormRig {
    // Declaration order matters: tables is built from the path of dir, and ctx holds pointers to
    // the members above it. The lambdas in ctx capture this, so a rig has to stay where it was
    // constructed.
    RecipeArchive archive;
    TestDir dir;
    TTabChange tables{dir.path()};
    TaskQueuePoster poster;
    FakeMainWindowLink main;
    WindowRegistry registry;
    RecipeWindowContext ctx;
    // Borrowed pointer: makeEngine gives the ownership away and overwrites this with the engine it
    // made last. solve() therefore fits the window whose engine was created most recently.
    ScriptedRecipeEngine* scripted = nullptr;
    QStringList warnings;

    HerbFormRig() {
        loadCells(tables);
        ctx.main = &main;
        ctx.registry = &registry;
        ctx.archive = [this] { return &archive.a; };
        ctx.tables = &tables;
        ctx.loadTables = false;
        ctx.poster = &poster;
        ctx.iniPath = dir.path("FormSetting.ini");
        ctx.programFolder = dir.path();
        ctx.openDelayMs = 0;
        ctx.preview = [](Report&, QWidget*) {};
        ctx.warn = [this](QWidget*, const QString& text) { warnings << text; };
        ctx.ask = [](QWidget*, const QString&) { return true; };
        ctx.makeEngine = [this] {
            auto e = std::make_unique<ScriptedRecipeEngine>();
            scripted = e.get();
            return e;
        };
    }
    // The base opens some time after show(), even with a delay of 0, and the tests use the herbs
    // at once, so the wait is part of opening.
    TReceptForm* open() {
        auto* form = new TReceptForm(ctx);
        form->show();
        waitFor([form] { return form->model().herbs().isOpen(); }, 30000);
        return form;
    }
    void solve(TReceptForm* form) {
        form->BtnSolveClick();
        // The run id is read after the click because the click starts the run. Completion does not
        // end the job by itself; the ranking follows it, hence the wait.
        scripted->complete(form->model().runId(), pinTable());
        waitFor([&] { return !form->model().jobRunning(); });
    }
};

// The vector belongs to the row being appended, so it is set between append and post. A failed
// ASSERT leaves only this helper; the calling test goes on with the failure recorded.
void addHerb(HerbDataSet& herbs, const QString& name, std::vector<double> v) {
    Dataset& ds = herbs.data();
    ASSERT_TRUE(ds.append());
    ds.field(HerbDataSet::NAME).setString(name);
    herbs.setCurrentVector(v);
    ASSERT_TRUE(ds.post());
}

} // namespace

TEST(ReceptFormHerbs, EditorsFollowTheDiagnosisAndAStoredVectorEndsTheRanking) {
    HerbFormRig rig;
    QPointer<TReceptForm> form = rig.open();
    HerbEditorPages* pages = form->HerbEditors;
    ASSERT_TRUE(pages);
    EXPECT_EQ(form->PageControl2->count(), 2);
    EXPECT_EQ(form->PageControl2->currentWidget(), pages->TabSheet7);
    addHerb(form->model().herbs(), QStringLiteral("Аир"), std::vector<double>(72, 0.5));
    addHerb(form->model().herbs(), QStringLiteral("Бадьян"), std::vector<double>(72, -0.5));
    EXPECT_TRUE(pages->BtnClrS->isEnabled());
    EXPECT_FALSE(pages->CheckDiagnos->isEnabled());

    rig.solve(form);
    ASSERT_TRUE(form->model().hasDiagnosis());
    const std::vector<double> d = form->model().diagnosis();
    double m = 0;
    for (double v : d) m = std::max(m, std::abs(v));
    ASSERT_EQ(m, 511);
    // One point more than the 72 values; the vector stored further down has the same extra entry.
    EXPECT_EQ(pages->Series4->count(), 73);
    const ChartSettings& tape = pages->Chart4->model().settings();
    // Both ranges keep the same room past the values.
    EXPECT_DOUBLE_EQ(tape.axes[int(AxisId::Left)].maximum, 1.1);
    // The herb scale ends at 1 * 1.1 and the diagnosis scale at 511 * 1.1 = 562.1, so a full herb
    // value and the largest diagnosis value are drawn at the same height.
    EXPECT_DOUBLE_EQ(tape.axes[int(AxisId::Right)].maximum, 511 * 1.1);
    EXPECT_TRUE(tape.axes[int(AxisId::Left)].inverted);
    EXPECT_TRUE(tape.axes[int(AxisId::Right)].inverted);
    EXPECT_TRUE(pages->CheckDiagnos->isEnabled());
    pages->CheckDiagnos->setChecked(true);
    EXPECT_TRUE(form->model().diagnosChecked);
    EXPECT_TRUE(pages->BtnD2S->isEnabled());
    EXPECT_TRUE(form->BtnHrbPrt->isEnabled());

    pages->BtnD2S->click();
    Dataset& herbs = form->model().herbs().data();
    EXPECT_EQ(herbs.state(), Dataset::State::Edit);
    EXPECT_FALSE(pages->CheckDiagnos->isChecked());
    // The button writes the opposite of the diagnosis, scaled by its largest value: 511 becomes -1
    // and 100 becomes about -0.196.
    for (int x = 0; x < 72; ++x) EXPECT_DOUBLE_EQ(pages->editor().tapeValue(x), -d[x] / 511) << x;
    const ChartSeries* s3 = form->Chart2->model().findSeries(QStringLiteral("Series3"));
    EXPECT_DOUBLE_EQ(s3->y(71), pages->editor().tapeValue(71));

    ASSERT_TRUE(herbs.post());
    const std::vector<double> stored = form->model().herbs().currentVector();
    ASSERT_EQ(stored.size(), 73u);
    EXPECT_DOUBLE_EQ(stored[71], -d[71] / 511);
    // Posting a changed vector makes the ranking out of date: Series2 is emptied and printing goes
    // off, while the diagnosis itself stays drawn and selectable.
    EXPECT_EQ(form->Chart2->model().findSeries(QStringLiteral("Series2"))->count(), 0);
    EXPECT_FALSE(form->BtnHrbPrt->isEnabled());
    EXPECT_EQ(pages->Series4->count(), 73);
    EXPECT_TRUE(pages->CheckDiagnos->isEnabled());

    // During a solve the editors are off.
    form->BtnSolveClick();
    ASSERT_TRUE(form->model().jobRunning());
    EXPECT_FALSE(pages->BtnClrS->isEnabled());
    // The same mouse call would change a tape value; with a job running it must not even put the
    // dataset into Edit.
    pages->tapeMouse(3.5, 0.9, true);
    EXPECT_EQ(herbs.state(), Dataset::State::Browse);
    rig.scripted->complete(form->model().runId(), pinTable());
    ASSERT_TRUE(waitFor([&] { return !form->model().jobRunning(); }));
    EXPECT_TRUE(pages->BtnClrS->isEnabled());
    form->close();
    settle();
}

TEST(ReceptFormHerbs, PopupCommandsSwitchTheBaseAndTheSecondWindowCannotEdit) {
    HerbFormRig rig;
    QPointer<TReceptForm> form = rig.open();
    addHerb(form->model().herbs(), QStringLiteral("Аир"), std::vector<double>(72, 0.25));
    HerbExchangeMenu* menu = form->HerbMenu;
    ASSERT_TRUE(menu);
    QString next = rig.dir.path("herbs.txt");
    // next is captured by reference, so assigning it later redirects the dialogs without a new
    // callback.
    menu->chooseFile = [&](HerbExchangeMenu::Dialog, const QString&) { return next; };
    menu->ExportS->trigger();
    menu->AddImportS->trigger();
    EXPECT_EQ(form->model().herbs().path(), rig.dir.path("herbs.cds"));
    EXPECT_EQ(form->LabePathlHerb->text(), QDir::toNativeSeparators(rig.dir.path("herbs.cds")));
    // The import adds rows and does not merge by name: the one herb and its copy read back from
    // the text make 2.
    EXPECT_EQ(form->model().herbs().data().recordCount(), 2);
    EXPECT_TRUE(rig.warnings.isEmpty()) << rig.warnings.join('\n').toStdString();

    QPointer<TReceptForm> second = rig.open();
    EXPECT_TRUE(second->model().herbs().path() == rig.dir.path("herbs.cds"));
    // The first window still has this base open, so the second gets it for reading only and its
    // tape ignores the mouse.
    EXPECT_TRUE(second->model().herbs().readOnly());
    EXPECT_FALSE(second->HerbEditors->BtnClrS->isEnabled());
    second->HerbEditors->tapeMouse(3.5, 0.9, true);
    EXPECT_EQ(second->model().herbs().data().state(), Dataset::State::Browse);
    second->close();
    settle();

    // The grid's check button opens a base as well, so it has to be there to be clicked.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    QApplication::processEvents();
    auto* corner = form->RxDBGrid3->findChild<QAbstractButton*>();
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->isVisible());
    EXPECT_GE(corner->width(), 10);
    EXPECT_GE(corner->height(), 10);
    int asked = 0;
    menu->chooseFile = [&](HerbExchangeMenu::Dialog d, const QString&) {
        // The sum checks two things at once: 1 means a single call for the right dialog, 2 a
        // repeated call, and 100 or more a wrong dialog.
        asked += d == HerbExchangeMenu::Dialog::OpenDialog1 ? 1 : 100;
        return QString(); // cancelled
    };
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    menu->chooseFile = [&](HerbExchangeMenu::Dialog, const QString&) { return next; };

    next = rig.dir.path("Herb.cds");
    form->BtnPathHerb->click();
    EXPECT_EQ(form->model().herbs().path(), rig.dir.path("Herb.cds"));

    form->close();
    settle();
    // The window keeps the base it ended with and the dialogs' last files.
    QSettings ini(rig.dir.path("FormSetting.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("ReceptForm/OpenDialog1.FileName").toString(), rig.dir.path("Herb.cds"));
    EXPECT_EQ(ini.value("ReceptForm/SaveDialog1.FileName").toString(), rig.dir.path("herbs.txt"));
}
