#pragma once
// Where the windows the shell opens on demand are made: each window fills its factory of
// the registry here, with the collaborators it needs from this context.

#include <QString>
#include <functional>

struct KrvKeyState;
class LanguageManager;
class MainWindowLink;
class SensorPanelLink;
class TMPort;
class WindowRegistry;

struct ShellContext {
    WindowRegistry& registry;
    MainWindowLink& mainWindow;
    SensorPanelLink& sensorPanel;
    LanguageManager& language;
    QString iniPath; // "FormSetting.ini"
    QString folder;  // the program's folder: the archive opened at start, the herb base
    // The measuring driver as the main window holds it.
    std::function<TMPort*()> sensorPort;
    // The key state every KRV window of the run shares, whichever window opened it.
    KrvKeyState* krvKeys = nullptr;
};

// Fills the registry's factories (makeArchive, makeRecording, makeStatistics, makeRecipe)
// for the windows that exist; a command whose factory stays empty does nothing.
void registerWindowFactories(const ShellContext& context);
