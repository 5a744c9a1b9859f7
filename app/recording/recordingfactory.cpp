/*
 * Stores in the registry a closure that builds a recording window on each call. The closure
 * resolves the sensor panel, gives the form that panel, its port and a lookup of the archive
 * window, then adds an opener that passes an unsaved recording on to a KRV window.
 */
#include "app/recording/recordingfactory.h"

#include "app/recording/regform.h"
#include "platform/shell/windowregistry.h"
#include "views/krv/krvopen.h"

void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             std::function<SensorPanelLink*()> panel, const QString& iniPath,
                             LanguageManager* languages, KrvKeyState* krvKeys) {
    // The registry and the main window are held by reference, so both must outlive the stored
    // closure.
    registry.makeRecording = [&registry, &main, panel = std::move(panel), iniPath, languages,
                              krvKeys]() -> QWidget* {
        SensorPanelLink* sensorPanel = panel ? panel() : nullptr;
        if (!sensorPanel) return nullptr;
        auto* form = new TRegForm(
            *sensorPanel, main,
            [&registry] { return WindowRegistry::as<ArchiveLink>(registry.ArhiveForm); }, iniPath);
        form->setSensorPort(sensorPanel->port());
        KrvWindowContext context;
        context.main = &main;
        context.registry = &registry;
        context.languages = languages;
        context.keys = krvKeys;
        context.iniPath = iniPath;
        // Captured by copy: the local ends with this call, while the form keeps the opener.
        form->setKrvOpener([context](const UnsavedRecording& unsaved) {
            OpenKrvForUnsaved(context, unsaved);
        });
        return form;
    };
}

void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             SensorPanelLink& panel, const QString& iniPath,
                             LanguageManager* languages, KrvKeyState* krvKeys) {
    // The panel is held by reference too and must live as long as the factory.
    registerRecordingWindow(registry, main, [&panel] { return &panel; }, iniPath, languages,
                            krvKeys);
}
