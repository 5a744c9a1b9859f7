// The archive at the size of a long-used practice and of a clinic that shares one: 20,000
// and 100,000 registrations (10 per patient, 12 wave rows each), side by side. Open (time,
// resident memory of a fresh process after it, heap taken), moving to a registration and
// reading its 12 waves (first visit and again), the next identifiers, a copy of the wave
// dataset, and the save after one recording.
#include "archive/archive_data.h"
#include "bench/core_main.h"
#include "bench/synthetic_archive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
// Sanitizer and debug builds only smoke-test the benchmark: a hundredth of the archives.
constexpr int kSmall = 200, kLarge = 1000;
#else
constexpr int kSmall = 20000, kLarge = 100000;
#endif
constexpr int kChannels = 12;
constexpr int kSamples = archive::kWaveSamples;

// Heap in use, so that memory freed earlier in the run does not hide what an operation takes.
double heapMegabytes() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double residentMegabytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One archive of each size opened from the synthetic files, shared by the benchmarks.
ArchiveData& opened(int registrations) {
    static std::map<int, std::unique_ptr<ArchiveData>> open;
    auto& a = open[registrations];
    if (!a) {
        a = std::make_unique<ArchiveData>();
        a->OpenArchive(synthetic(registrations).folder);
    }
    return *a;
}

// Sums the 12 waves of the current registration, as an analysis reads them.
double readWaves(Dataset& waves) {
    const int y0 = waves.fieldIndex(u"Y0");
    double sum = 0;
    for (int r = 0; r < waves.recordCount(); ++r) {
        const RowRef row = waves.viewRow(r);
        for (int i = 0; i < kSamples; ++i)
            sum += row.asDouble(y0 + i);
    }
    return sum;
}

// The resident memory of a fresh process that has just opened the archive, so that what
// building it left behind in this one does not count.
double residentAfterOpenElsewhere(const QString& folder) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-archive"), folder});
    if (!p.waitForFinished(600000)) return -1;
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_OpenArchive(benchmark::State& state) {
    const int size = int(state.range(0));
    const QString folder = synthetic(size).folder;
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto a = std::make_unique<ArchiveData>();
        const double before = heapMegabytes();
        state.ResumeTiming();
        if (!a->OpenArchive(folder)) state.SkipWithError("open failed");
        state.PauseTiming();
        heap = heapMegabytes() - before;
        benchmark::DoNotOptimize(a->RegDataSet.recordCount());
        a.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap;
    state.counters["resident_MB"] = residentAfterOpenElsewhere(folder);
}
BENCHMARK(BM_OpenArchive)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

// Another patient and one of its registrations each time: rows never read before.
void BM_MoveToRegistrationFirstVisit(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    const int patients = a.UserDataSet.recordCount();
    int n = 0;
    for (auto _ : state) {
        a.UserDataSet.setRecNo(1 + int((qint64(n) * 7919) % patients));
        a.RegDataSet.setRecNo(1 + n % std::max(1, a.RegDataSet.recordCount()));
        benchmark::DoNotOptimize(readWaves(a.WaveDataSet));
        ++n;
    }
    if (a.WaveDataSet.recordCount() != kChannels) state.SkipWithError("wave view is not 12 rows");
}
BENCHMARK(BM_MoveToRegistrationFirstVisit)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

// Back and forth between two registrations of one patient.
void BM_MoveToRegistrationCached(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    a.UserDataSet.setRecNo(1 + a.UserDataSet.recordCount() / 2);
    int n = 0;
    for (auto _ : state) {
        a.RegDataSet.setRecNo(1 + (n++ & 1));
        benchmark::DoNotOptimize(readWaves(a.WaveDataSet));
    }
    if (a.WaveDataSet.recordCount() != kChannels) state.SkipWithError("wave view is not 12 rows");
}
BENCHMARK(BM_MoveToRegistrationCached)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void BM_NextIdWaves(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(a.WaveDataSet));
}
BENCHMARK(BM_NextIdWaves)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void BM_NextIdRegistrations(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(a.RegDataSet));
}
BENCHMARK(BM_NextIdRegistrations)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void BM_NextIdPatients(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(a.UserDataSet));
}
BENCHMARK(BM_NextIdPatients)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

// A window's copy of the wave dataset, linked to a copy of the registrations.
void BM_CloneWaves(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    double heap = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        auto regs = a.RegDataSet.clone();
        auto waves = a.WaveDataSet.clone();
        waves->setMasterLink(regs.get(), QStringLiteral("ID;ID_USER"),
                             QStringLiteral("ID_REG;ID_USER"));
        benchmark::DoNotOptimize(waves->recordCount());
        state.PauseTiming();
        heap = heapMegabytes() - before;
        waves.reset();
        regs.reset();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap;
}
BENCHMARK(BM_CloneWaves)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// A recording takes minutes, so its save finds the check of the files that the open
// started long done: a save with nothing to write waits for that check before timing starts,
// else the first iteration measures the check of a gigabyte of waves instead.
void BM_SaveAfterRecording(benchmark::State& state) {
    ArchiveData& a = opened(int(state.range(0)));
    if (!a.SaveArchive()) state.SkipWithError("save failed");
    // Counted across the calls the library makes, so that every recording changes the
    // patient's MODIFIED and each save writes three files, as storing a recording does.
    static int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.UserDataSet.setRecNo(1 + (n++ * 37) % a.UserDataSet.recordCount());
        addRecording(a, 46000 + n);
        state.ResumeTiming();
        if (!a.SaveArchive()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterRecording)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--open-archive") == 0) {
        QCoreApplication app(argc, argv);
        // The parent reads the figure back with a '.' whatever the user's locale.
        numtext::pinNumericLocale();
        ArchiveData a;
        if (!a.OpenArchive(QString::fromLocal8Bit(argv[2]))) return 1;
        std::printf("%.1f\n", residentMegabytes());
        return 0;
    }
    return runCoreBenchmarks(argc, argv);
}
