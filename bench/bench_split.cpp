#include "core/herbs/herbfit.h"
#include "core/signal/wavesplit.h"
#include "tests/support/pulsestream.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <vector>

// One 30 ms processing tick of the recording window in the trigram method: 20 samples
// through the splitter, with the sensor panel's split set-up (0.5 Hz in 0.25 Hz steps up
// to 12 Hz at 372 Hz) in the given bank mode. The splitter runs on from tick to tick over
// a minute of a 72 bpm pulse, so its beats and channel averages are part of the cost. With
// Qi on, the workers' ends are taken between ticks as the event loop would, and the cost
// of starting twelve workers per beat falls on the ticks that close a beat.
static void runSplitTick(benchmark::State& state, int bankMode, bool qiOn = false) {
    constexpr int kTick = 20;
    testpulse::PulseStream stream;
    stream.amplitude = 100.0;
    const auto samples = stream.generate(static_cast<int>(stream.sampleRate * 60));
    TaskQueuePoster poster;
    TWaveSplit split(poster);
    split.enabled = 1;
    split.qiOn = qiOn ? 1 : 0;
    split.SetupBanksRange(0.5, 0.25, 12.0, stream.sampleRate, bankMode);
    TWAVE_FRAME panel;
    panel.sampleRate = stream.sampleRate;
    panel.setSeriesLength(10);
    split.CopyFrameSettings(&panel);
    std::size_t next = 0;
    long beats = 0;
    for (auto _ : state) {
        if (next + kTick > samples.size()) next = 0;
        for (int i = 0; i < kTick; ++i)
            beats += split.Update(samples[next + i]);
        next += kTick;
        if (qiOn) poster.drain();
    }
    benchmark::DoNotOptimize(beats);
    state.counters["detectors"] = split.detectorCount();
    state.counters["beats"] = static_cast<double>(beats);
    state.SetItemsProcessed(state.iterations() * kTick);
}

static void BM_SplitTickPanelDefault(benchmark::State& state) {
    runSplitTick(state, -2);
}
BENCHMARK(BM_SplitTickPanelDefault)->Unit(benchmark::kMicrosecond);

static void BM_SplitTickFixedStep(benchmark::State& state) {
    runSplitTick(state, 1);
}
BENCHMARK(BM_SplitTickFixedStep)->Unit(benchmark::kMicrosecond);

static void BM_SplitTickPanelDefaultQiOn(benchmark::State& state) {
    runSplitTick(state, -2, true);
}
BENCHMARK(BM_SplitTickPanelDefaultQiOn)->Unit(benchmark::kMicrosecond);

// The recipe window's ranking: one target, every herb of the base solved and its
// results rounded, as it does per herb.
static void BM_RankHerbs(benchmark::State& state) {
    constexpr int kHerbs = 10000;
    constexpr int kLength = 72;
    const int saved = TRResource::VectorLength;
    TRResource::VectorLength = kLength;
    TRResource solver;
    std::vector<double> target(kLength);
    for (int i = 0; i < kLength; ++i)
        target[i] = std::sin(i * 0.7) * 10 + (i % 5) - 2;
    std::vector<double> herbs(static_cast<size_t>(kHerbs) * kLength);
    for (size_t i = 0; i < herbs.size(); ++i)
        herbs[i] = std::cos(i * 0.013) * 3 + (i % 7) * 0.1;
    solver.SetTarget(target.data(), kLength);
    for (auto _ : state) {
        double total = 0;
        for (int h = 0; h < kHerbs; ++h) {
            solver.ResetResults();
            solver.Solve(&herbs[static_cast<size_t>(h) * kLength], kLength);
            solver.RoundResults();
            total += solver.E;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kHerbs);
    TRResource::VectorLength = saved;
}
BENCHMARK(BM_RankHerbs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
