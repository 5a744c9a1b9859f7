/*
 * Fills in the analysis hooks the caller left empty, then stores a factory in the registry that
 * builds an archive form with them. The defaults are settled once, at installation, while shell
 * state and the recording window are looked up through lambdas whenever the form asks. The lambdas
 * hold the registry and the main window by reference, so both must outlive the factory and its
 * forms.
 */
#include "app/archive/archivewindow.h"

#include "app/archive/archiveform.h"
#include "app/archive/statisticswindow.h"
#include "core/text/daytime.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/shell/windowregistry.h"
#include "views/krv/krvopen.h"
#include "views/vez/vezopen.h"

void installArchiveWindow(WindowRegistry& registry, MainWindowLink& mainWindow,
                          ArchiveWindowSetup setup) {
    if (!setup.openers.openKrv) {
        KrvWindowContext context;
        // A supplied context is used whole: the settings file and languages of the setup are not
        // merged into it.
        if (setup.krv) {
            context = *setup.krv;
        } else {
            context.main = &mainWindow;
            context.registry = &registry;
            context.languages = setup.languages;
            context.iniPath = setup.settingsFile;
        }
        // Captured by value, since the local context ends with this block; the objects it points
        // to must live on.
        setup.openers.openKrv = [context](const TPulsWavePacket& packet, const QString& notes) {
            OpenKrvForArchive(context, packet, notes);
        };
    }
    if (!setup.openers.openVez) {
        VezFormServices services;
        if (setup.vez) {
            services = *setup.vez;
        } else {
            services.mainWindow = &mainWindow;
            services.settingsFile = setup.settingsFile;
            services.languages = setup.languages;
        }
        setup.openers.openVez = [services](const RegistrationLoader& load, bool threeMatrices) {
            OpenVezAnalysis(services, load, threeMatrices);
        };
    }
    if (!setup.openers.openStatistics)
        setup.openers.openStatistics = [&registry, &mainWindow] {
            showArchiveStatistics(registry, mainWindow);
        };
    // The setup is copied only here, after the defaults went in, so each form gets the completed
    // hooks.
    registry.makeArchive = [&registry, &mainWindow, setup]() -> QWidget* {
        TArhiveForm::Options o;
        o.settingsFile = setup.settingsFile;
        ArchiveWindowController::Environment& env = o.env;
        env.now = [] { return daytime::now(); };
        env.femaleCorrection = [&mainWindow] { return mainWindow.shell().wkChecked; };
        env.locale = setup.locale;
        env.startFolder = setup.startFolder;
        env.regMode = [&mainWindow] { return mainWindow.shell().RegMode; };
        env.sensorPort = setup.sensorPort;
        env.streamState = setup.streamState;
        env.pulseMethod = setup.pulseMethod;
        // Only looks the window up; makeRecordingWindow below is the hook that may create it.
        env.recordingWindow = [&registry] {
            return WindowRegistry::as<RecordingShellLink>(registry.RegForm);
        };
        env.makeRecordingWindow = [&registry]() -> RecordingShellLink* {
            // The cast gives null when the registry's widget does not implement
            // RecordingShellLink.
            return dynamic_cast<RecordingShellLink*>(registry.ensureRecording());
        };
        env.showRecordingWindow = [&registry, &mainWindow](bool) {
            // Without a recording window this does nothing; it does not create one.
            if (QWidget* w = registry.RegForm.data()) childwindow::present(mainWindow.mdiArea(), w);
        };
        auto* form = new TArhiveForm(o);
        form->controller().setAnalysisOpeners(setup.openers);
        return form;
    };
}
