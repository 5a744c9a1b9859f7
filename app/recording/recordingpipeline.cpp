// The live path of the recording window: the driver's batches are queued, taken twenty at
// a time every 30 ms through the sensor panel's input filter chain and detector bank, drawn
// as a sweep, and fed to the beat collector (and the splitter with the trigram method).
// Completed beats show the averaged wave; completed series fill the pulse positions; a
// full set in the automatic mode stops the sensor and hands the recording to the archive.

#include "app/recording/recordingcontroller.h"

#include "core/signal/beatcollector.h"
#include "core/signal/realcfft.h"
#include "core/signal/wavelhfiltre.h"
#include "core/signal/wavesplit.h"
#include "core/text/numtext.h"
#include "platform/charts/chartutils.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"

#include <cmath>

namespace {

constexpr double kDefaultRate = 377.0;
constexpr double kEnergyScale = 1.0 / 30000.0;
constexpr double kEnergyLength = 380.0;
constexpr double kAverageSpan = 1200.0;

QString bpmLabel(double rate) {
    return QString::fromStdString(numtext::formatFixedWidth(rate, 6, 1)) +
           QStringLiteral(" bpm");
}

} // namespace

void RecordingController::setProcessing(bool on) {
    if (hooks_.setProcessing) hooks_.setProcessing(on);
}

void RecordingController::AcceptSampleBlock(TMPort* port) {
    if (paused() || handingOver_) {
        // The batch is dropped: the stream resumes after a gap.
        SampleQueue.MarkGap();
        return;
    }
    if (port && port != SensorPort) SensorPort = port;
    if (!SensorPort) return;
    // The batch lives only until the driver's next read. Each sample that follows a loss
    // on the way from the sensor is queued after a gap mark.
    if (SensorPort->Samples && SensorPort->SampleCount > 0) {
        const int count = SensorPort->SampleCount;
        int from = 0;
        for (const int gap : SensorPort->GapsBefore) {
            if (gap < from || gap >= count) continue;
            SampleQueue.PushBlock(SensorPort->Samples + from, gap - from);
            SampleQueue.MarkGap();
            from = gap;
        }
        SampleQueue.PushBlock(SensorPort->Samples + from, count - from);
    }
    setProcessing(true);
}

void RecordingController::TimerVievDataTimer() {
    if (handingOver_ || paused() || SampleQueue.Count() < 1) return;
    setProcessing(false);
    if (!ProcessSampleTick() && !handingOver_) setProcessing(true);
}

double RecordingController::sampleStepOfDriver() const {
    const double rate = SensorPort ? SensorPort->SampleRate : kDefaultRate;
    // The driver's rate is a plain field the panel writes; below 1 it means "not set".
    return rate >= 1.0 && std::isfinite(rate) ? 1.0 / rate : 1.0 / kDefaultRate;
}

bool RecordingController::ProcessSampleTick() {
    SampleStep = sampleStepOfDriver();
    int i = 0;
    for (; i < kTickSamples && SampleQueue.Count() > 0; ++i) {
        const auto k = static_cast<std::size_t>(i);
        bool afterGap = false;
        double x = SampleQueue.Pop(&afterGap);
        TickAfterGap[k] = afterGap;
        if (InputFilter) x = InputFilter->Apply(x);
        if (Cft) x = Cft->Process(x);
        TickSignal[k] = x;
        const double f = Cft ? Cft->DominantFrequency() : 0.0;
        TickPeriod[k] = f < 0.1 ? 10.0 : 1.0 / f;
        TickFrequency[k] = f;
        const int d = Cft ? Cft->DominantIndex() : -1;
        TickAmplitude[k] = d >= 0 && d < Cft->Count() ? 0.01 * Cft->Detector(d).RawAmplitude() : 0.0;
        TickEnergy[k] = (Cft ? Cft->EnergyRoot() : 0.0) * kEnergyScale;
        double e = TickEnergy[k];
        for (LHFilterStage& stage : EnergyStages)
            e = TWAVE_FILTR::InitLeaky(stage, e, kEnergyLength, 1.0);
        TickSmoothedEnergy[k] = e;
    }
    TickCount = i;
    if (TickCount == 0) return false;
    if (taskPage == TaskPage::Recorder) {
        {
            ChartModel::Batch batch(Chart1);
            recorderSweep.Write(TickSignal.data(), TickCount, 1.0, 1, true);
            Series2->clear();
            Series2->addArrow(recorderSweep.writePos, -100, recorderSweep.writePos, -101, QString());
        }
        return RecordPositionsTick();
    }
    MonitorTick();
    return false;
}

bool RecordingController::RecordPositionsTick() {
    if (!Frame) return false;
    Frame->setPaused(paused());
    const double f = panel_.freqSensorValue();
    if (f > 0 && f != Positions.samplingFrequency) Positions.samplingFrequency = f;
    const bool trigram = trigramMethod() && Split;
    bool changed = false;
    for (int k = 0; k < TickCount; ++k) {
        const double x = TickSignal[static_cast<std::size_t>(k)];
        if (TickAfterGap[static_cast<std::size_t>(k)]) {
            Frame->ForgetBeatInProgress();
            if (trigram) Split->collector().ForgetBeatInProgress();
        }
        Frame->AddSample(x);
        if (trigram) Split->Update(x);
        if (Frame->silenceCountdown() < 0 || trigram) {
            Frame->setBeatCount(0);
            UpdateGauge();
        }
        if (trigram && Split->channelsUpdated()) {
            changed = true;
            // The rest of the tick still goes to the collector and the splitter.
            if (completeTrigram()) return true;
            continue;
        }
        if (!Frame->TakeBeatDone()) continue;
        changed = true;
        Positions.navigation = 0;
        UpdateGauge();
        ShowAverageWave();
        if (trigram) continue;
        const int L = Frame->seriesLength();
        if (!(gaugeValue == 100 || Frame->beatCount() == L || L < 2)) continue;
        Positions.navigation = 1;
        const int sel = Positions.selected;
        if (AverageWave && sel >= 0 && sel < TPulseLoadManager::kPositions &&
            !Positions.filled[static_cast<std::size_t>(sel)]) {
            const int stored = Positions.StoreWave(*AverageWave, AveragePeriod, sel);
            if (stored >= 0 && stored < TPulseLoadManager::kPositions)
                Positions.DrawPositionChart(stored);
        }
        Frame->setBeatCount(0);
        Frame->Restart();
        if (Positions.AllFilled()) {
            autoRegDown = false;
            if (!manualMode()) {
                BtnStopClick();
                BtnSaveClick();
                return true;
            }
        } else if (autoRegDown) {
            Positions.SelectChannel(Positions.FirstEmptyChannel());
            Positions.ClearPositionChart(TPulseLoadManager::kPositions);
            Positions.ClearPositionChart(Positions.selected);
        } else {
            Positions.current = -1;
        }
    }
    if (changed) notifyChanged();
    return false;
}

bool RecordingController::completeTrigram() {
    Split->clearChannelsUpdated();
    TakeTrigramWaves();
    UpdateTrigramGauge();
    ShowAverageWave();
    const int k = Split->resultCount();
    if (k == 0) return false;
    if (k > 1) Split->collector().Restart();
    Split->clearResultCount();
    if (manualMode()) return false;
    BtnStopClick();
    BtnSaveClick();
    return true;
}

void RecordingController::TakeTrigramWaves() {
    const int T = Split->trigramPeriod();
    Positions.ResetAll(0);
    // Until the splitter has the length of one beat there is no period: waves kept then
    // would read 60 bpm on every chart and be saved with a period of one second.
    if (T <= 0) return;
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i) {
        Positions.StoreWave(Split->trigramWave(kTrigramOrder[static_cast<std::size_t>(i)]), T, i);
        Positions.DrawPositionChart(i);
    }
}

void RecordingController::ShowAverageWave() {
    TWAVE_FRAME* c = trigramMethod() && Split ? &Split->collector() : Frame;
    if (!c) return;
    const TEDATA* w = c->AverageCollectedWaves();
    const double T = c->averagedBeat().interval;
    AverageWave = w;
    AveragePeriod = T;
    const double Tms = T * SampleStep * 1000.0;
    const double dx = Tms * 0.0078125;
    const double x2 = c->phaseRatio * Tms;
    const double rateMs = Tms > 0 ? Tms : 1.0;
    // A period of 0 (or a broken one) leaves nothing to draw: the width of a point is 0.
    if (!w || w->count() < 1 || !(dx > 0) || !std::isfinite(dx)) return;
    TEDATA& wave = c->displayWave;
    const int n = wave.count();
    int m = static_cast<int>(std::min(kAverageSpan / dx, 1e6));
    if (n * dx > kAverageSpan) m = n + 10;
    ChartModel::Batch batch(Chart2);
    ClearAllSeries(Chart2);
    Series3->reserve(m);
    const bool stored = !wave.hasCoefficients() && wave.hasValues();
    for (int j = 0; j < m; ++j) {
        double y = 0.0;
        if (j < n)
            y = std::trunc(stored ? wave.values()[static_cast<std::size_t>(j)] : wave.SeriesAt(j));
        Series3->add(j * dx, y);
    }
    ChartAxis& bottom = Chart2.axis(AxisId::Bottom);
    bottom.setMinMax(0, m * dx);
    Chart2.computeAutomaticRanges();
    const double top = 0.4 * Chart2.axis(AxisId::Left).maximum;
    Series4->addArrow(n * dx, top, n * dx, 0, bpmLabel(60000.0 / rateMs));
    if (x2 > 0) Series4->addArrow(x2, top, x2, 0, bpmLabel(30000.0 / x2), QColor(Qt::white));
}

void RecordingController::UpdateGauge() {
    if (trigramMethod() && Split) {
        UpdateTrigramGauge();
        return;
    }
    if (!Frame) return;
    if (!manualMode() && Positions.PositionsChanged() == 0) return;
    const int L = Frame->seriesLength();
    gaugeVisible = L >= 2;
    if (Frame->silenceCountdown() < 0) Frame->setBeatCount(0);
    double progress = 0.0;
    if (gaugeVisible)
        progress = double(Frame->beatCount()) / L * 100.0;
    else
        Frame->setBeatCount(0);
    gaugeValue = static_cast<int>(progress);
}

void RecordingController::UpdateTrigramGauge() {
    if (!Split) return;
    TWAVE_FRAME& c = Split->collector();
    const int L = c.seriesLength();
    gaugeVisible = L >= 2;
    if (c.silenceCountdown() < 0) c.setBeatCount(0);
    int progressCount = Split->averagedBeatCount();
    if (progressCount > 0 && progressCount < L && c.beatCount() == 0) {
        Split->restartAverages();
        progressCount = 0;
    }
    double progress = 0.0;
    if (gaugeVisible)
        progress = double(progressCount) / L * 100.0;
    else
        c.setBeatCount(0);
    gaugeValue = static_cast<int>(progress);
}
