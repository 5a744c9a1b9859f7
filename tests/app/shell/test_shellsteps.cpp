/*
 * Checks the shell's decisions as plain functions: each takes a struct or a few values describing
 * the windows, port and sensors, and returns the actions to carry out. No window is created, so a
 * case is set up by filling in fields. The stream state runs through nearly all of them: -1 is a
 * closed port, 0 an open port that is not streaming, 1 streaming. Where a decision depends on an
 * earlier one, as with tab clicks, the test copies the returned values into the next inputs,
 * because the caller keeps that state.
 */
#include "app/shell/shellsteps.h"

#include <gtest/gtest.h>

using namespace shellsteps;

namespace {

const std::string kTab = "\t";

// A baseline past the start-up checks: the panel, its driver, an active tab and the archive are
// there. Tests then set just the fields they study, and the rest keep the defaults of ClockInputs.
ClockInputs ready() {
    ClockInputs in;
    in.panelExists = true;
    in.sensorPortSet = true;
    in.hasActiveTab = true;
    in.activeImage = kImageSensor;
    in.archiveExists = true;
    return in;
}

TEST(ClockStep, NothingBeforeThePanelExistsThenTheDriverIsTaken) {
    // With default inputs the panel does not exist, so the step stops and the pending scanner
    // change has no effect. Once the panel exists, one step both takes the driver and rebuilds the
    // tabs from that same change.
    ClockInputs in;
    in.scannerChanged = 1;
    ClockActions a = clockStep(in);
    EXPECT_TRUE(a.stop);
    EXPECT_FALSE(a.rebuildTabs);
    EXPECT_FALSE(a.scanOn);

    in.panelExists = true;
    a = clockStep(in);
    EXPECT_FALSE(a.stop);
    EXPECT_TRUE(a.takeSensorPort);
    EXPECT_TRUE(a.rebuildTabs);
}

TEST(ClockStep, TableOverSensorsPatientsCurrentChildAndStream) {
    enum Child { None, Archive, Recording };
    struct Case {
        int sensors, patients;
        Child current;
        int stream;
        bool btnRegBefore;
        int image; // 0: unchanged from 12
        bool scanOn, archiveNormal, btnArhive, btnReg, gate;
    };
    // The columns follow a few rules. The scanner is on only with the port closed (-1). The
    // archive is normal when it is the current child, and BtnArhive is enabled when it is not. The
    // gate needs at least one sensor and one patient. BtnReg needs the gate as well, and either
    // the archive current or the recording window current without streaming: sensors 1, patients
    // 3, Recording gives true at stream 0 and false at stream 1.
    const Case cases[] = {
        // no sensor: image 13, the gates off
        {0, 3, Archive, -1, false, kImageNoSensor, true, true, false, false, false},
        // a sensor, patients, the archive current: recording allowed
        {1, 3, Archive, -1, false, 0, true, true, false, true, true},
        // another child current: the archive minimised, its button back
        {1, 3, None, -1, false, 0, true, false, true, false, true},
        // the recording window current, port open not streaming: allowed
        {1, 3, Recording, 0, false, 0, false, false, true, true, true},
        // the recording window current and streaming: not allowed, image 14, scanner off
        {1, 3, Recording, 1, true, kImageStreaming, false, false, true, false, true},
        // streaming with the archive current
        {2, 1, Archive, 1, false, kImageStreaming, false, true, false, true, true},
        // a sensor but no patient: an enabled BtnReg goes off and the tab shows 13 once
        {1, 0, Archive, -1, true, kImageNoSensor, true, true, false, false, false},
        // a sensor, no patient, BtnReg already off: the image stays
        {1, 0, Archive, -1, false, 0, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "sensors " << c.sensors << " patients " << c.patients << " current "
                     << c.current << " stream " << c.stream << " btnReg " << c.btnRegBefore);
        ClockInputs in = ready();
        in.sensorsFound = c.sensors;
        in.patients = c.patients;
        in.archiveCurrent = c.current == Archive;
        in.recordingExists = true;
        in.recordingCurrent = c.current == Recording;
        in.streamState = c.stream;
        in.btnRegEnabled = c.btnRegBefore;
        const ClockActions a = clockStep(in);
        // An empty value means that the tab's image is left alone, which differs from setting the
        // same image again.
        if (c.image)
            EXPECT_EQ(a.activeImage, std::optional<int>(c.image));
        else
            EXPECT_FALSE(a.activeImage.has_value());
        EXPECT_EQ(a.scanOn, c.scanOn);
        EXPECT_EQ(a.archiveNormal, std::optional<bool>(c.archiveNormal));
        EXPECT_EQ(a.btnArhiveEnabled, c.btnArhive);
        EXPECT_EQ(a.btnRegEnabled, c.btnReg);
        // The comparison with a filled optional also proves that a value was given, as it must be
        // while the archive exists.
        EXPECT_EQ(a.archiveGate, std::optional<bool>(c.gate));
    }
}

TEST(ClockStep, NoArchiveReadsAsNoPatientsAndRebuildOnlyWhileClosed) {
    ClockInputs in = ready();
    in.archiveExists = false;
    in.sensorsFound = 1;
    in.patients = 0;
    in.scannerChanged = 1;
    ClockActions a = clockStep(in);
    // Without an archive window these two actions are empty rather than false, so the caller has
    // nothing to apply to a missing window.
    EXPECT_FALSE(a.archiveNormal.has_value());
    EXPECT_FALSE(a.archiveGate.has_value());
    EXPECT_TRUE(a.btnArhiveEnabled);
    EXPECT_FALSE(a.btnRegEnabled);
    EXPECT_TRUE(a.rebuildTabs);
    // A rebuild needs both a scanner change and a closed port: here the change is still pending
    // but the port is open, and below the port is closed but nothing has changed.
    in.streamState = 0;
    EXPECT_FALSE(clockStep(in).rebuildTabs);
    in.streamState = -1;
    in.scannerChanged = 0;
    EXPECT_FALSE(clockStep(in).rebuildTabs);
}

TEST(TabRebuild, TwoSensorsGiveTwoTabsLogLinesAndOneIdentification) {
    SensorTabModel m;
    const TabRebuild r = rebuildTabs(m, {"ttyUSB0 - " + kTab + "VEZ V3.207D4 - 01234 - 1.0 SRS",
                                         "ttyUSB1 - " + kTab + "VEZ V3.1 - 00007 - 1"});
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(m.tabs()[0].image, kImageSensor);
    EXPECT_EQ(m.activeId(), m.tabs()[0].id);
    // The hint keeps the scanner's entry whole, tab character included; the caption is the
    // shortened form that goes into the log.
    EXPECT_EQ(m.activeHint(), QStringLiteral("ttyUSB0 - \tVEZ V3.207D4 - 01234 - 1.0 SRS"));
    EXPECT_EQ(m.SensorsFound, 2);
    EXPECT_TRUE(r.btnRegEnabled);
    EXPECT_TRUE(r.identify);
    EXPECT_EQ(r.log, (QStringList{QStringLiteral("****************"),
                                  QStringLiteral("Sensor found: ttyUSB0-V3.207D4 01234 "),
                                  QStringLiteral("Sensor found: ttyUSB1-V3.1 00007 "),
                                  QStringLiteral("****************")}));
    EXPECT_FALSE(addNotFoundTabWhenEmpty(m));
}

TEST(TabRebuild, NoSensorGivesTheNotFoundTab) {
    SensorTabModel m;
    const TabRebuild r = rebuildTabs(m, {});
    // An empty list leaves no log at all, not even the star lines. The "not found" tab is a
    // separate call after the rebuild, and it does not count as a sensor: SensorsFound stays 0.
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_FALSE(r.identify);
    EXPECT_FALSE(r.btnRegEnabled);
    EXPECT_TRUE(addNotFoundTabWhenEmpty(m));
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.tabs()[0].name, QStringLiteral("Sensor00"));
    EXPECT_EQ(m.activeCaption(), QStringLiteral("Sensor not found"));
    EXPECT_EQ(m.tabs()[0].image, kImageNoSensor);
    EXPECT_EQ(m.SensorsFound, 0);

    // Entries without a port make no tab, but the identification still runs.
    SensorTabModel m2;
    const TabRebuild r2 = rebuildTabs(m2, {" - " + kTab + "VEZ V3 - 1"});
    // Identification follows from the list having an entry, not from a tab having been made. The
    // log still gets two lines, where an empty list gives none.
    EXPECT_TRUE(r2.identify);
    EXPECT_EQ(m2.count(), 0);
    EXPECT_EQ(r2.log.size(), 2);
}

TEST(InspectStep, ForgetsScansOnlyWithoutSensorsWhileClosedAndHidesTheSplash) {
    // The defaults stand for no sensor and a closed port, so setting the driver is enough to
    // forget the scans. Each change below breaks one condition at a time: a sensor found, the port
    // open, no driver.
    InspectInputs in;
    in.sensorPortSet = true;
    EXPECT_TRUE(inspectStep(in).forgetScans);
    in.sensorsFound = 1;
    EXPECT_FALSE(inspectStep(in).forgetScans);
    in.sensorsFound = 0;
    in.streamState = 0;
    EXPECT_FALSE(inspectStep(in).forgetScans);
    in.sensorPortSet = false;
    in.streamState = -1;
    EXPECT_FALSE(inspectStep(in).forgetScans);

    // After the panel removed the tabs on a port loss the next step probes again.
    SensorTabModel m;
    rebuildTabs(m, {"ttyUSB0 - " + kTab + "VEZ V3.207D4 - 01234 - 1"});
    m.RemoveSensorTabs();
    InspectInputs after;
    after.sensorPortSet = true;
    // The count goes from 1 to 0 through RemoveSensorTabs; had it stayed at 1, forgetScans would
    // be false and the port would not be probed again.
    after.sensorsFound = m.SensorsFound;
    EXPECT_TRUE(inspectStep(after).forgetScans);

    InspectInputs s;
    s.sensorPortSet = true;
    s.recordingExists = true;
    s.recordingVisible = true;
    s.panelVisible = true;
    s.streamState = 1;
    // The splash goes when the recording window and the panel are both visible and the stream is 1
    // or -1. An open port without streaming (0) keeps it, as does either window being hidden.
    EXPECT_TRUE(inspectStep(s).hideSplash);
    s.streamState = -1;
    EXPECT_TRUE(inspectStep(s).hideSplash);
    s.streamState = 0;
    EXPECT_FALSE(inspectStep(s).hideSplash);
    s.streamState = 1;
    s.panelVisible = false;
    EXPECT_FALSE(inspectStep(s).hideSplash);
    s.panelVisible = true;
    s.recordingVisible = false;
    EXPECT_FALSE(inspectStep(s).hideSplash);
}

TEST(TabClick, TheSameTabShowsHidesShowsAndAnotherSensorReloads) {
    TabClickInputs in;
    in.hint = QStringLiteral("ttyUSB0 - VEZ V3.207D4 - 01234");
    in.sensorPortSet = true;
    in.same = true;
    TabClickActions a = tabClick(in);
    EXPECT_TRUE(a.panelVisible);
    EXPECT_TRUE(a.identify);
    EXPECT_FALSE(a.loadFilters);
    // The results are fed back as the next inputs, so three clicks on one tab take the panel from
    // hidden to visible, hidden and visible again.
    in.lastTabHint = a.lastTabHint;
    in.panelVisible = a.panelVisible;
    a = tabClick(in);
    EXPECT_FALSE(a.panelVisible);
    EXPECT_FALSE(a.identify); // the panel is hidden
    in.panelVisible = a.panelVisible;
    a = tabClick(in);
    EXPECT_TRUE(a.panelVisible);

    // Another sensor's tab with the panel visible reloads its settings, not while streaming.
    in.panelVisible = true;
    in.same = false;
    in.hint = QStringLiteral("ttyUSB1 - VEZ V3.1 - 7");
    a = tabClick(in);
    EXPECT_TRUE(a.loadFilters);
    EXPECT_TRUE(a.panelVisible);
    in.streamState = 1;
    a = tabClick(in);
    EXPECT_FALSE(a.loadFilters);
    // While streaming the click leads to page 3; with the recording window on its monitor page it
    // is page 2 instead.
    EXPECT_EQ(a.page, 3);
    EXPECT_FALSE(a.identify);

    in.recordingExists = true;
    in.recordingMonitorPage = true;
    EXPECT_EQ(tabClick(in).page, 2);
}

TEST(TabClick, IdentificationTextAndTabGuard) {
    // The text is cut to start at "VEZ", which drops the port in front. Without that mark it comes
    // back unchanged.
    EXPECT_EQ(identificationText(QStringLiteral("ttyUSB0 - VEZ V3 - 1")),
              QStringLiteral("VEZ V3 - 1"));
    EXPECT_EQ(identificationText(QStringLiteral("ttyUSB0 - XYZ")), QStringLiteral("ttyUSB0 - XYZ"));

    // The last two arguments are the previous tab and the clicked one. The previous tab, 4, wins
    // only if the first argument is true, the stream is 0 or 1 and there is a previous tab;
    // otherwise the click on 7 stands.
    EXPECT_EQ(guardedTab(true, 0, 4, 7), 4); // port open: back to the previous tab
    EXPECT_EQ(guardedTab(true, 1, 4, 7), 4);
    EXPECT_EQ(guardedTab(true, -1, 4, 7), 7);
    EXPECT_EQ(guardedTab(false, 1, 4, 7), 7);
    EXPECT_EQ(guardedTab(true, 1, 0, 7), 7); // nothing to return to
}

TEST(Commands, ModeSwitchRegistrationAndKeys) {
    // The first argument is the current mode, and the result holds the opposite one: 0 gives 1,
    // and 1 gives 0. An empty patient is selected just on the way back to 0, and not if the third
    // argument is false or the fourth is 0.
    ModeSwitch m = modeSwitch(0, true, true, 1);
    EXPECT_EQ(m.autoTag, 1);
    EXPECT_EQ(m.captionLine, 1);
    EXPECT_FALSE(m.selectFirstEmpty);
    m = modeSwitch(1, true, true, 1);
    EXPECT_EQ(m.autoTag, 0);
    EXPECT_EQ(m.captionLine, 0);
    EXPECT_TRUE(m.selectFirstEmpty);
    EXPECT_FALSE(modeSwitch(1, true, true, 0).selectFirstEmpty);
    EXPECT_FALSE(modeSwitch(1, true, false, 1).selectFirstEmpty);

    using A = RegistrationActions::Archive;
    RegistrationInputs r;
    // A hint of spaces alone counts as missing. The other inputs would allow a registration, so
    // this check must come before them.
    r.hint = QStringLiteral("  ");
    r.archiveExists = true;
    r.archiveCurrent = true;
    r.patients = 1;
    EXPECT_TRUE(registration(r).identificationMissing);
    EXPECT_EQ(registration(r).archive, A::None);
    r.hint = QStringLiteral("ttyUSB0 - VEZ V3 - 1");
    EXPECT_EQ(registration(r).archive, A::BtnRegClick);
    // With neither the archive nor the recording window current there is no command, although a
    // patient and a sensor are there.
    r.archiveCurrent = false;
    EXPECT_EQ(registration(r).archive, A::None);
    r.recordingExists = true;
    r.recordingCurrent = true;
    r.recordingFullScreen = true;
    EXPECT_EQ(registration(r).archive, A::OpenRecordingForm);
    EXPECT_TRUE(registration(r).fullScreenOff);
    r.patients = 0;
    // The patient count is checked on the recording window's path too, so no form is opened for an
    // empty archive.
    EXPECT_EQ(registration(r).archive, A::None);

    EXPECT_TRUE(isPanelToggleKey(Qt::Key_D, Qt::NoModifier));
    EXPECT_TRUE(isPanelToggleKey(0x0412, Qt::NoModifier));
    // The keypad modifier is ignored, whereas Ctrl, Shift and Alt each turn the key into something
    // else.
    EXPECT_TRUE(isPanelToggleKey(Qt::Key_D, Qt::KeypadModifier));
    EXPECT_FALSE(isPanelToggleKey(Qt::Key_D, Qt::ControlModifier));
    EXPECT_FALSE(isPanelToggleKey(Qt::Key_D, Qt::ShiftModifier));
    EXPECT_FALSE(isPanelToggleKey(Qt::Key_D, Qt::AltModifier));
    EXPECT_FALSE(isPanelToggleKey(Qt::Key_E, Qt::NoModifier));
}

} // namespace
