#include "app/shell/application.h"

#include "app/shell/mainform.h"
#include "app/shell/pulseapplication.h"
#include "app/sensor/sensorform.h"
#include "app/shell/splashform.h"
#include "app/shell/windowfactories.h"
#include "core/system/appfolders.h"
#include "core/text/numtext.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"
#include "views/krv/krvsources.h"

#include <memory>

namespace app {

namespace {

int runWindows(PulseApplication& application) {
    const QString iniPath = FormStorage::defaultIniPath();
    LanguageManager language;
    if (const int stored = TMainForm::storedLanguage(iniPath)) language.setActiveLanguage(stored);
    WindowRegistry registry;
    // Shared by every KRV window of the run.
    KrvKeyState krvKeys;

    // Declared in reverse order of their end: the main window goes first, with its child
    // windows and its scanner, so nothing points into the panel's objects when the panel
    // goes; then the panel and the splash.
    std::unique_ptr<TSplashForm> splash;
    std::unique_ptr<TSensorForm> panel;
    std::unique_ptr<TMainForm> main;

    main = std::make_unique<TMainForm>(registry, language, std::make_unique<TComPortWait>(),
                                       iniPath);

    SensorPanel::Setup setup;
    setup.host = main.get();
    setup.recording = [&registry] {
        return WindowRegistry::as<SensorRecordingLink>(registry.RegForm);
    };
    setup.folder = appfolders::programFolder();
    panel = std::make_unique<TSensorForm>(std::move(setup), iniPath);
    registry.SensorForm = panel.get();
    main->setSensorPanel(panel.get());

    splash = std::make_unique<TSplashForm>(main->shell());
    registry.SplashForm = splash.get();

    TMainForm* frame = main.get();
    registerWindowFactories({registry, *main, *panel, language, iniPath,
                             [frame] { return frame->SensorPort; }, &krvKeys});
    QObject::connect(main.get(), &TMainForm::applicationEnding, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    main->showMaximized();
    splash->raise();
    PulseApplication::exec();
    return 0;
}

} // namespace

int runApplication(int argc, char* argv[]) {
    PulseApplication application(argc, argv);
    numtext::pinNumericLocale();
    QApplication::setApplicationName(QStringLiteral("PulseDiagnosis"));
    QApplication::setOrganizationName(QStringLiteral("PulseDiagnosis"));
    // The main window ends the run, also while the sensor panel is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    PulseApplication::deliver([&] { return runWindows(application) == 0; },
                              &PulseApplication::showException);
    return 0;
}

} // namespace app
