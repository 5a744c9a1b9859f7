// The simulated sensor's pulse through the real sensor panel and the recording window, in
// virtual time: the panel's default signal objects with the twelve-position method and a
// series of two beats fill every position in turn, and the automatic mode stops the sensor
// and saves once.

#include "app/recording/regform.h"
#include "tests/app/sensor/sensorformfixture.h"
#include "support/fakeshelllinks.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

// Drives the real sensor panel and the recording window by hand on a virtual clock, so a recording
// needs no waiting. Each step moves the clock on, lets the driver read the line, and feeds the
// queued samples to the controller, which stores position after position. The loop ends when the
// controller hands over, and the fake archive's call list then shows what was saved and opened.
TEST(RecordingPanelStream, TheSimulatedPulseFillsTheTwelvePositions) {
    SensorFormFixture f;
    QPointer<TRegForm> window;
    FakeMainWindowLink main;
    main.port = QStringLiteral("ttyS1");
    main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
    main.state.RegMode = 1;
    QStringList archiveCalls;
    FakeArchiveLink archive(&archiveCalls);
    archive.patient = ArchivePatient{1, 45000.5, QStringLiteral("Андреев А."), 0, 20000};
    archive.saveResult.outcome = SaveOutcome::Saved;

    auto fake = std::make_unique<serial::FakeSerialLine>();
    // The raw pointer is kept because ownership of the line moves into the setup, while the test
    // still has to connect the simulated device to it.
    f.line = fake.get();
    f.line->setPeer(&f.device);
    SensorPanel::Setup s;
    s.line = std::move(fake);
    s.lister = std::make_shared<serial::FixedPortLister>(std::vector<std::string>{"ttyS1"});
    s.timing = &f.timing;
    s.poster = &f.poster;
    s.host = &f.host;
    // Gives null until the window is created further down; the panel is built first because the
    // window needs it.
    s.recording = [&]() -> SensorRecordingLink* { return window.data(); };
    s.folder = f.dir.path();
    s.clock = [] { return 46000.5; };
    // No timer fires by itself: the loop below makes the calls, which keeps their order the same
    // on every run.
    s.startTimers = false;
    f.form = std::make_unique<TSensorForm>(std::move(s), f.ini());
    TSensorForm& panel = *f.form;
    panel.panel().Port.setScanAbortFlag(&f.abort);
    panel.panel().Port.setPortInUse(&f.inUse);
    panel.control<QRadioButton>("MetodPulse_0")->setChecked(true);
    panel.control<QSpinBox>("Edit1Len2")->setValue(2);
    panel.control<QDoubleSpinBox>("EditFreqSensor")->setValue(377.0);

    window = new TRegForm(panel, main, &archive, f.dir.path("FormSetting.ini"));
    window->show();
    RecordingController& rec = window->controller();
    window->setAutoRegDown(); // as the archive's recording command does
    window->BtnStartClick();
    std::vector<int> order;
    // At most 1200 steps of 100, so a recording that never finishes ends in failed expectations
    // and not in a hang.
    for (int i = 0; i < 1200 && !rec.handingOver(); ++i) {
        f.timing.now += 100;
        panel.port()->OnReadTimer();
        if (i % 4 == 0) rec.TimerParam();
        // The queue is emptied within the step, but no sample is processed after the handover has
        // begun.
        while (rec.SampleQueue.Count() > 0 && !rec.handingOver())
            rec.ProcessSampleTick();
        const int c = rec.Positions.current;
        if (c >= 0 && (order.empty() || order.back() != c)) order.push_back(c);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(rec.handingOver());
    // The whole call list is compared, so a second save, a missing one or the analysis opened
    // before the save would fail.
    EXPECT_EQ(archiveCalls.join(','), "archive.SaveRecording 1,archive.OpenAnalysisBtnClick");
    EXPECT_EQ(panel.port()->StreamState(), -1);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(rec.Recording.TPLS[static_cast<std::size_t>(k)], 60.0 / 72.0, 0.03 * 60 / 72) << k;
    // The QPointer does not own the window. It is deleted here, while the panel, the main window
    // fake and the archive it refers to still exist.
    delete window.data();
}
