/*
 * Installs in the registry the function that builds the recording window. The sensor panel and the
 * archive link are looked up when needed, not at registration; without a panel the result is null.
 */
#include "app/recordingfactory.h"

#include "app/regform.h"
#include "platform/shell/windowregistry.h"

void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             std::function<SensorPanelLink*()> panel, const QString& iniPath) {
    // Registry and main are captured by reference and must outlive the stored function.
    registry.makeRecording = [&registry, &main, panel = std::move(panel), iniPath]() -> QWidget* {
        SensorPanelLink* sensorPanel = panel ? panel() : nullptr;
        if (!sensorPanel) return nullptr;
        auto* form = new TRegForm(
            *sensorPanel, main,
            [&registry] { return WindowRegistry::as<ArchiveLink>(registry.ArhiveForm); }, iniPath);
        form->setSensorPort(sensorPanel->port());
        return form;
    };
}

// The panel is kept by reference, so it must outlive the registration.
void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             SensorPanelLink& panel, const QString& iniPath) {
    registerRecordingWindow(registry, main, [&panel] { return &panel; }, iniPath);
}
