/*
 * Checks when the splash window hides and which texts it shows. It is visible as soon as it is
 * constructed and can be hidden by its one-time timer, a key or a click on its picture; show()
 * brings it back as the about window. The constructor's last argument is the timer's delay in
 * milliseconds, short where the timer is tested and long where it must not interfere.
 */
#include "app/shell/splashform.h"
#include "platform/shell/shellstate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Waiting through qWait keeps the event loop running, without which the timer could not fire. The
// condition is read once more at the end, so one met just at the limit still counts.
bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

TEST(SplashForm, ShownAtStartHiddenOnceByItsTimerThenStaysAsAboutWindow) {
    ShellState shell;
    TSplashForm splash(shell, nullptr, 50);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(400, 230));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("КРВ 2.3.71SG"));
    ASSERT_TRUE(waitFor([&] { return !splash.isVisible(); }));
    EXPECT_FALSE(splash.CloseTimer.isActive());

    splash.show(); // the about window
    // 300 ms is six times the splash's delay, enough for a timer that was still running to hide it
    // again.
    QTest::qWait(300);
    EXPECT_TRUE(splash.isVisible());
}

TEST(SplashForm, AKeyOrAClickOnThePictureHidesIt) {
    ShellState shell;
    TSplashForm splash(shell, nullptr, 60000);
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_FALSE(splash.isVisible());

    splash.show();
    auto* picture = splash.findChild<QLabel*>(QStringLiteral("bsSkinLinkImage1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_FALSE(splash.isVisible());
}

TEST(SplashForm, Label1ReadsCaption0AfterALanguageChange) {
    ShellState shell;
    TSplashForm splash(shell, nullptr, 60000);
    auto* label1 = splash.findChild<QLabel*>(QStringLiteral("Label1"));
    // The stale text makes sure that the event, not the constructor, has set what is compared
    // below.
    label1->setText(QStringLiteral("x"));
    shell.Caption0 = QStringLiteral("КРВ 9");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&splash, &change);
    EXPECT_EQ(label1->text(), QStringLiteral("КРВ 9"));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("NameLabel"))->text(),
              QStringLiteral("Крэвиан"));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("Name2Label"))->text(),
              QStringLiteral("КРВ"));
}

} // namespace
