#pragma once
// Puts the KRV statistics window into the shell: its factory in the window registry, on the
// archive window's datasets, with one registry of list files for every statistics window.

#include <QString>

struct KrvKeyState;
class LanguageManager;
class MainWindowLink;
class WindowRegistry;

// Installs registry.makeStatistics: a new statistics window on the archive window's
// datasets (none while there is no archive window) in the interface language.
void installStatisticsWindow(WindowRegistry& registry, MainWindowLink& mainWindow,
                             LanguageManager* languages, const QString& iniPath,
                             KrvKeyState* krvKeys = nullptr);

// The archive's command: the newest statistics window while it exists, else a new one;
// shown and made the active child window.
void showArchiveStatistics(WindowRegistry& registry, MainWindowLink& mainWindow);
