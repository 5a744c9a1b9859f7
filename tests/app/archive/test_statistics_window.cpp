// The statistics window as the shell opens it: from the archive's command (reusing the
// newest window) and from the main window's command (a new one each time), on the archive
// window's datasets.
#include "app/archive/archiveform.h"
#include "app/archive/archivewindow.h"
#include "app/archive/statisticswindow.h"
#include "platform/shell/windowregistry.h"
#include "tests/app/archive/archive_window_fixture.h"
#include "tests/support/fakeshelllinks.h"
#include "views/statistics/krvstatform.h"
#include "views/statistics/krvstatlist.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(StatisticsWindow, OpensFromTheArchiveAndTheMainWindowOnTheArchiveFolder) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addRegistration(a, 45000.5);
    });
    WindowRegistry registry;
    FakeMainWindowLink main;
    QMdiArea area;
    area.resize(1200, 800);
    main.area = &area;
    registry.adoptChild = [&area](QWidget* w) { area.addSubWindow(w); };
    ArchiveWindowSetup setup;
    setup.startFolder = f.folder;
    installArchiveWindow(registry, main, setup);
    const QString ini = f.dir.path(QStringLiteral("FormSetting.ini"));
    installStatisticsWindow(registry, main, nullptr, ini);
    ASSERT_TRUE(registry.ensureArchive());
    area.show();
    auto* archive = WindowRegistry::as<TArhiveForm>(registry.ArhiveForm);
    ASSERT_TRUE(archive);

    archive->controller().N5Click();
    auto* first = qobject_cast<TKrvStatForm*>(registry.KrvStatForm.data());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(area.activeSubWindow(), first->parentWidget());
    EXPECT_TRUE(QFile::exists(f.folder + QStringLiteral("Statistics.KRV")));
    archive->controller().N5Click();
    EXPECT_EQ(registry.KrvStatForm.data(), first);

    // The main window's command: a new window on the same list.
    auto* second = qobject_cast<TKrvStatForm*>(registry.newStatistics());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    QTest::mouseClick(first->BtnLoad1Rec, Qt::LeftButton);
    EXPECT_EQ(second->list().TableList.recordCount(), 1);
    EXPECT_EQ(second->list().TableList.field(u"FIO").asString(), QStringLiteral("Анисимов .  . "));

    // The archive's command now shows the newest; once it is gone, the entry is empty and
    // the command makes another.
    qobject_cast<QMdiSubWindow*>(second->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(registry.KrvStatForm.isNull());
    archive->controller().N5Click();
    auto* third = qobject_cast<TKrvStatForm*>(registry.KrvStatForm.data());
    ASSERT_TRUE(third);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->list().TableList.recordCount(), 1);
    area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
