// The archive window offscreen, on a small archive in a temporary folder.
#include "app/archive/archiveform.h"
#include "app/archive/archivegridmodel.h"
#include "app/archive/archivewindow.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/datebox.h"
#include "support/textsweep.h"
#include "tests/support/contentchecks.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/app/archive/archive_window_fixture.h"

#include "core/wave/pulswavepacket.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QSettings>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

// Drives the archive window through GoogleTest on an offscreen MDI area, with a temporary archive
// folder and settings file behind it. A test usually fills the archive with prepare, opens the
// window with openForm, lets pump run the queued start work, and then reads widgets by object name
// or data sets through the controller. Preparation comes before opening, because the window loads
// what is on disk at that moment. The fixture shares its clock, locale, folder, settings file and
// scripted dialogs with the form, so opening a second form on one fixture acts as a restart. Other
// tests cover painting, focus, language switching, stored geometry and the path through the window
// registry.
struct FormFixture : ArchiveWindowFixture {
    // Owns the subwindows, and through them the forms, so a form a test leaves open goes when the
    // area is destroyed.
    QMdiArea area;
    // Points at the form opened last. It is not cleared when a test deletes the subwindow, so find
    // must not be called again until openForm has set it anew.
    TArhiveForm* form = nullptr;
    // Russian by default, whatever the machine's own locale, so that expected dates such as
    // 20.05.2000 hold everywhere. Tests that type or read dates in other languages replace it.
    std::function<QLocale()> locale = [] { return QLocale(QLocale::Russian); };

    // Builds a form on the fixture's folder and shows it as a subwindow. It may be called again
    // after the previous subwindow is deleted; the settings file stays in place, so the new form
    // reads what the old one saved.
    TArhiveForm& openForm() {
        TArhiveForm::Options o;
        // The environment callbacks capture the fixture and read its members at each call, so a
        // test can change the clock, the correction or the locale after the window is open.
        o.env.now = [this] { return clock; };
        o.env.femaleCorrection = [this] { return femaleCorrection; };
        o.env.locale = [this] { return locale(); };
        o.env.startFolder = folder;
        o.settingsFile = dir.path(QStringLiteral("FormSetting.ini"));
        // The scripted dialogs answer the questions, so no modal box waits for a user and the
        // number asked can be checked.
        o.dialogs = &dialogs;
        o.startDelayMs = 0;
        form = new TArhiveForm(o);
        // The area wraps the form in a QMdiSubWindow and reparents it. That is why tests reach the
        // frame through form.parentWidget() and destroy the form by deleting that frame.
        QMdiSubWindow* sub = area.addSubWindow(form);
        // A fixed size, set before showing, gives the column, splitter and stored place checks the
        // same room on each run.
        area.resize(1100, 700);
        area.show();
        sub->show();
        QApplication::processEvents();
        return *form;
    }
    // Searches the whole tree under the form opened last. The result is null when the name or the
    // type does not match, so a renamed widget shows up here as a null pointer; tests that assert
    // on it first fail with a message instead of crashing.
    template <typename T> T* find(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
};

// One pass may itself queue more work, such as a zero delay timer, a relayout or a repaint, so
// several passes run before a test looks at the result. Work that needs real time to pass is not
// waited for.
void pump() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Types text as a keyboard would (Qt's test keys take only ASCII).
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // The key code is 0 and the letter travels only in the event's text, which is what a line
        // edit inserts. This is how Cyrillic gets in.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// A patient with birth and session dates, one registration and one history page.
void addDatedPatient(ArchiveData& a, const QString& name1, const QString& name2, double born,
                     double modified, double registered) {
    addPatient(a, name1, name2);
    // addPatient leaves the new row current, so the edit lands on it, and the registration and
    // page added below belong to the same patient. The three dates are day numbers with the time
    // as the fraction.
    a.UserDataSet.edit();
    a.UserDataSet.field(u"BORN").setDouble(born);
    a.UserDataSet.field(u"MODIFIED").setDouble(modified);
    a.UserDataSet.post();
    addRegistration(a, registered);
    addHistory(a, QStringLiteral("страница"));
}

// Lists what a user would see in the menu: hidden actions are dropped and a separator becomes "-".
// The visible flag belongs to the action, so the menu need not be open.
QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

TEST(ArchiveForm, LayoutColumnsAndMenus) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addDatedPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"), dayOf(2000, 5, 20),
                        dayOf(2020, 5, 20, 14, 30), dayOf(2020, 5, 20, 14, 30));
    });
    TArhiveForm& form = f.openForm();
    pump();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Архив - ") + f.folder);

    auto* users = f.find<QTableView>("DBUserGrid");
    auto* regs = f.find<QTableView>("DBRegGrid");
    auto* pages = f.find<QTableView>("DBHistoryGrid");
    // Stops the test here if a grid is missing, since each pointer is dereferenced below.
    ASSERT_TRUE(users && regs && pages);
    auto titles = [](QTableView* v) {
        QStringList t;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            t << v->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    EXPECT_EQ(titles(users), (QStringList{" ", "Фамилия Имя Отчество", "Дата рожд.", "Сеанс"}));
    EXPECT_EQ(titles(regs), (QStringList{" ", "Дата", "Тип записи", "Датчик"}));
    EXPECT_EQ(titles(pages), (QStringList{"Записи"}));
    // The images keep their widths, the name takes what the box leaves; the date columns
    // are at least as wide as given.
    EXPECT_EQ(users->columnWidth(0), 18);
    // The header's length is the sum of its sections. Equal to the viewport width, it leaves
    // neither an empty strip on the right nor a need to scroll sideways.
    EXPECT_EQ(users->horizontalHeader()->length(), users->viewport()->width());
    EXPECT_GE(users->columnWidth(2), 66);
    EXPECT_GE(users->columnWidth(3), 86);
    EXPECT_EQ(regs->columnWidth(0), 23);
    EXPECT_GE(regs->columnWidth(1), 114);

    EXPECT_EQ(users->model()->index(0, 1).data().toString(), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(users->model()->index(0, 2).data().toString(), QStringLiteral("20.05.2000"));
    // The session column shows MODIFIED with a two digit year and a trailing space, while the
    // registration grid below uses a four digit year and dashes. The spaces are part of the
    // expected text.
    EXPECT_EQ(users->model()->index(0, 3).data().toString(), QStringLiteral("20.05.20 14:30 "));
    EXPECT_EQ(regs->model()->index(0, 1).data().toString(), QStringLiteral(" 20-05-2020   14:30"));

    EXPECT_EQ(menuTexts(f.find<QMenu>("PopupMenuArhiv")),
              (QStringList{"Установить папку архива", "-", "Импорт пользователя из файла",
                           "Импорт пользователя из буффера", "-",
                           "Копировать пользователя в буффер", "-", "Импорт архива из ВЕЗ V3"}));
    EXPECT_EQ(menuTexts(f.find<QMenu>("PopupMenuReg")),
              (QStringList{"КРВ анализ", "Статистика КРВ", "-", "Импорт регистрации из файла",
                           "Импорт регистрации из буффера", "-",
                           "Копировать регистрацию в буффер", "Экспорт регистрации в файл", "-",
                           "Удалить запись пульса"}));
    // Both actions exist but stay hidden, so a lookup by name finds them while the user does not
    // see them.
    EXPECT_FALSE(f.find<QAction>("BtnVez")->isVisible());
    EXPECT_FALSE(f.find<QAction>("BtnReg")->isVisible());
}

TEST(ArchiveForm, EmptyArchiveShowsPlaceholders) {
    FormFixture f;
    TArhiveForm& form = f.openForm();
    pump();
    auto* users = f.find<QTableView>("DBUserGrid");
    // The single row is the placeholder, not a patient: the title below still counts 0/0. Code
    // that reads the model's row count as a number of patients would be wrong by one here.
    ASSERT_EQ(users->model()->rowCount(), 1);
    EXPECT_EQ(users->model()->index(0, 1).data().toString(), QStringLiteral("Нет данных"));
    EXPECT_EQ(f.find<QTableView>("DBRegGrid")->model()->index(0, 1).data().toString(),
              QStringLiteral("Нет данных"));
    EXPECT_EQ(f.find<QGroupBox>("PatientsBox")->title(), QStringLiteral("Реестр пациентов  [0/0]"));
    // With no current patient there is nothing for the fields to edit, so their panel is disabled.
    EXPECT_FALSE(f.find<QWidget>("UserPanel")->isEnabled());
    EXPECT_EQ(f.find<QTabWidget>("PageControl1")->currentWidget(), f.find<QWidget>("TabSheet1"));
    (void)form;
}

// Visits each patient on each page, nine stops in all, and checks that filling the widgets from a
// record is not taken for typing. A widget that wrote its value back on display would put a data
// set into edit state or enable the save button.
TEST(ArchiveForm, ScrollingNeverStartsAnEdit) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        a.UserDataSet.edit();
        // The fraction matters: a date box shows whole days, so writing its value back would turn
        // 36666.6 into 36666 and the last check would catch it.
        a.UserDataSet.field(u"BORN").setDouble(36666.6);
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.field(u"MODIFIED").setDouble(45000.0);
        a.UserDataSet.post();
        addRegistration(a, 45000.0);
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString(QStringLiteral("заметка"));
        a.RegDataSet.post();
        addHistory(a, QStringLiteral("страница"));
        // This patient has neither registrations nor pages, while the neighbours have
        // registrations, so the moves switch the detail grids between filled and empty.
        addPatient(a, QStringLiteral("Борисов"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"MODIFIED").setDouble(45000.0);
        a.UserDataSet.post();
        addPatient(a, QStringLiteral("Власов")); // without MODIFIED: backfilled
        addRegistration(a, 45100.25);
    });
    TArhiveForm& form = f.openForm();
    pump();
    ArchiveData& a = form.controller().archive();
    for (int page = 0; page < 3; ++page) {
        f.find<QTabWidget>("PageControl1")->setCurrentIndex(page);
        // Record numbers start at 1, so the loop runs up to and including recordCount.
        for (int i = 1; i <= a.UserDataSet.recordCount(); ++i) {
            a.UserDataSet.setRecNo(i);
            pump();
            // The detail sets are checked as well as the patient set, because moving the patient
            // refreshes the registrations, waves and pages bound to it.
            for (Dataset* ds : {&a.UserDataSet, &a.RegDataSet, &a.HistoryDataSet, &a.WaveDataSet})
                EXPECT_EQ(ds->state(), Dataset::State::Browse) << ds->name().toStdString() << i;
            EXPECT_FALSE(f.find<QToolButton>("SaveBtn")->isEnabled());
        }
    }
    // Browse state alone would not reveal an edit that was started and already posted; the dirty
    // flag covers that. The patient set is not in this check, as its MODIFIED may be filled in, as
    // the next lines show.
    EXPECT_FALSE(a.RegDataSet.isDirty());
    EXPECT_FALSE(a.HistoryDataSet.isDirty());
    ASSERT_TRUE(a.UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Власов")}));
    // The value equals the date of this patient's only registration, 45100.25, with the time of
    // day kept.
    EXPECT_EQ(a.UserDataSet.field(u"MODIFIED").asDouble(), 45100.25);
    ASSERT_TRUE(a.UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Анисимов")}));
    EXPECT_EQ(a.UserDataSet.field(u"BORN").asDouble(), 36666.6);
}

// Collects the regions a widget was asked to paint.
struct PaintLog : QObject {
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

TEST(ArchiveForm, PatientMoveRepaintsTheCounterNotTheWholePatientBox) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        for (const char* name : {"Анисимов", "Борисов", "Власов"})
            addPatient(a, QString::fromUtf8(name));
    });
    TArhiveForm& form = f.openForm();
    pump();
    ArchiveData& a = form.controller().archive();
    auto* box = f.find<QGroupBox>("PatientsBox");
    auto* grid = f.find<QTableView>("DBUserGrid");
    // The last step jumps from 3 back to 1, so a move over more than one row is covered too.
    for (int to : {2, 3, 1}) {
        // Fresh logs for each move keep the painting of one step from counting in the next. They
        // are installed after the first pump, so the window's opening paint is not in them.
        PaintLog boxLog, buttonLog, viewportLog;
        box->installEventFilter(&boxLog);
        f.find<QToolButton>("AddPatientBtn")->installEventFilter(&buttonLog);
        grid->viewport()->installEventFilter(&viewportLog);
        a.UserDataSet.setRecNo(to);
        pump();
        // The filters come off before the checks, and before the logs go out of scope at the end
        // of the pass.
        box->removeEventFilter(&boxLog);
        f.find<QToolButton>("AddPatientBtn")->removeEventFilter(&buttonLog);
        grid->viewport()->removeEventFilter(&viewportLog);
        EXPECT_EQ(box->title(), QStringLiteral("Реестр пациентов  [%1/3]").arg(to));
        // The strip runs from the top of the box down to where its contents begin, which is the
        // area holding the title with the counter. It must be repainted whole, or digits of the
        // old counter could remain.
        const QRect titleStrip(0, 0, box->width(), box->contentsRect().top());
        EXPECT_EQ(boxLog.painted.intersected(titleStrip), QRegion(titleStrip)) << to;
        EXPECT_GT(viewportLog.paints, 0) << "the grid follows the move";
        // Qt repaints a child that lies over an updated part of its parent, so the button serves
        // as a probe: an update of the whole box would reach it and raise this count.
        EXPECT_EQ(buttonLog.paints, 0) << "a button over the box is left alone";
    }
}

TEST(ArchiveForm, TypedTextSurvivesMouseOverGrid) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addPatient(a, QStringLiteral("Борисов"));
    });
    TArhiveForm& form = f.openForm();
    pump();
    f.find<QTabWidget>("PageControl1")->setCurrentWidget(f.find<QWidget>("TabSheet1"));
    auto* name1 = f.find<QLineEdit>("NAME1");
    name1->setFocus();
    // With the old surname selected, the first typed letter replaces it; otherwise the new text
    // would be added to the old.
    name1->selectAll();
    typeText(name1, QStringLiteral("Сидоров"));
    EXPECT_EQ(name1->text(), QStringLiteral("Сидоров"));
    EXPECT_TRUE(f.find<QToolButton>("SaveBtn")->isEnabled());
    auto* grid = f.find<QTableView>("DBUserGrid");
    QTest::mouseMove(grid->viewport(), QPoint(40, 30));
    // A second move is sent straight to the viewport, so the grid gets a move event with no button
    // held whatever the test platform makes of the simulated cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), grid->viewport()->mapToGlobal(QPointF(40, 30)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    pump();
    // The patient is moved away from and back: the typed surname was posted.
    ArchiveData& a = form.controller().archive();
    a.UserDataSet.setRecNo(2);
    EXPECT_TRUE(a.UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Сидоров")}));
    // The close query runs before the folder is read again. The fresh ArchiveData below knows
    // nothing of the window's memory, so finding the surname there shows that it reached the
    // files.
    EXPECT_TRUE(form.controller().FormCloseQuery(false));
    ArchiveData reopened;
    ASSERT_TRUE(reopened.OpenArchive(f.folder));
    EXPECT_TRUE(reopened.UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Сидоров")}));
}

TEST(ArchiveForm, KeysAndShortcuts) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addRegistration(a, 45000.1);
        addRegistration(a, 45000.2);
        addHistory(a, QStringLiteral("стр."));
        addPatient(a, QStringLiteral("Борисов"));
    });
    TArhiveForm& form = f.openForm();
    int vez = 0;
    // Only the second opener is given and it just counts; the first and third stay empty, so the
    // test must not trigger them.
    form.controller().setAnalysisOpeners({{}, [&](const RegistrationLoader&, bool) { ++vez; }, {}});
    pump();
    ArchiveData& a = form.controller().archive();
    a.UserDataSet.setRecNo(1);
    pump();

    auto* regs = f.find<QTableView>("DBRegGrid");
    // The registration grid can take the focus only while its page is the current one and the
    // window is active, hence this order.
    f.find<QTabWidget>("PageControl1")->setCurrentWidget(f.find<QWidget>("TabSheet3"));
    form.activateWindow();
    regs->setFocus();
    pump();
    // The key works although the BtnVez action is hidden: the counter rises to 1 and the action
    // stays invisible.
    QTest::keyClick(regs, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(vez, 1);
    EXPECT_FALSE(f.find<QAction>("BtnVez")->isVisible());

    // The navigator's delete asks; No keeps the row.
    f.dialogs.confirmAnswer = false;
    auto* nav = f.find<DatasetNavigator>("DBNavigator3");
    ASSERT_NE(nav, nullptr);
    QToolButton* navDelete = nav->button(DatasetNavigator::Delete);
    ASSERT_NE(navDelete, nullptr);
    ASSERT_TRUE(navDelete->isEnabled());
    navDelete->click();
    EXPECT_EQ(f.dialogs.confirmations, 1);
    EXPECT_EQ(a.RegDataSet.recordCount(), 2);
    // Reset so that the keyboard path is counted on its own: the next question brings the count to
    // 1 again, and it must stay 1 to the end of the test.
    f.dialogs.confirmations = 0;

    // Ctrl+Del asks; No keeps the row.
    f.dialogs.confirmAnswer = false;
    QTest::keyClick(regs, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f.dialogs.confirmations, 1);
    EXPECT_EQ(a.RegDataSet.recordCount(), 2);
    // Alt+Del asks nothing.
    QTest::keyClick(regs, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(f.dialogs.confirmations, 1);
    EXPECT_EQ(a.RegDataSet.recordCount(), 1);

    // With the import flag set, every delete path is refused.
    form.controller().importFlag() = 1;
    // The same key is sent twice, first with the flag at 1 and then at 0. Only the second press
    // brings the patients from 2 to 1, which shows that the flag, and not the focus or the key,
    // stopped the first.
    QTest::keyClick(f.find<QTableView>("DBUserGrid"), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(a.UserDataSet.recordCount(), 2);
    form.controller().importFlag() = 0;

    QTest::keyClick(f.find<QTableView>("DBUserGrid"), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(a.UserDataSet.recordCount(), 1);
    // The patient who is left was given no pages or registrations, so zero totals mean that the
    // deleted patient's rows went too and were not left without an owner.
    EXPECT_EQ(a.HistoryDataSet.totalRowCount(), 0);
    EXPECT_EQ(a.WaveDataSet.totalRowCount(), 0);
    EXPECT_EQ(f.dialogs.confirmations, 1);
}

TEST(ArchiveForm, CloseMinimisesAndRestartRestoresRecord) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        for (int i = 0; i < 10; ++i)
            addPatient(a, QStringLiteral("П%1").arg(i));
    });
    {
        TArhiveForm& form = f.openForm();
        pump();
        // The last of ten records, so a restart that fell back to the first row would be noticed.
        form.controller().archive().UserDataSet.setRecNo(10);
        auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget());
        ASSERT_TRUE(sub);
        sub->close();
        pump();
        // Closing the frame turns into minimising: the subwindow stays in the area and the form is
        // still alive, which is why it can be asked to save its settings next.
        EXPECT_TRUE(sub->isMinimized());
        EXPECT_FALSE(sub->isHidden());
        form.saveSettings();
        // Deletes the form along with its frame, so the first window is gone before the second one
        // opens the same folder.
        delete sub;
    }
    FormFixture g;
    g.folder = f.folder;
    // The second fixture's own temporary folder is not used, only its dialogs. The archive and the
    // settings stay in the first fixture's folder, which must therefore outlive the second form.
    g.dir.dir.remove();
    // The same settings file and folder.
    TArhiveForm::Options o;
    o.env.now = [] { return 46000.0; };
    o.env.startFolder = f.folder;
    o.settingsFile = f.dir.path(QStringLiteral("FormSetting.ini"));
    o.dialogs = &g.dialogs;
    o.startDelayMs = 0;
    // This form is on the stack, outside any area and not shown, so the stored record is restored
    // by the start work that pump runs and not by showing the window.
    TArhiveForm second(o);
    pump();
    EXPECT_EQ(second.controller().archive().UserDataSet.recNo(), 10);
}

// Renders each page of a small archive and of an empty one; with PULSE_SCREENSHOT_DIR set
// the pictures are kept there for a look.
TEST(ArchiveForm, RendersEveryPage) {
    const QString out = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
    auto shoot = [&](QWidget* w, const QString& name) {
        const QPixmap pm = w->grab();
        EXPECT_FALSE(pm.isNull());
        // The check for an empty picture holds with or without the variable; only the saving
        // depends on it. QPixmap::save does not create the folder.
        if (!out.isEmpty()) pm.save(QDir(out).filePath(name + QStringLiteral(".png")));
    };
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"BORN").setDouble(dayOf(1975, 4, 3, 14, 30));
        a.UserDataSet.field(u"ADDRESS0").setString(QStringLiteral("Тверь"));
        a.UserDataSet.post();
        for (int r = 0; r < 3; ++r)
            addRegistration(a, dayOf(2026, 11, 20 + r, 10 + r, 15));
        addHistory(a, QStringLiteral("17 декабря 2026 14:05\nЖалобы на сон."));
        addPatient(a, QStringLiteral("Петрова"), QStringLiteral("Анна"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.post();
        addPatient(a, QStringLiteral("Сидоров"), QStringLiteral("Пётр"));
    });
    TArhiveForm& form = f.openForm();
    pump();
    // After preparation the last patient added need not be the one wanted. Only this one has
    // registrations and a page, so the pictures of all three pages have content.
    form.controller().archive().UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Иванов")});
    auto* pages = f.find<QTabWidget>("PageControl1");
    const char* names[] = {"archive_patient", "archive_registrations", "archive_history"};
    for (int i = 0; i < 3; ++i) {
        pages->setCurrentIndex(i);
        pump();
        shoot(&f.area, QLatin1String(names[i]));
    }
    // The registrations menu, opened over its grid.
    auto* menu = f.find<QMenu>("PopupMenuReg");
    auto* regGrid = f.find<QTableView>("DBRegGrid");
    // popup returns at once, where exec would wait for a choice. The menu is a window of its own,
    // so it is grabbed by itself and not with the area.
    menu->popup(regGrid->viewport()->mapToGlobal(QPoint(40, 30)));
    pump();
    shoot(menu, QStringLiteral("archive_registration_menu"));
    menu->hide();
    // The same pages in English and Chinese.
    {
        LanguageManager languages;
        for (int language : {LanguageManager::English, LanguageManager::Chinese}) {
            languages.setActiveLanguage(language);
            pump();
            for (int i = 0; i < 3; ++i) {
                pages->setCurrentIndex(i);
                pump();
                shoot(&f.area, QLatin1String(names[i]) + QLatin1Char('_') +
                                   LanguageManager::catalogueSuffix(language));
            }
        }
        // Back to Russian, the language of the first pictures, before the empty archive is opened
        // and rendered.
        languages.setActiveLanguage(LanguageManager::Russian);
        pump();
    }
    FormFixture empty;
    empty.openForm();
    pump();
    shoot(&empty.area, QStringLiteral("archive_empty"));
}

namespace {
// One object is both the widget the registry stores and the link through which the archive calls
// it. The inherited constructor takes the list in which each call is noted.
struct FakeRecordingWindow : QWidget, FakeRecordingShellLink {
    using FakeRecordingShellLink::FakeRecordingShellLink;
};
} // namespace

// The archive made by the registry's factory serves the main window and reaches the
// recording window through the registry.
// A place stored on a larger screen: the window opens there only as far as it stays wholly
// inside the child area; a place that fits is taken as it is.
TEST(ArchiveForm, TheStoredPlaceKeepsTheWindowInsideTheChildArea) {
    // The three places cover one far outside the 1100 by 700 area, one near its middle and one by
    // the corner. At x = 600 a window fits only if it is no wider than 500, so that case depends
    // on the window's size.
    for (const QPoint stored : {QPoint(3000, 2000), QPoint(600, 20), QPoint(5, 7)}) {
        FormFixture f;
        f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Анисимов")); });
        {
            // The inner scope ends the QSettings object before the form opens, so the values are
            // written to the file by then.
            QSettings ini(f.dir.path(QStringLiteral("FormSetting.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("ArhiveForm/Left"), stored.x());
            ini.setValue(QStringLiteral("ArhiveForm/Top"), stored.y());
        }
        f.openForm();
        pump();
        auto* sub = qobject_cast<QMdiSubWindow*>(f.form->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect inside(QPoint(0, 0), f.area.viewport()->size());
        EXPECT_TRUE(inside.contains(sub->geometry())) << stored.x() << "," << stored.y();
        // Keeping the place is required only when the whole window would fit there. Otherwise the
        // check above, that it lies inside, is the only demand, and the exact corrected place is
        // left open.
        if (inside.contains(QRect(stored, sub->size()))) {
            EXPECT_EQ(sub->pos(), stored);
        }
    }
}

TEST(ArchiveForm, ThroughTheRegistry) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Анисимов")); });
    WindowRegistry registry;
    FakeMainWindowLink main;
    QMdiArea area;
    main.area = &area;
    main.state.RegMode = 2;
    registry.adoptChild = [&area](QWidget* w) { area.addSubWindow(w); };
    QStringList calls;
    // The recording window is made on demand: the factory is only stored here, and the window
    // exists after the archive's BtnRegClick has asked for it.
    registry.makeRecording = [&calls]() -> QWidget* { return new FakeRecordingWindow(&calls); };
    ArchiveWindowSetup setup;
    setup.startFolder = f.folder;
    setup.streamState = [] { return -1; };
    installArchiveWindow(registry, main, setup);

    QWidget* w = registry.ensureArchive();
    ASSERT_NE(w, nullptr);
    // The second call must return the same window, since the registry keeps one archive and does
    // not build another.
    EXPECT_EQ(registry.ensureArchive(), w);
    pump();
    auto* link = WindowRegistry::as<ArchiveLink>(registry.ArhiveForm);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->patientCount(), 1);
    link->setRecordGateEnabled(true);
    link->BtnRegClick();
    ASSERT_NE(registry.RegForm.data(), nullptr);
    // Comparing the whole list fixes the order as well as the calls: port, page and start come
    // first, then the patient is bound and the caption updated. An extra or repeated call also
    // fails the test.
    EXPECT_EQ(calls, (QStringList{"rec.setSensorPort", "rec.showMonitorPage", "rec.BtnStartClick",
                                  "rec.setAutoRegDown", "rec.BindPatient 1 Анисимов 0",
                                  "rec.UpdateCaptionAndMethod 0"}));
    auto* query = dynamic_cast<CloseQuery*>(w);
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(query->FormCloseQuery(true));
}

TEST(ArchiveForm, LanguageSwitchRebuildsTexts) {
    FormFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Анисимов")); });
    TArhiveForm& form = f.openForm();
    pump();
    // The fixture's locale stays Russian throughout, and the form is given no reference to this
    // manager. The texts therefore follow the application's language change, not the locale
    // callback.
    LanguageManager languages;
    languages.setActiveLanguage(LanguageManager::English);
    pump();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Archive - ") + f.folder);
    EXPECT_EQ(f.find<QGroupBox>("PatientsBox")->title(), QStringLiteral("Patient register  [1/1]"));
    // Generated texts are checked along with fixed ones: the placeholder comes from the grid's
    // model and the counter is part of the box title, so both must be built again on a switch.
    EXPECT_EQ(f.find<QTableView>("DBRegGrid")->model()->index(0, 1).data().toString(),
              QStringLiteral("No data"));
    EXPECT_EQ(f.find<QAction>("BtnKrv")->text(), QStringLiteral("KRV analysis"));
    languages.setActiveLanguage(LanguageManager::Chinese);
    pump();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("档案 - ") + f.folder);
    languages.setActiveLanguage(LanguageManager::Russian);
    pump();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Архив - ") + f.folder);
    EXPECT_EQ(f.find<QGroupBox>("RecordsBox")->title(), QStringLiteral("Записи пульса  [0/0]"));
    EXPECT_EQ(f.find<QTableView>("DBRegGrid")->model()->index(0, 1).data().toString(),
              QStringLiteral("Нет данных"));
}

// A new patient's birth date typed into the empty box, in each interface language's order,
// reaches BORN as a day number when the box is left; the calendar opens at the date, or at
// today while the box is empty, with the interface language's month names. With
// PULSE_SCREENSHOT_DIR set the patient page (empty and typed) and the calendar are saved.
TEST(ArchiveForm, BirthDateTypedIntoTheEmptyBoxInEachLanguage) {
    const QString out = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
    struct Case {
        int language;
        const char* suffix;
        const char* typed;
    };
    // All three spell 15 March 1980 in their own order. As 15 cannot be a month, a box reading day
    // and month the wrong way round could not arrive at the expected date.
    const Case cases[] = {
        {LanguageManager::Russian, "ru", "15.03.1980"},
        {LanguageManager::English, "en", "03/15/1980"},
        {LanguageManager::Chinese, "zh_CN", "1980/03/15"},
    };
    LanguageManager languages;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.suffix);
        // Set before the form is opened, so the window is built in this language. The switch of an
        // open window is tested separately above.
        languages.setActiveLanguage(k.language);
        FormFixture f;
        f.locale = [&languages] { return languages.locale(); };
        f.prepare([](ArchiveData& a) {
            addPatient(a, QStringLiteral("Петров"), QStringLiteral("Пётр"));
        });
        TArhiveForm& form = f.openForm();
        f.find<QTabWidget>("PageControl1")->setCurrentIndex(0); // the patient page
        pump();
        auto shoot = [&](QWidget* w, const char* what) {
            if (out.isEmpty()) return;
            w->grab().save(
                QDir(out).filePath(QStringLiteral("archive_birthdate_%1_%2.png")
                                       .arg(QLatin1String(what), QLatin1String(k.suffix))));
        };
        auto* born = f.find<DateBox>("DbBORN");
        ASSERT_NE(born, nullptr);
        EXPECT_FALSE(born->date().has_value());
        EXPECT_TRUE(born->lineEdit()->text().isEmpty());
        // The hint must be there while the box is empty, and the text itself must be empty, so
        // that the typed characters are not mixed with a mask or a default date.
        EXPECT_FALSE(born->lineEdit()->placeholderText().isEmpty());
        shoot(&form, "empty");

        born->showCalendar();
        QCalendarWidget* calendar = born->calendar();
        EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
        EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
        EXPECT_EQ(calendar->locale(), languages.locale());
        calendar->hide();

        form.activateWindow();
        // Leaving the box stores the date through a focus change, and Qt hands out focus only
        // within the active window. Offscreen no window manager activates it, so the test does.
        QApplication::setActiveWindow(&f.area);
        born->setFocus();
        born->lineEdit()->setFocus();
        QTest::keyClicks(born->lineEdit(), QString::fromLatin1(k.typed));
        f.find<QLineEdit>("NAME1")->setFocus(); // leaving the box
        // If the focus did not move after all, Return finishes the entry instead, and the checks
        // below run on an entered date in either case.
        if (born->lineEdit()->hasFocus()) QTest::keyClick(born->lineEdit(), Qt::Key_Return);
        pump();
        Dataset& users = form.controller().archive().UserDataSet;
        EXPECT_DOUBLE_EQ(users.field(u"BORN").asDouble(), daytime::fromDate(QDate(1980, 3, 15)));
        EXPECT_EQ(born->lineEdit()->text(), QString::fromLatin1(k.typed));
        shoot(&form, "typed");

        // A birth date in the future, typed with the Russian separator in every language:
        // refused in words under the row, the date before kept and shown.
        auto* refusal = f.find<QLabel>("BornRefusal");
        ASSERT_NE(refusal, nullptr);
        EXPECT_FALSE(refusal->isVisible());
        born->lineEdit()->setFocus();
        born->lineEdit()->selectAll();
        // Day and month are those of the stored date and only the year differs, so the refusal is
        // about the future and the kept year 1980 is easy to tell from 2099.
        QTest::keyClicks(born->lineEdit(), QStringLiteral("15.03.2099"));
        QTest::keyClick(born->lineEdit(), Qt::Key_Return);
        pump();
        EXPECT_TRUE(refusal->isVisible());
        // The message names the kept date written in the interface language's order, for example
        // 03/15/1980 in English, not in the order just typed.
        EXPECT_TRUE(refusal->text().contains(QString::fromLatin1(k.typed)))
            << refusal->text().toStdString();
        EXPECT_EQ(born->lineEdit()->text(), QString::fromLatin1(k.typed));
        EXPECT_DOUBLE_EQ(users.field(u"BORN").asDouble(), daytime::fromDate(QDate(1980, 3, 15)));
        shoot(&form, "refused");

        born->showCalendar();
        // The calendar follows the date that was kept: March 1980, neither the refused year nor
        // today's month.
        EXPECT_EQ(calendar->yearShown(), 1980);
        EXPECT_EQ(calendar->monthShown(), 3);
        shoot(calendar, "calendar");
        calendar->hide();
    }
}

// Every text of the window in each language: no Russian left in English or Chinese but the
// patient's own data and the product names, and no raw field name anywhere.
TEST(ArchiveForm, NoUntranslatedTextInAnyLanguage) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"), QStringLiteral("Олег"));
        addRegistration(a, dayOf(2026, 11, 20, 10, 15));
        addHistory(a, QStringLiteral("17 декабря 2026 14:05\nЖалобы на сон."));
    });
    LanguageManager languages;
    // Replaced before the form opens, so its dates follow the manager's language from the start,
    // and again after each switch.
    f.locale = [&languages] { return languages.locale(); };
    TArhiveForm& form = f.openForm();
    pump();
    ArchiveData& a = form.controller().archive();
    // The field names are gathered once, since they do not depend on the language, and serve as
    // the list of raw names that must not appear as text. The patient's name is passed as an
    // allowed exception.
    const QStringList fields =
        textsweep::fieldNamesOf({&a.UserDataSet, &a.RegDataSet, &a.WaveDataSet, &a.HistoryDataSet});
    for (int language :
         {LanguageManager::Russian, LanguageManager::English, LanguageManager::Chinese}) {
        languages.setActiveLanguage(language);
        pump();
        const QStringList stray =
            textsweep::stray(&form, language, fields, {QStringLiteral("Анисимов Олег")});
        EXPECT_TRUE(stray.isEmpty()) << language << "\n"
                                     << stray.join(QLatin1Char('\n')).toStdString();
    }
}

// Every grid column shows its widest date and its title (or the title as a tooltip) on
// every page, in each language.
TEST(ArchiveForm, GridsShowAllTheirContentInEachLanguage) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addDatedPatient(a, QStringLiteral("Константинопольский"), QStringLiteral("Александр"),
                        dayOf(1988, 12, 28), dayOf(2028, 12, 28, 23, 58), dayOf(2023, 3, 17, 14, 30));
    });
    TArhiveForm& form = f.openForm();
    pump();
    LanguageManager languages;
    QStringList problems;
    auto* pages = f.find<QTabWidget>("PageControl1");
    ASSERT_TRUE(pages);
    contentcheck::forEachLanguage(languages, [&](int, const QString& tag) {
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            pump();
            contentcheck::shoot(form, QStringLiteral("archive_%1_p%2").arg(tag).arg(page));
            for (auto* grid : form.findChildren<QTableView*>())
                if (grid->isVisible())
                    for (const QString& line : contentcheck::gridColumns(*grid))
                        problems << tag + QLatin1Char(' ') + line;
        }
    });
    // The patient grid stands beside the pages and is checked again on each of them, so the same
    // line can be collected several times for one language.
    problems.removeDuplicates();
    EXPECT_NO_CONTENT_PROBLEMS(problems);
}

// At the first start and after a restart, with the box at its built width or narrowed by
// the user, the patient grid's columns lie inside the grid: the dates whole, the name elided
// with its tooltip. The divider between the list and the pages stays where it was put while
// the pages change and the new patient's hint comes and goes.
TEST(ArchiveForm, PatientColumnsInsideTheGridAndTheDividerStaysPut) {
    FormFixture f;
    f.prepare([](ArchiveData& a) {
        addDatedPatient(a, QStringLiteral("Константинопольская-Щедрина"),
                        QStringLiteral("Александра"), dayOf(1988, 12, 28),
                        dayOf(2026, 12, 18, 5, 28), dayOf(2026, 12, 18, 5, 28));
    });
    const QString ini = f.dir.path(QStringLiteral("FormSetting.ini"));
    // The null entry is the first start with no settings, the empty one writes nothing and so
    // reopens with what the pass before saved, and "230" overwrites the stored width with a narrow
    // one. The order matters, as each pass builds on the file left by the last.
    for (const char* stored : {static_cast<const char*>(nullptr), "", "230"}) {
        SCOPED_TRACE(stored ? stored : "first start");
        if (stored && *stored)
            QSettings(ini, QSettings::IniFormat).setValue("ArhiveForm/PatientsBox.Width", stored);
        TArhiveForm& form = f.openForm();
        pump();
        auto* users = f.find<QTableView>("DBUserGrid");
        auto* splitter = f.find<QSplitter>("Splitter1");
        ASSERT_TRUE(users && splitter);
        EXPECT_LE(users->horizontalHeader()->length(), users->viewport()->width());
        EXPECT_NO_CONTENT_PROBLEMS(contentcheck::gridColumns(*users));

        // The sizes are taken after the layout has settled and serve as the reference for each
        // later step of this pass.
        const QList<int> put = splitter->sizes();
        auto* pages = f.find<QTabWidget>("PageControl1");
        // Ends on page 0, the patient page, so the hint for a new patient is looked for with that
        // page on screen.
        for (int page : {1, 2, 0}) {
            pages->setCurrentIndex(page);
            pump();
            EXPECT_EQ(splitter->sizes(), put) << "page " << page;
        }
        form.controller().AddPatientBtnClick();
        pump();
        EXPECT_TRUE(f.find<QLabel>("NewUserLabel")->isVisible());
        EXPECT_EQ(splitter->sizes(), put) << "with the hint";
        // Saved before the frame and its form are deleted, which makes the next pass a true
        // restart. The pump that follows lets the deletion settle before another form joins the
        // area.
        form.saveSettings();
        delete form.parentWidget();
        pump();
    }
}

// The registration grid's width is stored from its splitter only once the registration
// page has been on screen; a session that never showed it keeps the width it read (or the
// built one), never the sizes of a splitter that was not laid out.
TEST(ArchiveForm, RegistrationGridWidthNeedsItsPageShown) {
    const struct {
        int patients;
        const char* stored;
        int expected; // -1: the splitter's own width
    } cases[] = {{0, "250", 250}, {0, nullptr, 360}, {1, "250", -1}};
    // Without patients the splitter's page is not shown, so a stored 250 must come back as 250,
    // and with nothing stored the built 360 is written. With a patient the page is on screen from
    // the start, and the saved number must be the splitter's real first size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.patients);
        FormFixture f;
        f.prepare([&c](ArchiveData& a) {
            for (int i = 0; i < c.patients; ++i)
                addPatient(a, QStringLiteral("П%1").arg(i));
        });
        const QString ini = f.dir.path(QStringLiteral("FormSetting.ini"));
        if (c.stored) QSettings(ini, QSettings::IniFormat).setValue("ArhiveForm/PanelRegGrid.Width", c.stored);
        TArhiveForm& form = f.openForm();
        pump();
        auto* splitter = f.find<QSplitter>("Splitter2");
        ASSERT_NE(splitter, nullptr);
        // States the premise of the case: the test changes no page itself, so the window's own
        // choice of the first page decides whether the splitter was shown.
        EXPECT_EQ(splitter->isVisible(), c.patients > 0);
        form.saveSettings();
        const int stored = QSettings(ini, QSettings::IniFormat).value("ArhiveForm/PanelRegGrid.Width").toInt();
        EXPECT_EQ(stored, c.expected >= 0 ? c.expected : splitter->sizes().value(0));
        // Guards against a false match: value(0) gives 0 for a missing size, and an unreadable
        // setting also becomes 0, so the two could agree without a real width.
        EXPECT_GT(stored, 100);
    }
}

// At the start the keys go to the patient list; no command button takes the focus, so no
// key press makes a patient.
TEST(ArchiveForm, KeysAtTheStartGoToThePatientList) {
    FormFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Анисимов")); });
    TArhiveForm& form = f.openForm();
    QApplication::setActiveWindow(f.area.window());
    pump();
    auto* patients = f.find<QTableView>("DBUserGrid");
    EXPECT_EQ(QApplication::focusWidget(), patients);
    // The application's focus and the form's own remembered focus are both checked; the second is
    // what the form returns to when it is activated again.
    EXPECT_EQ(form.focusWidget(), patients);
    for (QToolButton* b : form.findChildren<QToolButton*>()) {
        // The tab bar makes its own scroll buttons, which are not commands of this window, so they
        // are left out.
        if (b->isVisible() && !b->parentWidget()->inherits("QTabBar")) {
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
        }
    }
    // Tabbing through the window and pressing Space never adds a patient.
    for (int i = 0; i < 12; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // Tabbing may leave no widget with the focus, and a key cannot be sent to a null widget.
        if (!focus) break;
        // Space presses a focused button, so it is sent before each Tab: if a command button could
        // be reached, one of the twelve stops would press it and the row count would rise above 1.
        QTest::keyClick(focus, Qt::Key_Space);
        QTest::keyClick(focus, Qt::Key_Tab);
        pump();
    }
    EXPECT_EQ(form.controller().archive().UserDataSet.totalRowCount(), 1);
}
