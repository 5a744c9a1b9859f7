#include "core/signal/beatcollector.h"
#include "tests/support/pulsestream.h"

#include <benchmark/benchmark.h>

// Ten minutes of a 72 bpm pulse at 372 Hz through the beat collector with the
// averaged beat on; the time per sample is items_per_second inverted.
static void runCollector(benchmark::State& state, int mode) {
    testpulse::PulseStream stream;
    const auto samples = stream.generate(static_cast<int>(stream.sampleRate * 600));
    TWAVE_FRAME frame;
    for (auto _ : state) {
        state.PauseTiming();
        frame.Reset();
        frame.mode = mode;
        frame.sampleRate = stream.sampleRate;
        frame.setSeriesLength(10);
        state.ResumeTiming();
        int updates = 0;
        for (double x : samples) {
            frame.AddSample(x);
            updates += frame.TakeBeatDone();
        }
        benchmark::DoNotOptimize(updates);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(samples.size()));
}

static void BM_CollectorRhythmMode(benchmark::State& state) {
    runCollector(state, 1);
}
BENCHMARK(BM_CollectorRhythmMode)->Unit(benchmark::kMillisecond);

static void BM_CollectorEveryBeatMode(benchmark::State& state) {
    runCollector(state, 0);
}
BENCHMARK(BM_CollectorEveryBeatMode)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
