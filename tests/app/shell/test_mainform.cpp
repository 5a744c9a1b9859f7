/*
 * Checks the main window of the program against a fixture that supplies fake panel, archive and
 * recording windows and a driver whose stream state the test sets. Most tests call the window's
 * timer and button handlers directly, so a clock tick happens exactly where the test asks for one.
 * A scan result goes in through publish, the next tick turns it into sensor tabs, and the effects
 * are read from the widgets and from the ordered call lists that the fakes fill. Those lists grow
 * through a whole test, so they are cleared before a step whose exact calls matter. The last test
 * covers how the application object handles exceptions thrown from handlers.
 */
#include "mainformfixture.h"
#include "support/textsweep.h"

#include "app/shell/builddate.h"
#include "app/shell/helpform.h"
#include "app/shell/pulseapplication.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

const std::string kTab = "\t";
// One scanner result: port, separator, tab character, then the identification. The caption is
// built from parts of it: this entry gives "ttyUSB0-V3.207D4 01234 ", with the leading VEZ and the
// last field dropped and a space left at the end.
const std::string kEntry0 = "ttyUSB0 - " + kTab + "VEZ V3.207D4 - 01234 - 1.0 SRS";
const std::string kEntry1 = "ttyUSB1 - " + kTab + "VEZ V3.1 - 00007 - 1";

// The date comes from the same buildDate call on every build, so the comparison does not depend on
// the day the tests run. The two spaces before the dash are part of the caption.
QString expectedCaption() {
    return QStringLiteral("КРВ 2.3.71SG  - ") + app::buildDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Delivers events already posted, such as a language change, without running timers, so no clock
// tick can slip in between the switch and the checks.
void letLanguageEventsRun() { QCoreApplication::sendPostedEvents(); }

TEST(MainForm, StartUpStepInOrder) {
    MainFormFixture f;
    EXPECT_EQ(f.frame->windowTitle(), expectedCaption());
    EXPECT_FALSE(f.frame->BtnReg->isEnabled());
    EXPECT_FALSE(f.frame->BtnMonitor->isVisible());
    ASSERT_EQ(f.frame->SensorPageControl->count(), 1);
    EXPECT_EQ(f.frame->SensorPageControl->tabText(0), QStringLiteral("Detecting sensor"));
    EXPECT_EQ(f.frame->tabs().tabs()[0].image, kImageNoSensor);
    EXPECT_EQ(f.frame->BtnAuto->text(), QStringLiteral("Режим авто"));
    // The clock stands still until TimerActiveTimer has run; that one call starts the scanning,
    // starts the clock and opens the archive.
    EXPECT_FALSE(f.frame->TimerDateTime.isActive());

    f.frame->TimerActiveTimer();
    EXPECT_EQ(f.frame->PortScanner().Scanning.load(), 1);
    EXPECT_TRUE(f.frame->TimerDateTime.isActive());
    ASSERT_NE(f.archive(), nullptr);
    EXPECT_FALSE(f.subOf(f.archive())->isMinimized());
    EXPECT_EQ(f.frame->mdiArea()->subWindowList().size(), 1);
    // Comparing the whole list also fixes the order: the page is chosen and the log line written
    // before the panel is hidden.
    EXPECT_EQ(f.panel.calls, (QStringList{QStringLiteral("page 4"), QStringLiteral("log Detecting sensor"),
                                          QStringLiteral("hide")}));
    EXPECT_FALSE(f.panel.visible);
}

// The result is published once, before there is a panel. The first tick must leave it pending,
// because the second tick builds the tab from that same publication.
TEST(MainForm, ClockDoesNothingBeforeThePanelThenTakesItsDriver) {
    MainFormFixture f(false);
    f.publish({kEntry0});
    f.frame->TimerDateTimeTimer();
    EXPECT_EQ(f.frame->SensorPort, nullptr);
    EXPECT_EQ(f.frame->SensorPageControl->tabText(0), QStringLiteral("Detecting sensor"));
    f.frame->setSensorPanel(&f.panel);
    f.frame->TimerDateTimeTimer();
    EXPECT_EQ(f.frame->SensorPort, f.driver.get());
    EXPECT_EQ(f.frame->SensorPageControl->tabText(0), QStringLiteral("ttyUSB0-V3.207D4 01234 "));
}

TEST(MainForm, TabRebuildShowsTheSensorsLogsAndIdentifies) {
    MainFormFixture f;
    f.frame->TimerActiveTimer();
    // Drops the calls recorded during start-up, so that the list below holds only what the rebuild
    // causes.
    f.panel.calls.clear();
    f.publish({kEntry0, kEntry1});
    f.frame->TimerDateTimeTimer();
    QTabBar* bar = f.frame->SensorPageControl;
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("ttyUSB0-V3.207D4 01234 "));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("ttyUSB1-V3.1 00007 "));
    EXPECT_EQ(bar->tabToolTip(0), QString::fromStdString(kEntry0));
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(f.frame->activeTabPort(), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(f.frame->tabs().SensorsFound, 2);
    EXPECT_TRUE(f.frame->BtnReg->isEnabled());
    // The found sensors are logged in tab order between two star lines, and the identification
    // comes last, when the tabs it refers to already exist.
    EXPECT_EQ(f.panel.calls,
              (QStringList{QStringLiteral("log ****************"),
                           QStringLiteral("log Sensor found: ttyUSB0-V3.207D4 01234 "),
                           QStringLiteral("log Sensor found: ttyUSB1-V3.1 00007 "),
                           QStringLiteral("log ****************"), QStringLiteral("type ..."),
                           QStringLiteral("BtnGetIdClick")}));
    // The tick takes the change mark back to 0. If it stayed set, the next tick would rebuild the
    // tabs and identify the sensor again.
    EXPECT_EQ(f.frame->PortScanner().Changed.load(), 0);

    // The same result again is not published: nothing is rebuilt.
    f.panel.calls.clear();
    f.frame->TimerDateTimeTimer();
    EXPECT_TRUE(f.panel.calls.isEmpty());
    // Nothing while the port is open.
    f.publish({});
    // Stream state 0 means the port is open, -1 that it is closed. The empty result published just
    // before is held back, not lost: the first tick after closing applies it.
    f.setStream(0);
    f.frame->TimerDateTimeTimer();
    EXPECT_EQ(bar->count(), 2);
    f.setStream(-1);
    f.frame->TimerDateTimeTimer();
    // An empty result still leaves one tab, a placeholder, so the tab count is 1 while
    // SensorsFound is 0. Use SensorsFound to tell whether there is a sensor.
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Sensor not found"));
    EXPECT_EQ(f.frame->tabs().tabs()[0].image, kImageNoSensor);
    EXPECT_EQ(f.frame->tabs().SensorsFound, 0);
}

TEST(MainForm, ClockKeepsTheArchiveMinimisedUnlessCurrentAndGatesRecording) {
    MainFormFixture f;
    f.frame->TimerActiveTimer();
    f.publish({kEntry0});
    f.frame->TimerDateTimeTimer();
    FakeArchiveWindow* archive = f.archive();
    archive->patients = 2;
    f.frame->TimerDateTimeTimer();
    EXPECT_TRUE(f.frame->BtnReg->isEnabled());
    // While the archive is the current child its own command is disabled, as there is nothing to
    // bring forward.
    EXPECT_FALSE(f.frame->BtnArhive->isEnabled());
    EXPECT_TRUE(archive->gate);

    // Another child becomes current: the archive is minimised.
    f.frame->BtnHelpClick();
    f.frame->TimerDateTimeTimer();
    EXPECT_TRUE(f.subOf(archive)->isMinimized());
    EXPECT_TRUE(f.frame->BtnArhive->isEnabled());
    // The two patients are still there; recording is disabled because the archive is no longer the
    // current child.
    EXPECT_FALSE(f.frame->BtnReg->isEnabled());

    // No patient: the gate goes off.
    f.frame->BtnArhiveClick();
    f.frame->TimerDateTimeTimer();
    EXPECT_FALSE(f.subOf(archive)->isMinimized());
    // Recording has to be enabled here, otherwise the check after the patients are removed would
    // pass without the gate having moved.
    ASSERT_TRUE(f.frame->BtnReg->isEnabled());
    archive->patients = 0;
    f.frame->TimerDateTimeTimer();
    EXPECT_FALSE(f.frame->BtnReg->isEnabled());
    EXPECT_FALSE(archive->gate);
    // The tick that turns the gate off also shows the "no sensor" image although the sensor is
    // still listed; the following tick puts the sensor image back.
    EXPECT_EQ(f.frame->tabs().tabs()[0].image, kImageNoSensor); // for one tick
    f.frame->TimerDateTimeTimer();
    EXPECT_EQ(f.frame->tabs().tabs()[0].image, kImageSensor);
    // Stream state 1 means data is flowing: the tab gets the streaming image, and the scanner's
    // Scanning flag, which start-up set to 1, reads 0.
    f.setStream(1);
    f.frame->TimerDateTimeTimer();
    EXPECT_EQ(f.frame->tabs().tabs()[0].image, kImageStreaming);
    EXPECT_EQ(f.frame->PortScanner().Scanning.load(), 0);
}

TEST(MainForm, RemovingTheTabsLetsTheNextInspectionProbeAgain) {
    MainFormFixture f;
    f.frame->TimerActiveTimer();
    f.publish({kEntry0});
    f.frame->TimerDateTimeTimer();
    // Stands for the port list the scanner remembers from its last pass. The inspection clears it
    // to null only when no sensor tab is left, which makes the next pass probe the ports again.
    f.frame->PortScanner().PortListText.SetText("ttyUSB0;");
    f.frame->TimerInspectSensorsTimer();
    EXPECT_NE(f.frame->PortScanner().PortListText.Text(), nullptr); // a sensor: nothing forgotten
    f.frame->removeSensorTabs();
    EXPECT_EQ(f.frame->SensorPageControl->count(), 0);
    EXPECT_EQ(f.frame->activeTabPort(), QString());
    EXPECT_EQ(f.frame->activeTabHint(), QString());
    f.frame->TimerInspectSensorsTimer();
    EXPECT_EQ(f.frame->PortScanner().PortListText.Text(), nullptr);
    // The inspection timer must keep running after it has cleared the list, or a sensor plugged in
    // later would not be inspected.
    EXPECT_TRUE(f.frame->TimerInspectSensors.isActive());
}

TEST(MainForm, TabClicksToggleThePanelAndTheGuardHoldsWhileOpen) {
    MainFormFixture f;
    f.frame->TimerActiveTimer();
    f.publish({kEntry0, kEntry1});
    f.frame->TimerDateTimeTimer();
    f.panel.calls.clear();
    // Start-up left the panel hidden, so the first click shows it, the second hides it and the
    // third shows it again.
    f.frame->SensorPageControlMouseUp();
    EXPECT_TRUE(f.panel.visible);
    f.frame->SensorPageControlMouseUp();
    EXPECT_FALSE(f.panel.visible);
    f.frame->SensorPageControlMouseUp();
    EXPECT_TRUE(f.panel.visible);
    // IdText takes the part of the entry after the tab character, so the port name and its
    // separator are gone.
    EXPECT_EQ(QString::fromUtf8(f.frame->TabInfo.IdText.Text()),
              QStringLiteral("VEZ V3.207D4 - 01234 - 1.0 SRS"));

    // Another sensor's tab with the panel visible reloads its settings.
    f.panel.calls.clear();
    // A real click changes the current tab first and delivers the mouse release afterwards; the
    // two calls keep that order.
    f.frame->SensorPageControl->setCurrentIndex(1);
    f.frame->SensorPageControlMouseUp();
    EXPECT_TRUE(f.panel.calls.contains(QStringLiteral("LoadSensorFilters")));
    EXPECT_EQ(f.frame->activeTabPort(), QStringLiteral("ttyUSB1"));

    // Port open: a click on another tab goes back to the previous one.
    f.setStream(0);
    // The index is already back at 1 when setCurrentIndex returns: the guard acts inside the
    // change itself and needs no tick.
    f.frame->SensorPageControl->setCurrentIndex(0);
    EXPECT_EQ(f.frame->SensorPageControl->currentIndex(), 1);
    EXPECT_EQ(f.frame->activeTabPort(), QStringLiteral("ttyUSB1"));
    f.setStream(-1);
    f.frame->SensorPageControl->setCurrentIndex(0);
    EXPECT_EQ(f.frame->activeTabPort(), QStringLiteral("ttyUSB0"));
}

TEST(MainForm, KeyDTogglesThePanelOnlyFromTheFramesOwnControls) {
    MainFormFixture f;
    f.frame->show();
    // Keyboard focus takes effect only in the active window, so the frame is activated before
    // setFocus.
    QApplication::setActiveWindow(f.frame.get());
    f.frame->SensorPageControl->setFocus();
    f.panel.visible = false;
    QTest::keyClick(f.frame->SensorPageControl, Qt::Key_D);
    EXPECT_TRUE(f.panel.visible);
    QTest::keyClick(f.frame->SensorPageControl, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(f.frame->SensorPageControl, Qt::Key_D, Qt::ShiftModifier);
    EXPECT_TRUE(f.panel.visible);
    // The Russian layout's letter on the same key.
    QKeyEvent ve(QEvent::KeyPress, 0x0412, Qt::NoModifier, QStringLiteral("в"));
    QCoreApplication::sendEvent(f.frame->SensorPageControl, &ve);
    EXPECT_FALSE(f.panel.visible);

    // Typed in a child's edit, D is text.
    auto* edit = new QLineEdit;
    QMdiSubWindow* sub = f.frame->mdiArea()->addSubWindow(edit);
    sub->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_D);
    EXPECT_FALSE(f.panel.visible);
    EXPECT_EQ(edit->text(), QStringLiteral("d"));
    // A child that ignores the key does not pass it to the frame either.
    auto* plain = new QWidget;
    plain->setFocusPolicy(Qt::StrongFocus);
    f.frame->mdiArea()->addSubWindow(plain)->show();
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_D);
    EXPECT_FALSE(f.panel.visible);
}

TEST(MainForm, StartStopKeyStartsOrStopsTheRecordingWindow) {
    MainFormFixture f;
    f.frame->BtnStartStopClick(); // no driver yet: nothing
    EXPECT_EQ(f.recording(), nullptr);
    // This tick takes over the driver, without which the command does nothing.
    f.frame->TimerDateTimeTimer();
    f.frame->BtnStartStopClick();
    ASSERT_NE(f.recording(), nullptr);
    EXPECT_EQ(f.recording()->port, f.driver.get());
    f.setStream(0);
    f.frame->BtnStartStopClick();
    // One command serves both directions: with the port closed it starts, with the port open it
    // stops. Both times the recording window is given the port first, so it acts on the current
    // driver.
    EXPECT_EQ(f.calls, (QStringList{QStringLiteral("rec.setSensorPort"),
                                    QStringLiteral("rec.BtnStartClick"),
                                    QStringLiteral("rec.setSensorPort"),
                                    QStringLiteral("rec.BtnStopClick")}));
    const QList<QShortcut*> keys = f.frame->findChildren<QShortcut*>();
    // The button is hidden, so Alt+S has to come from a separate shortcut object on the frame. The
    // search is recursive, so the count also shows that no child adds a second one.
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0]->key(), QKeySequence(Qt::ALT | Qt::Key_S));
    EXPECT_FALSE(f.frame->BtnStartStop->isVisible());
}

// The command goes from page 3 to page 2, and from page 2 or 4 to page 3. The first click also
// shows the hidden panel, and it switches the page in the same step.
TEST(MainForm, SensorCommandSwitchesBetweenSignalAndPulsePages) {
    MainFormFixture f;
    f.panel.visible = false;
    f.panel.page = 3;
    f.frame->BtnSensorClick();
    EXPECT_TRUE(f.panel.visible);
    EXPECT_EQ(f.panel.page, 2);
    f.frame->BtnSensorClick();
    EXPECT_EQ(f.panel.page, 3);
    f.panel.page = 4;
    f.frame->BtnSensorClick();
    EXPECT_EQ(f.panel.page, 3);
}

TEST(MainForm, RegistrationCommand) {
    MainFormFixture f;
    f.frame->TimerActiveTimer();
    f.frame->TimerDateTimeTimer();
    // The "Detecting sensor" tab has no hint: the port is closed and the error shown.
    f.frame->BtnAutoStartClick();
    // The registration mode is already set to 1 when the missing sensor information is reported;
    // the error does not take it back.
    EXPECT_EQ(f.frame->shell().RegMode, 1);
    EXPECT_EQ(f.errors, QStringList{QStringLiteral("Ошибка ! Информация датчика не определена.")});

    f.publish({kEntry0});
    f.frame->TimerDateTimeTimer();
    f.archive()->patients = 1;
    f.calls.clear();
    // Which window is current decides the route: from the archive the command is passed to the
    // archive's own registration button, from the recording window it opens a recording through
    // the archive.
    f.frame->BtnAutoStartClick(); // the archive is current
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("archive.BtnRegClick")});

    f.calls.clear();
    f.frame->BtnStartStopClick(); // makes the recording window current
    f.calls.clear();
    f.recording()->fullScreen = true;
    f.frame->BtnAutoStartClick();
    // Full screen is left before the archive opens the recording form; the order in the list is
    // part of the check.
    EXPECT_EQ(f.calls, (QStringList{QStringLiteral("rec.setFullScreenMonitor 0"),
                                    QStringLiteral("archive.OpenRecordingForm")}));
    f.archive()->patients = 0;
    f.calls.clear();
    f.frame->BtnAutoStartClick();
    EXPECT_TRUE(f.calls.isEmpty());
    // Without a patient the command ends silently: the count is still 1 from the error at the
    // start of the test.
    EXPECT_EQ(f.errors.size(), 1);
}

TEST(MainForm, ModeSwitchAndMenuMarks) {
    MainFormFixture f;
    f.frame->TimerDateTimeTimer();
    f.frame->BtnAutoClick();
    // autoTag 1 goes with the manual mode and its button text; the window starts in the automatic
    // mode.
    EXPECT_EQ(f.frame->shell().autoTag, 1);
    EXPECT_EQ(f.frame->BtnAuto->text(), QStringLiteral("Режим ручной"));
    f.frame->BtnStartStopClick();
    f.calls.clear();
    f.setStream(1);
    // On the way back to the automatic mode, with data flowing, the window asks for the first
    // empty channel and selects the answer, so 4 given here must come back as "SelectChannel 4".
    f.recording()->firstEmpty = 4;
    f.frame->BtnAutoClick();
    EXPECT_EQ(f.frame->BtnAuto->text(), QStringLiteral("Режим авто"));
    EXPECT_EQ(f.calls, (QStringList{QStringLiteral("rec.FirstEmptyChannel"),
                                    QStringLiteral("rec.SelectChannel 4")}));

    f.frame->AruSensor->trigger();
    EXPECT_TRUE(f.frame->shell().aruChecked);
    EXPECT_TRUE(f.frame->AruSensor->isChecked());
    // The switch leaves a change to be collected through takeAruChange, apart from the lasting
    // aruChecked mark.
    EXPECT_EQ(f.frame->shell().takeAruChange(), 1);
    f.frame->AruSensor->trigger();
    EXPECT_FALSE(f.frame->shell().aruChecked);
    f.frame->BtnWk->trigger();
    EXPECT_TRUE(f.frame->shell().wkChecked);
    // The command is not visible, yet triggering it still sets its mark.
    EXPECT_FALSE(f.frame->BtnWk->isVisible());

    f.frame->MenuFrenchLang->trigger();
    EXPECT_EQ(f.language.activeLanguage(), 3);
    // The French and Chinese commands both select language 3. Going through Russian in between
    // shows that the second command really switches.
    f.frame->MenuRussianLang->trigger();
    f.frame->Chinese1->trigger();
    EXPECT_EQ(f.language.activeLanguage(), 3);
    f.frame->MenuEnglishLang->trigger();
    EXPECT_EQ(f.language.activeLanguage(), 2);
}

TEST(MainForm, CloseAllAnalysisWindowsKeepsTheRecordingWindow) {
    MainFormFixture f;
    f.frame->TimerDateTimeTimer();
    f.frame->BtnStartStopClick();
    f.frame->BtnHelpClick();
    QPointer<QWidget> help = f.registry.HelpForm;
    auto* closing = new FakeClosingWindow;
    QPointer<QWidget> other = closing;
    f.frame->mdiArea()->addSubWindow(closing)->show();
    f.frame->BtnCloseWClick();
    // Closed windows are destroyed by deferred deletion, which an ordinary sendPostedEvents call
    // does not carry out here. Without naming that event type the pointers would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
    EXPECT_TRUE(other.isNull());
    EXPECT_NE(f.recording(), nullptr);
    EXPECT_EQ(f.frame->mdiArea()->subWindowList().size(), 1);
}

// The archive is normal while it is the current child and minimised while it is not; it
// must step aside for the window the user works in and never take the activation back.
TEST(MainForm, TheArchiveStepsAsideAndNeverTakesTheActivationBack) {
    MainFormFixture f;
    // Button1Click does nothing without a factory, and the test needs a second window besides the
    // help.
    f.registry.makeStatistics = [] { return new QWidget; };
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    QMdiArea* area = f.frame->mdiArea();
    f.frame->TimerActiveTimer();
    f.frame->TimerDateTimeTimer();
    QMdiSubWindow* archive = f.subOf(f.archive());
    ASSERT_EQ(area->currentSubWindow(), archive);

    // Each tick is followed by the pending events, so an activation it causes takes effect before
    // the next one. Several ticks in a row would expose two windows taking the activation from
    // each other in turn.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            f.frame->TimerDateTimeTimer();
            QCoreApplication::processEvents();
        }
    };
    auto expectAside = [&](QMdiSubWindow* current, const char* step) {
        EXPECT_EQ(area->currentSubWindow(), current) << step;
        EXPECT_TRUE(archive->isMinimized()) << step;
        EXPECT_TRUE(f.frame->BtnArhive->isEnabled()) << step;
    };

    // A window opened by a command comes in front and stays there.
    f.frame->BtnHelpClick();
    QMdiSubWindow* help = f.subOf(f.registry.HelpForm.data());
    ticks(3);
    expectAside(help, "help opened");
    f.frame->Button1Click();
    QMdiSubWindow* statistics = f.subOf(f.registry.KrvStatForm.data());
    ticks(3);
    expectAside(statistics, "statistics opened");

    // Another window chosen (as by a click or the window list) stays chosen.
    area->setActiveSubWindow(help);
    ticks(3);
    expectAside(help, "help chosen");

    // The archive command brings it back, normal and current, until another is chosen.
    f.frame->BtnArhiveClick();
    ticks(2);
    EXPECT_EQ(area->currentSubWindow(), archive);
    EXPECT_FALSE(archive->isMinimized());
    area->setActiveSubWindow(statistics);
    ticks(3);
    expectAside(statistics, "statistics chosen after the archive");

    // Minimised by the user while current: it stays minimised, the topmost other window
    // takes over.
    f.frame->BtnArhiveClick();
    ticks(1);
    ASSERT_EQ(area->currentSubWindow(), archive);
    archive->showMinimized();
    ticks(3);
    // The statistics window was the current one before the archive was brought back, so it is the
    // topmost of the others.
    expectAside(statistics, "archive minimised by the user");
}

TEST(MainForm, ArchiveAndHelpAreMadeOnceAndHelpAgainAfterClosing) {
    MainFormFixture f;
    int made = 0;
    f.registry.makeArchive = [&] {
        ++made;
        return new FakeArchiveWindow(&f.calls);
    };
    f.frame->BtnArhiveClick();
    f.frame->BtnArhiveClick();
    EXPECT_EQ(made, 1);
    f.frame->BtnHelpClick();
    QPointer<QWidget> help = f.registry.HelpForm;
    f.frame->BtnHelpClick();
    EXPECT_EQ(f.registry.HelpForm, help);
    EXPECT_EQ(f.frame->mdiArea()->subWindowList().size(), 2);
    // Closing destroys the help window once the deferred deletion runs, and the registry's pointer
    // then becomes null by itself. That null is what lets the next help command make a new window.
    f.subOf(help)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull());
    EXPECT_TRUE(f.registry.HelpForm.isNull());
    f.frame->BtnHelpClick();
    EXPECT_FALSE(f.registry.HelpForm.isNull());
    // Commands without a factory do nothing.
    f.frame->Button1Click();
    f.frame->Button2Click();
    // Still the archive and the second help window: neither command added an empty child.
    EXPECT_EQ(f.frame->mdiArea()->subWindowList().size(), 2);
}

TEST(MainForm, TextsFollowTheLanguageButTheCaptionStays) {
    MainFormFixture f;
    f.language.setActiveLanguage(2);
    letLanguageEventsRun();
    EXPECT_EQ(f.frame->windowTitle(), expectedCaption());
    EXPECT_EQ(f.frame->BtnArhive->text(), QStringLiteral("Archive"));
    EXPECT_EQ(f.frame->SensorPageControl->tabText(0), QStringLiteral("Detecting sensor"));
    EXPECT_EQ(f.frame->BtnAuto->text(), QStringLiteral("Automatic mode"));
    f.language.setActiveLanguage(3);
    letLanguageEventsRun();
    EXPECT_EQ(f.frame->windowTitle(), expectedCaption());
    // The third language is checked only as being neither Russian nor English, so rewording the
    // translation does not break the test.
    EXPECT_NE(f.frame->BtnArhive->text(), QStringLiteral("Архив"));
    EXPECT_NE(f.frame->BtnArhive->text(), QStringLiteral("Archive"));
    f.language.setActiveLanguage(1);
    letLanguageEventsRun();
    EXPECT_EQ(f.frame->BtnArhive->text(), QStringLiteral("Архив"));
    EXPECT_EQ(f.frame->N3->text(), QStringLiteral("О программе"));
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray =
            textsweep::strayInEveryLanguage(f.frame.get(), f.language, {}, {});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(MainForm, TheLanguageIsKeptForTheNextRun) {
    MainFormFixture f;
    const QString ini = f.dir.path(QStringLiteral("FormSetting.ini"));
    // 0 means that no usable language is stored. The call needs only the file, not a window, and
    // the choice is already in the file right after the switch, before any close.
    EXPECT_EQ(TMainForm::storedLanguage(ini), 0);
    f.language.setActiveLanguage(3);
    EXPECT_EQ(TMainForm::storedLanguage(ini), 3);
    {
        // The inner block matters: QSettings writes its changes to the file at the latest in its
        // destructor, so the value is there when storedLanguage reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("MainForm/siLangDispatcher1.ActiveLanguage"), 7);
    }
    // A stored number that is not a known language reads as 0, the same as a missing entry.
    EXPECT_EQ(TMainForm::storedLanguage(ini), 0);
}

namespace {

// A window that keeps its settings at the end, and notes when it is asked.
struct KeepingWindow : QWidget, EndOfRun {
    // Owned by the test; it has to be set before the frame closes, as applicationEnds writes
    // through it.
    QStringList* log = nullptr;
    void applicationEnds() override { *log << QStringLiteral("kept"); }
};

} // namespace

// The newest window is asked first; a refusal keeps the program and nothing is kept yet;
// once every window agrees, each open window keeps its settings as its own close would.
TEST(MainForm, ClosingAsksTheChildrenAndARefusalKeepsTheProgram) {
    MainFormFixture f;
    bool ended = false;
    QObject::connect(f.frame.get(), &TMainForm::applicationEnding, [&] { ended = true; });
    f.frame->show();
    QStringList log;
    auto* older = new FakeClosingWindow;
    auto* keeping = new KeepingWindow;
    keeping->log = &log;
    auto* refusing = new FakeClosingWindow;
    refusing->allow = false;
    // The order of adding is what makes the refusing window the newest and so the first to be
    // asked.
    f.frame->mdiArea()->addSubWindow(older)->show();
    f.frame->mdiArea()->addSubWindow(keeping)->show();
    f.frame->mdiArea()->addSubWindow(refusing)->show();
    EXPECT_FALSE(f.frame->close());
    EXPECT_EQ(refusing->queries, 1);
    EXPECT_EQ(older->queries, 0) << "the newest window refused first";
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(f.frame->isVisible());
    refusing->allow = true;
    EXPECT_TRUE(f.frame->close());
    // Exactly 1: the refused attempt stopped before reaching this window, and the second attempt
    // asked it once.
    EXPECT_EQ(older->queries, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(ended);
}

TEST(MainForm, ClosingWaitsForARunningDriverWait) {
    MainFormFixture f;
    bool ended = false;
    QObject::connect(f.frame.get(), &TMainForm::applicationEnding, [&] { ended = true; });
    f.frame->show();
    // The frame must hold the driver first, since it is this driver's running wait that postpones
    // the closing.
    f.frame->TimerDateTimeTimer(); // takes the driver
    {
        BusyGuard wait(*f.driver); // an identification waits with the event loop running
        // close() returns false, but the request is remembered. Once the guard is gone the frame
        // closes by itself, with no second call.
        EXPECT_FALSE(f.frame->close());
        QTest::qWait(200);
        EXPECT_TRUE(f.frame->isVisible());
        EXPECT_FALSE(ended);
    }
    // Waits up to 500 times 10 ms, about 5 seconds, and stops as soon as the frame has gone.
    for (int i = 0; i < 500 && f.frame->isVisible(); ++i) QTest::qWait(10);
    EXPECT_FALSE(f.frame->isVisible());
    EXPECT_TRUE(ended);
}

TEST(PulseApplication, AThrowingHandlerIsShownAndTheProgramGoesOn) {
    QStringList shown;
    auto show = [&](const QString& t) { shown << t; };
    // A standard exception is shown with its message, read as UTF-8; a thrown value of another
    // type is shown as an empty text. Both count as not handled. The return type is spelled out
    // because a lambda that only throws would otherwise return void.
    EXPECT_FALSE(PulseApplication::deliver([]() -> bool { throw std::runtime_error("Сбой"); }, show));
    EXPECT_FALSE(PulseApplication::deliver([]() -> bool { throw 42; }, show));
    EXPECT_TRUE(PulseApplication::deliver([] { return true; }, show));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Сбой"), QString()}));
}

} // namespace
