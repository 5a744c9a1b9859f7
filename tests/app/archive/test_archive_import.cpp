// The older archive's import from the archive window, offscreen: the menu item, the progress
// panel, the step driver and what the window refuses while the import runs.
#include "app/archive/archiveform.h"
#include "platform/translations/languagemanager.h"
#include "support/olderarchivewriter.h"
#include "tests/app/archive/archive_window_fixture.h"

#include "core/wave/pulswavepacket.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives an archive window offscreen through the import of an older archive and checks labels, row
// counts and files on disk. Each test writes a source archive into its own folder, opens the
// window inside an MDI area, triggers the menu action and then pumps events until a label or the
// controller's running state reaches the point of interest. Assertions made between two pumps see
// the import paused, because its steps run from the event loop. writeOlder and openForm come
// before the trigger, and the accessors dereference the form pointer, which is null until openForm
// has run.
struct ImportFormFixture : ArchiveWindowFixture {
    TestDir older;
    QMdiArea area;
    TArhiveForm* form = nullptr;

    // The MDI area takes the form over, so the raw pointer only refers to it. The options keep a
    // pointer to the fixture's dialogs and a lambda that captures this; the fixture therefore has
    // to stay in place while the form lives. The area is a member of the derived struct and is
    // destroyed before the base's members, so the form goes first.
    TArhiveForm& openForm() {
        TArhiveForm::Options o;
        o.env.now = [this] { return clock; };
        o.env.femaleCorrection = [] { return false; };
        o.env.locale = [] { return QLocale(QLocale::Russian); };
        o.env.startFolder = folder;
        o.env.importStepMs = 0; // one registration per step, whatever the machine's speed
        o.dialogs = &dialogs;
        o.startDelayMs = 0;
        form = new TArhiveForm(o);
        QMdiSubWindow* sub = area.addSubWindow(form);
        area.resize(1100, 700);
        area.show();
        sub->show();
        QApplication::processEvents();
        return *form;
    }
    template <typename T> T* find(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
    // ASSERT_TRUE returns from this helper only, so a failed write is recorded but the calling
    // test goes on, with the dialog's answer left as it was. After a good write the fake file
    // dialog will answer with treg.cds from that folder.
    void writeOlder(const olderarchive::Archive& a) {
        QString error;
        ASSERT_TRUE(olderarchive::write(older.path(), a, &error)) << error.toStdString();
        dialogs.olderFile = older.path(QStringLiteral("treg.cds"));
    }
    ArchiveWindowController& controller() { return form->controller(); }
    ArchiveData& archive() { return form->controller().archive(); }
    Dataset& users() { return archive().UserDataSet; }
    Dataset& regs() { return archive().RegDataSet; }
    Dataset& pages() { return archive().HistoryDataSet; }
    // Lets the event loop run the import's steps, one pass at a time, until the condition
    // holds: the condition sees the window between two steps.
    bool runUntil(const std::function<bool()>& condition) {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            // Two minutes is the limit for an import that stalls; the caller gets false and its
            // ASSERT_TRUE ends the test instead of hanging it. The condition is tested before any
            // events are processed, so one that already holds lets no further step run.
            if (waited.elapsed() > 120000) return false;
            QApplication::processEvents();
        }
        return true;
    }
    QString regCount() { return find<QLabel>("LabelCountReg")->text(); }
};

// Registrations differ within a patient by xm, counted up from 10: three of them get 10, 11 and
// 12. The second name is the same for every patient, which is why the progress label is expected
// to read the surname followed by it.
olderarchive::Patient patient(const QString& name1, int registrations, int pages = 0) {
    olderarchive::Patient p;
    p.name1 = name1;
    p.name2 = QStringLiteral("Анна");
    for (int r = 0; r < registrations; ++r) {
        olderarchive::Registration reg;
        reg.xm = QString::number(10 + r);
        p.registrations.push_back(reg);
    }
    for (int g = 0; g < pages; ++g)
        p.pages.push_back({QStringLiteral("страница %1").arg(g), 44000.0 + g});
    return p;
}

// The row counts in the tests come from here: 3 patients, 2 + 0 + 3 = 5 registrations and 1 + 1 +
// 2 = 4 pages. The middle patient has a page but no registrations, so the import also has to get
// past an empty registration list.
olderarchive::Archive threePatients() {
    return {{patient(QStringLiteral("Алексеева"), 2, 1), patient(QStringLiteral("Борисова"), 0, 1),
             patient(QStringLiteral("Васильева"), 3, 2)}};
}

} // namespace

TEST(ArchiveImport, RunsFromTheMenuItemToTheEndThroughTheStepDriver) {
    ImportFormFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Давыдов")); });
    f.writeOlder(threePatients());
    TArhiveForm& form = f.openForm();
    auto* pages = f.find<QTabWidget>("PageControl1");
    // Starts away from the first tab, so that the later check on TabSheet1 proves the import
    // switched to it.
    pages->setCurrentIndex(1);
    // Qt's own checks of the models over the registrations and pages across the import.
    QAbstractItemModelTester regTester(f.find<QTableView>("DBRegGrid")->model(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester pageTester(f.find<QTableView>("DBHistoryGrid")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);

    auto* importButton = f.find<QAction>("ImportButton");
    ASSERT_TRUE(importButton->isEnabled());
    // The flag is already 1 while the file question is open, before any source has been chosen.
    f.dialogs.duringOlderFileQuestion = [&] { EXPECT_EQ(f.controller().importFlag(), 1); };
    importButton->trigger();
    EXPECT_EQ(f.dialogs.olderFileQuestions, 1);
    EXPECT_EQ(pages->currentWidget(), f.find<QWidget>("TabSheet1"));
    auto* panel = f.find<QGroupBox>("PanelImportGauge");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(f.find<QGroupBox>("GroupBoxExtra")->isHidden());
    EXPECT_EQ(f.find<QLabel>("LabelUser")->text(), QStringLiteral("...."));

    // Between two steps: the panel shows where the import stands.
    ASSERT_TRUE(f.runUntil([&] { return f.regCount() == QStringLiteral("50/2"); }));
    // Patient 1 of 3 gives 100 / 3, cut to 33, and registration 1 of 2 gives 50; the number after
    // the slash is the total.
    EXPECT_EQ(f.find<QLabel>("LabelCountUser")->text(), QStringLiteral("33/3"));
    EXPECT_EQ(f.find<QProgressBar>("GaugeUser")->value(), 33);
    EXPECT_EQ(f.find<QProgressBar>("GaugeReg")->value(), 50);
    EXPECT_EQ(f.find<QLabel>("LabelUser")->text(), QStringLiteral("Алексеева Анна"));
    EXPECT_EQ(f.controller().importFlag(), 1);
    // Paints each tab with the import half done. repaint draws at once and no events are pumped
    // here, so the import stays at the same step throughout.
    for (int i = 0; i < 3; ++i) {
        pages->setCurrentIndex(i);
        f.area.repaint();
    }
    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));

    EXPECT_EQ(f.controller().importFlag(), 0);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(f.find<QGroupBox>("GroupBoxExtra")->isHidden());
    EXPECT_EQ(f.regs().indexName(), QStringLiteral("DateIndex"));
    EXPECT_EQ(f.users().indexFieldNames(), QStringLiteral("NAME1;NAME2;NAME3"));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // One patient was there beforehand and three were imported. The 60 wave rows are 12 for each
    // of the 5 registrations.
    EXPECT_EQ(f.users().totalRowCount(), 4);
    EXPECT_EQ(f.regs().totalRowCount(), 5);
    EXPECT_EQ(f.archive().WaveDataSet.totalRowCount(), 60);
    EXPECT_EQ(f.pages().totalRowCount(), 4);

    // Nothing was written by the import itself; closing is the save point.
    {
        // A second archive object reads the folder afresh, so it sees what is on disk and not the
        // window's data in memory. Its scope ends before the form is closed and saves.
        ArchiveData onDisk;
        ASSERT_TRUE(onDisk.OpenArchive(f.folder));
        EXPECT_EQ(onDisk.UserDataSet.totalRowCount(), 1);
    }
    form.close();
    {
        ArchiveData onDisk;
        ASSERT_TRUE(onDisk.OpenArchive(f.folder));
        EXPECT_EQ(onDisk.UserDataSet.totalRowCount(), 4);
        EXPECT_EQ(onDisk.RegDataSet.totalRowCount(), 5);
        EXPECT_EQ(onDisk.WaveDataSet.totalRowCount(), 60);
    }
}

TEST(ArchiveImport, WhileItRunsTheArchiveRefusesWhatWouldChangeItsRegistrations) {
    ImportFormFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Давыдов")); });
    f.writeOlder(threePatients());
    TArhiveForm& form = f.openForm();
    // Taken after the window has opened, so a later difference could only come from something done
    // during the import.
    const QDateTime written = QFileInfo(f.folder + archive::kUserFile).lastModified();
    f.find<QAction>("ImportButton")->trigger();
    ASSERT_TRUE(f.runUntil([&] { return f.regCount() == QStringLiteral("100/2"); }));

    EXPECT_FALSE(form.FormCloseQuery(true));
    form.close();
    // A refused close must leave the window as it is, not minimised.
    EXPECT_FALSE(form.parentWidget()->isMinimized());
    const int users = f.users().totalRowCount();
    // Calls the handler directly, past the disabled button, to show that the controller itself
    // refuses.
    f.controller().AddPatientBtnClick();
    EXPECT_EQ(f.users().totalRowCount(), users);
    const ArchiveViewState s = f.controller().state();
    EXPECT_FALSE(s.addPatientEnabled || s.deleteEnabled || s.folderEnabled ||
                 s.fileImportEnabled || s.saveEnabled);
    EXPECT_TRUE(s.olderImportEnabled); // the second click stops
    TPulsWavePacket packet;
    EXPECT_EQ(form.SaveRecording(packet, f.users().field(u"ID").asInt(), 0, QString()).outcome,
              SaveOutcome::Refused);
    EXPECT_EQ(QFileInfo(f.folder + archive::kUserFile).lastModified(), written);

    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));
    // Once the import ends, the same commands must come back and closing must be allowed again.
    // saveEnabled is not part of this check.
    const ArchiveViewState after = f.controller().state();
    EXPECT_TRUE(after.addPatientEnabled && after.deleteEnabled && after.folderEnabled &&
                after.fileImportEnabled);
    EXPECT_TRUE(form.FormCloseQuery(true));
}

TEST(ArchiveImport, StopButtonEndsAtTheNextStepAndAReimportCompletesTheRest) {
    ImportFormFixture f;
    f.writeOlder(threePatients());
    f.openForm();
    f.find<QAction>("ImportButton")->trigger();
    ASSERT_TRUE(f.runUntil([&] { return f.regCount() == QStringLiteral("100/2"); }));
    QTest::mouseClick(f.find<QPushButton>("BtnStopImport"), Qt::LeftButton);
    // The click only asks for a stop: with no events pumped since, the flag is still 1.
    EXPECT_EQ(f.controller().importFlag(), 1) << "the job ends at its next step";
    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));
    EXPECT_EQ(f.controller().importFlag(), 0);
    EXPECT_TRUE(f.find<QGroupBox>("PanelImportGauge")->isHidden());
    // The archive started empty, so these rows are all from the import. The label already read
    // 100/2 when the stop came, yet only the first registration and its 12 wave rows are kept: the
    // label runs ahead of the stored data.
    EXPECT_EQ(f.users().totalRowCount(), 1);
    EXPECT_EQ(f.regs().totalRowCount(), 1);
    EXPECT_EQ(f.archive().WaveDataSet.totalRowCount(), 12);

    f.find<QAction>("ImportButton")->trigger();
    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));
    EXPECT_EQ(f.users().totalRowCount(), 3);
    // The patient found again still gets the registration that was missing: 1 kept plus 4 new
    // makes 5, without duplicating the first.
    EXPECT_EQ(f.regs().totalRowCount(), 5);
    EXPECT_EQ(f.archive().WaveDataSet.totalRowCount(), 60);
    // The first patient was found the second time: its page never came.
    EXPECT_EQ(f.pages().totalRowCount(), 3);
}

TEST(ArchiveImport, CancelledDialogMissingFilesAndErrorsLeaveTheIdleState) {
    ImportFormFixture f;
    olderarchive::Archive a = threePatients();
    // This value makes the import fail at the third patient's second registration, after others
    // have already gone in.
    a.patients[2].registrations[1].xh = QStringLiteral("25");
    f.writeOlder(a);
    f.openForm();
    auto* importButton = f.find<QAction>("ImportButton");

    const QString chosen = f.dialogs.olderFile;
    // An empty file name is how the fake dialog reports a cancelled choice. It must end quietly:
    // no error, no rows and the flag back at 0.
    f.dialogs.olderFile.clear();
    importButton->trigger();
    EXPECT_EQ(f.controller().importFlag(), 0);
    EXPECT_FALSE(f.controller().importRunning());
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    EXPECT_EQ(f.users().totalRowCount(), 0);

    TestDir empty;
    f.dialogs.olderFile = empty.path(QStringLiteral("x.cds"));
    importButton->trigger();
    // No events are pumped between the trigger and this check, so missing files have to be
    // reported within the click itself, before any step. The size is asserted first because the
    // next lines index the list.
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].startsWith(QStringLiteral("DB file not found: ")));
    EXPECT_EQ(f.dialogs.errors[0].count(QLatin1Char('\n')), 3);
    EXPECT_EQ(f.controller().importFlag(), 0);
    EXPECT_TRUE(f.find<QGroupBox>("PanelImportGauge")->isHidden());

    f.dialogs.olderFile = chosen;
    importButton->trigger();
    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));
    ASSERT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("treg.cds")));
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("XH")));
    EXPECT_EQ(f.controller().importFlag(), 0);
    EXPECT_TRUE(f.find<QGroupBox>("PanelImportGauge")->isHidden());
    // Rows stored before the failure stay: 2 from the first patient, none from the second and 1
    // from the third. The failing registration is not among them.
    EXPECT_EQ(f.regs().totalRowCount(), 3);
    EXPECT_TRUE(f.form->FormCloseQuery(true));
}

TEST(ArchiveImport, TextsFollowALanguageSwitchInTheMiddleOfAnImport) {
    // Screenshots are saved only when this variable is set; otherwise the test checks texts alone.
    const QString out = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
    ImportFormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Давыдов"), QStringLiteral("Олег"));
        addRegistration(a, dayOf(2026, 11, 20, 10, 15));
    });
    f.writeOlder(olderarchive::synthetic(12, 40, 480, 6));
    f.openForm();
    f.find<QAction>("ImportButton")->trigger();
    // The fifth of 12 patients gives 500 / 12 = 41.67, cut to 41. This leaves seven patients to
    // go, since each processEvents call below may also advance the import.
    ASSERT_TRUE(f.runUntil([&] { return f.find<QLabel>("LabelCountUser")->text().startsWith("41/"); }));

    // Reads the widgets anew on each call, so one lambda serves every language.
    auto texts = [&] {
        return QStringList{f.find<QGroupBox>("PanelImportGauge")->title(),
                           f.find<QPushButton>("BtnStopImport")->text(),
                           f.find<QAction>("ImportButton")->text()};
    };
    const QStringList russian{"Импорт данных", "Остановить", "Импорт архива из ВЕЗ V3"};
    EXPECT_EQ(texts(), russian);
    if (!out.isEmpty()) f.area.grab().save(QDir(out).filePath("archive_import_ru.png"));
    {
        // The manager lives only in this block. Russian is restored before it is destroyed, and
        // the texts are compared once more afterwards.
        LanguageManager languages;
        languages.setActiveLanguage(LanguageManager::English);
        QApplication::processEvents();
        EXPECT_EQ(texts(), (QStringList{"Data import", "Stop", "Import archive from VEZ V3"}));
        EXPECT_EQ(QCoreApplication::translate("OlderArchiveImport", "DB file not found: "),
                  QStringLiteral("DB file not found: "));
        EXPECT_EQ(QCoreApplication::translate("QtArchiveDialogs",
                                              "Выберите файл  данных ВЕЗ v3. для импорта"),
                  QStringLiteral("Select a VEZ v3 data file to import"));
        if (!out.isEmpty()) f.area.grab().save(QDir(out).filePath("archive_import_en.png"));
        languages.setActiveLanguage(LanguageManager::Chinese);
        QApplication::processEvents();
        EXPECT_NE(texts(), russian);
        if (!out.isEmpty()) f.area.grab().save(QDir(out).filePath("archive_import_zh_CN.png"));
        languages.setActiveLanguage(LanguageManager::Russian);
        QApplication::processEvents();
    }
    EXPECT_EQ(texts(), russian);
    // Shows that the switches really happened in mid-import; had it finished earlier, the checks
    // above would prove less.
    EXPECT_TRUE(f.controller().importRunning());
    ASSERT_TRUE(f.runUntil([&] { return !f.controller().importRunning(); }));
    EXPECT_TRUE(f.dialogs.errors.isEmpty()) << f.dialogs.errors.join('\n').toStdString();
    // The 12 imported patients plus the one prepared at the start.
    EXPECT_EQ(f.users().totalRowCount(), 13);
}
