// The older archive's import: a synthetic older archive (1,000 patients, 5,000
// registrations, 60,000 wave rows, 2,000 pages) imported into the synthetic archive of a
// long-used practice, its steps run back to back; then the same folder imported again, when
// everything is found. Reported: the reading steps, the whole import, the longest step and
// the process's peak resident memory.
#include "archive/older_archive_import.h"
#include "bench/core_main.h"
#include "bench/synthetic_archive.h"
#include "tests/support/olderarchivewriter.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int kScale = 10; // sanitizer and debug builds only smoke-test
#else
constexpr int kScale = 1;
#endif

struct OlderFolder {
    QTemporaryDir dir;
    OlderFolder() {
        const auto a = olderarchive::synthetic(1000 / kScale, 5000 / kScale, 60000 / kScale,
                                               2000 / kScale);
        QString error;
        if (!olderarchive::write(dir.path(), a, &error)) qFatal("%s", qPrintable(error));
    }
    QString chosen() const { return dir.path() + QStringLiteral("/tuser.cds"); }
};

OlderFolder& olderFolder() {
    static OlderFolder folder;
    return folder;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Timings {
    double readingS = 0, totalS = 0, longestStepMs = 0;
};

Timings runImport(ArchiveData& archive) {
    int flag = 0;
    OlderArchiveImport::Options o;
    o.now = [] { return 46000.5; };
    OlderArchiveImport job(archive, flag, o);
    Timings t;
    QElapsedTimer total, step;
    total.start();
    if (!job.start(olderFolder().chosen())) qFatal("%s", qPrintable(job.error()));
    for (;;) {
        step.restart();
        const bool reading = job.reading();
        const bool more = job.step();
        const double ms = double(step.nsecsElapsed()) / 1e6;
        t.longestStepMs = std::max(t.longestStepMs, ms);
        if (reading) t.readingS += ms / 1000.0;
        if (!more) break;
    }
    t.totalS = double(total.nsecsElapsed()) / 1e9;
    if (!job.error().isEmpty()) qFatal("%s", qPrintable(job.error()));
    return t;
}

void BM_ImportOlderArchive(benchmark::State& state) {
    olderFolder();
    const QString folder = synthetic().folder;
    Timings first, second;
    for (auto _ : state) {
        state.PauseTiming();
        ArchiveData archive;
        archive.OpenArchive(folder);
        state.ResumeTiming();
        // The imported rows stay in memory: the synthetic archive's files are never written.
        first = runImport(archive);
        second = runImport(archive);
    }
    state.counters["reading_s"] = first.readingS;
    state.counters["first_s"] = first.totalS;
    state.counters["first_longest_step_ms"] = first.longestStepMs;
    state.counters["second_s"] = second.totalS;
    state.counters["second_longest_step_ms"] = second.longestStepMs;
    state.counters["peak_resident_mb"] = peakResidentMb();
}
BENCHMARK(BM_ImportOlderArchive)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return runCoreBenchmarks(argc, argv);
}
