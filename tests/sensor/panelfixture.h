/*
 * Builds a SensorPanel whose serial traffic runs through a fake line to a simulated device, while
 * the clock, the waits and the posted tasks stay in the test's hands. The host and recording fakes
 * write to the same list, so a test can check the order of calls across both, and takeCalls
 * empties it so that each check sees only what came since the last one. The panel keeps raw
 * pointers into the fixture and therefore has to be destroyed before the other members.
 */
#pragma once
// The sensor panel's logic against a simulated sensor in virtual time, with fake links
// that record what the panel asks of the main and the recording window, in one list.

#include "core/system/mainthreadposter.h"
#include "platform/serial/fakeserialline.h"
#include "sensor/sensorpanel.h"
#include "support/tempdir.h"
#include "tests/sensor/portfixture.h"
#include "tools/sensorsim/fakedevice.h"

#include <QStringList>
#include <memory>

struct FakeHost : SensorPanelHost {
    QStringList* calls;
    QString port = "ttyS1";
    int tabId = 7;
    bool tabAlive = true;
    QString hint;
    int mode = 1;
    TMPort* sensorPort = nullptr;
    bool paused = false;

    explicit FakeHost(QStringList* log) : calls(log) {}
    void setScan(int on) override { *calls << QStringLiteral("scan %1").arg(on); }
    void setScanPaused(bool p) override {
        paused = p;
        *calls << QStringLiteral("paused %1").arg(p);
    }
    void forgetScans() override { *calls << "forget"; }
    // Not logged: the port and the tab hint are only kept as state for the test to read.
    void setSensorPort(TMPort* p) override { sensorPort = p; }
    QString activeTabPort() const override { return tabAlive ? port : QString(); }
    int activeTabId() const override { return tabAlive ? tabId : 0; }
    bool setTabHint(int id, const QString& text) override {
        // With tabId 7 a hint for tab 8 is refused and the old hint stays; once the tabs are
        // removed, every id is refused.
        if (!tabAlive || id != tabId) return false;
        hint = text;
        return true;
    }
    int regMode() const override { return mode; }
    void removeSensorTabs() override {
        tabAlive = false;
        *calls << "removeTabs";
    }
    void setClockRunning(bool on) override { *calls << QStringLiteral("clock %1").arg(on); }
};

struct FakeRecording : SensorRecordingLink {
    QStringList* calls;
    bool requested = false;
    int blocks = 0;
    explicit FakeRecording(QStringList* log) : calls(log) {}
    bool runRequested() const override { return requested; }
    void clearRunRequested() override {
        requested = false;
        *calls << "clearRun";
    }
    void BtnStopClick() override { *calls << "stop"; }
    void BtnStartClick() override { *calls << "start"; }
    // Blocks are counted and not logged, so they do not appear between the ordered calls.
    void AcceptSampleBlock(TMPort*) override { ++blocks; }
    void UpdateCaptionAndMethod(int force) override {
        *calls << QStringLiteral("caption %1").arg(force);
    }
};

// The panel's links to a simulated sensor on a fake line named "ttyS1", timers off: each
// fixture adds its recording link and its clock. `line`, when given, receives the fake line.
inline SensorPanel::Setup fakeLineSetup(sensorsim::FakeDevice& device, HookTiming& timing,
                                        TaskQueuePoster& poster, SensorPanelHost& host,
                                        const QString& folder,
                                        serial::FakeSerialLine** line = nullptr) {
    auto fake = std::make_unique<serial::FakeSerialLine>();
    // Taken before the move below hands the line to the Setup. The caller gets a pointer it does
    // not own, valid only while the line's new owner keeps it.
    if (line) *line = fake.get();
    fake->setPeer(&device);
    SensorPanel::Setup s;
    s.line = std::move(fake);
    // The same name as FakeHost::port by default, so the active tab's port is one that the lister
    // knows.
    s.lister = std::make_shared<serial::FixedPortLister>(std::vector<std::string>{"ttyS1"});
    s.timing = &timing;
    s.poster = &poster;
    s.host = &host;
    s.folder = folder;
    s.startTimers = false;
    return s;
}

struct PanelFixture {
    QStringList calls;
    TestDir dir;
    HookTiming timing;
    TaskQueuePoster poster;
    FakeHost host{&calls};
    FakeRecording rec{&calls};
    bool recordingExists = true;
    double day = 46000.5;
    std::atomic<int> abort{0};
    SharedPortName inUse;
    // Declared before the device, which is constructed from it; members are initialised in this
    // order.
    sensorsim::Simulator sim;
    sensorsim::FakeDevice device;
    serial::FakeSerialLine* line = nullptr;
    std::unique_ptr<SensorPanel> panel; // last: goes first

    explicit PanelFixture(sensorsim::Identity identity = {}, sensorsim::Script script = {})
        : sim(std::move(identity), script, sensorsim::narrowGaussianModel()), device(sim, [this] { return timing.now; }) {
        SensorPanel::Setup s = fakeLineSetup(device, timing, poster, host, dir.path(), &line);
        // Looked up at each call, so a test can clear recordingExists midway and the panel then
        // gets null, as if there were no recording window.
        s.recording = [this]() -> SensorRecordingLink* { return recordingExists ? &rec : nullptr; };
        s.clock = [this] { return day; };
        s.startTimers = false;
        panel = std::make_unique<SensorPanel>(std::move(s));
        // Set only once the panel exists, so its constructor runs without the abort flag and the
        // port in use.
        panel->Port.setScanAbortFlag(&abort);
        panel->Port.setPortInUse(&inUse);
    }
    ~PanelFixture() { panel.reset(); }

    SensorPanelControls& c() { return panel->controls; }
    QStringList takeCalls() {
        QStringList l = calls;
        calls.clear();
        return l;
    }
};

// A null c_str() becomes an empty string, since building a std::string from null is undefined.
inline std::string text(const CHARx& c) {
    return c.c_str() ? c.c_str() : "";
}
