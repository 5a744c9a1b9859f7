// Pictures of the shell's windows in each language, written to screenshots/ in the build
// folder for a look by eye; the test itself checks only that each picture was drawn.
#include "mainformfixture.h"

#include "app/shell/helpform.h"
#include "app/shell/splashform.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

// The folder is made on each call, which does no harm once it exists, so no caller has to prepare
// it. The name "splash" gives screenshots/splash.png under PULSE_BUILD_DIR.
QString shotPath(const QString& name) {
    const QString dir = QDir(QStringLiteral(PULSE_BUILD_DIR)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(name + QStringLiteral(".png"));
}

void save(QWidget* w, const QString& name) {
    // Waiting events run before the grab, so that the picture shows the window after its layout
    // and text changes.
    QCoreApplication::processEvents();
    const QPixmap pm = w->grab();
    EXPECT_FALSE(pm.isNull());
    EXPECT_TRUE(pm.save(shotPath(name)));
}

TEST(Screenshots, MainWindowSplashAndHelpInEachLanguage) {
    MainFormFixture f;
    f.frame->resize(1024, 720);
    f.frame->show();
    f.frame->TimerDateTimeTimer();
    f.publish({"/dev/pts/3 - \tVEZ V3.207D4 - 01234 - 1.0 SRS"});
    f.frame->TimerDateTimeTimer();
    // Languages count from 1, so slot 0 is a filler; language 2 picks "en" and gives
    // mainform_en.png.
    const char* names[] = {"", "ru", "en", "zh"};
    for (int language = 1; language <= 3; ++language) {
        f.language.setActiveLanguage(language);
        QCoreApplication::sendPostedEvents();
        save(f.frame.get(), QStringLiteral("mainform_%1").arg(QLatin1String(names[language])));

        THelpForm help([language] { return language; }, nullptr, QStringLiteral(PULSE_BUILD_DIR));
        help.resize(900, 600);
        help.show();
        save(&help, QStringLiteral("help_%1").arg(QLatin1String(names[language])));
    }
    f.language.setActiveLanguage(1);
    QCoreApplication::sendPostedEvents();
    // The long delay of 60000 ms keeps the splash's own timer from hiding it before the picture is
    // taken.
    TSplashForm splash(f.frame->shell(), nullptr, 60000);
    save(&splash, QStringLiteral("splash"));
}

} // namespace
