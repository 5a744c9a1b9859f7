/*
 * Times formatting to two decimals, with a value stepped by 0.001 so the input keeps changing, and
 * the parsing of decimal-comma text.
 */
#include "core/text/numtext.h"

#include <benchmark/benchmark.h>

static void BM_FormatFixed(benchmark::State& state) {
    double v = 1.2345;
    for (auto _ : state) {
        benchmark::DoNotOptimize(numtext::formatFixed(v, 2));
        v += 0.001;
    }
}
BENCHMARK(BM_FormatFixed);

static void BM_ParseDouble(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(numtext::parseDouble("12,3456"));
}
BENCHMARK(BM_ParseDouble);

BENCHMARK_MAIN();
