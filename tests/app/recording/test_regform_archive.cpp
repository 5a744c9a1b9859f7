// The real program path from the archive: its recording command makes the one recording
// window through the registry's factory, starts the sensor of the active tab and binds the
// archive's current patient.

#include "app/archive/archivewindow.h"
#include "app/recording/recordingfactory.h"
#include "app/recording/regform.h"
#include "tests/app/archive/archive_window_fixture.h"
#include "platform/shell/windowregistry.h"
#include "recording_fixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

// Drives the recording window from the archive's command down to a simulated serial device, with a
// real window registry between fake main-window and panel links. Both window kinds are registered
// first, since the command finds the recording window through the registry. One click must open
// the port, request the run and bind the patient; a second must find the same window. Stopping
// then closes the port, and teardown goes from the windows down to the driver they point at.
TEST(RegFormArchive, TheArchivesRecordingCommandOpensAndStartsTheWindow) {
    ArchiveWindowFixture archiveFiles;
    archiveFiles.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимова"), QStringLiteral("Анна"));
    });
    PortFixture ports;
    sensorsim::Simulator sim{{}, {}, sensorsim::narrowGaussianModel()};
    // The device reads the port fixture's clock at each call through the reference, so it follows
    // the time as the fixture moves it.
    sensorsim::FakeDevice device(sim, [&] { return ports.timing.now; });
    ports.line->setPeer(&device);
    QStringList calls;
    FakeSensorPanel panel(&calls);
    panel.driver = ports.port.get();
    FakeMainWindowLink main;
    main.port = QStringLiteral("ttyS1");
    main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
    main.state.RegMode = 1;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    main.area = &area;

    WindowRegistry registry;
    registry.adoptChild = [&area](QWidget* w) { area.addSubWindow(w)->show(); };
    registerRecordingWindow(registry, main, panel, archiveFiles.dir.path("FormSetting.ini"));
    ArchiveWindowSetup setup;
    setup.startFolder = archiveFiles.folder;
    // These callbacks look up the port and its state when called, so the archive window sees the
    // stream state of that moment, not the one at set-up.
    setup.sensorPort = [&] { return ports.port.get(); };
    setup.streamState = [&] { return ports.port->StreamState(); };
    setup.pulseMethod = [&] { return panel.method; };
    installArchiveWindow(registry, main, setup);

    ASSERT_NE(registry.ensureArchive(), nullptr);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto* archive = WindowRegistry::as<ArchiveLink>(registry.ArhiveForm);
    ASSERT_NE(archive, nullptr);
    archive->setRecordGateEnabled(true);
    archive->BtnRegClick();

    auto* form = qobject_cast<TRegForm*>(registry.RegForm.data());
    ASSERT_NE(form, nullptr);
    const RecordingController& rec = form->controller();
    EXPECT_EQ(rec.SensorPort, ports.port.get());
    // The bare name ttyS1 from the main window becomes a path under /dev, and the one-element list
    // also proves that the port was opened once.
    EXPECT_EQ(ports.line->openedPaths(), std::vector<std::string>{"/dev/ttyS1"});
    EXPECT_EQ(ports.port->StreamState(), 0);
    EXPECT_EQ(rec.RunRequested, 1);
    EXPECT_TRUE(rec.autoRegDown);
    EXPECT_EQ(rec.PatientId, 1);
    EXPECT_TRUE(rec.PatientName.startsWith(QStringLiteral("Анисимова")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Запись пульса. ") + rec.PatientName);
    EXPECT_EQ(rec.taskPage, RecordingController::TaskPage::Recorder);

    // A second command reuses the window.
    archive->BtnRegClick();
    EXPECT_EQ(registry.RegForm.data(), form);
    form->BtnStopClick();
    EXPECT_EQ(ports.port->StreamState(), -1);
    // The controller holds a plain pointer to the driver, so both windows go before the port is
    // reset.
    delete registry.RegForm.data();
    delete registry.ArhiveForm.data();
    ports.port.reset();
}
