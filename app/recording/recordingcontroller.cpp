/*
 * Runs a pulse recording session between the sensor panel, the shell's mode flags and the set of
 * positions. The constructor builds the charts and lends them to Positions, which titles and
 * clears them from then on. UpdateCaptionAndMethod brings the session in line with the panel's
 * method, and BindPatient decides whose recording it is; both protect waves already taken from
 * being mixed with another method or patient. Changes reach the window through notifyChanged and
 * the other optional hooks.
 */
#include "app/recording/recordingcontroller.h"

#include "app/recording/recordingtexts.h"
#include "app/shell/shelllinks.h"
#include "core/signal/beatcollector.h"
#include "core/signal/wavesplit.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Six bubbles, three per wrist on the navigation picture: bubble b stands for positions
// 2b and 2b + 1 (the man's layout; the woman's exchanges bubbles 0 and 3).
constexpr std::array<std::array<double, 2>, TPulseLoadManager::kBubbles> kBubblePlaces{{
    {2750, 3800}, {2890, 4200}, {3030, 4600}, {7250, 3800}, {7110, 4200}, {6970, 4600}}};
// In the units of the navigation chart, whose two axes run from 0 to kNavigationRange.
constexpr double kBubbleRadius = 250.0;
constexpr double kNavigationRange = 10000.0;

const QColor kPositionLine(255, 255, 0);

// Draws the same flat zero line as ClearPositionChart, so a new chart looks like a cleared one.
void fillCleared(ChartSeries* s) {
    s->clear();
    s->reserve(TPulseLoadManager::kClearedPoints);
    for (int x = 0; x < TPulseLoadManager::kClearedPoints; ++x)
        s->add(x, 0.0);
}

} // namespace

RecordingController::RecordingController(SensorPanelLink& panel, MainWindowLink& main,
                                         ArchiveProvider archive)
    : panel_(panel), main_(main), archive_(std::move(archive)) {
    SensorPort = panel_.port();
    InputFilter = panel_.inputFilter();
    Cft = panel_.cft();
    Frame = panel_.frame();
    Split = panel_.split();
    double f = panel_.freqSensorValue();
    // Written as a negation so that NaN is replaced too. SampleStep is then a finite time in
    // seconds, for example 0.002 at 500 Hz.
    if (!(f >= 1.0)) f = 377.0;
    SampleStep = 1.0 / f;

    {
        // The block limits the batch to the changes of this one chart.
        ChartModel::Batch batch(Chart1);
        ChartSettings& s = Chart1.editSettings();
        s.title = QStringList{QCoreApplication::translate("TRegForm", "Метод триграмм")};
        Chart1.axis(AxisId::Left).title = QStringLiteral("mV");
        Chart1.axis(AxisId::Left).setMinMax(-AxisRange, AxisRange);
        Chart1.axis(AxisId::Bottom).setMinMax(0, 2200);
        Series1 = Chart1.addSeries(SeriesKind::FastLine, QStringLiteral("Series1"));
        Series1->editStyle().color = QColor(0, 0, 160);
        Series2 = Chart1.addSeries(SeriesKind::Arrow, QStringLiteral("Series2"));
        ChartTool dimLeft;
        dimLeft.kind = ToolKind::AxisArrow;
        dimLeft.name = QStringLiteral("DimLeft");
        dimLeft.axis = AxisId::Left;
        Chart1.addTool(dimLeft);
        ChartTool dimBottom = dimLeft;
        dimBottom.name = QStringLiteral("DimBottom");
        dimBottom.axis = AxisId::Bottom;
        Chart1.addTool(dimBottom);
    }
    applyDimLeftLook();

    {
        ChartModel::Batch batch(Chart2);
        Series3 = Chart2.addSeries(SeriesKind::Line, QStringLiteral("Series3"));
        Series3->editStyle().color = QColor(200, 0, 0);
        Series3->editStyle().lineWidth = 2;
        Series4 = Chart2.addSeries(SeriesKind::Arrow, QStringLiteral("Series4"));
        Series4->editStyle().marksVisible = true;
        fillCleared(Series3);
    }

    {
        ChartModel::Batch batch(Chart15);
        ChartSettings& s = Chart15.editSettings();
        s.axesVisible = false;
        Chart15.axis(AxisId::Left).setMinMax(0, kNavigationRange);
        Chart15.axis(AxisId::Bottom).setMinMax(0, kNavigationRange);
        Series5 = Chart15.addSeries(SeriesKind::Bubble, QStringLiteral("Series5"));
        Series5->editStyle().color = QColor(255, 0, 0);
        // The order matters: SetMode finds the bubbles to exchange by their indices 0 and 3.
        for (const auto& p : kBubblePlaces)
            Series5->addBubble(p[0], p[1], kBubbleRadius);
    }

    std::array<ChartModel*, TPulseLoadManager::kPositions> charts{};
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i) {
        ChartModel& c = PositionCharts[static_cast<std::size_t>(i)];
        ChartModel::Batch batch(c);
        ChartSettings& s = c.editSettings();
        s.axesVisible = false;
        s.background.color = Qt::black;
        s.titleColor = QColor(192, 192, 192);
        // The line has to be series 0 and the arrows series 1, because Positions addresses them by
        // index.
        ChartSeries* line = c.addSeries(SeriesKind::FastLine);
        line->editStyle().color = kPositionLine;
        ChartSeries* arrows = c.addSeries(SeriesKind::Arrow);
        // DrawPositionChart sets the top axis to the beat's time span, and the arrow's x is given
        // in that scale.
        arrows->editStyle().horizontalAxis = AxisId::Top;
        arrows->editStyle().color = QColor(0, 255, 0);
        arrows->editStyle().marksVisible = true;
        fillCleared(line);
        charts[static_cast<std::size_t>(i)] = &c;
    }

    // Attach comes first, since SetMode writes titles to the attached charts and ResetAll clears
    // them.
    Positions.Attach(charts, &Chart2, &Chart15, Series5, &RecordingController::positionName);
    Positions.SetMode(1);
    Chart15.editSettings().subTitle =
        QStringList{positionName(TPulseLoadManager::kNavigationHintLine)};
    Positions.ResetAll(0);
    recorderSweep.SetSeries(&Chart1, Series1);
    buildMonitor();
    resetSweeps();
    caption = baseCaption();
}

RecordingController::~RecordingController() {
    *alive_ = false;
}

// Until this call siLang1ChangeLanguage returns at once while creating_ is set.
void RecordingController::finishCreation() {
    creating_ = false;
}

QString RecordingController::baseCaption() {
    return QCoreApplication::translate("TRegForm", "Запись пульса");
}

QString RecordingController::positionName(int line) {
    return recordingtexts::positionNames().line(line);
}

// The flag picks the source as well as the indent: with blanks the item selected in the panel is
// named, without them the method in force. An index outside the list leaves the text after the
// colon empty.
QString RecordingController::chart1Title(bool leadingBlanks) const {
    const QStringList items = panel_.methodItems();
    const int m = leadingBlanks ? panel_.methodIndex() : panel_.pulseMethod();
    const QString item = m >= 0 && m < items.size() ? items[m] : QString();
    return (leadingBlanks ? QStringLiteral("    ") : QString()) + panel_.methodCaption() +
           QStringLiteral(": ") + item;
}

// Without a port the answer is -1, which BtnAutoRegClick treats like a stopped stream (below 1)
// but which is still different from 0.
int RecordingController::streamState() const {
    return SensorPort ? SensorPort->StreamState() : -1;
}

bool RecordingController::manualMode() const {
    return main_.shell().autoTag != 0;
}

bool RecordingController::trigramMethod() const {
    return panel_.pulseMethod() == 1;
}

bool RecordingController::onRecorder() const {
    return main_.shell().RegMode != 2;
}

// Looks at the twelve positions only, not at the extra slots behind them.
bool RecordingController::anyPositionFilled() const {
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i)
        if (Positions.filled[static_cast<std::size_t>(i)]) return true;
    return false;
}

void RecordingController::notifyChanged() {
    if (hooks_.changed) hooks_.changed();
}

void RecordingController::setTimer1Start(bool on) {
    if (hooks_.setTimer1Start) hooks_.setTimer1Start(on);
}

// --- caption, method, pause, positions -----------------------------------------------

void RecordingController::UpdateCaptionAndMethod(int force) {
    caption = baseCaption() + QStringLiteral(". ") + PatientName;
    const int selectedItem = panel_.methodIndex();
    // The panel's selection is made the method in force before the comparison below; -1, no
    // selection, leaves the method as it is.
    if (selectedItem >= 0 && panel_.pulseMethod() != selectedItem)
        panel_.setPulseMethod(selectedItem);
    const int m = panel_.pulseMethod();
    // Nothing but the caption needs renewal here, so positions and titles stay untouched.
    if (m == ShownMethod && !force) {
        notifyChanged();
        return;
    }
    Chart1.editSettings().title = QStringList{chart1Title(false)};
    // Only a real change of method discards the positions; a forced refresh keeps them.
    if (m != ShownMethod) {
        BtnClearClick();
        SetPause(0);
    }
    if (m != 1) {
        // Has to precede SelectChannel, which would otherwise put the trigram title on the
        // averaged-wave chart again.
        Positions.averageTitleLine = -1;
        Positions.SelectChannel(Positions.FirstEmptyChannel());
    } else
        Positions.UpdateTitles(1, TPulseLoadManager::kTrigramTitleLine);
    PulseMethod = m;
    // Updated last, because the tests above compare against the method shown before.
    ShownMethod = m;
    notifyChanged();
}

void RecordingController::SetPause(int v) {
    // A negative value toggles, 0 releases, anything else pauses. With pauseTag 1, SetPause(-1)
    // gives 0.
    int pause = v < 0 ? (pauseTag ? 0 : 1) : (v ? 1 : 0);
    // A pause makes sense only for a running stream, so without one the request ends as "not
    // paused".
    if (!streaming()) pause = 0;
    pauseTag = pause;
    btnPauseMColor = pause ? QColor(255, 0, 0) : QColor(Qt::black);
    if (!pause) {
        for (const char* name : {"ChartTool2", "ChartTool3"})
            if (ChartTool* t = Chart16.tool(QLatin1String(name))) t->value = 0.0;
        Chart16.editSettings();
    }
    notifyChanged();
}

void RecordingController::KeySpace() {
    SetPause(-1);
}

void RecordingController::BtnPauseClick() {
    SetPause(-1);
    // Checked after the toggle, so this is the resuming case. Frame, gauge and beat collector
    // start again from nothing, which keeps beats from before the pause out of the next average.
    if (streamState() != 0 && !paused()) {
        if (Frame) {
            Frame->setBeatCount(0);
            Frame->Restart();
        }
        gaugeValue = 0;
        if (Split) {
            Split->collector().Restart();
            Split->clearTrigram();
        }
    }
    UpdateGauge();
    notifyChanged();
}

void RecordingController::BtnClearClick() {
    Positions.ResetAll(0);
    // ResetAll does not touch titles; selecting the first empty position, now 0, renews them.
    Positions.SelectChannel(Positions.FirstEmptyChannel());
    // With the positions gone, nothing stands in the way of another patient.
    handOverPending = false;
    notifyChanged();
}

void RecordingController::BtnAutoRegClick(bool down) {
    autoRegDown = down;
    const bool automatic = !manualMode();
    // Automatic mode does not let the button come up, whatever the click asked for.
    if (automatic) autoRegDown = true;
    if (automatic && streamState() < 1) {
        BtnStartClick();
        // The button was forced down above, so it can be up here only if BtnStartClick released
        // it.
        if (!autoRegDown) sidePage = SidePage::Pulse;
    } else if (autoRegDown) {
        // Reached in manual mode, and in automatic mode when the stream already runs.
        Positions.SelectChannel(Positions.FirstEmptyChannel());
    } else {
        sidePage = SidePage::Pulse;
    }
    notifyChanged();
}

// Mode 0 is the woman's layout, so clicking the man's picture switches away from it. The positions
// are cleared because the same index now carries another name.
void RecordingController::ImageManClick() {
    Positions.SetMode(0);
    BtnClearClick();
}

void RecordingController::ImageWManClick() {
    Positions.SetMode(1);
    BtnClearClick();
}

// The chart turns grey while the button is held; PositionMouseUp turns it black again. Automatic
// mode and the trigram method allow no choice of position.
void RecordingController::PositionMouseDown(int position) {
    if (!manualMode() || trigramMethod() || position < 0) return;
    PositionCharts[static_cast<std::size_t>(position)].editSettings().background.color =
        QColor(128, 128, 128);
}

void RecordingController::PositionMouseUp(int position) {
    // Restored before the mode test, so a change of mode between press and release cannot leave
    // the chart grey.
    if (position >= 0)
        PositionCharts[static_cast<std::size_t>(position)].editSettings().background.color =
            Qt::black;
    if (!manualMode() || trigramMethod()) return;
    Positions.SelectChannel(position < 0 ? 0 : position);
    // With no current position, PositionsChanged reports 1 for the new selection.
    Positions.current = -1;
    if (Frame) {
        // The beat count begins anew, so beats counted for the former position are not credited to
        // this one.
        Frame->setBeatCount(0);
        Frame->Restart();
    }
    notifyChanged();
}

void RecordingController::PositionDoubleClick(int position, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
    if (taskPage != TaskPage::Recorder || position < 0) return;
    Positions.ClearPosition(position);
    // Automatic recording goes on at the lowest empty position, which may lie before the one just
    // cleared. Manual mode keeps the selection and releases the pause.
    if (!manualMode()) {
        if (!trigramMethod()) Positions.SelectChannel(Positions.FirstEmptyChannel());
    } else {
        SetPause(0);
    }
    notifyChanged();
}

// --- the patient -------------------------------------------------------------------

bool RecordingController::BindPatient(int ID, double CREATED, const QString& FIO, int GENDER,
                                      double BORN) {
    // ID and creation time must both match; the same ID with another creation time is a different
    // patient.
    const bool same = ID == PatientId && CREATED == PatientCreated;
    // Filled positions block a change only while a patient is bound. With PatientId 0 they pass to
    // the patient now being bound.
    if (!same && PatientId != 0 && anyPositionFilled()) {
        handOverPending = true;
        if (hooks_.refuseBinding)
            hooks_.refuseBinding(
                QCoreApplication::translate(
                    "TRegForm", "Позиции пульса пациента %1 не сохранены. Сохраните или "
                                "очистите запись, прежде чем записывать пациента %2.")
                    .arg(PatientName, FIO));
        notifyChanged();
        return false;
    }
    PatientId = ID;
    PatientCreated = CREATED;
    PatientName = FIO;
    PatientGender = GENDER;
    PatientBorn = BORN;
    // GENDER 0 gives mode 1, the man's layout; any other value gives the woman's.
    Positions.SetMode(GENDER == 0 ? 1 : 0);
    // Unforced, so waves of the same patient survive a repeated binding unless the method has
    // changed.
    UpdateCaptionAndMethod(0);
    return true;
}

// Clears the identity only: the figure stays, and so do the positions unless the method has
// changed meanwhile.
void RecordingController::UnbindPatient() {
    PatientId = 0;
    PatientCreated = 0.0;
    PatientName.clear();
    PatientGender = 0;
    PatientBorn = 0.0;
    UpdateCaptionAndMethod(0);
}

// Fills in the archive's current patient only while none is bound, so it cannot replace one.
// Unlike BindPatient it leaves figure, caption and notification alone.
void RecordingController::bindCurrentArchivePatient() {
    ArchiveLink* archive = archive_ ? archive_() : nullptr;
    if (PatientId != 0 || !archive) return;
    const std::optional<ArchivePatient> p = archive->currentPatient();
    // An ID of 0 means no patient here too, so such a record is not taken.
    if (!p || p->ID == 0) return;
    PatientId = p->ID;
    PatientCreated = p->CREATED;
    PatientName = p->FIO;
    PatientGender = p->GENDER;
    PatientBorn = p->BORN;
}

// --- language ----------------------------------------------------------------------

void RecordingController::siLang1ChangeLanguage() {
    if (creating_) return;
    // The trigram's averaged beat is no position: it keeps its own title in every language.
    if (ShownMethod == 1) {
        Positions.UpdateTitles(1, TPulseLoadManager::kTrigramTitleLine);
    } else {
        // Passing the current figure renews the names without moving the bubbles, and
        // SelectChannel(-1) keeps the selection.
        Positions.UpdateTitles(Positions.figure, -1);
        Positions.SelectChannel(-1);
    }
    Chart15.editSettings().subTitle =
        QStringList{positionName(TPulseLoadManager::kNavigationHintLine)};
    // Uses the indented form, which names the item selected in the panel.
    Chart1.editSettings().title = QStringList{chart1Title(true)};
    caption = baseCaption() + QStringLiteral(". ") + PatientName;
    notifyChanged();
}
