// One 30 ms processing tick of the recording window (20 samples) over a minute of a
// synthetic 377 Hz pulse, with the sensor panel's default bank and splitter set-ups and the
// chart-model writes: the twelve-position method, the trigram method and the monitor page.
// Targets per tick: 0.3 ms twelve positions, 1.5 ms trigram, 0.5 ms monitor, and no
// allocation per sample outside the closing of a beat: "allocs/sample" counts over every
// tick, "quiet allocs/sample" over the ticks in which no beat closed (it must stay 0) and
// "beat allocs/sample" over the ticks in which one did. A second group redraws the charts
// a tick changed in offscreen widgets: 10 ms per tick.
#include "bench/offscreen_main.h"
#include "app/recording/regform.h"
#include "bench/alloc_counter.h"
#include "core/signal/beatcollector.h"
#include "core/signal/realcfft.h"
#include "core/signal/wavesplit.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "tests/app/recording/fakesensorpanel.h"
#include "tests/support/fakeshelllinks.h"
#include "tests/support/pulsestream.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double kRate = 377.0;

enum class Path { Twelve = 0, Trigram = 1, Monitor = 2 };

// The panel's defaults: a bank over 0.5..12 Hz in 0.25 Hz steps, the same range split.
void setUpPanel(FakeSensorPanel& panel, Path path) {
    panel.freq = kRate;
    panel.cftBank.SetupRange(0.5, 0.25, 12.0, kRate, -2);
    panel.collector.sampleRate = kRate;
    panel.collector.setSeriesLength(4);
    panel.method = panel.methodItem = path == Path::Trigram ? 1 : 0;
    if (path == Path::Trigram) {
        panel.splitter.enabled = 1;
        panel.splitter.SetupBanksRange(0.5, 0.25, 12.0, kRate, -2);
        panel.splitter.CopyFrameSettings(&panel.collector);
    }
}

std::vector<double> minuteOfPulse() {
    testpulse::PulseStream p;
    p.sampleRate = kRate;
    p.amplitude = 100.0;
    p.noise = 2.0;
    return p.generate(static_cast<int>(60 * kRate));
}

// Feeds the next 20 samples (wrapping) and runs one tick; a full set starts again, so that
// the recording never hands itself over.
void tick(RecordingController& rec, const std::vector<double>& xs, std::size_t& at) {
    if (at + 20 > xs.size()) at = 0;
    rec.SampleQueue.PushBlock(xs.data() + at, 20);
    at += 20;
    rec.ProcessSampleTick();
    if (rec.Positions.AllFilled()) rec.Positions.ResetAll(0);
}

void prepare(RecordingController& rec, FakeMainWindowLink& main, Path path) {
    main.state.autoTag = 1; // manual: a full set stops nothing
    main.state.RegMode = path == Path::Monitor ? 2 : 1;
    rec.finishCreation();
    rec.UpdateCaptionAndMethod(1);
    rec.autoRegDown = true;
    rec.taskPage = path == Path::Monitor ? RecordingController::TaskPage::Monitor
                                         : RecordingController::TaskPage::Recorder;
}

// What changes when a collector closes a beat: the newest beat of its recent list (a new
// entry, or the list emptied by a restart at the end of a series). A beat is told from the
// one before by its areas: the collector gives a rhythmic beat the landmark times of an
// earlier one, and the list may keep its length.
struct NewestBeat {
    int listed = 0;
    double positiveArea = 0.0;
    double negativeArea = 0.0;
    bool operator==(const NewestBeat&) const = default;
};

NewestBeat newestBeatOf(const TWAVE_FRAME* c) {
    if (!c) return {};
    const P5* b = c->GetBeat(0);
    return {c->beatListCount(), b ? b->positiveArea : 0.0, b ? b->negativeArea : 0.0};
}

// The collectors a tick feeds (the panel's, and the splitter's own with the trigram method)
// and the averaged wave a closed beat redraws.
struct BeatMarks {
    NewestBeat frame;
    NewestBeat split;
    int splitBeats = 0;
    quint64 averagedWave = 0;
    bool operator==(const BeatMarks&) const = default;
};

BeatMarks beatMarksOf(const RecordingController& rec) {
    BeatMarks m;
    m.frame = newestBeatOf(rec.Frame);
    m.averagedWave = rec.Chart2.dataRevision();
    if (rec.Split) {
        m.split = newestBeatOf(&rec.Split->collector());
        m.splitBeats = rec.Split->completedBeats();
    }
    return m;
}

void BM_RecordingTick(benchmark::State& state) {
    const Path path = static_cast<Path>(state.range(0));
    QStringList calls;
    FakeSensorPanel panel(&calls);
    setUpPanel(panel, path);
    FakeMainWindowLink main;
    FakeArchiveLink archive;
    RecordingController rec(panel, main, &archive);
    prepare(rec, main, path);
    const std::vector<double> xs = minuteOfPulse();
    std::size_t at = 0;
    // Warm up: the windows fill and the first beats close.
    for (int i = 0; i < 600; ++i)
        tick(rec, xs, at);
    long long quietTicks = 0, quietAllocs = 0, beatTicks = 0, beatAllocs = 0;
    for (auto _ : state) {
        const BeatMarks marks = beatMarksOf(rec);
        const long long before = benchalloc::now();
        tick(rec, xs, at);
        const long long made = benchalloc::now() - before;
        if (beatMarksOf(rec) == marks) {
            ++quietTicks;
            quietAllocs += made;
        } else {
            ++beatTicks;
            beatAllocs += made;
        }
    }
    const auto perSample = [](long long allocs, long long ticks) {
        return double(allocs) / double(std::max<long long>(ticks * 20, 1));
    };
    state.counters["allocs/sample"] = perSample(quietAllocs + beatAllocs, quietTicks + beatTicks);
    state.counters["quiet allocs/sample"] = perSample(quietAllocs, quietTicks);
    state.counters["beat allocs/sample"] = perSample(beatAllocs, beatTicks);
    state.counters["beat ticks"] = double(beatTicks) / double(std::max<long long>(quietTicks + beatTicks, 1));
}
BENCHMARK(BM_RecordingTick)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"path"})->Unit(benchmark::kMicrosecond);

void BM_RecordingTickRedrawn(benchmark::State& state) {
    const Path path = static_cast<Path>(state.range(0));
    QTemporaryDir dir;
    QStringList calls;
    FakeSensorPanel panel(&calls);
    setUpPanel(panel, path);
    FakeMainWindowLink main;
    FakeArchiveLink archive;
    auto form = std::make_unique<TRegForm>(panel, main, &archive, dir.filePath("FormSetting.ini"));
    form->resize(1200, 800);
    RecordingController& rec = form->controller();
    prepare(rec, main, path);
    form->syncControls();
    form->show();
    QApplication::processEvents();
    std::vector<ChartWidget*> charts;
    for (const char* name : path == Path::Monitor ? std::vector<const char*>{"Chart16"}
                                                  : std::vector<const char*>{"Chart1", "Chart2"})
        charts.push_back(form->findChild<ChartWidget*>(QLatin1String(name)));
    const std::vector<double> xs = minuteOfPulse();
    std::size_t at = 0;
    for (int i = 0; i < 300; ++i)
        tick(rec, xs, at);
    for (auto _ : state) {
        tick(rec, xs, at);
        for (ChartWidget* c : charts)
            if (c) c->redrawNow();
    }
}
BENCHMARK(BM_RecordingTickRedrawn)->Arg(0)->Arg(2)->ArgNames({"path"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
