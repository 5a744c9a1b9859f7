// The shell's start as the user waits for it: the main window, the sensor panel and the
// splash made and the 50 ms start-up step run (no other window exists); a language
// switch with the frame, panel, splash and help window open, until every window has
// retranslated itself; and each child window opened through its command in the program as
// it starts (every factory in place, the archive open on a patient with one recording),
// until its frame has been drawn (target 250 ms each).
#include "bench/offscreen_main.h"
#include "app/archive/archiveform.h"
#include "app/shell/helpform.h"
#include "app/shell/mainform.h"
#include "app/sensor/sensorform.h"
#include "app/shell/programwindows.h"
#include "app/shell/splashform.h"
#include "archive/archive_data.h"
#include "tests/archive/archive_fixture.h"
#include "core/text/numtext.h"
#include "platform/serial/fakeserialline.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Shell {
    QTemporaryDir dir;
    LanguageManager language;
    WindowRegistry registry;
    std::unique_ptr<TSplashForm> splash;
    std::unique_ptr<TSensorForm> panel;
    std::unique_ptr<TMainForm> main;

    Shell() {
        const QString ini = QDir(dir.path()).filePath(QStringLiteral("FormSetting.ini"));
        auto noPorts = [] {
            return std::make_shared<serial::FixedPortLister>(std::vector<std::string>{});
        };
        auto scanner = std::make_unique<TComPortWait>(std::make_unique<serial::FakeSerialLine>(),
                                                      noPorts());
        scanner->Paused = 1;
        main = std::make_unique<TMainForm>(registry, language, std::move(scanner), ini);
        main->setManualFolder(QStringLiteral(PULSE_BUILD_DIR));
        SensorPanel::Setup setup;
        setup.line = std::make_unique<serial::FakeSerialLine>();
        setup.lister = noPorts();
        setup.host = main.get();
        setup.folder = dir.path();
        setup.recording = [] { return nullptr; };
        panel = std::make_unique<TSensorForm>(std::move(setup), ini);
        main->setSensorPanel(panel.get());
        splash = std::make_unique<TSplashForm>(main->shell());
        registry.SplashForm = splash.get();
        main->show();
        main->TimerActive.stop();
        main->TimerActiveTimer();
    }
    ~Shell() {
        main.reset();
        panel.reset();
        splash.reset();
    }
};

void BM_ShellStart(benchmark::State& state) {
    for (auto _ : state) {
        auto shell = std::make_unique<Shell>();
        QApplication::processEvents();
        state.PauseTiming();
        shell.reset(); // tearing down is not part of the start
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShellStart)->Unit(benchmark::kMillisecond);

void BM_LanguageSwitch(benchmark::State& state) {
    Shell shell;
    shell.main->BtnHelpClick();
    QApplication::processEvents();
    int language = 1;
    for (auto _ : state) {
        language = language == 2 ? 3 : 2;
        shell.language.setActiveLanguage(language);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QApplication::processEvents();
    }
    shell.language.setActiveLanguage(1);
    QApplication::processEvents();
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

// The program as it starts, on a folder of its own: an archive with one patient and one
// recording, no serial ports, the start-up step run (the archive window open).
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<ProgramWindows> windows;

    Program() {
        {
            ArchiveData a;
            a.OpenArchive(dir.path() + QLatin1Char('/'));
            addPatient(a, QStringLiteral("Андреев"), QStringLiteral("Андрей"));
            addRegistration(a, 46000.5);
            a.SaveArchive();
        }
        auto noPorts = [] {
            return std::make_shared<serial::FixedPortLister>(std::vector<std::string>{});
        };
        ProgramSetup setup;
        setup.iniPath = QDir(dir.path()).filePath(QStringLiteral("FormSetting.ini"));
        setup.folder = dir.path();
        setup.manualFolder = QStringLiteral(PULSE_BUILD_DIR);
        setup.scanner = std::make_unique<TComPortWait>(std::make_unique<serial::FakeSerialLine>(),
                                                       noPorts());
        setup.scanner->Paused = 1;
        setup.line = std::make_unique<serial::FakeSerialLine>();
        setup.lister = noPorts();
        windows = std::make_unique<ProgramWindows>(std::move(setup));
        windows->main().resize(1600, 1000);
        windows->main().show();
        windows->main().TimerActive.stop();
        windows->main().TimerActiveTimer();
        windows->main().TimerDateTimeTimer(); // the frame takes the panel's driver
        QApplication::processEvents();
    }
    ~Program() {
        windows->main().mdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TArhiveForm* archive() {
        return qobject_cast<TArhiveForm*>(windows->registry().ArhiveForm.data());
    }
};

// Notes every child-area frame that has been painted.
struct FramePaints : QObject {
    QSet<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && qobject_cast<QMdiSubWindow*>(watched))
            painted.insert(watched);
        return false;
    }
};

enum class Command { Statistics, Recipe, Help, Recording, Krv, Vez, Archive };

void BM_OpenWindowThroughCommand(benchmark::State& state, Command command) {
    Program program;
    TMainForm& main = program.windows->main();
    QMdiArea* area = main.mdiArea();
    FramePaints paints;
    qApp->installEventFilter(&paints);
    // The command is enabled only while the archive is not the current child, and the
    // clock's step is what enables it: the archive is put aside and the step run before
    // each timed command, as the user finds it half a second after minimising it.
    auto putArchiveAside = [&] {
        if (QMdiSubWindow* sub = childwindow::frameOf(program.archive())) sub->showMinimized();
        QApplication::processEvents();
        main.TimerDateTimeTimer();
    };
    if (command == Command::Archive) putArchiveAside();
    for (auto _ : state) {
        paints.painted.clear();
        if (command == Command::Archive && !main.BtnArhive->isEnabled()) {
            state.SkipWithError("the archive command is disabled");
            break;
        }
        switch (command) {
        case Command::Statistics: main.Button1->trigger(); break;
        case Command::Recipe: main.Button2->trigger(); break;
        case Command::Help: main.BtnHelpF1->trigger(); break;
        case Command::Recording: main.BtnStartStopClick(); break;
        case Command::Krv: program.archive()->OpenAnalysisBtnClick(); break;
        case Command::Vez: program.archive()->controller().BtnVezClick(); break;
        case Command::Archive: main.BtnArhive->trigger(); break;
        }
        QDeadlineTimer limit(10000);
        // A minimised frame paints its title bar: only a frame drawn open counts.
        auto drawn = [&paints](QMdiSubWindow* sub) {
            return sub && !sub->isMinimized() && paints.painted.contains(sub);
        };
        QMdiSubWindow* opened = area->currentSubWindow();
        while (!limit.hasExpired() && !drawn(opened)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            opened = area->currentSubWindow();
        }
        state.PauseTiming();
        if (!drawn(opened)) {
            state.SkipWithError("the window was not drawn");
            break;
        }
        if (auto* help = qobject_cast<THelpForm*>(opened->widget());
            help && !help->WebBrowser1->missing.isEmpty()) {
            state.SkipWithError("the help page was not found");
            break;
        }
        if (command == Command::Archive) {
            putArchiveAside(); // the archive lives for the whole run
        } else {
            // Every window but the archive closes, as "Закрыть все окна анализа" would.
            const QWidget* archive = program.archive();
            const QList<QMdiSubWindow*> list = area->subWindowList();
            for (QMdiSubWindow* sub : list)
                if (!archive || sub != archive->parentWidget()) sub->close();
        }
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&paints);
}
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, statistics, Command::Statistics)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, recipe, Command::Recipe)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, help, Command::Help)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, recording, Command::Recording)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, krv_from_archive, Command::Krv)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, vez_from_archive, Command::Vez)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenWindowThroughCommand, archive_restored, Command::Archive)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
