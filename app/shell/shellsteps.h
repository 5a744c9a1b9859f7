#pragma once
// The main window's timed steps and command decisions as functions from what the window
// sees to what it must do. The window gathers the inputs, applies the actions and keeps
// no decision of its own, so each rule is tested without widgets.

#include "app/shell/sensortabs.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <string>
#include <vector>

namespace shellsteps {

// --- the 500 ms clock step --------------------------------------------------------------

struct ClockInputs {
    bool panelExists = false;   // the sensor panel, and with it the measuring driver
    bool sensorPortSet = false; // the main window already holds the driver
    int streamState = -1;       // of the driver: -1 closed, 0 open, 1 streaming
    bool hasActiveTab = false;
    int activeImage = kImageNoSensor;
    int sensorsFound = 0;
    bool archiveExists = false;
    bool archiveCurrent = false; // the archive is the frame's current child window
    int patients = 0;            // a missing archive holds none
    bool recordingExists = false;
    bool recordingCurrent = false;
    bool btnRegEnabled = false;
    int scannerChanged = 0;
};

struct ClockActions {
    bool stop = false;           // no panel yet: nothing else happens
    bool takeSensorPort = false; // the driver is taken from the panel
    std::optional<int> activeImage; // a new image for the active tab
    bool scanOn = false;
    std::optional<bool> archiveNormal; // the archive's state: normal, or minimised
    bool btnArhiveEnabled = true;
    bool btnRegEnabled = false;
    std::optional<bool> archiveGate; // the archive's own record button
    bool rebuildTabs = false;        // take the scanner's result and rebuild the tabs
};

ClockActions clockStep(const ClockInputs& in);

// The tab rebuild from the scanner's entries: the model's tabs are replaced, one per
// entry with a port, each with its entry as hint. Returns the log lines to write and
// whether the active sensor is identified next (whenever there were entries).
struct TabRebuild {
    QStringList log;
    bool identify = false;
    bool btnRegEnabled = false; // set when at least one tab was made
};
TabRebuild rebuildTabs(SensorTabModel& model, const std::vector<std::string>& entries);

// After the rebuild and the identification (which may have lost every tab meanwhile): with
// no tab left, the tab "Sensor not found" is added with the image of no sensor. True when
// it was added.
bool addNotFoundTabWhenEmpty(SensorTabModel& model);

// The last step of the clock: while the port is closed the active tab becomes the one to
// return to.
void notePreviousTab(SensorTabModel& model, int streamState);

// --- the 15 s inspection step ------------------------------------------------------------

struct InspectInputs {
    bool sensorPortSet = false;
    int sensorsFound = 0;
    int streamState = -1;
    bool recordingExists = false;
    bool recordingVisible = false;
    bool panelVisible = false;
};

struct InspectActions {
    bool forgetScans = false;
    bool hideSplash = false;
};

InspectActions inspectStep(const InspectInputs& in);

// --- the sensor tabs -------------------------------------------------------------------

// The text a tab's identification is read from: the hint from its first "VEZ" on, or the
// whole hint when it holds none.
QString identificationText(const QString& hint);

struct TabClickInputs {
    QString hint;        // of the active tab
    QString lastTabHint; // of the tab clicked last
    bool same = false;   // the panel's sensor and the tab's hold the same identification
    bool panelVisible = false;
    bool sensorPortSet = false;
    int streamState = -1;
    bool recordingExists = false;
    bool recordingMonitorPage = false;
};

struct TabClickActions {
    QString lastTabHint;
    bool panelVisible = false; // the panel shown (true) or hidden afterwards
    bool loadFilters = false;  // the panel reloads its sensor's settings
    int page = 0;              // the panel page to show: 2, 3, or 0 for none
    bool identify = false;
};

TabClickActions tabClick(const TabClickInputs& in);

// The tab-change guard: the tab to be active after the user chose newId. While the port is
// open the previous tab comes back (when there is one).
int guardedTab(bool sensorPortSet, int streamState, int previousId, int newId);

// --- commands -----------------------------------------------------------------------------

// The mode switch: the new mode, the line of the caption and whether the recording
// window's first empty position is selected.
struct ModeSwitch {
    int autoTag = 0;
    int captionLine = 0;
    bool selectFirstEmpty = false;
};
ModeSwitch modeSwitch(int autoTag, bool sensorPortSet, bool recordingExists, int streamState);

struct RegistrationInputs {
    QString hint; // of the active tab
    bool recordingExists = false;
    bool recordingFullScreen = false;
    bool recordingCurrent = false;
    bool archiveExists = false;
    bool archiveCurrent = false;
    int patients = 0;
};

struct RegistrationActions {
    enum class Archive { None, BtnRegClick, OpenRecordingForm };
    bool identificationMissing = false; // the port is closed and the error shown; no more
    bool fullScreenOff = false;
    Archive archive = Archive::None;
};

RegistrationActions registration(const RegistrationInputs& in);

// The key that shows or hides the sensor panel: D without Shift, Alt or Ctrl, also as the
// Russian layout gives it (the Cyrillic letter on the same key).
bool isPanelToggleKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace shellsteps
