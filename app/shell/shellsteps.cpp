/*
 * Computes the main window's decisions from plain input structs and returns the actions, touching
 * no widget. The clock step may ask for a tab rebuild; rebuildTabs then refills the model, and
 * addNotFoundTabWhenEmpty supplies a placeholder if nothing is left. notePreviousTab records the
 * active tab while the port is closed, and guardedTab hands that id back while it is open. Only
 * the tab functions change state, and that state is the model passed in.
 */
#include "app/shell/shellsteps.h"

namespace shellsteps {

ClockActions clockStep(const ClockInputs& in) {
    ClockActions out;
    out.btnRegEnabled = in.btnRegEnabled;
    if (!in.sensorPortSet) {
        if (!in.panelExists) {
            out.stop = true;
            return out;
        }
        out.takeSensorPort = true;
    }

    int image = in.activeImage;
    if (in.hasActiveTab) {
        if (in.sensorsFound < 1)
            image = kImageNoSensor;
        else
            image = in.streamState >= 1 ? kImageStreaming : kImageSensor;
    }

    // Scanning is on only while the port is closed.
    out.scanOn = in.streamState < 0;

    if (in.archiveExists) out.archiveNormal = in.archiveCurrent;
    out.btnArhiveEnabled = !in.archiveCurrent;

    // With a sensor and a patient, the button is enabled if the recording window is current and
    // not streaming, or if the archive is current. While the recording window is current and
    // streaming (state 1), it is disabled.
    if (in.sensorsFound >= 1 && in.patients >= 1) {
        if (in.recordingExists && in.recordingCurrent && in.streamState <= 0)
            out.btnRegEnabled = true;
        else
            out.btnRegEnabled = !out.btnArhiveEnabled;
        out.archiveGate = true;
    } else {
        out.archiveGate = false;
        if (in.btnRegEnabled) {
            // The tab shows "no sensor" for one tick; the next tick sets it back.
            if (in.hasActiveTab) image = kImageNoSensor;
            out.btnRegEnabled = false;
        }
    }
    // The gate was computed above without regard to the archive; with none to apply it to, it is
    // left unset.
    if (!in.archiveExists) out.archiveGate.reset();
    // An image is reported only when it differs, so an unchanged tab is not set again on each
    // tick.
    if (in.hasActiveTab && image != in.activeImage) out.activeImage = image;

    out.rebuildTabs = in.streamState < 0 && in.scannerChanged > 0;
    return out;
}

// No entries leave the model without a tab and log nothing.
TabRebuild rebuildTabs(SensorTabModel& model, const std::vector<std::string>& entries) {
    TabRebuild out;
    model.RemoveSensorTabs();
    if (entries.empty()) return out;
    out.log << QStringLiteral("****************");
    for (const std::string& entry : entries) {
        const auto tab = parseScannerEntry(entry);
        if (!tab) continue;
        const int id = model.AddSensorTab(tab->name, tab->caption, tab->port);
        // The hint keeps the whole raw entry, from which identificationText later cuts the
        // identification.
        model.setHint(id, QString::fromUtf8(entry.data(), qsizetype(entry.size())));
        out.btnRegEnabled = true;
        model.SensorsFound += 1;
        out.log << QStringLiteral("Sensor found: %1").arg(tab->caption);
    }
    out.log << QStringLiteral("****************");
    // Set even if every entry was skipped for lack of a port, so the identification may find no
    // active tab.
    out.identify = true;
    return out;
}

bool addNotFoundTabWhenEmpty(SensorTabModel& model) {
    if (model.count() > 0) return false;
    model.SensorsFound = 0;
    const int id = model.AddSensorTab(QStringLiteral("Sensor00"),
                                      QStringLiteral("Sensor not found"), QString());
    model.find(id)->image = kImageNoSensor;
    return true;
}

// An open port freezes the remembered id, which guardedTab relies on.
void notePreviousTab(SensorTabModel& model, int streamState) {
    if (model.count() > 0 && streamState < 0 && model.activeId() != model.PreviousSensorTab)
        model.PreviousSensorTab = model.activeId();
}

InspectActions inspectStep(const InspectInputs& in) {
    InspectActions out;
    out.forgetScans = in.sensorPortSet && in.sensorsFound < 1 && in.streamState < 0;
    // Both a closed (-1) and a streaming (1) port qualify; a port that is open but idle (0) keeps
    // the splash.
    out.hideSplash = in.sensorPortSet && in.recordingExists && in.streamState != 0 &&
                     in.recordingVisible && in.panelVisible;
    return out;
}

QString identificationText(const QString& hint) {
    const qsizetype at = hint.indexOf(QStringLiteral("VEZ"));
    return at < 0 ? hint : hint.mid(at);
}

// A click on another tab always shows the panel, while a second click on the same one toggles it.
// The later choices use the new visibility, and the recording window's monitor page takes
// precedence over an open port.
TabClickActions tabClick(const TabClickInputs& in) {
    TabClickActions out;
    if (in.hint != in.lastTabHint)
        out.panelVisible = true;
    else
        out.panelVisible = !in.panelVisible;
    out.lastTabHint = in.hint;
    out.loadFilters =
        in.sensorPortSet && !in.same && in.streamState < 1 && out.panelVisible;
    if (in.recordingExists && in.recordingMonitorPage)
        out.page = 2;
    else if (in.sensorPortSet && in.streamState >= 0)
        out.page = 3;
    else if (out.panelVisible)
        out.identify = true;
    return out;
}

// With previous tab 1 and chosen tab 3, state 0 gives 1 and state -1 gives 3.
int guardedTab(bool sensorPortSet, int streamState, int previousId, int newId) {
    if (sensorPortSet && streamState >= 0 && previousId != 0) return previousId;
    return newId;
}

// The flip expects autoTag to be 0 or 1. The first empty position is selected only on the change
// to 0 while streaming.
ModeSwitch modeSwitch(int autoTag, bool sensorPortSet, bool recordingExists, int streamState) {
    ModeSwitch out;
    out.autoTag = 1 - autoTag;
    out.captionLine = out.autoTag != 0 ? 1 : 0;
    out.selectFirstEmpty =
        out.autoTag == 0 && sensorPortSet && recordingExists && streamState > 0;
    return out;
}

RegistrationActions registration(const RegistrationInputs& in) {
    RegistrationActions out;
    // A blank hint ends the command before any window is touched.
    if (in.hint.trimmed().isEmpty()) {
        out.identificationMissing = true;
        return out;
    }
    out.fullScreenOff = in.recordingExists && in.recordingFullScreen;
    if (in.archiveExists && in.patients >= 1) {
        // The archive is asked first, so its button command wins if both windows are reported
        // current.
        if (in.archiveCurrent)
            out.archive = RegistrationActions::Archive::BtnRegClick;
        else if (in.recordingExists && in.recordingCurrent)
            out.archive = RegistrationActions::Archive::OpenRecordingForm;
    }
    return out;
}

bool isPanelToggleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Qt reports the Cyrillic letter on the D key as its capital's code point.
    constexpr int kCyrillicVe = 0x0412;
    if (key != Qt::Key_D && key != kCyrillicVe) return false;
    // Other modifiers, such as Meta or the keypad flag, do not block the key.
    return !(modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
}

} // namespace shellsteps
