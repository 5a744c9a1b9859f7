// The archive at the size of a long-used practice: 2,000 patients, 20,000 registrations,
// 240,000 wave rows. Open, the save after one recording, moving between registrations,
// and the next identifier.
#include "archive/archive_data.h"
#include "tests/archive/archive_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <malloc.h>
#include <memory>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only smoke-test the benchmark: a tenth of the archive keeps that short.
constexpr int kPatients = 200;
#else
constexpr int kPatients = 2000;
#endif
constexpr int kRegsPerPatient = 10;

// Heap in use, so that memory freed earlier in the run does not hide what an open takes.
double heapMegabytes() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// What storing one recording writes: the patient's MODIFIED, a registration, 12 wave rows.
void addRecording(ArchiveData& a, double created) {
    a.UserDataSet.edit();
    a.UserDataSet.field(u"MODIFIED").setDouble(created);
    a.UserDataSet.post();
    addRegistration(a, created);
}

// Built once per run, in a temporary folder.
struct SyntheticArchive {
    QTemporaryDir dir;
    QString folder;
    SyntheticArchive() {
        folder = dir.path() + QLatin1Char('/');
        ArchiveData a;
        a.OpenArchive(folder);
        const QStringList surnames{"Иванов",  "Ёлкин", "Петров", "Сидоров", "Кузнецов",
                                   "Смирнов", "Жуков", "Щукин",  "Абрамов", "Яковлев"};
        for (int p = 0; p < kPatients; ++p) {
            a.UserDataSet.append();
            a.UserDataSet.field(u"ID").setInt(p + 1);
            a.UserDataSet.field(u"NAME1").setString(surnames[p % surnames.size()]);
            a.UserDataSet.field(u"NAME2").setString(QStringLiteral("Имя%1").arg(p));
            a.UserDataSet.field(u"NAME3").setString(QStringLiteral("Отчество"));
            a.UserDataSet.field(u"GENDER").setInt(p % 2);
            a.UserDataSet.field(u"BORN").setDouble(20000 + p);
            a.UserDataSet.field(u"CREATED").setDouble(44000 + p * 0.1);
            a.UserDataSet.post();
            for (int r = 0; r < kRegsPerPatient; ++r)
                addRecording(a, 44000 + p * 0.1 + r);
        }
        a.SaveArchive();
    }
};

SyntheticArchive& synthetic() {
    static SyntheticArchive s;
    return s;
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
