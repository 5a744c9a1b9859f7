// The sensor panel's logic against the simulated sensor on a real pseudo-terminal, in real
// time: identification, a silent sensor, the hidden options write coming back, and the
// automatic restart of a recording whose identification failed.
#include "core/system/qtposter.h"
#include "tests/sensor/panelfixture.h"
#include "tools/sensorsim/ptydevice.h"
#include "support/eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

using sensorsim::Script;

// Runs the event loop until the condition holds or the generous time-out passes.
// A recording window that opens the port and starts the stream, as the real one does.
struct StreamingRecording : FakeRecording {
    // Null until PtyPanel has built the panel and can point it at the panel's driver, so neither
    // button may be clicked before that.
    TMPort* port = nullptr;
    std::string path;
    using FakeRecording::FakeRecording;
    void BtnStopClick() override {
        FakeRecording::BtnStopClick();
        port->Close();
    }
    void BtnStartClick() override {
        FakeRecording::BtnStartClick();
        // The stream is started only on a port that did open.
        if (port->Open(path)) port->Run();
    }
};

struct PtyPanel {
    QStringList calls;
    TestDir dir;
    QtMainThreadPoster poster;
    FakeHost host{&calls};
    StreamingRecording rec{&calls};
    bool recordingExists = false;
    sensorsim::PtyDevice device;
    // Declared last because the panel holds pointers to the poster and the host and a callback
    // that reaches the recording, so all of these must outlive it.
    std::unique_ptr<SensorPanel> panel;

    explicit PtyPanel(Script script = {}) : device({}, script) {
        host.port = QString::fromStdString(device.path());
        SensorPanel::Setup s;
        s.line = serial::makeSystemSerialLine();
        // The simulated device is the only port listed, so real ports on the machine are left
        // alone.
        s.lister = std::make_shared<serial::FixedPortLister>(std::vector<std::string>{device.path()});
        s.poster = &poster;
        s.host = &host;
        // The flag is read at each call, so a test can make the recording window appear after the
        // panel was built.
        s.recording = [this]() -> SensorRecordingLink* { return recordingExists ? &rec : nullptr; };
        s.folder = dir.path();
        // No timers run by themselves; the tests call the ticks they need.
        s.startTimers = false;
        panel = std::make_unique<SensorPanel>(std::move(s));
        rec.port = &panel->Port;
        rec.path = device.path();
    }
    ~PtyPanel() { panel.reset(); }
};

} // namespace

TEST(SensorPanelPty, IdentifiesMakesTheFactoryRowAndLeavesThePortClosed) {
    PtyPanel f;
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    f.panel->BtnGetIdClick();
    EXPECT_EQ(f.panel->controls.EditSN, "VEZ V3.207D4-01234");
    EXPECT_EQ(f.host.hint,
              QString::fromStdString(f.device.path()) + " - VEZ V3.207D4 - 01234 - 1.0 SRS");
    EXPECT_EQ(f.panel->store.visibleCount(), 1);
    EXPECT_EQ(f.panel->store.dataset().field(u"NAME").asString(), "Factory settings");
    EXPECT_EQ(f.panel->Port.IsOpen, 0);
    EXPECT_FALSE(f.host.paused);
}

TEST(SensorPanelPty, ASilentSensorLeavesDotsAndThePortClosed) {
    Script script;
    script.inf = Script::Reply::Silent;
    PtyPanel f(script);
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    f.panel->BtnGetIdClick();
    EXPECT_EQ(f.panel->controls.EditSN, "...");
    EXPECT_EQ(f.panel->controls.EditTypeSensor, "...");
    EXPECT_EQ(f.panel->Port.IsOpen, 0);
    EXPECT_FALSE(f.host.paused);
}

TEST(SensorPanelPty, TheHiddenWriteComesBackAsTheSensorsOptions) {
    PtyPanel f;
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    f.panel->BtnGetIdClick();
    // Identification may have changed the controls, so the filters start afresh and the text
    // depends only on what is set here.
    f.panel->controls.filters = SensorFilterControls();
    f.panel->controls.filters.CheckLf2 = true;
    f.panel->controls.filters.EditLf2 = 21;
    CHARx expected(BuildOptionsText(f.panel->controls.filters));
    // Both sides are trimmed, so padding at the ends does not count as a difference.
    expected.Trim();
    // The press arms the timer, one tick lights the lamp, and the double click on the lamp does
    // the write. The port is closed again afterwards.
    f.panel->TabSheet6MouseDown(Qt::RightButton);
    f.panel->TimerSaveToSensorTimer();
    f.panel->LedSensorDblClick();
    EXPECT_EQ(f.panel->Port.IsOpen, 0);
    // Identifying again is what reads the options back from the sensor, so the comparison covers
    // the whole round trip and not a copy kept by the panel.
    f.panel->BtnGetIdClick();
    CHARx options(f.panel->Port.Info.Options);
    options.Trim();
    EXPECT_EQ(text(options), text(expected));
}

TEST(SensorPanelPty, AFailedIdentificationRestartsAStreamThatStaysOpen) {
    Script script;
    // Only the identification goes unanswered; the simulated sensor still streams, which lets the
    // restarted recording succeed.
    script.inf = Script::Reply::Silent;
    PtyPanel f(script);
    ASSERT_TRUE(f.device.ok()) << f.device.error();
    f.recordingExists = true;
    f.rec.requested = true;
    f.panel->BtnGetIdClick();
    // The restart has not happened yet at this point: it arrives through the event loop, which the
    // waits below run.
    EXPECT_EQ(f.panel->Port.IsOpen, 0) << "the identification closed it";
    ASSERT_TRUE(waitFor([&] { return f.calls.contains("start"); }));
    ASSERT_TRUE(waitFor([&] { return f.panel->Port.StreamState() == 1; }))
        << f.panel->log.line(0).toStdString();
    EXPECT_EQ(f.panel->AutoRestarts, 1);
    f.panel->Port.Close();
}
