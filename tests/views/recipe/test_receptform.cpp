/*
 * Drives the recipe window through whole sessions on a temporary herb base and checks what the
 * user and the disk would see. A rig supplies the settings the window needs, open() shows it and
 * waits for the base, and synthetic herbs are posted into its dataset. A solve then runs either on
 * the real engine, with its queued tasks pumped by hand, or on a scripted engine that ends when
 * the test says so. Results are read back from the dataset, grid, chart, report and file hash. A
 * session ends with close() and then settle(), because the window points into the rig and must be
 * gone before the rig is destroyed.
 */
#include "core/system/mainthreadposter.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/numberedit.h"
#include "support/eventwait.h"
#include "support/textsweep.h"
#include "tests/support/contentchecks.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/views/recipe/recipe_fixture.h"
#include "views/recipe/receptform.h"
#include "views/recipe/recipegridmodel.h"
#include "views/recipe/recipereport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, which differs from any 32-byte SHA-256
// digest. Comparing with a hash taken earlier from a readable file therefore also fails when the
// file has disappeared.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// processEvents() called outside a running event loop leaves deferred deletions queued, so they
// are sent explicitly. Without the second call a closed window would still exist and the isNull()
// checks after close() would fail.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Eight synthetic herbs: scaled copies of a pattern (the diagnosis when given) and its
// opposite, mixed with different amounts of an unrelated wave.
void addSyntheticHerbs(HerbDataSet& herbs, const std::vector<double>& diagnosis = {}) {
    Dataset& ds = herbs.data();
    // The largest magnitude scales the diagnosis into -1..1: with values 10 and -40, m is 40 and
    // they become 0.25 and -1.
    double m = 0;
    for (double d : diagnosis) m = std::max(m, std::fabs(d));
    for (int h = 0; h < 8; ++h) {
        std::vector<double> v(72);
        for (int i = 0; i < 72; ++i) {
            // The sine stands in when no diagnosis of 72 values is given or when it is all zeros;
            // the m > 0 test also keeps the division from running on zero.
            const double pattern = diagnosis.size() == 72 && m > 0 ? diagnosis[std::size_t(i)] / m
                                                                   : std::sin(0.37 * i + 0.2);
            // The factor h + 1 gives each herb its own wave frequency, so the herbs do not share
            // one noise.
            const double noise = std::cos(1.3 * i * (h + 1));
            // Herb 0 has weight -1 and no noise, so it is the exact mirror of the pattern; herb 1
            // follows it with a little noise, and herb 4 is nearly pure noise. The sum can leave
            // the range: herb 3 with pattern 1 and noise 1 gives 0.5 + 0.8 = 1.3, which the clamp
            // cuts to 1.
            const double weights[8] = {-1, 1, -0.6, 0.5, -0.1, 0.05, -0.3, 0.8};
            const double mix[8] = {0, 0.2, 0.5, 0.8, 1, 0.6, 0.4, 0.1};
            v[std::size_t(i)] = std::clamp(weights[h] * pattern + mix[h] * noise, -1.0, 1.0);
        }
        // A failed ASSERT in this helper returns from the helper only, and the calling test goes
        // on with fewer herbs. The fields and the vector have to be set between append() and
        // post(), while the new row is the current one.
        ASSERT_TRUE(ds.append());
        ds.field(HerbDataSet::NAME).setString(QStringLiteral("Herb %1").arg(QChar('A' + h)));
        ds.field(HerbDataSet::NAME_FULL).setString(QStringLiteral("Synthetic herb %1").arg(h + 1));
        ds.field(HerbDataSet::PARTS).setString(QStringLiteral("root"));
        // A taste of two words wraps in the printed list as a long note does.
        ds.field(HerbDataSet::TASTE).setString(h % 2 ? QStringLiteral("острый, сладкий") : QStringLiteral("bitter"));
        ds.field(HerbDataSet::TEMP).setString(QStringLiteral("cool"));
        ds.field(HerbDataSet::CINDICATIONS)
            .setString(QStringLiteral("A long note that does not fit into its column of the "
                                      "printed list and continues on the next band rows %1.")
                           .arg(h));
        // The vector goes into the row just appended, so this call must come before post() closes
        // the row.
        herbs.setCurrentVector(v);
        ASSERT_TRUE(ds.post());
    }
}

// A window rig: fixture archive, cell tables, a base folder and either the real engine
// (through a drained poster) or a scripted one.
struct FormRig {
    RecipeArchive archive;
    // Declared before tables, whose initialiser already calls dir.path(); members are built in
    // declaration order.
    TestDir dir;
    TTabChange tables{dir.path()};
    TaskQueuePoster poster;
    FakeMainWindowLink main;
    WindowRegistry registry;
    // Holds pointers to the other members and lambdas over this, so a rig must stay in place and
    // outlive each window opened from it.
    RecipeWindowContext ctx;
    // Not owned: the engine belongs to whoever called makeEngine. It stays null until an engine is
    // made, points at the latest one when several windows are open, and must not be used once that
    // engine's owner is gone.
    ScriptedRecipeEngine* scripted = nullptr;
    QStringList warnings;
    // The reply given to every question the window asks; a test changes it between two close()
    // calls to play both answers.
    bool answer = true;
    int questions = 0;

    // With scriptedEngine false, makeEngine keeps the context's default and the real engine is
    // used. The true variant suits tests that need to decide when, or whether, a job ends.
    explicit FormRig(bool scriptedEngine = false) {
        loadCells(tables);
        ctx.main = &main;
        ctx.registry = &registry;
        ctx.archive = [this] { return &archive.a; };
        ctx.tables = &tables;
        // The cells were put into tables by loadCells() above, so the window is told not to load
        // them itself.
        ctx.loadTables = false;
        ctx.poster = &poster;
        ctx.iniPath = dir.path("FormSetting.ini");
        ctx.programFolder = dir.path();
        ctx.openDelayMs = 0;
        // Preview, warnings and questions are replaced by plain functions, so no dialog can stop
        // the test waiting for a user.
        ctx.preview = [](Report&, QWidget*) {};
        ctx.warn = [this](QWidget*, const QString& text) { warnings << text; };
        ctx.ask = [this](QWidget*, const QString&) {
            ++questions;
            return answer;
        };
        if (scriptedEngine)
            ctx.makeEngine = [this] {
                auto e = std::make_unique<ScriptedRecipeEngine>();
                scripted = e.get();
                return e;
            };
    }
    // Opening finishes asynchronously, so the call pumps events until the herb base is open, for
    // at most 30 seconds. Callers keep the result in a QPointer, which turns null when the closed
    // window is deleted.
    TReceptForm* open() {
        auto* form = new TReceptForm(ctx);
        form->show();
        waitFor([form] { return form->model().herbs().isOpen(); }, 30000);
        return form;
    }
    // The engine's tasks wait in the rig's queue and run only when this thread takes them, so the
    // loop alternates between the queue and Qt's events. Waiting without runOne() would leave the
    // job hanging until the deadline. The last drain delivers what was queued as the job ended.
    void solveReal(TReceptForm* form) {
        form->BtnSolve->click();
        QDeadlineTimer deadline(120000);
        while (form->model().jobRunning() && !deadline.hasExpired()) {
            poster.runOne(20);
            QCoreApplication::processEvents();
        }
        poster.drain();
        QCoreApplication::processEvents();
    }
    // The window finds this file by itself through ctx.programFolder when no usable path is
    // stored.
    QString base() const { return dir.path("Herb.cds"); }
};

// The full path on the real engine: diagnosis, ranking, colours, filter and report. It needs two
// solves, because the herbs are built from the diagnosis that the first one yields.
TEST(ReceptForm, SolvesWithTheRealEngineRanksColoursAndFiltersTheList) {
    FormRig rig;
    QPointer<TReceptForm> form = rig.open();
    ASSERT_TRUE(form);
    EXPECT_EQ(rig.registry.ReceptForm, form.data());
    EXPECT_EQ(form->windowTitle(), "Рецепт:Иванов Иван П. - 17.12.2026 10:15:30");
    EXPECT_EQ(form->LabePathlHerb->text(), QDir::toNativeSeparators(rig.base()));
    EXPECT_TRUE(QFile::exists(rig.base()));
    EXPECT_TRUE(form->HerbNavigator->isEnabled());
    // There is nothing to print before a ranking exists; the same button is expected to be enabled
    // after the second solve.
    EXPECT_FALSE(form->BtnHrbPrt->isEnabled());
    // A first solve on the empty base gives the diagnosis the herbs are made from.
    rig.solveReal(form);
    ASSERT_TRUE(form->model().hasDiagnosis()) << rig.warnings.join('\n').toStdString();
    addSyntheticHerbs(form->model().herbs(), form->model().diagnosis());

    form->BtnSolveDClick();
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
    // The job may start only after some events have run, so its start is awaited. The loop below
    // is written out instead of calling solveReal() so that the locked controls can be checked
    // while the job is still running.
    ASSERT_TRUE(waitFor([&] { return form->model().jobRunning(); }));
    EXPECT_FALSE(form->BtnSolve->isEnabled());
    EXPECT_FALSE(form->DBRegGrid->isEnabled());
    EXPECT_FALSE(form->HerbNavigator->isEnabled());
    QDeadlineTimer deadline(120000);
    while (form->model().jobRunning() && !deadline.hasExpired()) {
        rig.poster.runOne(20);
        QCoreApplication::processEvents();
    }
    // Separates a job that ran past the deadline from one that ended without a diagnosis, which
    // the next line checks.
    ASSERT_FALSE(form->model().jobRunning());
    ASSERT_TRUE(form->model().hasDiagnosis()) << rig.warnings.join('\n').toStdString();

    const ChartModel& chart = form->Chart2->model();
    const ChartSeries* s2 = chart.findSeries(QStringLiteral("Series2"));
    // One point more than the 72 values of a vector: index 72 is an extra last point held at zero.
    ASSERT_EQ(s2->count(), 73);
    EXPECT_EQ(s2->y(72), 0.0);
    // The range keeps room past the largest value.
    EXPECT_DOUBLE_EQ(chart.axis(AxisId::Left).maximum, form->model().diagnosisRange() * 1.1);
    EXPECT_EQ(chart.findSeries(QStringLiteral("Series12"))->count(), 73);
    EXPECT_TRUE(form->CheckKorrIndex->isChecked());
    EXPECT_TRUE(form->BtnHrbPrt->isEnabled());
    EXPECT_TRUE(form->HerbNavigator->isEnabled());

    // Kr descending, coloured by the band.
    Dataset& herbs = form->model().herbs().data();
    ASSERT_EQ(herbs.recordCount(), 8);
    // Compares the seven neighbouring pairs in view order, which is the order the grid shows;
    // equal values are allowed.
    for (int i = 1; i < 8; ++i)
        EXPECT_GE(herbs.viewRow(i - 1).asDouble(HerbDataSet::Kr), herbs.viewRow(i).asDouble(HerbDataSet::Kr));
    // Makes sure the first row lies above the band of 20, since the green expected next depends on
    // it. The last row has the smallest Kr and is expected in blue.
    EXPECT_GT(herbs.viewRow(0).asDouble(HerbDataSet::Kr), 20);
    EXPECT_EQ(form->gridModel->data(form->gridModel->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(192, 220, 192));
    EXPECT_EQ(form->gridModel->data(form->gridModel->index(7, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(166, 202, 240));
    EXPECT_EQ(form->gridModel->data(form->gridModel->index(0, 3), Qt::DisplayRole).toString(),
              QString::fromStdString(numtext::formatFixed(herbs.viewRow(0).asDouble(HerbDataSet::Kr), 2)));

    // The filter works on the magnitude: a Kr of -45 stays and one of 12 goes. recordCount()
    // counts the filtered rows, so the loop visits just the visible ones. The herbs with pattern
    // weights -0.1 and 0.05 are there to fall inside the band, which is why fewer than 8 rows must
    // remain.
    form->CheckGrayLevel->click();
    EXPECT_TRUE(herbs.filtered());
    for (int i = 0; i < herbs.recordCount(); ++i)
        EXPECT_GT(std::fabs(herbs.viewRow(i).asDouble(HerbDataSet::Kr)), 20);
    EXPECT_LT(herbs.recordCount(), 8);

    // The report follows the grid's rows and carries the label texts.
    Report report;
    std::unique_ptr<RecipeHerbSource> source;
    // The row source comes back through the second argument, so the printed rows can be read
    // directly and compared with the filtered grid.
    form->FillReport(report, &source);
    EXPECT_EQ(report.findMemo("UserCaption")->text(), "Сеанс: Иванов Иван П. 17.12.2026 10:15:30");
    EXPECT_EQ(report.findMemo("Memo2")->text(), "Расчет корреляции ресурсов");
    EXPECT_EQ(report.findMemo("Memo14")->text(), rig.main.state.Caption0 + " - Подбор ресурсов по данным КРВ");
    const std::pair<const char*, const char*> labels[] = {
        {"Memo7", "Диагноз из записи:"}, {"Memo25", "Ресурс рецепта:"}, {"Memo17", "Ост.деформ.%"},
        {"Memo20", "Корреляция.%"},     {"Memo21", "Навеска,%"},       {"Memo23", "Показания +.%"},
        {"Memo24", "Показания -,%"},    {"Memo26", "Примечание:"},     {"Memo33", "Применяют:"},
        {"Memo29", "Характер:"},        {"Memo31", "Вкус:"}};
    for (auto [name, text] : labels) EXPECT_EQ(report.findMemo(name)->text(), QString::fromUtf8(text)) << name;
    QStringList printedNames;
    for (const auto& row : source->rows()) printedNames << row[0];
    QStringList shown;
    // Read through viewRow() so that both lists have the same order and the same filter; a report
    // that printed the whole base would differ here.
    for (int i = 0; i < herbs.recordCount(); ++i) shown << herbs.viewRow(i).asString(HerbDataSet::NAME);
    EXPECT_EQ(printedNames, shown); // one row per herb: the long notes wrap inside their cells

    // The ranking was saved.
    EXPECT_FALSE(form->model().herbs().hasUnsavedChanges());
    form->close();
    settle();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(rig.registry.ReceptForm.isNull());
}

// The first window to open the base holds it for writing. A second one gets it read-only: it may
// rank its copy, but the file must keep its bytes.
TEST(ReceptForm, ASecondWindowOnTheSameBaseRanksInMemoryAndNeverSaves) {
    FormRig rig(true);
    QPointer<TReceptForm> a = rig.open();
    addSyntheticHerbs(a->model().herbs());
    // Taken after the herbs are posted and before the second window opens, so any later change to
    // the file shows up as a different hash.
    const QByteArray saved = fileHash(rig.base());

    QPointer<TReceptForm> b = rig.open();
    // The registry follows the window opened last, although the first one is still open.
    EXPECT_EQ(rig.registry.ReceptForm, b.data());
    EXPECT_TRUE(b->model().herbs().readOnly());
    EXPECT_FALSE(b->LabelHerbNotice->isHidden());
    EXPECT_TRUE(b->LabelHerbNotice->text().startsWith("База ресурсов ")) << b->LabelHerbNotice->text().toStdString();
    EXPECT_FALSE(b->HerbNavigator->isEnabled());
    EXPECT_FALSE(b->herbEdits[0]->isEnabled());
    b->BtnSolveClick();
    // The scripted job ends only through this call, and it is completed under the run number of
    // window b. The wait lets the window take in the result.
    rig.scripted->complete(b->model().runId(), pinTable());
    ASSERT_TRUE(waitFor([&] { return !b->model().jobRunning(); }));
    // The ranking order is in force although the base is read-only; the hash check after closing
    // shows that it stayed in memory.
    EXPECT_EQ(b->model().herbs().data().indexName(), "Korr");
    EXPECT_TRUE(b->BtnHrbPrt->isEnabled());
    b->close();
    settle();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(fileHash(rig.base()), saved);

    // After A closes a new window holds the base and sees A's herbs.
    a->close();
    settle();
    QPointer<TReceptForm> c = rig.open();
    EXPECT_FALSE(c->model().herbs().readOnly());
    EXPECT_EQ(c->model().herbs().data().recordCount(), 8);
    EXPECT_TRUE(c->HerbNavigator->isEnabled());
    c->close();
    settle();
}

// The scripted engine is never told to complete, so the job is certain to be running when the
// window closes.
TEST(ReceptForm, ClosingDuringAJobClosesAtOnceAndLeavesTheBase) {
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    addSyntheticHerbs(form->model().herbs());
    const QByteArray saved = fileHash(rig.base());
    form->BtnSolveClick();
    ASSERT_TRUE(form->model().jobRunning());
    // overrideCursor() returns null when no override is set, so that case is read as the arrow and
    // fails the comparison instead of crashing.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WaitCursor);
    ScriptedRecipeEngine* engine = rig.scripted;
    const int run = form->model().runId();
    form->close();
    settle();
    EXPECT_TRUE(form.isNull());
    // The override cursor belongs to the whole application; one left behind would outlive the
    // window and show in later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(fileHash(rig.base()), saved);
    (void)engine;
    (void)run;
}

TEST(ReceptForm, AFailedSaveAsksBeforeClosing) {
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    // The base file becomes a folder: every save fails.
    ASSERT_TRUE(QFile::remove(rig.base()));
    // A folder under the base's name cannot be opened for writing as a file, so the failure does
    // not depend on access rights. The file must be removed first for mkdir to succeed.
    ASSERT_TRUE(QDir(rig.dir.path()).mkdir("Herb.cds"));
    // post() still succeeds on the rows in memory; the failed write reaches the test as a warning,
    // and the unsaved herbs are what the window asks about on closing.
    addSyntheticHerbs(form->model().herbs());
    ASSERT_FALSE(rig.warnings.isEmpty());
    EXPECT_TRUE(rig.warnings.last().startsWith("Не удается записать файл ")) << rig.warnings.last().toStdString();
    rig.answer = false;
    form->close();
    settle();
    // An ASSERT, since the lines below use the window again: after the answer false it must still
    // exist.
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(rig.questions, 1);
    rig.answer = true;
    form->close();
    settle();
    EXPECT_TRUE(form.isNull());
    // Each attempt to close asks once, so the two attempts give a total of 2.
    EXPECT_EQ(rig.questions, 2);
}

// Every page of a ranked base and the report show all of their content, in each language.
TEST(ReceptForm, PagesAndReportShowAllTheirContentInEachLanguage) {
    // Declared before the rig, so it is destroyed after it and the languages stay available for as
    // long as the window exists.
    LanguageManager languages;
    FormRig rig;
    QPointer<TReceptForm> form = rig.open();
    ASSERT_TRUE(form);
    rig.solveReal(form);
    ASSERT_TRUE(form->model().hasDiagnosis()) << rig.warnings.join('\n').toStdString();
    addSyntheticHerbs(form->model().herbs(), form->model().diagnosis());
    // The first solve supplied the diagnosis for the herbs; this one ranks them, so the pages and
    // the report have content to check.
    rig.solveReal(form);
    ASSERT_TRUE(form->model().hasDiagnosis());
    QStringList problems;
    contentcheck::forEachLanguage(languages, [&](int, const QString& tag) {
        for (int page = 0; page < form->PageControl1->count(); ++page) {
            // A page has to be the current one and laid out before its contents can be measured,
            // hence the switch and the settling before each check.
            form->PageControl1->setCurrentIndex(page);
            contentcheck::settle();
            for (const QString& line : contentcheck::window(*form, QStringLiteral("recipe_%1_p%2").arg(tag).arg(page)))
                problems << QStringLiteral("%1 page %2: ").arg(tag).arg(page) + line;
        }
        Report report;
        std::unique_ptr<RecipeHerbSource> source;
        form->FillReport(report, &source);
        problems << contentcheck::report(report, QStringLiteral("recipe_report_") + tag);
    });
    // Problems from every language and page are gathered first, so one run reports them together
    // instead of stopping at the first.
    EXPECT_NO_CONTENT_PROBLEMS(problems);
    form->close();
    settle();
}

TEST(ReceptForm, TextsFollowALiveLanguageSwitch) {
    LanguageManager languages;
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    // Russian comes last, so switching back is covered as well as switching away.
    struct Step {
        int language;
        const char* caption;
        const char* tab;
        const char* band;
        const char* label9;
    } steps[] = {
        {2, "Recipe:", "Correlation", "Grey zone", "Gall bladder - Wind D="},
        {3, "处方：", "相关性", "灰区", "胆 - 风 D="},
        {1, "Рецепт:", "Корреляция", "Серая зона", "Желчный пуз. - Ветер D="},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.language);
        languages.setActiveLanguage(s.language);
        settle();
        EXPECT_TRUE(form->windowTitle().startsWith(QString::fromUtf8(s.caption)))
            << form->windowTitle().toStdString();
        EXPECT_EQ(form->PageControl1->tabText(2), QString::fromUtf8(s.tab));
        EXPECT_EQ(form->CheckGrayLevel->text(), QString::fromUtf8(s.band));
        // Only the beginning is compared, because a value may follow the "D=".
        EXPECT_TRUE(form->Label9->text().startsWith(QString::fromUtf8(s.label9)));
    }
    form->close();
    settle();
}

// The herb grids name their columns in words of the interface language, never by the
// base's field names; the organ columns by the organs.
TEST(ReceptForm, GridCaptionsAreWordsInEachLanguage) {
    LanguageManager languages;
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    // Asks the model for the caption, so the full text is compared even where the column is too
    // narrow to show it.
    auto header = [](QTableView* v, int column) {
        return v->model()->headerData(column, Qt::Horizontal).toString();
    };
    struct Step {
        int language;
        const char* list;
        const char* full;
        const char* liver;
        const char* threeCavities;
    } steps[] = {
        {1, "Список ресурсов", "Полное название", "Печень", "Три полости"},
        {2, "Herb list", "Full name", "Liver", nullptr},
        {3, "药材列表", "全称", "肝", nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.language);
        languages.setActiveLanguage(s.language);
        settle();
        for (QTableView* grid : {form->RxDBGrid3, form->GridRecept}) {
            EXPECT_EQ(header(grid, 0), QString::fromUtf8(s.list));
            EXPECT_EQ(header(grid, 1), QString::fromUtf8(s.full));
        }
        EXPECT_EQ(header(form->GridRecept, 10), QString::fromUtf8(s.liver));
        // A null entry means the caption is not checked in that language; without the guard it
        // would be compared as an empty string.
        if (s.threeCavities) {
            EXPECT_EQ(header(form->GridRecept, 21), QString::fromUtf8(s.threeCavities));
        }
    }
    form->close();
    settle();
}

// Every text of the window and its herb editors in each language: no Russian left in
// English or Chinese but the product names, and no raw field name of the herb base. With
// PULSE_SCREENSHOT_DIR set the window is saved in each language.
TEST(ReceptForm, NoUntranslatedTextInAnyLanguage) {
    LanguageManager languages;
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    // The names are taken from the live datasets, so a field added to one of them is searched for
    // without changing this test.
    const QStringList fields = textsweep::fieldNamesOf(
        {&form->model().herbs().data(), &rig.archive.a.UserDataSet, &rig.archive.a.RegDataSet});
    const QString out = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
    form->resize(1100, 760);
    for (int language : {1, 2, 3}) {
        languages.setActiveLanguage(language);
        settle();
        const QString suffix = language == 1   ? QStringLiteral("ru")
                               : language == 2 ? QStringLiteral("en")
                                               : QStringLiteral("zh_CN");
        for (int page : {1, 2}) { // the herbs with their editors, the correlation grid
            form->PageControl1->setCurrentIndex(page);
            settle();
            if (!out.isEmpty())
                form->grab().save(QDir(out).filePath(
                    QStringLiteral("recipe_page%1_%2.png").arg(page).arg(suffix)));
        }
        // The patient's name comes from the fixture's data and is not translated, so it is passed
        // as an exception; otherwise it would count as leftover Russian.
        const QStringList stray =
            textsweep::stray(form, language, fields, {QStringLiteral("Иванов Иван П.")});
        EXPECT_TRUE(stray.isEmpty()) << language << "\n"
                                     << stray.join(QLatin1Char('\n')).toStdString();
    }
    // Returns to Russian before closing, so the window does not close in the language of the last
    // pass.
    languages.setActiveLanguage(1);
    form->close();
    settle();
}

TEST(ReceptForm, StoredSettingsAreCheckedWhenRead) {
    struct Case {
        const char* stored;
        // The level expected after reading: 35.5 and -40 are taken as stored, while 250 and the
        // text that is no number both give 20.
        double level;
    } cases[] = {{"35.5", 35.5}, {"-40", -40}, {"250", 20}, {"abc", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        FormRig rig(true);
        {
            // The inner block destroys the QSettings object, which writes the values to disk
            // before the window opens and reads them.
            QSettings ini(rig.ctx.iniPath, QSettings::IniFormat);
            ini.setValue("ReceptForm/EditGrayLevel.Value", c.stored);
            // The stored path leads to a file that does not exist, so the window must fall back to
            // the base in the program folder, as checked below.
            ini.setValue("ReceptForm/LabePathlHerb.Caption", rig.dir.path("missing/Other.cds"));
        }
        QPointer<TReceptForm> form = rig.open();
        EXPECT_DOUBLE_EQ(form->EditGrayLevel->value(), c.level);
        EXPECT_EQ(form->model().herbs().path(), rig.base());
        form->close();
        settle();
    }
}

// The list's height is kept across a session that never showed its page: a splitter not
// laid out has no sizes, and storing them would leave a zero height behind.
TEST(ReceptForm, AListHeightSurvivesASessionThatNeverShowedItsPage) {
    for (const char* stored : {"", "260"}) {
        SCOPED_TRACE(stored);
        FormRig rig(true);
        // The entry is written only when there is a height to store; in the other pass the window
        // must come up with a height of its own.
        if (*stored) {
            QSettings ini(rig.ctx.iniPath, QSettings::IniFormat);
            ini.setValue("ReceptForm/Panel15.Height", stored);
        }
        QPointer<TReceptForm> form = rig.open();
        // Guards the premise: if the panel were visible, the splitter would have real sizes and
        // the test would prove nothing.
        ASSERT_FALSE(form->findChild<QWidget*>(QStringLiteral("Panel15"))->isVisible());
        form->close();
        settle();
        // Opened after the window is gone, so it reads what closing left in the file.
        QSettings ini(rig.ctx.iniPath, QSettings::IniFormat);
        const int height = ini.value("ReceptForm/Panel15.Height").toInt();
        if (*stored)
            EXPECT_EQ(height, 260);
        else
            EXPECT_GT(height, 0);
    }
}

} // namespace

// At the window's own size every column title of both herb grids shows whole, in each
// language; the English captions start with a capital.
TEST(ReceptForm, GridTitlesAreWholeAtTheDefaultSize) {
    LanguageManager languages;
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    ASSERT_TRUE(form);
    contentcheck::forEachLanguage(languages, [&](int language, const QString& tag) {
        for (QTableView* grid : {form->GridRecept, form->RxDBGrid3}) {
            const QHeaderView* header = grid->horizontalHeader();
            // The style pads a header title on both sides, so the margin counts twice: a title 80
            // pixels wide with a margin of 4 needs a section of at least 88.
            const int margin = grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int c = 0; c < header->count(); ++c) {
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(title) + 2 * margin)
                    << tag.toStdString() << " " << grid->objectName().toStdString() << " \"" << title.toStdString() << "\"";
            }
        }
        if (language == LanguageManager::English) {
            QStringList captions;
            for (QLabel* l : form->findChildren<QLabel*>()) captions << l->text();
            EXPECT_TRUE(captions.contains(QStringLiteral("Full name of the herb")));
        }
    });
    form->close();
    settle();
}

// The printed list has one row per herb: a text longer than its column breaks into lines
// inside its own cell, never into a row that would read as a blank herb.
TEST(ReceptForm, TheReportPrintsOneRowPerHerbWithWrappedTextsInTheirCells) {
    FormRig rig(true);
    QPointer<TReceptForm> form = rig.open();
    ASSERT_TRUE(form);
    addSyntheticHerbs(form->model().herbs());
    const Dataset& herbs = form->model().herbs().data();
    RecipeHerbSource source(herbs);
    ASSERT_EQ(source.rowCount(), herbs.recordCount());
    // Columns are looked up by field name, so reordering the printed columns does not break the
    // checks.
    const int taste = int(RecipeHerbSource::fields().indexOf(QStringLiteral("TASTE")));
    const int note = int(RecipeHerbSource::fields().indexOf(QStringLiteral("CINDICATIONS")));
    int wrappedTastes = 0;
    for (const std::vector<QString>& row : source.rows()) {
        EXPECT_FALSE(row.front().isEmpty());
        // The two-word taste breaks at its space, and the helper gives it to odd values of h only,
        // that is to 4 of the 8 herbs.
        if (row[std::size_t(taste)] == QStringLiteral("острый,\nсладкий")) ++wrappedTastes;
        // Two line breaks mean the note takes three lines in its cell. The number at its end is a
        // single digit for each herb, so the text length is the same in every row.
        EXPECT_EQ(row[std::size_t(note)].count(QLatin1Char('\n')), 2) << row[std::size_t(note)].toStdString();
    }
    EXPECT_EQ(wrappedTastes, 4);
    form->close();
    settle();
}
