// The real program path from the main window: its start/stop command (Alt+S) makes the one
// recording window through the registry's factory, gives it the driver and starts it; the
// same command stops it while the port is open.

#include "app/recording/recordingfactory.h"
#include "app/recording/regform.h"
#include "tests/app/shell/mainformfixture.h"

#include "platform/charts/chartwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>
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

// The main window's monitor command: the monitor page in its own full-screen window; Esc
// there puts the page back, and the next lamp step closes the window (leaving full screen
// ends the monitor).
TEST(RegFormMainWindow, MonitorCommandShowsThePageFullScreenUntilEsc) {
    MainFormFixture f;
    registerRecordingWindow(f.registry, *f.frame, f.panel, f.dir.path("FormSetting.ini"));
    f.frame->TimerDateTimeTimer();
    f.frame->BtnMonitorClick();
    QPointer<TRegForm> form = qobject_cast<TRegForm*>(f.registry.RegForm.data());
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(f.frame->shell().RegMode, 2);
    EXPECT_TRUE(form->monitorPageShown());
    EXPECT_TRUE(form->fullScreenMonitor());
    QWidget* top = form->monitorWindow();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    auto* page = form->findChild<QWidget*>(QStringLiteral("TabSheetMonitor"));
    auto* stack = form->findChild<QStackedWidget*>(QStringLiteral("PageTaskControl"));
    EXPECT_EQ(page->window(), top);
    EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);

    auto* chart = form->findChild<ChartWidget*>(QStringLiteral("ChartMonitor"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(chart, &esc);
    EXPECT_FALSE(form->fullScreenMonitor());
    EXPECT_EQ(page->parentWidget(), stack);
    EXPECT_FALSE(top->isVisible());
    form->controller().TimerLed();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(form.isNull());
}
