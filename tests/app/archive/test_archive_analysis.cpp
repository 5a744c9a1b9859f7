// The archive's analysis commands open the real KRV and VEZ windows.
#include "app/archive/archivewindow.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "platform/shell/windowregistry.h"
#include "tests/app/archive/archive_window_fixture.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/views/krv/krv_fixture.h"
#include "views/krv/krvform.h"
#include "views/vez/vezform.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

// Follows one registration from the archive to both analysis windows: through the registry's
// archive link to the KRV form, then by a key press to a VEZ form. Real windows are used, so the
// teardown order at the end matters as much as the checks.
TEST(ArchiveAnalysis, OpensTheKrvAndVezWindows) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addRegistration(a, 45000.5);
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString(QStringLiteral("заметка"));
        a.RegDataSet.post();
    });
    writeKrvCellFile(f.dir.path());
    TTabChange tables(f.dir.path());
    // Declared outside the inner scope so that the queue outlives the registry, the area and the
    // windows that hold its address.
    TaskQueuePoster poster;
    {
        WindowRegistry registry;
        FakeMainWindowLink main;
        QMdiArea area;
        area.resize(1000, 700);
        main.area = &area;
        // Puts the windows the registry makes into the area, where the subwindow counts and the
        // search below find them.
        registry.adoptChild = [&area](QWidget* w) { area.addSubWindow(w)->show(); };

        ArchiveWindowSetup setup;
        setup.startFolder = f.folder;
        KrvWindowContext krv;
        krv.main = &main;
        krv.registry = &registry;
        krv.tables = &tables;
        krv.poster = &poster;
        krv.iniPath = f.dir.path(QStringLiteral("FormSetting.ini"));
        krv.signFolder = f.dir.path();
        krv.preview = [](Report&, QWidget*) {};
        setup.krv = krv;
        VezFormServices vez;
        vez.poster = &poster;
        vez.mainWindow = &main;
        vez.settingsFile = f.dir.path(QStringLiteral("FormSetting.ini"));
        setup.vez = vez;
        installArchiveWindow(registry, main, setup);

        QWidget* archiveWindow = registry.ensureArchive();
        ASSERT_NE(archiveWindow, nullptr);
        area.show();
        QApplication::processEvents();
        // Taken once the archive window is in the area, so that the later difference covers the
        // analysis windows alone.
        const int before = int(area.subWindowList().size());

        WindowRegistry::as<ArchiveLink>(registry.ArhiveForm)->OpenAnalysisBtnClick();
        auto* krvWindow = qobject_cast<TKrvForm*>(registry.KrvForm.data());
        ASSERT_NE(krvWindow, nullptr);
        // The registration in analysis order: archive channel 2 in slot 7.
        EXPECT_EQ(krvWindow->recording.Channel[7].values()[0], 1000.0);
        EXPECT_EQ(krvWindow->engine().notes, QStringLiteral("заметка"));

        // Alt+P in the archive window opens a VEZ window with the request handed on.
        auto* form = dynamic_cast<ArchiveLink*>(archiveWindow);
        form->setOpenThreeMatrices(1);
        archiveWindow->activateWindow();
        archiveWindow->setFocus();
        QTest::keyClick(archiveWindow, Qt::Key_P, Qt::AltModifier);
        // The VEZ window is looked up among the subwindows by type.
        TVezForm* vezWindow = nullptr;
        for (QMdiSubWindow* sub : area.subWindowList())
            if (auto* v = qobject_cast<TVezForm*>(sub)) vezWindow = v;
        ASSERT_NE(vezWindow, nullptr);
        EXPECT_TRUE(vezWindow->threeMatricesRequested);
        EXPECT_EQ(vezWindow->recording.Channel[7].values()[0], 1000.0);
        // One KRV and one VEZ window on top of the starting count; an extra or a reused window
        // would change the sum.
        EXPECT_EQ(int(area.subWindowList().size()), before + 2);

        // Closing comes first, then the queued tasks, then the deferred deletions, all while the
        // registry and the main window's fake are still alive.
        area.closeAllSubWindows();
        poster.drain();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs whatever the destructors at the end of the scope have queued.
    poster.drain();
}
