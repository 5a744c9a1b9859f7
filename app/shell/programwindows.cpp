/*
 * Builds the program's window graph in one constructor and takes it down in a fixed order. The
 * registry, language manager and key state come first because the windows work with references or
 * pointers to them. The main window follows, since the panel takes it as host and the splash reads
 * its shell state. The window factories come last, when every object they are given exists.
 */
#include "app/shell/programwindows.h"

#include "app/sensor/sensorform.h"
#include "app/shell/mainform.h"
#include "app/shell/splashform.h"
#include "app/shell/windowfactories.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"
#include "views/krv/krvsources.h"

ProgramWindows::ProgramWindows(ProgramSetup setup)
    : language_(std::make_unique<LanguageManager>()),
      registry_(std::make_unique<WindowRegistry>()),
      krvKeys_(std::make_unique<KrvKeyState>()) {
    if (const int stored = TMainForm::storedLanguage(setup.iniPath))
        language_->setActiveLanguage(stored);
    auto scanner = setup.scanner ? std::move(setup.scanner) : std::make_unique<TComPortWait>();
    main_ = std::make_unique<TMainForm>(*registry_, *language_, std::move(scanner), setup.iniPath);
    main_->setManualFolder(setup.manualFolder);

    SensorPanel::Setup panel;
    if (setup.line) panel.line = std::move(setup.line);
    if (setup.lister) panel.lister = setup.lister;
    panel.host = main_.get();
    // Looks the recording window up on each call, so the panel follows whatever the registry holds
    // at that moment.
    panel.recording = [registry = registry_.get()] {
        return WindowRegistry::as<SensorRecordingLink>(registry->RegForm);
    };
    panel.folder = setup.folder;
    panel_ = std::make_unique<TSensorForm>(std::move(panel), setup.iniPath);
    registry_->SensorForm = panel_.get();
    main_->setSensorPanel(panel_.get());

    splash_ = std::make_unique<TSplashForm>(main_->shell());
    registry_->SplashForm = splash_.get();

    // The factories get a function that reads SensorPort when called, because the port can be set
    // after this point.
    TMainForm* frame = main_.get();
    registerWindowFactories({*registry_, *main_, *panel_, *language_, setup.iniPath, setup.folder,
                             [frame] { return frame->SensorPort; }, krvKeys_.get()});
}

ProgramWindows::~ProgramWindows() {
    // The registry and language manager outlive all three windows, being destroyed with the
    // remaining members.
    main_.reset();
    panel_.reset();
    splash_.reset();
}

void ProgramWindows::show() {
    main_->showMaximized();
    splash_->raise();
}
