// The recording window against the simulated sensor on a real pseudo-terminal, in real
// time: the start opens the active tab's port and the sensor streams, the stop closes it,
// and a close that arrives during the start frees the window once the start has ended.

#include "app/recording/regform.h"
#include "fakesensorpanel.h"
#include "support/eventwait.h"
#include "support/fakeshelllinks.h"
#include "support/tempdir.h"
#include "sensor/mport.h"
#include "tools/sensorsim/ptydevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct PtyWindow {
    sensorsim::PtyDevice device;
    QStringList calls;
    std::unique_ptr<TMPort> port;
    FakeSensorPanel panel{&calls};
    FakeMainWindowLink main;
    FakeArchiveLink archive;
    TestDir dir;
    QPointer<TRegForm> form;

    PtyWindow() {
        port = std::make_unique<TMPort>(serial::makeSystemSerialLine(),
                                        std::make_shared<serial::FixedPortLister>(
                                            std::vector<std::string>{device.path()}));
        panel.driver = port.get();
        main.port = QString::fromStdString(device.path());
        main.hint = main.port + QStringLiteral(" - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
        main.state.RegMode = 1;
        form = new TRegForm(panel, main, &archive, dir.path("FormSetting.ini"));
        form->show();
    }
    ~PtyWindow() {
        delete form.data();
        port.reset();
    }
};

} // namespace

TEST(RegFormPty, StartStreamsAndStopCloses) {
    PtyWindow w;
    ASSERT_TRUE(w.device.ok()) << w.device.error();
    w.form->BtnStartClick();
    ASSERT_TRUE(waitFor([&] { return w.port->StreamState() == 1; }, 15000));
    EXPECT_TRUE(w.device.hostOpen());
    RecordingController& rec = w.form->controller();
    rec.blinkPhase = 0;
    rec.TimerLed();
    EXPECT_EQ(rec.lamp, (LedRgb{50, 157, 47}));
    rec.TimerLed();
    EXPECT_EQ(rec.lamp, (LedRgb{68, 253, 91}));
    w.form->BtnStopClick();
    EXPECT_EQ(w.port->StreamState(), -1);
    EXPECT_TRUE(waitFor([&] { return !w.device.hostOpen(); }, 5000));
}

TEST(RegFormPty, CloseDuringTheStartFreesTheWindow) {
    PtyWindow w;
    ASSERT_TRUE(w.device.ok()) << w.device.error();
    // Runs inside the driver's first wait of the start.
    bool duringStart = false;
    QTimer::singleShot(0, w.form, [&] {
        duringStart = w.form->controller().startRunning();
        w.form->close();
    });
    w.form->BtnStartClick();
    EXPECT_TRUE(duringStart);
    EXPECT_TRUE(waitFor([&] { return w.form.isNull(); }, 10000));
    EXPECT_EQ(w.port->StreamState(), -1);
}
