// The real program path from the main window: its start/stop command (Alt+S) makes the one
// recording window through the registry's factory, gives it the driver and starts it; the
// same command stops it while the port is open.

#include "app/recordingfactory.h"
#include "app/regform.h"
#include "mainformfixture.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(RegFormMainWindow, StartStopCommandMakesStartsAndStopsTheRecordingWindow) {
    MainFormFixture f;
    registerRecordingWindow(f.registry, *f.frame, f.panel, f.dir.path("FormSetting.ini"));
    f.frame->TimerDateTimeTimer(); // the frame takes the panel's driver
    f.frame->BtnStartStopClick();
    auto* form = qobject_cast<TRegForm*>(f.registry.RegForm.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller().SensorPort, f.driver.get());
    // No sensor tab: no port to open, the start ends with its request standing.
    EXPECT_TRUE(form->runRequested());
    EXPECT_EQ(f.driver->LastError, 111);

    f.frame->BtnStartStopClick(); // port closed: another start, the same window
    EXPECT_EQ(f.registry.RegForm.data(), form);
    f.setStream(0);
    f.frame->BtnStartStopClick(); // port open: stop
    EXPECT_FALSE(form->runRequested());
    EXPECT_EQ(f.driver->StreamState(), -1);
}
