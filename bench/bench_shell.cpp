// The shell's start as the user waits for it: the main window, the sensor panel and the
// splash made and the 50 ms start-up step run (no other window exists); and a language
// switch with the frame, panel, splash and help window open, until every window has
// retranslated itself.
#include "bench/offscreen_main.h"
#include "app/shell/mainform.h"
#include "app/sensor/sensorform.h"
#include "app/shell/splashform.h"
#include "core/text/numtext.h"
#include "platform/serial/fakeserialline.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"

#include <QApplication>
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

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
