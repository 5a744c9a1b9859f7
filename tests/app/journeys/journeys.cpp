// The journeys of a new user through the whole program, on the screen size the executable
// chose (test_<width>x<height>.cpp). Every step is checked by Program::step (journey_program.h).

#include "journey_program.h"

#include "app/archive/archiveform.h"
#include "app/recording/regform.h"
#include "app/sensor/sensorform.h"
#include "app/shell/helpform.h"
#include "app/shell/mainform.h"
#include "archive/archive_data.h"
#include "platform/shell/windowregistry.h"
#include "tests/archive/archive_fixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using journeys::control;
using journeys::Program;

namespace {

TArhiveForm* archiveOf(Program& p) {
    return qobject_cast<TArhiveForm*>(p.windows().registry().ArhiveForm.data());
}

// "Новый пациент", a surname typed over the proposed one, a woman's gender when asked for,
// "Записать изменения".
void createPatient(Program& p, const QString& surname, bool woman = false) {
    TArhiveForm* archive = archiveOf(p);
    ASSERT_NE(archive, nullptr);
    p.step(QStringLiteral("new patient"),
           [&] { p.click(control<QToolButton>(archive, "AddPatientBtn")); },
           [&] { return archive; });
    auto* name = control<QLineEdit>(archive, "NAME1");
    p.step(QStringLiteral("patient saved"),
           [&] {
               p.click(name);
               p.key(name, Qt::Key_A, Qt::ControlModifier);
               p.type(name, surname);
               if (woman) p.click(control<QRadioButton>(archive, "GenderWoman"));
               p.click(control<QToolButton>(archive, "SaveBtn"));
           },
           [&] { return archive; });
    EXPECT_EQ(archive->patientCount(), 1);
}

// The help window shows the whole manual page of the interface language: the file of
// that language, with text, and nothing it asked for missing.
void expectHelpPage(Program& p, int language, const QString& where) {
    auto* help = qobject_cast<THelpForm*>(p.child("THelpForm"));
    ASSERT_NE(help, nullptr) << where.toStdString();
    const QString file = help->WebBrowser1->source().toLocalFile();
    EXPECT_TRUE(file.endsWith(THelpForm::manualFile(language)))
        << where.toStdString() << ": shows " << file.toStdString();
    QStringList missing;
    for (const QUrl& url : help->WebBrowser1->missing) missing << url.toString();
    EXPECT_TRUE(missing.isEmpty()) << where.toStdString() << ": not found "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(help->WebBrowser1->documentTitle().isEmpty()) << where.toStdString();
    EXPECT_GT(help->WebBrowser1->toPlainText().size(), 500)
        << where.toStdString() << ": " << help->WebBrowser1->toPlainText().left(200).toStdString();
}

// A report kept as the user keeps one: `press` opens the preview, "PDF" there, a file name
// typed into the file dialog, the preview closed; the file is written.
void reportToPdf(Program& p, const QString& name, const std::function<void()>& press,
                 const std::function<QWidget*()>& front) {
    const QString pdf = QStringLiteral("%1/%2.pdf").arg(
        p.folder(), QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
    p.expectModal("QPrintPreviewDialog", [&p](QWidget* preview) {
        const auto bars = preview->findChildren<QToolBar*>();
        ASSERT_FALSE(bars.isEmpty());
        for (QToolBar* bar : bars)
            for (QAction* a : bar->actions())
                if (a->text() == QLatin1String("PDF")) p.click(bar->widgetForAction(a));
    });
    p.expectModal("QFileDialog", [&p, pdf](QWidget* dialog) {
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(file, nullptr);
        p.key(file, Qt::Key_A, Qt::ControlModifier);
        p.type(file, pdf);
        p.key(file, Qt::Key_Return);
    });
    p.expectModal("QPrintPreviewDialog", [](QWidget* preview) { preview->close(); });
    p.step(name, press, front);
    EXPECT_GT(QFileInfo(pdf).size(), 1000) << "no report written to " << pdf.toStdString();
}

// The window of that class the step opened, once it exists.
std::function<QWidget*()> opened(Program& p, const char* className) {
    return [&p, className] { return p.child(className); };
}

// A patient with one stored recording, as an earlier session leaves the archive.
void prepareArchiveWithRecording(const QString& folder) {
    ArchiveData a;
    ASSERT_TRUE(a.OpenArchive(folder + QLatin1Char('/')));
    addPatient(a, QStringLiteral("Андреев"), QStringLiteral("Андрей"));
    addRegistration(a, 46000.5);
    ASSERT_TRUE(a.SaveArchive());
}

// The sensor found, a patient created (none for an empty surname), the method and short series chosen on the sensor
// panel, which is hidden again; "Запись пульса" enabled.
void prepareRecording(Program& p, const QString& surname, bool woman, bool trigram) {
    TMainForm& main = p.windows().main();
    ASSERT_TRUE(p.waitFor([&] { return main.tabs().SensorsFound >= 1 && main.BtnReg->isEnabled(); },
                          90000) ||
                main.tabs().SensorsFound >= 1)
        << "the simulated sensor was not found";
    p.check(QStringLiteral("sensor found"));
    if (!surname.isEmpty()) createPatient(p, surname, woman);

    TSensorForm& panel = p.windows().panel();
    p.step(QStringLiteral("sensor panel"), [&] { p.key(&main, Qt::Key_D, Qt::AltModifier); });
    ASSERT_TRUE(panel.isVisible());
    auto* method = panel.findChild<QRadioButton*>(trigram ? QStringLiteral("MetodPulse_1")
                                                          : QStringLiteral("MetodPulse_0"));
    auto* seconds = panel.findChild<QSpinBox*>(QStringLiteral("Edit1Len2"));
    ASSERT_NE(method, nullptr);
    ASSERT_NE(seconds, nullptr);
    p.step(QStringLiteral("short series"), [&] {
        p.click(method);
        p.click(seconds);
        p.key(seconds, Qt::Key_A, Qt::ControlModifier);
        p.type(seconds, QStringLiteral("2"));
        p.key(seconds, Qt::Key_Return);
    });
    EXPECT_EQ(seconds->value(), 2);
    p.step(QStringLiteral("sensor panel hidden"), [&] { panel.close(); });
    main.activateWindow();
    ASSERT_TRUE(p.waitFor([&] { return main.BtnReg->isEnabled(); }, 30000))
        << "\"Запись пульса\" stayed disabled";
}

// "Запись пульса": the recording window opens.
void startRecording(Program& p, QPointer<QWidget>& recording) {
    TMainForm& main = p.windows().main();
    p.step(QStringLiteral("record"), [&] { p.trigger(main.BtnReg); }, opened(p, "TRegForm"));
    recording = p.windows().registry().RegForm.data();
    ASSERT_FALSE(recording.isNull());
}

TRegForm* recordingOf(const QPointer<QWidget>& recording) {
    return qobject_cast<TRegForm*>(recording.data());
}

int storedPositions(const QPointer<QWidget>& recording) {
    const TRegForm* form = recordingOf(recording);
    if (!form) return -1;
    int n = 0;
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i)
        n += form->controller().Positions.filled[std::size_t(i)] ? 1 : 0;
    return n;
}

// The navigation page's instruction and the averaged-wave chart name the position whose
// chart receives the wave (the selected one).
void expectInstructionOnTheReceivingChart(const QPointer<QWidget>& recording, const QString& when) {
    const TRegForm* form = recordingOf(recording);
    ASSERT_NE(form, nullptr) << when.toStdString();
    const RecordingController& c = form->controller();
    const int selected = c.Positions.selected;
    const QString receiving =
        c.PositionCharts[std::size_t(selected)].settings().title.join(QString());
    EXPECT_EQ(c.Chart15.settings().title.join(QString()), receiving)
        << when.toStdString() << ", position " << selected;
    EXPECT_EQ(c.Chart2.settings().title.join(QString()), receiving)
        << when.toStdString() << ", position " << selected;
}

// The exit question answered with the button of that name; a registration file's path typed
// into the file dialog when there is one to give.
void answerExitQuestion(Program& p, const char* button, const QString& file = QString()) {
    p.expectModal("QMessageBox", [&p, button](QWidget* box) {
        ASSERT_EQ(box->objectName(), QStringLiteral("UnsavedRecordingQuestion"));
        p.click(box->findChild<QPushButton*>(QLatin1String(button)));
    });
    if (file.isEmpty()) return;
    p.expectModal("QFileDialog", [&p, file](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        p.key(name, Qt::Key_A, Qt::ControlModifier);
        p.type(name, file);
        p.key(name, Qt::Key_Return);
    });
}

int registrationsOf(Program& p) {
    TArhiveForm* archive = archiveOf(p);
    return archive ? archive->controller().archive().RegDataSet.totalRowCount() : -1;
}

} // namespace

// The shell's own windows: the archive at start, a new patient, statistics, recipe and
// help through their commands, the "Окна" list, every language with all of them open,
// closing the analysis windows, quitting, and a second start on what the first stored.
TEST(Journeys, ShellWindowsLanguagesAndASecondStart) {
    Program p(QStringLiteral("shell"));
    p.start();
    TMainForm& main = p.windows().main();
    createPatient(p, QStringLiteral("Иванов"));

    p.step(QStringLiteral("statistics"), [&] { p.trigger(main.Button1); },
           opened(p, "TKrvStatForm"));
    p.step(QStringLiteral("recipe"), [&] { p.trigger(main.Button2); }, opened(p, "TReceptForm"));
    p.step(QStringLiteral("help"), [&] { p.chooseFromMenu(main.N1, main.BtnHelpF1->text()); },
           opened(p, "THelpForm"));
    expectHelpPage(p, 1, QStringLiteral("help"));

    // Each window chosen from "Окна" comes forward, the archive included.
    for (const char* className : {"TArhiveForm", "TKrvStatForm", "TReceptForm", "THelpForm"}) {
        QWidget* target = p.child(className);
        ASSERT_NE(target, nullptr) << className;
        const QString title = journeys::frameOf(target)->windowTitle();
        p.step(QStringLiteral("windows menu %1").arg(QLatin1String(className)),
               [&] { p.chooseFromMenu(main.Win1, title); }, [target] { return target; });
    }

    const struct {
        QAction* item;
        const char* name;
        int language;
    } languages[] = {{main.Chinese1, "chinese", 3}, {main.MenuEnglishLang, "english", 2},
                     {main.MenuRussianLang, "russian", 1}};
    for (const auto& l : languages) {
        const QString name = QStringLiteral("language %1").arg(QLatin1String(l.name));
        p.step(name, [&] { p.trigger(l.item); });
        expectHelpPage(p, l.language, name);
    }

    p.step(QStringLiteral("close analysis windows"), [&] { p.key(&main, Qt::Key_W, Qt::AltModifier); });
    EXPECT_EQ(p.child("TKrvStatForm"), nullptr);
    EXPECT_EQ(p.child("TReceptForm"), nullptr);

    p.step(QStringLiteral("statistics again"), [&] { p.trigger(main.Button1); },
           opened(p, "TKrvStatForm"));
    p.quit();
    p.checkStoredSizes();

    p.start();
    EXPECT_EQ(archiveOf(p)->patientCount(), 1);
    p.step(QStringLiteral("second start statistics"), [&] { p.trigger(p.windows().main().Button1); },
           opened(p, "TKrvStatForm"));
    p.step(QStringLiteral("second start recipe"), [&] { p.trigger(p.windows().main().Button2); },
           opened(p, "TReceptForm"));
    // The statistics window made wider by the user and left open: "Выход" keeps its size
    // as its own close would.
    QWidget* statistics = p.child("TKrvStatForm");
    ASSERT_NE(statistics, nullptr);
    QMdiSubWindow* frame = journeys::frameOf(statistics);
    auto storedWidth = [&p] {
        return QSettings(p.iniPath(), QSettings::IniFormat)
            .value(QStringLiteral("KrvStatForm/Width"))
            .toInt();
    };
    const int widthBefore = storedWidth();
    const int room = p.area()->viewport()->width() - frame->x() - frame->width();
    ASSERT_GT(room, 10) << "no room to widen the statistics window";
    p.step(QStringLiteral("statistics from windows menu"),
           [&] { p.chooseFromMenu(p.windows().main().Win1, frame->windowTitle()); },
           [&] { return statistics; });
    p.step(QStringLiteral("statistics wider"),
           [&] { frame->resize(frame->width() + std::min(room, 40), frame->height()); },
           [&] { return statistics; });
    ASSERT_NE(statistics->width(), widthBefore);
    const int widthShown = statistics->width();
    p.quit();
    p.checkStoredSizes();
    EXPECT_EQ(storedWidth(), widthShown) << "the statistics window's size was not kept at the exit";
}

// A stored recording analysed from the archive: "Анализ КРВ" and Alt+P open their windows
// in front of the archive; "Окна" brings each back; every language with them open.
TEST(Journeys, AnalysisWindowsFromTheArchive) {
    Program p(QStringLiteral("analysis"));
    prepareArchiveWithRecording(p.folder());
    p.start();
    TMainForm& main = p.windows().main();
    TArhiveForm* archive = archiveOf(p);
    ASSERT_NE(archive, nullptr);

    p.step(QStringLiteral("krv from archive"), [&] { p.click(control<QToolButton>(archive, "OpenAnalysisBtn")); },
           opened(p, "TKrvForm"));
    QPointer<QWidget> krv = p.child("TKrvForm");
    ASSERT_FALSE(krv.isNull());

    // The report is a line of the window's list.
    auto* list = control<QListWidget>(krv, "ListKRV");
    ASSERT_NE(list, nullptr);
    reportToPdf(p, QStringLiteral("krv report to pdf"),
                [&] { p.click(list->viewport(), list->visualItemRect(list->item(4)).center()); },
                [&] { return krv.data(); });

    // The table editor's gesture: Ctrl held, the digit 1, a double-click on the Qi chart.
    auto* qiChart = control<QWidget>(krv, "Chart9");
    ASSERT_NE(qiChart, nullptr);
    p.step(QStringLiteral("krv table editor"),
           [&] {
               p.activate(krv);
               QTest::keyPress(krv, Qt::Key_1, Qt::ControlModifier);
               QTest::mouseDClick(qiChart, Qt::LeftButton, Qt::ControlModifier,
                                  qiChart->rect().center());
               QTest::keyRelease(krv, Qt::Key_1, Qt::ControlModifier);
           },
           [&] { return krv.data(); });
    auto* tablePage = control<QWidget>(krv, "TabSheet8");
    ASSERT_NE(tablePage, nullptr);
    EXPECT_TRUE(tablePage->isVisible());

    p.step(QStringLiteral("archive from windows menu"),
           [&] { p.chooseFromMenu(main.Win1, journeys::frameOf(archive)->windowTitle()); },
           [&] { return archive; });
    auto* patients = control<QTableView>(archive, "DBUserGrid");
    p.step(QStringLiteral("vez from archive"),
           [&] {
               p.clickRow(patients, 0);
               p.key(patients, Qt::Key_P, Qt::AltModifier);
           },
           opened(p, "TVezForm"));
    QPointer<QWidget> vez = p.child("TVezForm");
    ASSERT_FALSE(vez.isNull());
    reportToPdf(p, QStringLiteral("vez report to pdf"),
                [&] { p.click(control<QWidget>(vez, "BtrPrintA")); }, [&] { return vez.data(); });

    p.step(QStringLiteral("krv from windows menu"),
           [&] { p.chooseFromMenu(main.Win1, journeys::frameOf(krv)->windowTitle()); },
           [&] { return krv.data(); });
    p.step(QStringLiteral("statistics"), [&] { p.trigger(main.Button1); },
           opened(p, "TKrvStatForm"));
    p.step(QStringLiteral("recipe"), [&] { p.trigger(main.Button2); }, opened(p, "TReceptForm"));
    p.step(QStringLiteral("help"), [&] { p.key(&main, Qt::Key_F1); }, opened(p, "THelpForm"));
    expectHelpPage(p, 1, QStringLiteral("help"));
    p.step(QStringLiteral("sensor panel"), [&] { p.key(&main, Qt::Key_D, Qt::AltModifier); });
    EXPECT_TRUE(p.windows().panel().isVisible());

    // Every window open: archive, KRV, VEZ, statistics, recipe, help and the sensor panel.
    const std::pair<QAction*, int> languages[] = {
        {main.Chinese1, 3}, {main.MenuEnglishLang, 2}, {main.MenuRussianLang, 1}};
    for (const auto& [item, language] : languages) {
        const QString name = QStringLiteral("language ") + item->objectName();
        p.step(name, [&] { p.trigger(item); });
        expectHelpPage(p, language, name);
    }
    p.step(QStringLiteral("sensor panel hidden"), [&] { p.windows().panel().close(); });

    p.step(QStringLiteral("close analysis windows"),
           [&] { p.key(&main, Qt::Key_W, Qt::AltModifier); });
    EXPECT_TRUE(krv.isNull());
    EXPECT_TRUE(vez.isNull());
    p.quit();
    p.checkStoredSizes();
}

// A recording as a new user makes it with the simulated sensor, in real time: the sensor
// found, a patient created, short series chosen on the sensor panel, "Запись пульса" from
// the archive; the automatic mode stores the twelve positions, saves, and the KRV window
// opens on the new recording.
class RecordingJourney : public ::testing::TestWithParam<int> {};

TEST_P(RecordingJourney, AutomaticRecordingSavesAndOpensTheAnalysis) {
    const bool trigram = GetParam() == 1;
    Program p(trigram ? QStringLiteral("trigram") : QStringLiteral("twelve"));
    p.start();
    TMainForm& main = p.windows().main();
    prepareRecording(p, QStringLiteral("Петров"), false, trigram);
    if (::testing::Test::HasFatalFailure()) return;
    QPointer<QWidget> recording;
    startRecording(p, recording);
    if (::testing::Test::HasFatalFailure()) return;

    // The language switched while the positions are being recorded, and back (at the next
    // position, or after the save when the method records no further position).
    QAction* languageSwitches[] = {main.MenuEnglishLang, main.MenuRussianLang};
    int switches = 0;
    int lastPosition = -1;
    const bool saved = p.waitFor(
        [&] {
            auto* form = qobject_cast<TRegForm*>(recording.data());
            if (!form) return true;
            const int c = form->controller().Positions.current;
            if (c != lastPosition) {
                lastPosition = c;
                // Once saved, the analysis opens in front while the recording window goes.
                QWidget* front = p.child("TKrvForm") ? nullptr : recording.data();
                p.check(QStringLiteral("position %1").arg(c), front);
                if (c >= 1 && switches < 2 && !p.child("TKrvForm")) {
                    QAction* item = languageSwitches[switches++];
                    p.step(QStringLiteral("recording language ") + item->objectName(),
                           [&] { p.trigger(item); });
                }
            }
            return false;
        },
        // The simulated pulse varies from run to run as a real one does: a trigram series
        // has been seen to take from 10 s to nearly 3 minutes before it is accepted.
        420000);
    ASSERT_TRUE(saved) << "the recording did not end; last position " << lastPosition;
    ASSERT_TRUE(p.waitFor([&] { return p.child("TKrvForm") != nullptr; }, 10000))
        << "no KRV window after the save";
    p.step(QStringLiteral("analysis after save"), [] {}, opened(p, "TKrvForm"));
    EXPECT_GE(switches, 1) << "the recording ended before the language was switched";
    if (switches < 2)
        p.step(QStringLiteral("language back after save"), [&] { p.trigger(main.MenuRussianLang); });
    p.step(QStringLiteral("vez after save"), [&] {
        p.chooseFromMenu(main.Win1, journeys::frameOf(archiveOf(p))->windowTitle());
        auto* patients = control<QTableView>(archiveOf(p), "DBUserGrid");
        p.clickRow(patients, 0);
        p.key(patients, Qt::Key_P, Qt::AltModifier);
    }, opened(p, "TVezForm"));
    p.step(QStringLiteral("close analysis windows"),
           [&] { p.key(&main, Qt::Key_W, Qt::AltModifier); });
    EXPECT_EQ(p.child("TKrvForm"), nullptr);
    EXPECT_EQ(p.child("TVezForm"), nullptr);
    p.quit();
    p.checkStoredSizes();

    // The second start finds the recording in the archive and analyses it.
    p.start();
    TArhiveForm* archive = archiveOf(p);
    ASSERT_NE(archive, nullptr);
    auto* registrations = control<QTableView>(archive, "DBRegGrid");
    ASSERT_NE(registrations, nullptr);
    EXPECT_EQ(registrations->model()->rowCount(), 1) << "the recording was not kept";
    p.step(QStringLiteral("second start krv"),
           [&] { p.click(control<QToolButton>(archive, "OpenAnalysisBtn")); },
           opened(p, "TKrvForm"));
    p.quit();
    p.checkStoredSizes();
}

INSTANTIATE_TEST_SUITE_P(Journeys, RecordingJourney, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Trigram") : std::string("TwelvePositions");
                         });

// A twelve-position recording in manual mode: every position stored, the sensor left
// running; "Выход" asks what becomes of it. Cancelled, the program and the recording stay;
// kept as a file, the program ends and the file holds it. The next start records one
// position and discards it at "Выход": the archive holds no registration.
TEST(Journeys, ManualRecordingAndTheExitQuestion) {
    Program p(QStringLiteral("manual"));
    p.start();
    TMainForm& main = p.windows().main();
    prepareRecording(p, QStringLiteral("Сергеев"), false, false);
    if (HasFatalFailure()) return;
    p.step(QStringLiteral("manual mode"), [&] { p.click(main.BtnAuto); });
    EXPECT_TRUE(main.shell().manualMode());
    QPointer<QWidget> recording;
    startRecording(p, recording);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(recordingOf(recording)->controller().manualMode());

    int lastStored = 0;
    const bool complete = p.waitFor(
        [&] {
            const int n = storedPositions(recording);
            if (n != lastStored && n > 0) {
                lastStored = n;
                p.check(QStringLiteral("positions %1").arg(n), recording.data());
            }
            return n == TPulseLoadManager::kPositions;
        },
        420000);
    ASSERT_TRUE(complete) << "positions stored: " << lastStored;
    EXPECT_EQ(p.child("TKrvForm"), nullptr) << "manual mode saves nothing by itself";

    answerExitQuestion(p, "CancelButton");
    p.step(QStringLiteral("exit cancelled"), [&] { p.trigger(main.N7); },
           [&] { return recording.data(); });
    ASSERT_TRUE(p.running());
    ASSERT_FALSE(recording.isNull()) << "the recording window stays";
    EXPECT_EQ(storedPositions(recording), TPulseLoadManager::kPositions);

    const QString file = p.folder() + QStringLiteral("/kept.vz4r");
    answerExitQuestion(p, "KeepAsFileButton", file);
    p.quit();
    EXPECT_GT(QFileInfo(file).size(), 1000) << "no registration file " << file.toStdString();
    p.checkStoredSizes();

    p.start();
    EXPECT_EQ(registrationsOf(p), 0);
    prepareRecording(p, QString(), false, false);
    if (HasFatalFailure()) return;
    startRecording(p, recording);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(p.waitFor([&] { return storedPositions(recording) >= 1; }, 300000))
        << "no position stored";
    answerExitQuestion(p, "DiscardButton");
    p.quit();
    p.start();
    EXPECT_EQ(registrationsOf(p), 0) << "a discarded recording is not stored";
    p.quit();
}

// A woman's recording: from its first moment and at every change of position the
// navigation page's instruction names the position whose chart receives the wave. Saved at
// "Выход" after a few positions, the next start finds it in the archive.
TEST(Journeys, AWomansRecordingNamesTheReceivingPositionAndIsSavedAtExit) {
    Program p(QStringLiteral("woman"));
    p.start();
    prepareRecording(p, QStringLiteral("Петрова"), true, false);
    if (HasFatalFailure()) return;
    QPointer<QWidget> recording;
    startRecording(p, recording);
    if (HasFatalFailure()) return;
    ASSERT_EQ(recordingOf(recording)->controller().Positions.figure, 0) << "a woman's figure";
    expectInstructionOnTheReceivingChart(recording, QStringLiteral("first position"));
    EXPECT_EQ(recordingOf(recording)->controller().Chart15.settings().title.join(QString()),
              RecordingController::positionName(6))
        << "a woman's first position is the large intestine";
    p.check(QStringLiteral("first position"), recording.data());

    int lastSelected = recordingOf(recording)->controller().Positions.selected;
    ASSERT_TRUE(p.waitFor(
        [&] {
            const TRegForm* form = recordingOf(recording);
            if (!form) return true;
            const int s = form->controller().Positions.selected;
            if (s != lastSelected) {
                lastSelected = s;
                expectInstructionOnTheReceivingChart(recording, QStringLiteral("next position"));
                p.check(QStringLiteral("position %1").arg(s), recording.data());
            }
            return storedPositions(recording) >= 3;
        },
        300000))
        << "three positions were not stored";
    ASSERT_FALSE(recording.isNull());

    answerExitQuestion(p, "SaveButton");
    p.quit();
    p.checkStoredSizes();
    p.start();
    EXPECT_EQ(registrationsOf(p), 1) << "the recording saved at the exit";
    p.quit();
}

// In trigram mode the averaged-beat chart is titled "Пульс триграмм" in every language,
// never with a position's name.
TEST(Journeys, TrigramTitleThroughLanguageChanges) {
    Program p(QStringLiteral("trigramlanguage"));
    p.start();
    TMainForm& main = p.windows().main();
    prepareRecording(p, QStringLiteral("Носов"), false, true);
    if (HasFatalFailure()) return;
    QPointer<QWidget> recording;
    startRecording(p, recording);
    if (HasFatalFailure()) return;
    for (QAction* item : {main.Chinese1, main.MenuEnglishLang, main.MenuRussianLang}) {
        const QString name = QStringLiteral("trigram language ") + item->objectName();
        p.step(name, [&] { p.trigger(item); });
        const TRegForm* form = recordingOf(recording);
        if (!form) break; // the trigram completed and was saved meanwhile
        const QString title = form->controller().Chart2.settings().title.join(QString());
        EXPECT_EQ(title, RecordingController::positionName(TPulseLoadManager::kTrigramTitleLine))
            << name.toStdString();
        for (int i = 0; i < TPulseLoadManager::kPositions; ++i)
            EXPECT_NE(title, RecordingController::positionName(i)) << name.toStdString();
    }
    p.quit();
}
