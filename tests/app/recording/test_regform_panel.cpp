// The recording window on the real sensor panel: it works on the panel's driver and
// signal objects, shows the panel's method, and the panel reaches it as its recording.

#include "app/recording/regform.h"
#include "tests/app/sensor/sensorformfixture.h"
#include "support/fakeshelllinks.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

// Joins the recording window to a real sensor panel whose serial line is a fake one with a
// simulated device behind it. The panel is built first, because the window takes a reference to
// it, and reaches the window later through a callback. The test compares the objects both sides
// use, then starts a recording and closes the window while the port is open. That close must free
// the window and also shut the port, which belongs to the panel and outlives it.
TEST(RegFormPanel, TheWindowOnTheRealSensorPanel) {
    QStringList calls;
    TestDir dir;
    HookTiming timing;
    TaskQueuePoster poster;
    FakeHost host{&calls};
    std::atomic<int> abort{0};
    SharedPortName inUse;
    sensorsim::Simulator sim;
    sensorsim::FakeDevice device(sim, [&] { return timing.now; });
    FakeMainWindowLink main;
    main.port = QStringLiteral("ttyS1");
    main.state.RegMode = 1;
    FakeArchiveLink archive;
    QPointer<TRegForm> window;

    serial::FakeSerialLine* fake = nullptr;
    SensorPanel::Setup s = fakeLineSetup(device, timing, poster, host, dir.path(), &fake);
    // The guarded pointer is read at each call, so the panel gets null before the window exists
    // and again after it is deleted.
    s.recording = [&]() -> SensorRecordingLink* { return window.data(); };
    s.clock = [] { return 46000.5; };
    s.startTimers = false;
    auto panel = std::make_unique<TSensorForm>(std::move(s), dir.path("FormSetting.ini"));
    panel->panel().Port.setScanAbortFlag(&abort);
    panel->panel().Port.setPortInUse(&inUse);

    window = new TRegForm(*panel, main, &archive, dir.path("FormSetting.ini"));
    window->show();
    QApplication::processEvents();
    RecordingController& rec = window->controller();
    EXPECT_EQ(rec.SensorPort, panel->port());
    EXPECT_EQ(rec.Frame, panel->frame());
    EXPECT_EQ(rec.Split, panel->split());

    rec.UpdateCaptionAndMethod(1);
    const QStringList items = panel->methodItems();
    ASSERT_EQ(items.size(), 2);
    // The chart title is the panel's caption, a colon and the chosen method's name, so it must
    // follow the panel's own selection.
    EXPECT_EQ(rec.Chart1.settings().title.join(""),
              panel->methodCaption() + ": " + items[panel->pulseMethod()]);

    window->BtnStartClick();
    EXPECT_EQ(fake->openedPaths(), std::vector<std::string>{"/dev/ttyS1"});
    EXPECT_GE(panel->port()->StreamState(), 0);
    EXPECT_TRUE(window->runRequested());
    window->close();
    for (int i = 0; i < 5 && !window.isNull(); ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(panel->port()->StreamState(), -1);
    panel.reset();
}
