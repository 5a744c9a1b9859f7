// The archive at the size of a long-used practice: 2,000 patients, 20,000 registrations,
// 240,000 wave rows. Open, the save after one recording, moving between registrations,
// and the next identifier.
#include "archive/archive_data.h"
#include "bench/synthetic_archive.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>
#include <memory>

namespace {

// Heap in use, so that memory freed earlier in the run does not hide what an open takes.
double heapMegabytes() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// One archive opened from the synthetic files, shared by the benchmarks that work on it.
ArchiveData& opened() {
    static std::unique_ptr<ArchiveData> a = [] {
        auto p = std::make_unique<ArchiveData>();
        p->OpenArchive(synthetic().folder);
        return p;
    }();
    return *a;
}

void BM_OpenArchive(benchmark::State& state) {
    const QString folder = synthetic().folder;
    double mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto a = std::make_unique<ArchiveData>();
        const double before = heapMegabytes();
        state.ResumeTiming();
        a->OpenArchive(folder);
        state.PauseTiming();
        mb = heapMegabytes() - before;
        benchmark::DoNotOptimize(a->WaveDataSet.totalRowCount());
        a.reset();
        state.ResumeTiming();
    }
    state.counters["memory_MB"] = mb;
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAfterRecording(benchmark::State& state) {
    ArchiveData& a = opened();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.UserDataSet.setRecNo(1 + (n++ * 37) % a.UserDataSet.recordCount());
        addRecording(a, 46000 + n);
        state.ResumeTiming();
        if (!a.SaveArchive()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterRecording)->Unit(benchmark::kMillisecond);

void BM_MoveToRegistration(benchmark::State& state) {
    ArchiveData& a = opened();
    int n = 0;
    for (auto _ : state) {
        // Another patient, then one of its registrations: both links follow.
        a.UserDataSet.setRecNo(1 + (n * 131) % a.UserDataSet.recordCount());
        a.RegDataSet.setRecNo(1 + n % a.RegDataSet.recordCount());
        benchmark::DoNotOptimize(a.WaveDataSet.recordCount());
        ++n;
    }
    if (a.WaveDataSet.recordCount() != 12) state.SkipWithError("wave view is not 12 rows");
}
BENCHMARK(BM_MoveToRegistration)->Unit(benchmark::kMicrosecond);

void BM_NextIdRegistrations(benchmark::State& state) {
    ArchiveData& a = opened();
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(a.RegDataSet));
}
BENCHMARK(BM_NextIdRegistrations)->Unit(benchmark::kMicrosecond);

void BM_NextIdPatients(benchmark::State& state) {
    ArchiveData& a = opened();
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(a.UserDataSet));
}
BENCHMARK(BM_NextIdPatients)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
