#include "core/herbfit.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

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
