// Per-sample cost of the input filter chain and of the running detector bank, and the
// number of heap allocations the per-sample path makes (it should make none).
#include "core/signal/realcfft.h"
#include "core/signal/wavelhfiltre.h"
#include "bench/alloc_counter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

namespace {

constexpr double kRate = 372.0;

// A pulse-like test signal in millivolts: a 1.2 Hz beat with harmonics, drift and noise.
const std::vector<double>& signal() {
    static const std::vector<double> s = [] {
        std::vector<double> v(8192);
        unsigned seed = 12345;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double t = double(i) / kRate;
            seed = seed * 1103515245u + 12345u;
            const double noise = ((seed >> 16) & 0x7FFF) / 32768.0 - 0.5;
            const double w = 2.0 * std::numbers::pi * 1.2 * t;
            v[i] = 40.0 * std::sin(w) + 15.0 * std::sin(2 * w + 0.4) + 6.0 * std::sin(3 * w + 1.1) +
                   20.0 * std::sin(0.05 * t) + noise;
        }
        return v;
    }();
    return s;
}

// Every stage switched on with the lengths the panel gives a sensor without settings.
TWaveLHFiltre allStagesOn(int highPass) {
    TWaveLHFiltre f;
    f.Bypass = 0;
    f.FilterOn = 1;
    f.KuOn = 1;
    f.Ku = 1.0;
    f.S0On = f.S1On = f.S2On = 1;
    f.S0 = 500;
    f.S1 = f.S2 = 4;
    f.S1u = f.S2u = 1.0;
    f.Lf1On = f.Lf2On = f.Lf3On = 1;
    f.Lf1 = f.Lf2 = f.Lf3 = 4;
    f.Hf1On = f.Hf2On = f.Hf3On = 1;
    f.Hf1 = f.Hf2 = f.Hf3 = highPass;
    return f;
}

template <class Step> void runPerSample(benchmark::State& state, Step&& step) {
    const auto& s = signal();
    // Warm up: windows fill and any first-time allocation happens before measuring.
    for (double x : s)
        benchmark::DoNotOptimize(step(x));
    // Counted over one more pass outside the timed loop, so the harness's own
    // allocations do not show up in the figure.
    const long long before = benchalloc::now();
    for (double x : s)
        benchmark::DoNotOptimize(step(x));
    const double allocations = double(benchalloc::now() - before);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(step(s[i]));
        if (++i == s.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_sample"] = allocations / double(s.size());
}

void BM_FilterChain(benchmark::State& state) {
    TWaveLHFiltre f = allStagesOn(int(state.range(0)));
    runPerSample(state, [&](double x) { return f.Apply(x); });
}
BENCHMARK(BM_FilterChain)->Arg(4)->Arg(100)->Arg(1000);

// The panel's CFT page: 0.5 Hz, 0.1 Hz step, up to 27 Hz, forgetting mode, sum output.
void BM_CftBank(benchmark::State& state) {
    TRealCFFT bank;
    const int mode = int(state.range(0));
    bank.SetupRange(0.5, 0.1, 27.0, kRate, mode);
    bank.outputMode = 1;
    bank.SetAcAsData(int(state.range(1)));
    state.counters["detectors"] = bank.Count();
    runPerSample(state, [&](double x) { return bank.Process(x); });
}
BENCHMARK(BM_CftBank)->ArgNames({"mode", "forgetting"})->Args({-2, 1})->Args({-2, 0})->Args({1, 1});

} // namespace

BENCHMARK_MAIN();
