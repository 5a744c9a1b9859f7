// The real program path from the main window: its start/stop command (Alt+S) makes the one
// recording window through the registry's factory, gives it the driver and starts it; the
// same command stops it while the port is open.

#include "app/recording/recordingfactory.h"
#include "app/recording/regform.h"
#include "tests/app/shell/mainformfixture.h"
#include "support/contentchecks.h"

#include "platform/charts/chartwidget.h"
#include "platform/translations/languagemanager.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSplitter>
#include <QTest>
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
    // The window went with its frame: nothing empty is left in the child area.
    EXPECT_TRUE(f.frame->mdiArea()->subWindowList().isEmpty());
}

namespace {

void expectChartsUsable(TRegForm* form, const char* step) {
    for (const char* name : RecordingController::kPositionChartNames) {
        const auto* chart = form->findChild<ChartWidget*>(QLatin1String(name));
        ASSERT_NE(chart, nullptr) << name;
        EXPECT_GE(chart->width(), ChartWidget::kMinimumWidth) << step << " " << name;
        EXPECT_GE(chart->height(), ChartWidget::kMinimumHeight) << step << " " << name;
    }
    const auto* splitter = form->findChild<QSplitter*>(QStringLiteral("RegSplitter"));
    const auto* panel2 = form->findChild<QWidget*>(QStringLiteral("Panel2"));
    EXPECT_GE(panel2->height(), splitter->height() / 5 - 1) << step;
}

} // namespace

// Opened from the main window, the recording window takes its own size inside the child
// area (not the frame's default), in front, with the twelve position charts readable; so
// it stays maximised, and what it stores lets the next window open the same way.
TEST(RegFormMainWindow, TheRecordingWindowOpensUsableInFrontAndStoresAUsableLayout) {
    MainFormFixture f;
    const QString ini = f.dir.path("FormSetting.ini");
    registerRecordingWindow(f.registry, *f.frame, f.panel, ini);
    f.frame->resize(1600, 1000);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->BtnHelpClick(); // another window in front before
    f.frame->TimerDateTimeTimer();
    f.frame->BtnStartStopClick();
    QPointer<TRegForm> form = qobject_cast<TRegForm*>(f.registry.RegForm.data());
    ASSERT_FALSE(form.isNull());
    QApplication::processEvents();
    QMdiArea* area = f.frame->mdiArea();
    QMdiSubWindow* sub = f.subOf(form);
    EXPECT_EQ(area->currentSubWindow(), sub);
    EXPECT_EQ(form->size(), QSize(1000, 700));
    EXPECT_EQ(sub->pos(), QPoint(1, 1));
    EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry()));
    expectChartsUsable(form, "opened");

    sub->showMaximized();
    QApplication::processEvents();
    expectChartsUsable(form, "maximised");
    sub->showNormal();
    QApplication::processEvents();
    const int panel11Minimum =
        form->findChild<QWidget*>(QStringLiteral("Panel11"))->minimumSizeHint().width();

    // Squeezed as small as its frame lets it, then closed: the stored layout stays usable.
    sub->resize(150, 100);
    QApplication::processEvents();
    EXPECT_GE(form->width(), form->minimumSizeHint().width());
    EXPECT_GE(form->height(), form->minimumSizeHint().height());
    expectChartsUsable(form, "squeezed");
    ASSERT_TRUE(sub->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    QSettings stored(ini, QSettings::IniFormat);
    EXPECT_GE(stored.value(QStringLiteral("RegForm/Panel11.Width")).toInt(), panel11Minimum);
    EXPECT_GE(stored.value(QStringLiteral("RegForm/Panel2.Height")).toInt(),
              2 * ChartWidget::kMinimumHeight);
}

// Opened on a 1366 x 768 screen in manual mode (the command buttons under the averaged beat):
// the averaged-beat chart keeps room to draw and every position title is whole, in every
// language, at the size the window opens at and once made lower.
TEST(RegFormMainWindow, ManualModeOnALaptopScreenKeepsTheChartsAndTitlesReadable) {
    MainFormFixture f;
    registerRecordingWindow(f.registry, *f.frame, f.panel, f.dir.path("FormSetting.ini"));
    f.frame->resize(1366, 740);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->shell().autoTag = 1;
    f.frame->TimerDateTimeTimer();
    f.frame->BtnStartStopClick();
    QPointer<TRegForm> form = qobject_cast<TRegForm*>(f.registry.RegForm.data());
    ASSERT_FALSE(form.isNull());
    QMdiSubWindow* sub = f.subOf(form);
    RecordingController& r = form->controller();
    LanguageManager languages;
    for (const int lower : {0, 90}) {
        if (lower) sub->resize(sub->width(), sub->height() - lower);
        for (int language : {LanguageManager::Russian, LanguageManager::English,
                             LanguageManager::Chinese}) {
            languages.setActiveLanguage(language);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            r.TimerPulseLed();
            r.TimerParam();
            form->syncControls();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const std::string where = std::to_string(form->height()) + " px high, language " +
                                      std::to_string(language);
            ASSERT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanelBtnHand"))->isVisible()) << where;
            const auto* average = form->findChild<ChartWidget*>(QStringLiteral("Chart2"));
            ASSERT_TRUE(average->isVisible()) << where;
            if (!lower) {
                // As opened: the recorder keeps its three fifths over the positions.
                const QList<int> split =
                    form->findChild<QSplitter*>(QStringLiteral("RegSplitter"))->sizes();
                EXPECT_GE(split.value(0), (split.value(0) + split.value(1)) * 3 / 5 - 2) << where;
            }
            EXPECT_GE(average->width(), ChartWidget::kMinimumWidth) << where;
            EXPECT_GE(average->height(), ChartWidget::kMinimumHeight) << where;
            EXPECT_NO_CONTENT_PROBLEMS(contentcheck::chartWidget(*const_cast<ChartWidget*>(average)));
            for (const char* name : RecordingController::kPositionChartNames) {
                auto* chart = form->findChild<ChartWidget*>(QLatin1String(name));
                chart->redrawNow();
                for (int i = 0; i < chart->plotLayout()->elementCount(); ++i) {
                    auto* title = qobject_cast<QCPTextElement*>(chart->plotLayout()->elementAt(i));
                    if (!title) continue;
                    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()),
                              chart->width())
                        << where << " " << name << " \"" << title->text().toStdString() << "\"";
                }
            }
        }
    }
    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
}
