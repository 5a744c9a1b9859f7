// The recording window's logic with the real driver on the fake line, the simulated sensor
// in virtual time, the real collector and splitter, and fakes of the panel and the shell.

#include "app/recording/recordinglayout.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

namespace {

// Tests the recording window's controller without the window: buttons, keys and timer ticks are
// plain calls, and their effect is read from public fields, chart models, the fakes' call list and
// the bytes written to the line. The driver is real and runs on a fake line, so a start goes
// through opening, run commands and streaming. Timers never fire alone; a test calls TimerParam,
// TimerPulseLed or TimerLed where it needs the state brought up to date. Hooks in the fake timing
// let a test act as the user in the middle of a start.
int countOf(const QStringList& l, const QString& s) {
    return static_cast<int>(l.count(s));
}

// Counts how often Run was written. A complete start writes it three times, so 0 means no command
// was sent and 3 means exactly one start.
int runCount(const std::string& written) {
    int n = 0;
    for (std::size_t p = written.find("Run"); p != std::string::npos; p = written.find("Run", p + 1))
        ++n;
    return n;
}

} // namespace

TEST(RecordingController, StartFromClosedRunsThePartsSteps) {
    RecordingFixture f;
    f.panel.visible = true;
    f.panel.page = 4;
    f.rec->Chart1.axis(AxisId::Left).setMinMax(-700, 700);
    f.rec->UpdateCaptionAndMethod(0); // the first state sync takes the panel's method
    TEDATA w;
    w.Fill(1.0, 128);
    for (int i = 0; i < 5; ++i)
        f.rec->Positions.StoreWave(w, 300, i);
    f.rec->Positions.SelectChannel(9);
    f.main.state.autoTag = 1; // manual: the selection stays
    bool timer1 = false;
    auto hooks = RecordingController::WindowHooks{};
    hooks.setTimer1Start = [&](bool on) { timer1 = on; };
    // Installed before the start, since the start is what switches this timer on.
    f.rec->setHooks(hooks);

    f.rec->BtnStartClick();
    EXPECT_EQ(f.calls.mid(0, 5),
              (QStringList{"panel.ShowSensorPage 3", "panel.ShowSensorPage 4",
                           "panel.ApplyAllSettings", "panel.showPanel",
                           "panel.ShowSensorPage 4"}));
    EXPECT_EQ(f.calls.last(), "panel.LoadSensorFilters");
    EXPECT_EQ(f.rec->PanelState, 1);
    // The page asked for in the first call above is remembered here. Once streaming begins the
    // panel is put on it and the field goes back to 0.
    EXPECT_EQ(f.rec->PanelPage, 3);
    // The forced caption sync selects the first empty position.
    EXPECT_EQ(f.rec->Positions.selected, 5);
    EXPECT_EQ(f.rec->Positions.sensorText, f.main.hint);
    EXPECT_EQ(f.rec->RunRequested, 1);
    EXPECT_EQ(f.ports.line->openedPaths(), std::vector<std::string>{"/dev/ttyS1"});
    EXPECT_EQ(runCount(f.ports.line->writtenText()), 3);
    // The start makes the axis automatic but keeps the fixed limit of 700 in AxisRange, from which
    // it can be restored later.
    EXPECT_TRUE(f.rec->Chart1.axis(AxisId::Left).automatic);
    EXPECT_EQ(f.rec->AxisRange, 700);
    EXPECT_TRUE(timer1);

    ASSERT_TRUE(f.pumpUntilStreaming());
    // Once streaming: the panel goes back to the page it showed, the request is cleared.
    f.panel.autoRestarts = 2;
    // This tick settles the panel and the buttons; the request and the restart counter are cleared
    // by TimerPulseLed, so both calls are needed.
    f.rec->TimerParam();
    EXPECT_EQ(f.rec->PanelState, 2);
    EXPECT_EQ(f.panel.page, 3);
    EXPECT_EQ(f.rec->PanelPage, 0);
    EXPECT_FALSE(f.rec->startEnabled);
    EXPECT_TRUE(f.rec->stopEnabled);
    f.rec->TimerPulseLed();
    EXPECT_EQ(f.rec->RunRequested, 0);
    EXPECT_EQ(f.panel.autoRestarts, 0);

    // A start while streaming opens nothing and writes nothing.
    f.ports.line->clearWritten();
    const auto opened = f.ports.line->openedPaths().size();
    f.rec->BtnStartClick();
    EXPECT_EQ(f.ports.line->openedPaths().size(), opened);
    EXPECT_EQ(runCount(f.ports.line->writtenText()), 0);
    EXPECT_EQ(f.rec->RunRequested, 0);

    f.rec->BtnStopClick();
    EXPECT_EQ(f.port().StreamState(), -1);
    EXPECT_EQ(f.rec->RunRequested, 0);
}

TEST(RecordingController, HiddenPanelIsHiddenAgainOnceStreamingAndMonitorPicksPageTwo) {
    RecordingFixture f;
    f.rec->BtnStartClick();
    // PanelState is 0 when the start had to show a hidden panel and 1 when it was visible already;
    // it becomes 2 once streaming has been noticed and the panel put back.
    EXPECT_EQ(f.rec->PanelState, 0);
    ASSERT_TRUE(f.pumpUntilStreaming());
    f.rec->TimerParam();
    EXPECT_EQ(f.rec->PanelState, 2);
    EXPECT_FALSE(f.panel.visible);
    f.rec->BtnStopClick();

    RecordingFixture g;
    g.panel.visible = true;
    g.panel.page = 4;
    // The monitor task asks for page 2, where the start in the previous test asked for page 3.
    g.rec->taskPage = RecordingController::TaskPage::Monitor;
    g.rec->BtnStartClick();
    EXPECT_EQ(g.calls.first(), "panel.ShowSensorPage 2");
    EXPECT_EQ(g.rec->PanelPage, 2);
}

TEST(RecordingController, RefusedOpenEndsTheStartWithTheRequestStanding) {
    RecordingFixture f;
    f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 2);
    f.ports.lister = std::make_shared<serial::FixedPortLister>(std::vector<std::string>{});
    // The driver has its own lister, so the empty one must be handed to it as well as kept in the
    // fixture.
    f.port().setPortLister(f.ports.lister);
    f.rec->BtnStartClick();
    // The request stays at 1 after a refused open, although no command was written and the port is
    // closed.
    EXPECT_EQ(f.rec->RunRequested, 1);
    EXPECT_TRUE(f.ports.line->written().empty());
    EXPECT_EQ(f.port().StreamState(), -1);
    // Loading the filters is the last call of a complete start, so its absence shows that the
    // start ended early.
    EXPECT_FALSE(f.calls.contains("panel.LoadSensorFilters"));

    // No active tab: an empty port, the open fails at once with 111.
    RecordingFixture g;
    g.main.port.clear();
    g.rec->BtnStartClick();
    EXPECT_EQ(g.port().LastError, 111);
    EXPECT_TRUE(g.ports.line->openedPaths().empty());
}

TEST(RecordingController, StartJobDefersCloseAndHonoursStopDuringTheOpen) {
    enum class During { Close, Stop, StopThenStart, Start };
    for (During during : {During::Close, During::Stop, During::StopThenStart, During::Start}) {
        SCOPED_TRACE(static_cast<int>(during));
        RecordingFixture f;
        // The first attempt is refused; in the retry wait the user acts.
        f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 16);
        bool acted = false;
        bool closeAllowed = true;
        // The hook runs inside BtnStartClick, during the wait between two attempts to open, so the
        // calls below re-enter a controller whose start is still on the stack.
        f.ports.timing.hook = [&] {
            // The wait may call the hook again, also in the start that follows, but the user acts
            // once.
            if (acted) return;
            acted = true;
            // The next attempt would succeed, so whatever ends the start after this is the user's
            // action and not the failing port.
            f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 0);
            switch (during) {
            case During::Close: closeAllowed = f.rec->FormCloseQuery(); break;
            case During::Stop: f.rec->BtnStopClick(); break;
            case During::StopThenStart:
                f.rec->BtnStopClick();
                f.rec->BtnStartClick();
                break;
            case During::Start: f.rec->BtnStartClick(); break;
            }
        };
        f.rec->BtnStartClick();
        ASSERT_TRUE(acted);
        EXPECT_FALSE(f.rec->startRunning());
        const int runs = runCount(f.ports.line->writtenText());
        switch (during) {
        case During::Close:
            // The close is refused while the start runs, then carried out once when it has ended:
            // one call to close, and the port shut.
            EXPECT_FALSE(closeAllowed);
            EXPECT_EQ(f.closes, 1);
            EXPECT_EQ(f.port().StreamState(), -1);
            break;
        case During::Stop:
            // The stop came before the first run command, so none was written even though the port
            // could now be opened.
            EXPECT_EQ(runs, 0);
            EXPECT_EQ(f.port().StreamState(), -1);
            EXPECT_EQ(f.rec->RunRequested, 0);
            EXPECT_EQ(f.closes, 0);
            break;
        case During::StopThenStart:
            // One cancelled start, then one complete start.
            EXPECT_EQ(runs, 3);
            EXPECT_EQ(f.port().StreamState(), 0);
            // The settings are applied at the beginning of each start, so 2 counts the cancelled
            // start too, while the three Run commands come from the complete one.
            EXPECT_EQ(countOf(f.calls, "panel.ApplyAllSettings"), 2);
            break;
        case During::Start:
            // A second click during a start is not lost: the settings are applied once more and
            // the port ends up open.
            EXPECT_EQ(countOf(f.calls, "panel.ApplyAllSettings"), 2);
            EXPECT_EQ(f.port().StreamState(), 0);
            break;
        }
    }
}

TEST(RecordingController, CloseBetweenTheRunCommandsClosesThePortAfterwards) {
    RecordingFixture f;
    bool asked = false;
    bool allowed = true;
    f.ports.timing.hook = [&] {
        // Waits until the driver is in its running command, a later moment than the open attempts
        // of the previous test.
        if (asked || f.port().Mode != 1) return;
        asked = true;
        allowed = f.rec->FormCloseQuery();
        EXPECT_GE(f.port().StreamState(), 0) << "the port stays open under the running command";
    };
    f.rec->BtnStartClick();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(allowed);
    EXPECT_EQ(f.closes, 1);
    EXPECT_EQ(f.port().StreamState(), -1);
    // Once the start has ended, a close is allowed at once.
    EXPECT_TRUE(f.rec->FormCloseQuery());
}

TEST(RecordingController, ControllerGoneDuringTheOpen) {
    RecordingFixture f;
    f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 16);
    f.ports.timing.hook = [&] {
        f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 0);
        f.ports.timing.hook = nullptr;
        // Destroys the controller while its own BtnStartClick is still on the stack, as when the
        // window is deleted during the wait.
        f.rec.reset();
    };
    RecordingController* raw = f.rec.get();
    raw->BtnStartClick(); // returns without touching the freed controller (ASan)
    EXPECT_EQ(f.rec, nullptr);
}

TEST(RecordingController, PauseFollowsTheStream) {
    RecordingFixture f;
    // Without a stream the space key does nothing; the same key toggles the pause once samples
    // arrive.
    f.rec->KeySpace();
    EXPECT_EQ(f.rec->pauseTag, 0);
    ASSERT_TRUE(f.startStreaming());
    f.rec->KeySpace();
    EXPECT_EQ(f.rec->pauseTag, 1);
    f.rec->KeySpace();
    EXPECT_EQ(f.rec->pauseTag, 0);

    f.rec->SetPause(1);
    // Gauge and beat counts get values other than 0, so that the reset on resuming can be seen.
    f.rec->gaugeValue = 60;
    f.panel.collector.setBeatCount(4);
    f.panel.splitter.collector().setBeatCount(3);
    // Resuming drops what was collected before the pause, in the collector and in the splitter, so
    // no series joins beats from both sides of the gap.
    f.rec->BtnPauseClick(); // resumes
    EXPECT_EQ(f.rec->pauseTag, 0);
    EXPECT_EQ(f.panel.collector.beatCount(), 0);
    EXPECT_EQ(f.rec->gaugeValue, 0);
    EXPECT_EQ(f.panel.splitter.collector().beatCount(), 0);
    EXPECT_EQ(f.panel.splitter.resultCount(), 0);
    EXPECT_EQ(f.panel.splitter.averagedBeatCount(), 0);
    EXPECT_FALSE(f.panel.splitter.channelsUpdated());
    for (int k = 0; k < 12; ++k)
        EXPECT_FALSE(f.panel.splitter.trigramWave(k).hasValues()) << k;

    f.rec->BtnPauseClick();
    EXPECT_EQ(f.rec->pauseTag, 1);
    // A stop takes the pause off too, so the next start does not begin paused.
    f.rec->BtnStopClick();
    EXPECT_EQ(f.rec->pauseTag, 0);
}

TEST(RecordingController, CaptionAndMethod) {
    RecordingFixture f;
    f.rec->BindPatient(3, 45000.5, QStringLiteral("Иванов Иван П."), 0, 30000.0);
    EXPECT_EQ(f.rec->caption, "Запись пульса. Иванов Иван П.");
    f.rec->UpdateCaptionAndMethod(1);
    EXPECT_EQ(f.rec->Chart1.settings().title.join(""),
              "Метод регистрации пульса:  Це-Май (Китай) - с 12 позиций");
    EXPECT_EQ(f.rec->ShownMethod, 0);

    ASSERT_TRUE(f.startStreaming());
    // The pause and the wave in position 4 are there to be cleared: a change of method must start
    // with an empty set and a running recording.
    f.rec->SetPause(1);
    f.rec->Positions.StoreWave(TEDATA(), 0, 0); // marks unsaved
    TEDATA w;
    w.Fill(2.0, 128);
    f.rec->Positions.StoreWave(w, 300, 4);
    // The panel's group switched to the trigram method.
    f.panel.methodItem = 1;
    // The tick carries the choice from the panel's group to the method in use, and from there to
    // the controller.
    f.rec->TimerParam();
    EXPECT_EQ(f.panel.method, 1);
    EXPECT_EQ(f.rec->PulseMethod, 1);
    EXPECT_EQ(f.rec->pauseTag, 0);
    EXPECT_EQ(f.rec->Positions.AllFilled(), 0);
    EXPECT_EQ(f.rec->Positions.filled[4], 0);
    EXPECT_EQ(f.rec->Chart2.settings().title.join(""), "Пульс триграмм");
    EXPECT_EQ(f.rec->PositionCharts[0].settings().title.join(""), "Тонкий кишечник, Ig");
    EXPECT_EQ(f.rec->Chart1.settings().title.join(""),
              "Метод регистрации пульса: Триграмм - с 1 позиции");
    EXPECT_FALSE(f.rec->navigationTabVisible);
    // The charts are coloured by this tick. With the trigram method no position is marked, so all
    // twelve have a black background and a silver title.
    f.rec->TimerPulseLed();
    EXPECT_FALSE(f.rec->autoRegVisible);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(f.rec->PositionCharts[i].settings().background.color, QColor(Qt::black)) << i;
        EXPECT_EQ(f.rec->PositionCharts[i].settings().titleColor, QColor(192, 192, 192)) << i;
    }

    // The same method without force changes only the caption.
    f.rec->Positions.StoreWave(w, 300, 2);
    f.rec->PatientName = QStringLiteral("Петров");
    // Without force and with the method unchanged, the wave stored in position 2 survives. A
    // forced sync or a new method would go further than the caption.
    f.rec->UpdateCaptionAndMethod(0);
    EXPECT_EQ(f.rec->caption, "Запись пульса. Петров");
    EXPECT_EQ(f.rec->Positions.filled[2], 1);
    f.rec->BtnStopClick();
}

TEST(RecordingController, PositionClicksByMode) {
    RecordingFixture f;
    f.rec->UpdateCaptionAndMethod(1);
    f.main.state.autoTag = 1; // manual
    // A position in progress and five collected beats: choosing another position by hand must drop
    // both, or old beats would enter the new position's series.
    f.rec->Positions.current = 4;
    f.panel.collector.setBeatCount(5);
    f.rec->PositionMouseDown(7);
    EXPECT_EQ(f.rec->PositionCharts[7].settings().background.color, QColor(128, 128, 128));
    // The grey lasts from press to release; the release is what changes the selection.
    f.rec->PositionMouseUp(7);
    EXPECT_EQ(f.rec->PositionCharts[7].settings().background.color, QColor(Qt::black));
    EXPECT_EQ(f.rec->Positions.selected, 7);
    EXPECT_EQ(f.rec->Positions.current, -1);
    EXPECT_EQ(f.panel.collector.beatCount(), 0);

    f.main.state.autoTag = 0; // automatic
    // This grey marks the position in progress. In automatic mode the press leaves it alone and
    // the release paints it black, but the selection stays at 7.
    f.rec->PositionCharts[3].editSettings().background.color = QColor(69, 69, 69);
    f.rec->PositionMouseDown(3);
    EXPECT_EQ(f.rec->PositionCharts[3].settings().background.color, QColor(69, 69, 69));
    f.rec->PositionMouseUp(3);
    EXPECT_EQ(f.rec->PositionCharts[3].settings().background.color, QColor(Qt::black));
    EXPECT_EQ(f.rec->Positions.selected, 7);

    // Double clicks: clear the position; automatic selects the first empty one.
    TEDATA w;
    w.Fill(1.0, 128);
    for (int i = 0; i < 12; ++i)
        f.rec->Positions.StoreWave(w, 300, i);
    // A double click with Shift, Ctrl or Alt held is ignored, so position 9 keeps its wave.
    f.rec->PositionDoubleClick(9, Qt::ShiftModifier);
    f.rec->PositionDoubleClick(9, Qt::ControlModifier);
    f.rec->PositionDoubleClick(9, Qt::AltModifier);
    EXPECT_EQ(f.rec->Positions.filled[9], 1);
    f.rec->PositionDoubleClick(9, Qt::NoModifier);
    EXPECT_EQ(f.rec->Positions.filled[9], 0);
    // The other eleven positions are filled, so the one just cleared is the first empty one and is
    // selected.
    EXPECT_EQ(f.rec->Positions.selected, 9);
    f.rec->PositionDoubleClick(-1, Qt::NoModifier); // another chart: nothing
    EXPECT_EQ(f.rec->Positions.filled[9], 0);

    // Manual: the pause goes off, the selection stays.
    ASSERT_TRUE(f.startStreaming());
    f.main.state.autoTag = 1;
    f.rec->SetPause(1);
    f.rec->PositionDoubleClick(2, Qt::NoModifier);
    EXPECT_EQ(f.rec->pauseTag, 0);
    // Position 2 is now the first empty one, yet 9 stays selected: in manual mode the user chooses
    // the position.
    EXPECT_EQ(f.rec->Positions.selected, 9);
    f.rec->BtnStopClick();
}

TEST(RecordingController, AxisZoomTable) {
    struct Case {
        bool up;
        double before;
        bool automatic;
        double after;
        QColor brush;
        double increment;
    };
    const QColor green(0, 128, 0), grey(128, 128, 128);
    // The step grows with the range: 10 up to 150 (140 to 150), 50 from 150 to 200, 100 further up
    // (700 to 800). Going down from 10 leaves no range, so the axis turns automatic and the tool
    // green.
    const Case cases[] = {
        {false, 100, false, 90, grey, 10},  {true, 140, false, 150, grey, 100},
        {false, 10, true, 0, green, 0},     {true, 150, false, 200, grey, 100},
        {false, 150, false, 100, grey, 10}, {false, 700, false, 600, grey, 100},
        {true, 700, false, 800, grey, 100},
    };
    RecordingFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        f.rec->Chart1.axis(AxisId::Left).setMinMax(-c.before, c.before);
        f.rec->DimLeftClick(c.up);
        const ChartAxis& a = f.rec->Chart1.axis(AxisId::Left);
        EXPECT_EQ(a.automatic, c.automatic);
        // On an automatic axis the limits come from the data, so they are not compared.
        if (!c.automatic) {
            EXPECT_EQ(a.minimum, -c.after);
            EXPECT_EQ(a.maximum, c.after);
        }
        EXPECT_EQ(f.rec->Chart1.tool("DimLeft")->brushColor, c.brush);
        EXPECT_EQ(a.increment, c.increment);
    }

    struct Bottom {
        bool wider;
        double before, after;
    };
    // The step is 500 and 100 is the floor: 500 - 500 = 0 becomes 100, 2200 becomes 1700, and 90,
    // already below the floor, is raised to 100.
    for (const Bottom& b : {Bottom{false, 500, 100}, Bottom{false, 2200, 1700},
                            Bottom{true, 2200, 2700}, Bottom{false, 90, 100}}) {
        f.rec->Chart1.axis(AxisId::Bottom).setMinMax(0, b.before);
        f.rec->DimBottomClick(b.wider);
        EXPECT_EQ(f.rec->Chart1.axis(AxisId::Bottom).minimum, 0.0);
        EXPECT_EQ(f.rec->Chart1.axis(AxisId::Bottom).maximum, b.after) << b.before;
    }

    // Alt with the arrows only on the recorder.
    f.rec->Chart1.axis(AxisId::Left).setMinMax(-700, 700);
    // With RegMode 2 the recorder is not the active part, so its axis must not react to the key.
    f.main.state.RegMode = 2;
    f.rec->KeyAltUp();
    EXPECT_EQ(f.rec->Chart1.axis(AxisId::Left).maximum, 700.0);
    f.main.state.RegMode = 1;
    f.rec->KeyAltUp();
    EXPECT_EQ(f.rec->Chart1.axis(AxisId::Left).maximum, 800.0);
    f.rec->KeyAltRight();
    // The last row of the table above left the maximum at 100, and one step wider makes 600.
    EXPECT_EQ(f.rec->Chart1.axis(AxisId::Bottom).maximum, 600.0);
}

TEST(RecordingController, ApplyLeftAxisAutoSetsOrToggles) {
    RecordingFixture f;
    ChartAxis& a = f.rec->Chart1.axis(AxisId::Left);
    a.setMinMax(-300, 300);
    // -1 toggles, 1 sets automatic and 0 sets fixed limits. Leaving the fixed state stores its
    // maximum, here 300, in AxisRange.
    f.rec->ApplyLeftAxisAuto(-1);
    EXPECT_TRUE(a.automatic);
    EXPECT_EQ(f.rec->AxisRange, 300);
    a.minimum = -5; // the data's range shown meanwhile
    a.maximum = 5;
    f.rec->ApplyLeftAxisAuto(-1);
    EXPECT_FALSE(a.automatic);
    // The limits come back from AxisRange, not from the -5 and 5 that the automatic axis showed
    // meanwhile.
    EXPECT_EQ(a.maximum, 300.0);
    EXPECT_EQ(a.minimum, -300.0);
    f.rec->ApplyLeftAxisAuto(1);
    // Repeated on purpose: a set value must hold when given twice, where a toggle would turn back.
    f.rec->ApplyLeftAxisAuto(1);
    EXPECT_TRUE(a.automatic);
    f.rec->ApplyLeftAxisAuto(0);
    f.rec->ApplyLeftAxisAuto(0);
    EXPECT_FALSE(a.automatic);

    // The automatic-gain item: its check mark decides, the marker is taken.
    f.main.state.aruTag = 1;
    f.main.state.aruChecked = true;
    f.rec->TimerParam();
    EXPECT_TRUE(a.automatic);
    EXPECT_EQ(f.main.state.aruTag, 0);
    f.main.state.aruTag = 1;
    f.main.state.aruChecked = false;
    f.rec->TimerParam();
    EXPECT_FALSE(a.automatic);
    // The marker is 0 now, so a further tick leaves the axis as it is.
    f.rec->TimerParam();
    EXPECT_FALSE(a.automatic);
}

TEST(RecordingController, ArrangePanels) {
    // A second height of 50 beside 400 is too small, so panel 2 gets a fifth of both together: 450
    // / 5 = 90, and panel 4 half of that, 45.
    RecorderPanelLayout l = ArrangeRecorderPanels({400, 50, 1000}, 0);
    EXPECT_EQ(l.panel2Height, 90);
    EXPECT_EQ(l.panel4Height, 45);
    EXPECT_EQ(l.halfWidth, 500);
    // A sixth of the width in whole numbers: 1000 / 6 gives 166.
    EXPECT_EQ(l.outerWidth, 166);
    l = ArrangeRecorderPanels({400, 200, 1000}, 0);
    // A share of 200 beside 400 is acceptable and is kept. With 1 as the last argument the same
    // sizes are set anew: 600 / 5 = 120.
    EXPECT_EQ(l.panel2Height, 200);
    l = ArrangeRecorderPanels({400, 200, 1000}, 1);
    EXPECT_EQ(l.panel2Height, 120);
    l = ArrangeRecorderPanels({100, 600, 300}, 0); // above 5.0
    // The ratio 600 / 100 = 6 is above the limit, so the height is set anew to 700 / 5 = 140.
    EXPECT_EQ(l.panel2Height, 140);
    EXPECT_EQ(l.outerWidth, 50);
}

TEST(RecordingController, LampByStateAndPhase) {
    RecordingFixture f;
    auto lampAt = [&](int phase) {
        f.rec->blinkPhase = phase ? 0 : 1; // TimerLed alternates first
        f.rec->TimerLed();
        return f.rec->lamp;
    };
    EXPECT_EQ(lampAt(1), (LedRgb{128, 128, 128}));
    EXPECT_EQ(lampAt(0), (LedRgb{0, 0, 0}));
    // Open but not yet running is a state of its own: grey and yellow, between the grey and black
    // of a closed port and the two greens of a stream.
    ASSERT_EQ(f.port().Open("ttyS1"), 1);
    EXPECT_EQ(lampAt(1), (LedRgb{128, 128, 128}));
    EXPECT_EQ(lampAt(0), (LedRgb{255, 255, 0}));
    ASSERT_EQ(f.port().Run(), 1);
    ASSERT_TRUE(f.pumpUntilStreaming());
    EXPECT_EQ(lampAt(1), (LedRgb{50, 157, 47}));
    EXPECT_EQ(lampAt(0), (LedRgb{68, 253, 91}));
    f.rec->SetPause(1);
    EXPECT_EQ(lampAt(1), (LedRgb{50, 157, 47}));
    // A pause changes only one of the two phases to yellow; the other keeps the green of the
    // running stream.
    EXPECT_EQ(lampAt(0), (LedRgb{255, 255, 0}));

    // The save buttons follow the unsaved mark.
    EXPECT_FALSE(f.rec->saveEnabled);
    f.rec->Positions.unsaved = 1;
    // The buttons are updated on the lamp's tick, so a change of the mark shows after the next
    // call and not at once.
    f.rec->TimerLed();
    EXPECT_TRUE(f.rec->saveEnabled);
    EXPECT_FALSE(f.rec->analisEnabled);
    f.rec->Positions.unsaved = 0;
    f.rec->TimerLed();
    EXPECT_FALSE(f.rec->saveEnabled);
    EXPECT_TRUE(f.rec->analisEnabled);
    f.port().Close();
}

TEST(RecordingController, NavigationAndBlink) {
    RecordingFixture f;
    f.rec->UpdateCaptionAndMethod(1);
    f.rec->TimerParam();
    EXPECT_TRUE(f.rec->autoRegDown); // automatic with twelve positions
    ASSERT_TRUE(f.startStreaming());
    f.panel.collector.setSeriesLength(6);
    // Two of six beats are in, so a series is under way and the side page shows the pulse. A pause
    // brings the navigation back, and so does a beat count of 0.
    f.panel.collector.setBeatCount(2);
    f.rec->Positions.navigation = 0;
    f.rec->TimerParam();
    EXPECT_EQ(f.rec->sidePage, RecordingController::SidePage::Pulse);
    f.rec->SetPause(1);
    f.rec->TimerParam();
    EXPECT_EQ(f.rec->sidePage, RecordingController::SidePage::Navigation);
    f.rec->SetPause(0);
    f.panel.collector.setBeatCount(0);
    f.rec->TimerParam();
    EXPECT_EQ(f.rec->Positions.navigation, 1);
    EXPECT_EQ(f.rec->sidePage, RecordingController::SidePage::Navigation);

    f.rec->Positions.SelectChannel(5);
    const QColor silver(192, 192, 192), yellow(255, 255, 0);
    double radii[2];
    QColor titles[2];
    // Two ticks see both phases of the blinking. Which phase comes first is not fixed, so the
    // checks accept either order.
    for (int t = 0; t < 2; ++t) {
        f.rec->TimerPulseLed();
        // Position 5 belongs to bubble 2. That bubble changes size between the ticks, while the
        // other five keep the radius of 250.
        radii[t] = f.rec->Series5->point(2).radius;
        titles[t] = f.rec->PositionCharts[5].settings().titleColor;
        // The background of the selected position is steady; it is the title that alternates
        // between yellow and silver.
        EXPECT_EQ(f.rec->PositionCharts[5].settings().background.color, QColor(69, 69, 69));
        for (int i = 0; i < 12; ++i) {
            if (i == 5) continue;
            EXPECT_EQ(f.rec->PositionCharts[i].settings().background.color, QColor(Qt::black));
            EXPECT_EQ(f.rec->PositionCharts[i].settings().titleColor, silver);
        }
        for (int b = 0; b < 6; ++b)
            if (b != 2) {
                EXPECT_EQ(f.rec->Series5->point(b).radius, 250.0);
            }
    }
    EXPECT_EQ(radii[0] + radii[1], 600.0);
    EXPECT_NE(radii[0], radii[1]);
    EXPECT_TRUE((titles[0] == yellow && titles[1] == silver) ||
                (titles[0] == silver && titles[1] == yellow));
    EXPECT_FALSE(f.rec->panelBtnHandVisible);
    f.main.state.autoTag = 1;
    f.rec->TimerPulseLed();
    EXPECT_TRUE(f.rec->panelBtnHandVisible);
    f.rec->BtnStopClick();
}

TEST(RecordingController, PatientBinding) {
    RecordingFixture f;
    f.archive.patient = ArchivePatient{12, 44000.25, QStringLiteral("Сидорова Анна"), 1, 30000.0};
    // No patient was bound before, so the start takes the archive's current one, with the creation
    // time as part of the identity.
    f.rec->BtnStartClick();
    EXPECT_EQ(f.rec->PatientId, 12);
    EXPECT_EQ(f.rec->PatientCreated, 44000.25);
    EXPECT_EQ(f.rec->PatientName, "Сидорова Анна");
    EXPECT_EQ(f.rec->PatientGender, 1);
    EXPECT_EQ(f.rec->PatientBorn, 30000.0);
    EXPECT_EQ(f.rec->Positions.figure, 1) << "the figure is left as it is";
    EXPECT_EQ(f.rec->caption, "Запись пульса. Сидорова Анна");
    f.rec->BtnStopClick();

    TEDATA w;
    w.Fill(1.0, 128);
    f.rec->Positions.StoreWave(w, 300, 0);
    // Another ID, or the same ID created at another time: refused while a position is held.
    EXPECT_FALSE(f.rec->BindPatient(13, 44000.25, QStringLiteral("Иванов"), 0, 0));
    EXPECT_FALSE(f.rec->BindPatient(12, 44001.0, QStringLiteral("Иванов"), 0, 0));
    ASSERT_EQ(f.refusals.size(), 2);
    EXPECT_EQ(f.refusals[0],
              "Позиции пульса пациента Сидорова Анна не сохранены. Сохраните или очистите "
              "запись, прежде чем записывать пациента Иванов.");
    EXPECT_EQ(f.rec->caption, "Запись пульса. Сидорова Анна");
    EXPECT_EQ(f.rec->PatientId, 12);
    f.rec->TimerPulseLed();
    EXPECT_TRUE(f.rec->panelBtnHandVisible) << "automatic mode, but the recording is held";

    // The same patient with an edited name takes the name.
    EXPECT_TRUE(f.rec->BindPatient(12, 44000.25, QStringLiteral("Сидорова Анна В."), 1, 30000.0));
    EXPECT_EQ(f.rec->caption, "Запись пульса. Сидорова Анна В.");
    // Binding sets the figure from the gender: 1 gives figure 0, and gender 0 further down gives
    // figure 1.
    EXPECT_EQ(f.rec->Positions.figure, 0);

    // Clearing empties the positions, which releases the recording for another patient.
    f.rec->BtnClearClick();
    f.rec->TimerPulseLed();
    EXPECT_FALSE(f.rec->panelBtnHandVisible);
    EXPECT_TRUE(f.rec->BindPatient(13, 44000.5, QStringLiteral("Иванов"), 0, 0));
    EXPECT_EQ(f.rec->Positions.figure, 1);
    EXPECT_EQ(f.rec->caption, "Запись пульса. Иванов");
    f.rec->UnbindPatient();
    EXPECT_EQ(f.rec->PatientId, 0);
}

TEST(RecordingController, LanguageHandlerWaitsForCreation) {
    QStringList calls;
    PortFixture ports;
    FakeSensorPanel panel(&calls);
    panel.driver = ports.port.get();
    FakeMainWindowLink main;
    // Built by hand and not through the shared fixture, so that the state before finishCreation
    // can be tested; no archive is attached.
    RecordingController rec(panel, main, static_cast<ArchiveLink*>(nullptr));
    rec.Chart1.editSettings().title = QStringList{"x"};
    // Before finishCreation the handler must leave the charts alone, so the marker title x is
    // still there afterwards.
    rec.siLang1ChangeLanguage();
    EXPECT_EQ(rec.Chart1.settings().title.join(""), "x");
    rec.finishCreation();
    // The title written here begins with four spaces, unlike the one from UpdateCaptionAndMethod,
    // so the two texts are not equal in a comparison.
    rec.siLang1ChangeLanguage();
    EXPECT_EQ(rec.Chart1.settings().title.join(""),
              "    Метод регистрации пульса:  Це-Май (Китай) - с 12 позиций");
    EXPECT_EQ(rec.Chart15.settings().subTitle.join(""), "Установите датчик в эту точку");
}

// The navigation page's instruction names the position whose chart receives the wave: from
// the start, for both figures (the patient is bound after the start has selected), and
// after every change of position; the trigram's averaged beat keeps its own title through
// a language change and names the position again back in the twelve-position method.
TEST(RecordingController, TheInstructionNamesTheReceivingPosition) {
    struct Case {
        int gender;
        const char* first;
    };
    for (const Case& c : {Case{0, "Тонкий кишечник, Ig"}, Case{1, "Толстый кишечник, Gi"}}) {
        SCOPED_TRACE(c.gender);
        RecordingFixture f;
        ASSERT_TRUE(f.startStreaming());
        // Bound after the start, so position 0 is already selected when the gender changes the
        // figure and with it the name of that position.
        ASSERT_TRUE(f.rec->BindPatient(5, 45000.5, QStringLiteral("Пациент"), c.gender, 30000.0));
        auto instruction = [&] { return f.rec->Chart15.settings().title.join(""); };
        // Reads the selection and the chart's title anew on each call, so it follows every later
        // change of position, figure or method.
        auto receiving = [&] {
            return f.rec->PositionCharts[std::size_t(f.rec->Positions.selected)].settings().title.join("");
        };
        EXPECT_EQ(f.rec->Positions.selected, 0);
        EXPECT_EQ(instruction(), c.first);
        EXPECT_EQ(receiving(), c.first);
        EXPECT_EQ(f.rec->Chart2.settings().title.join(""), c.first);
        TEDATA w;
        w.Fill(2.0, 128);
        // After position 0 the first empty one is 1, after 6 it is still 1, and after 1 it is 2,
        // so both a move and a selection that stays are covered.
        for (int p : {0, 6, 1}) {
            f.rec->Positions.StoreWave(w, 300, p);
            f.rec->Positions.SelectChannel(f.rec->Positions.FirstEmptyChannel());
            // The language change writes the titles again, and the instruction must still name the
            // selected position after that.
            f.rec->siLang1ChangeLanguage();
            EXPECT_EQ(instruction(), receiving()) << "after position " << p;
        }

        f.panel.methodItem = 1;
        f.rec->TimerParam();
        ASSERT_EQ(f.rec->ShownMethod, 1);
        // The averaged chart must keep the trigram title through this and not fall back to the
        // name of a position.
        f.rec->siLang1ChangeLanguage();
        EXPECT_EQ(f.rec->Chart2.settings().title.join(""), "Пульс триграмм");
        f.panel.methodItem = 0;
        f.rec->TimerParam();
        // Back in the twelve-position method the averaged chart follows the selection again,
        // without a new SelectChannel call from the test.
        EXPECT_EQ(f.rec->Chart2.settings().title.join(""), receiving());
        f.rec->BtnStopClick();
    }
}
