#pragma once
// Puts the archive window into the shell: its factory in the window registry, wired to the
// main window's state, the sensor and the recording window.

#include "app/archive/archivecontroller.h"
#include "views/krv/krvform.h"
#include "views/vez/vezform.h"

#include <QString>
#include <optional>
#include <functional>

class MainWindowLink;
class WindowRegistry;

struct ArchiveWindowSetup {
    // "FormSetting.ini"; empty keeps no settings.
    QString settingsFile;
    // The folder opened at creation: the program's folder at every start.
    QString startFolder;
    // The sensor's facts (the sensor panel's driver); empty: no port.
    std::function<TMPort*()> sensorPort;
    std::function<int()> streamState;
    std::function<int()> pulseMethod;
    // The interface language's locale (the history pages' date headings).
    std::function<QLocale()> locale;
    // The analysis windows; an empty hook opens nothing. Left empty, the KRV and VEZ
    // hooks open the program's KRV and VEZ windows with the contexts below, or, without
    // them, in the main window's child area with the settings file above and the
    // interface language of `languages`.
    AnalysisOpeners openers;
    std::optional<KrvWindowContext> krv;
    std::optional<VezFormServices> vez;
    LanguageManager* languages = nullptr;
};

// Installs registry.makeArchive: a TArhiveForm for the archive folder, reading BtnWk's
// check mark and RegMode from the main window's shell state, and reaching the recording
// window through the registry (made by its factory when missing).
void installArchiveWindow(WindowRegistry& registry, MainWindowLink& mainWindow,
                          ArchiveWindowSetup setup);
