#pragma once
// The registry's factory of the one recording window: made on demand for the main window's
// and the archive's commands, given the measuring driver, and reaching the archive window
// through the registry while it exists.

#include <QString>

#include <functional>

struct KrvKeyState;
class LanguageManager;
class MainWindowLink;
class SensorPanelLink;
class WindowRegistry;

// The KRV windows its "Анализ" opens speak the given language (null: Russian).
void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             SensorPanelLink& panel, const QString& iniPath,
                             LanguageManager* languages = nullptr, KrvKeyState* krvKeys = nullptr);
// The same with the sensor panel found when a window is made; no panel, no window.
void registerRecordingWindow(WindowRegistry& registry, MainWindowLink& main,
                             std::function<SensorPanelLink*()> panel, const QString& iniPath,
                             LanguageManager* languages = nullptr, KrvKeyState* krvKeys = nullptr);
