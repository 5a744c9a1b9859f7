// The sensor panel's logic without its window: set-ups into the pipeline objects, status
// and frequency ticks, pages, port loss, the hidden options write gesture.
#include "tests/sensor/panelfixture.h"

#include "core/signal/realf.h"

#include <gtest/gtest.h>

// The host is given the address of the panel's own Port member, not a second driver, so that
// pointer is good only as long as the panel lives.
TEST(SensorPanel, CreationInstallsTheDriverAndLeavesTheScannerRunning) {
    PanelFixture f;
    EXPECT_EQ(f.host.sensorPort, &f.panel->Port);
    EXPECT_EQ(f.panel->port(), &f.panel->Port);
    EXPECT_EQ(f.calls, QStringList{"paused 0"});
    EXPECT_EQ(f.panel->PulseMethod, 0);
    EXPECT_EQ(f.panel->AutoRestarts, 0);
    EXPECT_FALSE(f.panel->filtersLoaded());
}

TEST(SensorPanel, ShowSensorPage) {
    PanelFixture f;
    // Pages 1 to 4 are shown as asked. Any other number steps back one page from the current one
    // and wraps: 0 from page 1 shows 4, 5 from page 4 shows 3.
    struct Case {
        int from, n, shown;
    } cases[] = {{1, 1, 1}, {1, 2, 2}, {1, 3, 3},  {1, 4, 4},
                 {1, 0, 4}, {4, 5, 3}, {2, 99, 1}, {3, -1, 2}};
    for (const auto& c : cases) {
        f.panel->ShowSensorPage(c.from);
        EXPECT_EQ(f.panel->ShowSensorPage(c.n), 1);
        EXPECT_EQ(f.panel->shownPage(), c.shown) << c.from << " " << c.n;
    }
}

TEST(SensorPanel, PortLostStopsRecordingRemovesTabsAndShowsTheLog) {
    PanelFixture f;
    // Hidden first, so that the visibility check below proves the loss itself brings the panel
    // back.
    f.panel->hidePanel();
    f.takeCalls();
    f.panel->OnSensorPortLost();
    // Scanning and the clock are halted before the recording is stopped and the tabs go, then
    // resumed in reverse order. The list is compared whole, so a changed order fails.
    EXPECT_EQ(f.takeCalls(),
              (QStringList{"scan 0", "clock 0", "stop", "removeTabs", "clock 1", "scan 1"}));
    EXPECT_EQ(f.panel->shownPage(), 4);
    EXPECT_TRUE(f.panel->panelVisible());

    f.recordingExists = false;
    f.panel->OnSensorPortLost();
    EXPECT_FALSE(f.takeCalls().contains("stop"));
}

TEST(SensorPanel, DataBatchesGoToTheRecordingWindowWhileItExists) {
    PanelFixture f;
    f.panel->OnSensorData();
    EXPECT_EQ(f.rec.blocks, 1);
    // The window goes away after the panel was built, so the panel has to look it up for each
    // batch and not keep the first answer.
    f.recordingExists = false;
    f.panel->OnSensorData();
    EXPECT_EQ(f.rec.blocks, 1);
}

namespace {

// Pretends the driver streams (or is open) without a line behind it.
struct FakeState {
    TMPort& port;
    // Declare it after the fixture: locals are destroyed in reverse order, so the port is marked
    // closed again while the panel that owns it still exists.
    FakeState(TMPort& p, int open, int mode) : port(p) {
        port.IsOpen = open;
        port.Mode = mode;
    }
    ~FakeState() {
        port.IsOpen = 0;
        port.Mode = 0;
    }
};

} // namespace

TEST(SensorPanel, StatusTickShowsTheDriverWhileOpen) {
    PanelFixture f;
    f.panel->Port.Speed.AvgQuality = 99.567;
    f.panel->Port.Speed.Rate = 380;
    f.panel->Timer1Timer();
    EXPECT_EQ(f.c().EditErrorS, "...") << "nothing while closed";

    const FakeState open(f.panel->Port, 1, 0);
    f.panel->Port.OpenName.SetText("ttyS1");
    f.panel->Port.Info.Parse("VEZ V3.207D4 - 01234 - 1.0 SRS");
    f.panel->Timer1Timer();
    // Cut to two decimals, not rounded: 99.567 would round to 99.57.
    EXPECT_EQ(f.c().EditErrorS, "99.56");
    EXPECT_EQ(f.c().SolveFreqSensor, "380.");
    EXPECT_EQ(f.c().EditPortDevice, "ttyS1");
    EXPECT_EQ(f.c().EditSN, "VEZ V3.207D4-01234");
    EXPECT_EQ(f.c().EditTypeSensor, "VEZ V3.207D4");
    // Any options text from the sensor is enough for the " - Auto" suffix; here it holds a single
    // field.
    f.panel->Port.Info.Options.SetText(" 10;");
    f.panel->Timer1Timer();
    EXPECT_EQ(f.c().EditTypeSensor, "VEZ V3.207D4 - Auto");

    // The double click reads the shown text, "380.", and passes it to both the edit and the
    // driver.
    f.panel->SolveFreqSensorDblClick();
    EXPECT_DOUBLE_EQ(f.c().EditFreqSensor, 380.0);
    EXPECT_DOUBLE_EQ(f.panel->Port.SampleRate, 380.0);
    // Speed.Rate is still 380 here, so the unchanged 372 shows that the text is what counts and
    // that one which is no number is ignored.
    f.c().SolveFreqSensor = "...";
    f.c().EditFreqSensor = 372.0;
    f.panel->SolveFreqSensorDblClick();
    EXPECT_DOUBLE_EQ(f.c().EditFreqSensor, 372.0);
}

// The percentages in the names are relative to the measured rate: 3 / 380 is 0.79 % and 5 / 382 is
// 1.31 %. Only the second passes the limit, and only with the box on, mode 79, a quality above
// 99.0 and a rate that is not 0.
TEST(SensorPanel, FrequencyFollowsASteadyMeasurementThatDiffersByMoreThanOnePercent) {
    struct Case {
        const char* name;
        bool autoOn;
        int mode; // 79 streams
        double quality, rate, expected;
    } cases[] = {
        {"0.79 %", true, 79, 99.5, 380, 377},        {"1.31 %", true, 79, 99.5, 382, 382},
        {"accuracy 99.0", true, 79, 99.0, 382, 377}, {"measured 0", true, 79, 99.5, 0, 377},
        {"auto off", false, 79, 99.5, 382, 377},     {"not streaming", true, 0, 99.5, 382, 377},
    };
    for (const auto& c : cases) {
        PanelFixture f;
        f.c().EditFreqSensor = 377;
        f.c().CheckAutoFreq = c.autoOn;
        const FakeState state(f.panel->Port, 1, c.mode);
        f.panel->Port.Speed.AvgQuality = c.quality;
        f.panel->Port.Speed.Rate = c.rate;
        f.panel->Timer1Timer();
        f.panel->TimerFrequencyTimer();
        EXPECT_DOUBLE_EQ(f.c().EditFreqSensor, c.expected) << c.name;
        // The driver is checked only where the frequency moved: 377 was put straight into the
        // edit, which does not tell the driver.
        if (c.expected != 377) {
            EXPECT_DOUBLE_EQ(f.panel->Port.SampleRate, c.expected);
        }
    }
}

TEST(SensorPanel, PulseQualitySetUp) {
    PanelFixture f;
    f.c().Edit1P1 = 35;
    f.c().Edit1P2 = 40;
    f.c().Edit1PlsPoz = 25;
    f.c().Edit1Len1 = 5;
    f.c().Edit1Len2 = 9;
    // The sign is dropped: -7 gives the collector a series of 7. Edit1Len2 is treated differently,
    // as its -3 further down becomes 0.
    f.c().EdLineMonitor = -7;
    // A run left over from the old settings; applying new ones must set it back to 0.
    f.panel->Frame.acceptedRun = 4;
    f.panel->ApplyPulseQualitySettings();
    // A reference, so the checks after each later apply see the current frame.
    const TWAVE_FRAME& fr = f.panel->Frame;
    EXPECT_EQ(fr.mode, 1);
    EXPECT_EQ(fr.symmetryCheck, 1);
    EXPECT_EQ(fr.symmetryThreshold, 35);
    EXPECT_EQ(fr.correlationThreshold, 40);
    EXPECT_EQ(fr.rateThreshold, 25);
    EXPECT_EQ(fr.correlationHistory, 5);
    EXPECT_DOUBLE_EQ(fr.sampleRate, 372.0);
    EXPECT_EQ(fr.seriesLength(), 9);
    EXPECT_EQ(fr.acceptedRun, 0);
    EXPECT_EQ(f.panel->Split.collector().seriesLength(), 7);
    EXPECT_EQ(f.panel->Split.collector().symmetryThreshold, 35) << "settings copied";

    f.c().Check1P1 = false;
    f.c().CheckPozPls1 = false;
    f.c().Check1Len1 = false;
    f.c().CheckLineMonitor = false;
    f.c().Edit1Len2 = -3;
    // A frequency of 0 cannot be used as a sample rate, so the frame falls back to 377.
    f.c().EditFreqSensor = 0;
    f.c().Check1PlsRegim = false;
    f.panel->ApplyPulseQualitySettings();
    EXPECT_EQ(fr.symmetryCheck, 0);
    EXPECT_EQ(fr.symmetryThreshold, 35) << "the box only switches the check";
    // Unlike the symmetry check, this one and the correlation history have no separate switch
    // checked here: a cleared box shows up as a value of 0.
    EXPECT_EQ(fr.rateThreshold, 0);
    EXPECT_EQ(fr.correlationHistory, 0);
    EXPECT_EQ(f.c().Edit1Len2, 0);
    EXPECT_DOUBLE_EQ(fr.sampleRate, 377.0);
    EXPECT_EQ(fr.mode, 0);
    EXPECT_EQ(f.panel->Split.collector().seriesLength(), 0);

    f.c().Edit1Len2 = 6;
    f.host.mode = 0;
    f.panel->ApplyPulseQualitySettings();
    EXPECT_EQ(fr.seriesLength(), 0) << "capacity only in registration mode";
    // Back to registration mode, so that the cleared averaging box is the only reason left for a
    // length of 0.
    f.host.mode = 1;
    f.c().Check1AveragePls = false;
    f.panel->ApplyPulseQualitySettings();
    EXPECT_EQ(fr.seriesLength(), 0);
}

TEST(SensorPanel, CftSetUp) {
    PanelFixture f;
    struct Case {
        int item, mode;
    } modes[] = {{0, -2}, {1, -1}, {2, 1}};
    for (const auto& m : modes) {
        f.c().FTRegim = m.item;
        // Set again for each mode, because applying overwrites it with the frequency of the last
        // detector, which need not be 27.
        f.c().filters.EditFFT2 = 27.0;
        // With this box on, F2 decides how many detectors are built, and the count edit becomes an
        // output.
        f.c().CheckF2Cft = true;
        EXPECT_EQ(f.panel->ApplyCftSettings(), 1);
        EXPECT_EQ(f.panel->Cft.SetupMode(), m.mode) << m.item;
        const int n = f.panel->Cft.Count();
        ASSERT_GT(n, 0);
        EXPECT_EQ(f.c().EditFFTNum, n) << "the count is shown";
        EXPECT_DOUBLE_EQ(f.c().filters.EditFFT2, f.panel->Cft.Detector(n - 1).Frequency());
    }
    EXPECT_EQ(f.panel->Cft.outputMode, 1);
    EXPECT_EQ(f.panel->Cft.order, 1);
    EXPECT_EQ(f.panel->Cft.AcAsData(), 1);

    // A blank count keeps the detectors and returns 0.
    const int before = f.panel->Cft.Count();
    f.c().EditFFTNum.reset();
    // A different F2 would change the count if the detectors were rebuilt, so an equal count shows
    // that the call gave up before that.
    f.c().filters.EditFFT2 = 5.0;
    EXPECT_EQ(f.panel->ApplyCftSettings(), 0);
    EXPECT_EQ(f.panel->Cft.Count(), before);

    // Without F2 the count decides and is not rewritten.
    f.c().EditFFTNum = 20;
    f.c().CheckF2Cft = false;
    f.c().FTRegim = 2;
    f.c().CheckActiveCFT = false;
    f.c().CheckDiffY = true;
    f.c().EditDiffCft = 3;
    EXPECT_EQ(f.panel->ApplyCftSettings(), 1);
    EXPECT_EQ(f.panel->Cft.Count(), 20);
    EXPECT_EQ(f.c().EditFFTNum, 20);
    EXPECT_EQ(f.panel->Cft.outputMode, 0);
    EXPECT_EQ(f.panel->Cft.derivativeOutput, 1);
    EXPECT_EQ(f.panel->Cft.order, 3);
}

TEST(SensorPanel, SplitSetUpUsesBankZero) {
    PanelFixture f;
    EXPECT_EQ(f.panel->ApplySplitSettings(), 1);
    EXPECT_EQ(f.panel->Split.enabled, 1);
    // Bank 0 stands for the set-up in the panel: its detector count and its last frequency are
    // written back to the edits, as with the single transform.
    const TRealCFFT& bank = f.panel->Split.bank(0);
    ASSERT_GT(bank.Count(), 0);
    EXPECT_EQ(f.c().EdDim, bank.Count());
    EXPECT_DOUBLE_EQ(f.c().filters.EdF2, bank.Detector(bank.Count() - 1).Frequency());
    EXPECT_EQ(bank.AcAsData(), 1);

    // A blank count makes the call return 0, and the bank keeps the detectors it had.
    f.c().EdDim.reset();
    EXPECT_EQ(f.panel->ApplySplitSettings(), 0);
    EXPECT_GT(f.panel->Split.bank(0).Count(), 0);
}

TEST(SensorPanel, MethodClickTakesTheSelectionAndTellsTheRecordingWindow) {
    PanelFixture f;
    f.takeCalls();
    // -1 is a list with nothing selected. The click turns it into item 1 and writes that back to
    // the control, and the stale 5 in PulseMethod is replaced.
    f.c().MetodPulse = -1;
    f.panel->PulseMethod = 5;
    f.panel->MetodPulseClick();
    EXPECT_EQ(f.c().MetodPulse, 1);
    EXPECT_EQ(f.panel->PulseMethod, 1);
    EXPECT_EQ(f.takeCalls(), QStringList{"caption 0"});

    f.c().MetodPulse = 0;
    f.recordingExists = false;
    f.panel->MetodPulseClick();
    EXPECT_EQ(f.panel->PulseMethod, 0);
    EXPECT_TRUE(f.takeCalls().isEmpty());
}

TEST(SensorPanel, ApplyAllReachesEveryObjectAndKtRealF) {
    PanelFixture f;
    f.c().filters.CheckLf1 = true;
    f.c().EditFreqSensor = 380.0;
    f.c().EditKtRealF = 2.5;
    f.c().MetodPulse = 0;
    f.panel->ApplyRestoredSettings();
    EXPECT_EQ(f.panel->InputFilter.Lf1On, 1);
    EXPECT_DOUBLE_EQ(f.panel->Port.SampleRate, 380.0);
    EXPECT_DOUBLE_EQ(f.panel->Frame.sampleRate, 380.0);
    EXPECT_GT(f.panel->Cft.Count(), 0);
    EXPECT_GT(f.panel->Split.bank(0).Count(), 0);
    EXPECT_EQ(f.panel->PulseMethod, 0);
    EXPECT_DOUBLE_EQ(KtRealF, 2.5);
    // KtRealF is a global that outlives the panel, so it is put back for the tests that follow.
    KtRealF = 1.0;
}

// The release looks at the lamp. Once it is lit, the timer must live on for one more tick to hide
// it; while it is dark, there is nothing to hide and the timer stops at once. The ticks are called
// by hand, so no real time passes.
TEST(SensorPanel, HiddenWriteGesture) {
    PanelFixture f;
    // Right press, a tick shows the lamp, release keeps the timer, next tick hides and stops.
    f.panel->TabSheet6MouseDown(Qt::RightButton);
    EXPECT_TRUE(f.panel->saveTimerActive());
    f.panel->TimerSaveToSensorTimer();
    EXPECT_TRUE(f.panel->lampVisible());
    f.panel->TabSheet6MouseUp();
    EXPECT_TRUE(f.panel->saveTimerActive());
    f.panel->TimerSaveToSensorTimer();
    EXPECT_FALSE(f.panel->lampVisible());
    EXPECT_FALSE(f.panel->saveTimerActive());

    // Released before the tick: stopped, never shown.
    f.panel->TabSheet6MouseDown(Qt::RightButton);
    f.panel->TabSheet6MouseUp();
    EXPECT_FALSE(f.panel->saveTimerActive());
    EXPECT_FALSE(f.panel->lampVisible());

    // Any other button stops it.
    f.panel->TabSheet6MouseDown(Qt::RightButton);
    f.panel->TabSheet6MouseDown(Qt::LeftButton);
    EXPECT_FALSE(f.panel->saveTimerActive());
}

TEST(SensorPanel, PhotoForgetsTheScansOnlyWhileThePortIsClosed) {
    PanelFixture f;
    f.takeCalls();
    f.panel->PhotoClick();
    EXPECT_EQ(f.takeCalls(), QStringList{"forget"});
    // Mode 0 means open but not streaming, and that alone is enough to keep the scans.
    const FakeState open(f.panel->Port, 1, 0);
    f.panel->PhotoClick();
    EXPECT_TRUE(f.takeCalls().isEmpty());
}
