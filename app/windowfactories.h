#pragma once
// Where the windows the shell opens on demand are made: each window fills its factory of
// the registry here, with the collaborators it needs from this context.

#include <QString>

class LanguageManager;
class MainWindowLink;
class WindowRegistry;

struct ShellContext {
    WindowRegistry& registry;
    MainWindowLink& mainWindow;
    LanguageManager& language;
    QString iniPath; // "FormSetting.ini"
};

// Fills the registry's factories (makeArchive, makeRecording, makeStatistics, makeRecipe)
// for the windows that exist; a command whose factory stays empty does nothing.
void registerWindowFactories(const ShellContext& context);
