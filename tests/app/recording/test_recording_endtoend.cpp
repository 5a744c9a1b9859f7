// One recording from start to archive, in real time: the simulated sensor on a pseudo-
// terminal, the real driver and sensor panel, the real archive window and KRV window. The
// archive's recording command binds patient A, patient B becomes current while it records,
// and the automatic mode stores twelve positions, stops, saves under A, opens the analysis
// of the new registration and closes the window.

#include "app/archive/archivewindow.h"
#include "app/recording/recordingfactory.h"
#include "app/recording/regform.h"
#include "app/sensor/sensorform.h"
#include "archive/archive_data.h"
#include "core/krv/channelorder.h"
#include "core/krv/krv_tables.h"
#include "platform/shell/windowregistry.h"
#include "platform/widgets/datasetnavigator.h"
#include "tests/app/archive/archive_window_fixture.h"
#include "tests/sensor/panelfixture.h"
#include "support/eventwait.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/views/krv/krv_fixture.h"
#include "tools/sensorsim/ptydevice.h"
#include "views/krv/krvform.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

} // namespace

// Runs a whole recording through the real windows and follows the data from the simulated device
// to the rows on disk. The setup prepares an archive with two patients, wires panel, registry,
// recording, archive and analysis windows together, then starts the recording from the archive and
// changes the current patient. From there the test only watches: it notes the stored positions
// until the recording window has deleted itself. It then compares three results: the closed port,
// the packet in the analysis window and a fresh reading of the archive folder.
TEST(RecordingEndToEnd, TwelvePositionsReachTheArchiveUnderTheBoundPatient) {
    sensorsim::PtyDevice device({}, {}, sensorsim::narrowGaussianModel());
    ASSERT_TRUE(device.ok()) << device.error();
    const QString path = QString::fromStdString(device.path());

    ArchiveWindowFixture files;
    files.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Андреев"), QStringLiteral("Андрей"));
        addPatient(a, QStringLiteral("Борисова"), QStringLiteral("Бэлла"));
        // Patient B gets gender 1, so the gender in the analysed packet tells the two patients
        // apart as well as the name does.
        ASSERT_TRUE(a.UserDataSet.locate(QStringLiteral("ID"), {2}));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.post();
    });
    writeKrvCellFile(files.dir.path());
    TTabChange tables(files.dir.path());
    const QString ini = files.dir.path(QStringLiteral("FormSetting.ini"));

    QStringList calls;
    FakeHost host(&calls);
    host.port = path;
    std::atomic<int> abort{0};
    SharedPortName inUse;
    WindowRegistry registry;
    SensorPanel::Setup s;
    s.lister = std::make_shared<serial::FixedPortLister>(std::vector<std::string>{device.path()});
    s.host = &host;
    // Looked up on each call, because the recording window does not exist yet when the panel is
    // built and is gone again once it has closed.
    s.recording = [&registry]() -> SensorRecordingLink* {
        return WindowRegistry::as<SensorRecordingLink>(registry.RegForm);
    };
    s.folder = files.dir.path();
    s.startTimers = false;
    auto panel = std::make_unique<TSensorForm>(std::move(s), ini);
    panel->panel().Port.setScanAbortFlag(&abort);
    panel->panel().Port.setPortInUse(&inUse);
    panel->control<QRadioButton>("MetodPulse_0")->setChecked(true);
    // Two beats a position keep the run short: twelve series of two beats at 72 a minute come to
    // about 20 s of pulse.
    panel->control<QSpinBox>("Edit1Len2")->setValue(2);
    panel->control<QDoubleSpinBox>("EditFreqSensor")->setValue(377.0);

    FakeMainWindowLink main;
    main.port = path;
    main.hint = path + QStringLiteral(" - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
    main.caption = path + QStringLiteral("-V3.207D4 01234 ");
    main.state.RegMode = 1;
    // 0 is the automatic mode, in which the window moves from position to position, stops and
    // saves without a click.
    main.state.autoTag = 0;
    QMdiArea area;
    area.resize(1300, 900);
    main.area = &area;
    // Windows made by the registry are put into the MDI area and shown by this function, so it is
    // set before ensureArchive creates the first one.
    registry.adoptChild = [&area](QWidget* w) { area.addSubWindow(w)->show(); };
    registerRecordingWindow(registry, main, *panel, ini);
    ArchiveWindowSetup setup;
    setup.startFolder = files.folder;
    // These three ask the panel at the moment of the call, so the archive window sees the port and
    // the method as they are then, not as they were at setup.
    setup.sensorPort = [&] { return panel->port(); };
    setup.streamState = [&] { return panel->port()->StreamState(); };
    setup.pulseMethod = [&] { return panel->pulseMethod(); };
    KrvWindowContext krv;
    krv.main = &main;
    krv.registry = &registry;
    krv.tables = &tables;
    krv.iniPath = ini;
    krv.signFolder = files.dir.path();
    // Does nothing, so no report preview can open and hold up the run.
    krv.preview = [](Report&, QWidget*) {};
    setup.krv = krv;
    installArchiveWindow(registry, main, setup);
    area.show();
    ASSERT_NE(registry.ensureArchive(), nullptr);
    QApplication::processEvents();
    auto* archive = WindowRegistry::as<ArchiveLink>(registry.ArhiveForm);
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->currentPatient()->ID, 1);

    archive->setRecordGateEnabled(true);
    archive->BtnRegClick();
    // A QPointer turns null when the window is deleted, and the wait below takes that as the end
    // of the recording.
    QPointer<TRegForm> form = qobject_cast<TRegForm*>(registry.RegForm.data());
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form->controller().PatientId, 1);
    // Patient B becomes current while A is recorded.
    auto* navigator = registry.ArhiveForm->findChild<DatasetNavigator*>(QStringLiteral("DBNavigator4"));
    ASSERT_NE(navigator, nullptr);
    navigator->button(DatasetNavigator::Next)->click();
    ASSERT_EQ(archive->currentPatient()->ID, 2);

    std::vector<int> order;
    const bool closed = waitFor(
        [&] {
            if (form.isNull()) return true;
            const int c = form->controller().Positions.current;
            // The position is polled, so repeated readings of one value are dropped and -1, before
            // the first store, is skipped. A position left out or stored out of turn would still
            // show in the list.
            if (c >= 0 && (order.empty() || order.back() != c)) order.push_back(c);
            return false;
        },
        180000);
    ASSERT_TRUE(closed) << "positions stored: " << order.size();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(panel->port()->StreamState(), -1);
    // The same closing seen from the device's side, which may notice it a little later than the
    // driver.
    EXPECT_TRUE(waitFor([&] { return !device.hostOpen(); }, 10000));

    auto* krvWindow = qobject_cast<TKrvForm*>(registry.KrvForm.data());
    ASSERT_NE(krvWindow, nullptr);
    const TPulsWavePacket& analysed = krvWindow->recording;
    EXPECT_TRUE(analysed.FIO.startsWith(QStringLiteral("Андреев")));
    EXPECT_EQ(analysed.Gender, 0);

    // A second ArchiveData on the same folder reads what was written to disk, not what the open
    // archive window holds in memory.
    ArchiveData fresh;
    ASSERT_TRUE(fresh.OpenArchive(files.folder));
    Dataset& regs = fresh.RegDataSet;
    ASSERT_EQ(regs.totalRowCount(), 1);
    // One registration exists in all, and one belongs to patient 1 once that row is current, so
    // none went to patient B.
    ASSERT_TRUE(fresh.UserDataSet.locate(QStringLiteral("ID"), {1}));
    ASSERT_EQ(regs.recordCount(), 1);
    EXPECT_EQ(regs.field(u"TYPE").asString(), QStringLiteral("Ce-May 12"));
    EXPECT_EQ(regs.field(u"ID_SENSOR").asString(), main.hint);
    Dataset& waves = fresh.WaveDataSet;
    ASSERT_EQ(waves.recordCount(), 12);
    // The samples lie in consecutive columns from Y0 on, so sample i is column y0 + i.
    const int y0 = waves.fieldIndex(u"Y0");
    for (waves.first(); !waves.eof(); waves.next()) {
        const int channel = waves.field(u"CHANNEL").asInt();
        ASSERT_GE(channel, 1);
        ASSERT_LE(channel, 12);
        // CHANNEL counts from 1, and ChannelOrder turns channel - 1 into the slot of the packet
        // that holds the same wave.
        const TEDATA& slot =
            analysed.Channel[static_cast<std::size_t>(ChannelOrder[static_cast<std::size_t>(channel - 1)])];
        ASSERT_EQ(slot.count(), 128) << channel;
        // Every 17th sample from 0 to 119, eight for each channel, is compared.
        for (int i = 0; i < 128; i += 17)
            EXPECT_DOUBLE_EQ(waves.currentRow().asDouble(y0 + i), slot.values()[static_cast<std::size_t>(i)])
                << channel << " " << i;
        // At 72 beats a minute a beat lasts 0.833 s; 3 % of it allows about 0.025 s either way.
        EXPECT_NEAR(waves.field(u"TPLS").asDouble(), 60.0 / 72.0, 0.03 * 60.0 / 72.0) << channel;
    }

    area.closeAllSubWindows();
    // Windows closed with deleteLater stay alive until their DeferredDelete events are delivered.
    // That is forced here, since these windows use the panel, which is destroyed last.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete registry.ArhiveForm.data();
    panel.reset();
}
