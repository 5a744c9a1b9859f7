// Table and registration parsers walk long lines token by token and read each as a number.
#include "core/text/charx.h"

#include <benchmark/benchmark.h>

#include <string>

static std::string numberLine(int count) {
    std::string line;
    // Every number has a comma before its decimals and a tab after it, the last one included: a
    // count of 2 gives "0,125", tab, "1,125", tab.
    for (int i = 0; i < count; ++i)
        line += std::to_string(i) + ",125\t";
    return line;
}

static void BM_TokenWalkAndToDouble(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = numberLine(count);
    for (auto _ : state) {
        // Built inside the loop, so each pass also pays for constructing the line and counting its
        // tokens.
        CHARx line(text);
        double sum = 0;
        const int n = line.CountTokens(" \t");
        for (int i = 1; i <= n; ++i) {
            CHARx token(line.Token(i));
            sum += token.ToDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are tokens, so a rate that drops from 128 to 4096 means the cost per token grows with
    // line length.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TokenWalkAndToDouble)->Arg(128)->Arg(4096);

static void BM_UpperCyrillic(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(UpperText("Пульсовая диагностика, запись 12"));
}
BENCHMARK(BM_UpperCyrillic);

static void BM_Format(benchmark::State& state) {
    // Kept across iterations, so its construction is not timed.
    CHARx s;
    for (auto _ : state) {
        s.Format("%s;%i;%.3f", "K12", 42, 3.14159);
        benchmark::DoNotOptimize(s.Text());
    }
}
BENCHMARK(BM_Format);

BENCHMARK_MAIN();
