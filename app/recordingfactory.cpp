#include "app/recordingfactory.h"

#include "app/regform.h"
#include "platform/shell/windowregistry.h"

void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             SensorPanelLink& panel, const QString& iniPath) {
    registry.makeRecording = [&registry, &main, &panel, iniPath]() -> QWidget* {
        auto* form = new TRegForm(
            panel, main,
            [&registry] { return WindowRegistry::as<ArchiveLink>(registry.ArhiveForm); }, iniPath);
        form->setSensorPort(panel.port());
        return form;
    };
}
