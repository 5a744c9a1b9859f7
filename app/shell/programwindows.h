#pragma once
// The program's long-lived windows and what joins them: the language, the window registry,
// the main window with its port scanner, the sensor panel, the splash and every window
// factory. The program's start builds exactly this before it runs the event loop; the
// journey tests and the benchmarks build the same graph on their own folder and ports.

#include "platform/serial/portlister.h"
#include "platform/serial/serialline.h"
#include "sensor/comportwait.h"

#include <QString>
#include <memory>

struct KrvKeyState;
class LanguageManager;
class TMainForm;
class TSensorForm;
class TSplashForm;
class WindowRegistry;

struct ProgramSetup {
    // "FormSetting.ini"; its stored language is taken before any window exists.
    QString iniPath;
    // The program's folder: the archive opened at start, "sensor.cds", the herb base.
    QString folder;
    // The folder that holds the help pages' "manual/"; empty: the executable's, where the
    // build and the installation put them.
    QString manualFolder;
    // The main window's scanner; null: one on the system's serial ports.
    std::unique_ptr<TComPortWait> scanner;
    // The sensor panel's driver line and port list; null: the system's.
    std::unique_ptr<serial::SerialLine> line;
    std::shared_ptr<serial::PortLister> lister;
};

class ProgramWindows {
public:
    explicit ProgramWindows(ProgramSetup setup);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The main window maximised with the splash above it, as the program starts.
    void show();

    LanguageManager& language() { return *language_; }
    WindowRegistry& registry() { return *registry_; }
    TMainForm& main() { return *main_; }
    TSensorForm& panel() { return *panel_; }
    TSplashForm& splash() { return *splash_; }

private:
    std::unique_ptr<LanguageManager> language_;
    std::unique_ptr<WindowRegistry> registry_;
    // Shared by every KRV window of the run.
    std::unique_ptr<KrvKeyState> krvKeys_;
    // Declared in reverse order of their end: the main window goes first, with its child
    // windows and its scanner, so nothing points into the panel's objects when the panel
    // goes; then the panel and the splash.
    std::unique_ptr<TSplashForm> splash_;
    std::unique_ptr<TSensorForm> panel_;
    std::unique_ptr<TMainForm> main_;
};
