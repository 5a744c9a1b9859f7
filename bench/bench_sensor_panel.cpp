// The sensor panel's two bank set-ups, run on every confirmed edit of their pages and
// possibly during a recording: the detector bank ("CFT") and the splitter's fifteen banks,
// with the panel's defaults at 372 Hz, and with the mode "FFT" (every detector with the
// window of its band). The FFT runs report the memory the banks then hold; "NewBand" changes
// the band every other set-up, so that every table is computed anew.
#include "core/system/mainthreadposter.h"
#include "platform/serial/fakeserialline.h"
#include "sensor/sensorpanel.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

struct BenchPanel {
    TaskQueuePoster poster;
    std::unique_ptr<SensorPanel> panel;
    BenchPanel() {
        SensorPanel::Setup s;
        s.line = std::make_unique<serial::FakeSerialLine>();
        s.lister = std::make_shared<serial::FixedPortLister>();
        s.poster = &poster;
        s.folder = QStringLiteral("/nonexistent");
        s.startTimers = false;
        panel = std::make_unique<SensorPanel>(std::move(s));
    }
};

double heapInUse() {
    return double(mallinfo2().uordblks);
}

// newWindow: every other set-up asks for another band, so that no detector keeps its tables.
void runSetup(benchmark::State& state, bool split, int item, bool newWindow = false) {
    BenchPanel b;
    SensorPanel& p = *b.panel;
    const SensorPanelControls defaults;
    const double before = heapInUse();
    int n = 0;
    for (auto _ : state) {
        p.controls = defaults;
        p.controls.EditFreqSensor = 372.0;
        if (newWindow && n++ % 2) {
            p.controls.EditFFTdF *= 1.1;
            p.controls.EddF *= 1.1;
        }
        if (split) {
            p.controls.EdType = item;
            benchmark::DoNotOptimize(p.ApplySplitSettings());
        } else {
            p.controls.FTRegim = item;
            benchmark::DoNotOptimize(p.ApplyCftSettings());
        }
    }
    state.counters["detectors"] = split ? p.Split.bank(0).Count() : p.Cft.Count();
    if (item == 2) state.counters["bank_bytes"] = heapInUse() - before;
}

} // namespace

static void BM_ApplyCftSettingsDefaults(benchmark::State& state) {
    runSetup(state, false, 0);
}
BENCHMARK(BM_ApplyCftSettingsDefaults)->Unit(benchmark::kMillisecond);

static void BM_ApplyCftSettingsFft(benchmark::State& state) {
    runSetup(state, false, 2);
}
BENCHMARK(BM_ApplyCftSettingsFft)->Unit(benchmark::kMillisecond);

// The same with a changed band each time: every table computed anew.
static void BM_ApplyCftSettingsFftNewBand(benchmark::State& state) {
    runSetup(state, false, 2, true);
}
BENCHMARK(BM_ApplyCftSettingsFftNewBand)->Unit(benchmark::kMillisecond);

static void BM_ApplySplitSettingsDefaults(benchmark::State& state) {
    runSetup(state, true, 0);
}
BENCHMARK(BM_ApplySplitSettingsDefaults)->Unit(benchmark::kMillisecond);

static void BM_ApplySplitSettingsFft(benchmark::State& state) {
    runSetup(state, true, 2);
}
BENCHMARK(BM_ApplySplitSettingsFft)->Unit(benchmark::kMillisecond);

static void BM_ApplySplitSettingsFftNewBand(benchmark::State& state) {
    runSetup(state, true, 2, true);
}
BENCHMARK(BM_ApplySplitSettingsFftNewBand)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
