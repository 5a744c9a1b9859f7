/*
 * Builds a complete main window for tests without hardware and gives them the controls that timers
 * and devices would otherwise work. The fixture first makes the driver and the window factories,
 * then the frame with a paused scanner and stopped timers, and last hands it the recording panel.
 * Tests then set the state through publish and setStream, call the frame's steps themselves and
 * read the outcome from the call lists and errors. The panel keeps a call list of its own, while
 * the archive and recording windows share one, which preserves the order between them.
 */
#pragma once
// The main window on fakes: a recording sensor panel, a scanner on a fake line that never
// scans by itself (paused), a driver on a fake line, fake archive and recording windows
// made by the registry's factories, and a form-storage file in a temporary folder.

#include "app/shell/mainform.h"
#include "platform/serial/fakeserialline.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"
#include "sensor/mport.h"
#include "sensor/vezinfo.h"
#include "support/fakeshelllinks.h"
#include "support/tempdir.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

// googletest finds this by the argument's type, so it has to stay in QString's own namespace, the
// global one. Failures then show the text instead of raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct FakeSensorPanel : SensorPanelLink {
    TMPort* driver = nullptr;
    TVEZInfo identified;
    bool visible = true;
    int page = 1;
    QStringList calls;

    TMPort* port() override { return driver; }
    TRealCFFT* cft() override { return nullptr; }
    TWAVE_FRAME* frame() override { return nullptr; }
    TWaveSplit* split() override { return nullptr; }
    TWaveLHFiltre* inputFilter() override { return nullptr; }
    void LogEvent(const QString& text) override { calls << QStringLiteral("log ") + text; }
    void BtnGetIdClick() override { calls << QStringLiteral("BtnGetIdClick"); }
    // Reports success, yet filtersLoaded stays false, so a caller that asks again still sees
    // filters that are not loaded.
    int LoadSensorFilters() override {
        calls << QStringLiteral("LoadSensorFilters");
        return 1;
    }
    bool filtersLoaded() const override { return false; }
    void ApplyAllSettings() override {}
    int ShowSensorPage(int n) override {
        page = n;
        calls << QStringLiteral("page %1").arg(n);
        return 1;
    }
    int shownPage() const override { return page; }
    int pulseMethod() const override { return 0; }
    void setPulseMethod(int) override {}
    void clearAutoRestarts() override {}
    const TVEZInfo& info() const override { return identified; }
    void setSensorTypeText(const QString& text) override { calls << QStringLiteral("type ") + text; }
    double freqSensorValue() const override { return 372.0; }
    QString freqSensorText() const override { return QStringLiteral("372.0"); }
    QString methodCaption() const override { return QString(); }
    QStringList methodItems() const override { return {}; }
    int methodIndex() const override { return 0; }
    bool acAsData() const override { return true; }
    void setAcAsData(bool) override {}
    bool panelVisible() const override { return visible; }
    void showPanel() override {
        visible = true;
        calls << QStringLiteral("show");
    }
    void hidePanel() override {
        visible = false;
        calls << QStringLiteral("hide");
    }
};

struct FakeArchiveWindow : QWidget, FakeArchiveLink {
    explicit FakeArchiveWindow(QStringList* calls) : FakeArchiveLink(calls) {
        setWindowTitle(QStringLiteral("Архив"));
    }
};

struct FakeRecordingWindow : QWidget, FakeRecordingShellLink, CloseQuery {
    explicit FakeRecordingWindow(QStringList* calls) : FakeRecordingShellLink(calls) {
        setWindowTitle(QStringLiteral("Запись пульса"));
    }
    // Always agrees to close; the recorded call shows that the question was asked, and when.
    bool FormCloseQuery(bool) override {
        *calls << QStringLiteral("rec.FormCloseQuery");
        return true;
    }
};

struct MainFormFixture {
    TestDir dir;
    QStringList calls; // archive and recording windows, in order
    LanguageManager language;
    WindowRegistry registry;
    std::unique_ptr<TMPort> driver;
    FakeSensorPanel panel;
    std::unique_ptr<TMainForm> frame;
    QStringList errors;

    explicit MainFormFixture(bool withPanel = true) {
        driver = std::make_unique<TMPort>(std::make_unique<serial::FakeSerialLine>(),
                                          std::make_shared<serial::FixedPortLister>(
                                              std::vector<std::string>{}));
        panel.driver = driver.get();
        // The factories capture this and are set before the frame is made, so a window can be
        // created from the registry at any time afterwards.
        registry.makeArchive = [this] { return new FakeArchiveWindow(&calls); };
        registry.makeRecording = [this] { return new FakeRecordingWindow(&calls); };
        frame = makeFrame();
        // Without the panel the frame stays as it was built, for tests of a main window that has
        // no sensor panel.
        if (withPanel) frame->setSensorPanel(&panel);
    }
    std::unique_ptr<TMainForm> makeFrame() {
        auto scanner = std::make_unique<TComPortWait>(
            std::make_unique<serial::FakeSerialLine>(),
            std::make_shared<serial::FixedPortLister>(std::vector<std::string>{}));
        scanner->Paused = 1; // results come from the tests
        auto f = std::make_unique<TMainForm>(registry, language, std::move(scanner),
                                             dir.path(QStringLiteral("FormSetting.ini")));
        // Stopped so that nothing happens between two steps of a test when events are processed.
        f->TimerActive.stop();
        f->TimerInspectSensors.stop();
        // Messages are collected, so no dialog can block the run.
        f->showError = [this](const QString& t) { errors << t; };
        f->resize(1000, 700);
        return f;
    }
    ~MainFormFixture() {
        // The order matters: the driver is marked closed before the frame goes, and the frame goes
        // while the registry, panel and driver it uses still exist. The language returns to 1 for
        // the next test, and events still posted are delivered before the members are destroyed.
        setStream(-1);
        frame.reset();
        language.setActiveLanguage(1);
        QCoreApplication::sendPostedEvents();
    }
    // The scanner publishes entries.
    void publish(std::vector<std::string> entries) {
        // The entries are in place before the flag announces them.
        frame->PortScanner().FoundPorts = std::move(entries);
        frame->PortScanner().Changed = 1;
    }
    // Null when the registry holds no window or one that is not the fake.
    FakeArchiveWindow* archive() { return dynamic_cast<FakeArchiveWindow*>(registry.ArhiveForm.data()); }
    FakeRecordingWindow* recording() {
        return dynamic_cast<FakeRecordingWindow*>(registry.RegForm.data());
    }
    QMdiSubWindow* subOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    // The driver's state as the steps read it: -1 closed, 0 open, 1 streaming.
    void setStream(int state) {
        // Only the two fields are written and no line is opened. State 1 gives IsOpen 1 and Mode
        // 79, 0 gives 1 and 0, and -1 gives 0 and 0.
        driver->IsOpen = state >= 0 ? 1 : 0;
        driver->Mode = state >= 1 ? 79 : 0;
    }
};
