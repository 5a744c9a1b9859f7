// The statistics window's long paths on a list of 1000 rows: "Расчет" with the real engine
// and Qi workers (target ≤ 2 s), the save after it (≤ 1 s), opening the list (≤ 1 s, memory
// per row reported), "Показать" (≤ 20 ms) and adding 1000 registrations of one patient
// (≤ 1 s).

#include "bench/core_main.h"
#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "platform/charts/chartmodel.h"
#include "tests/archive/archive_fixture.h"
#include "views/statistics/krvstatjobs.h"
#include "views/statistics/krvstatlist.h"
#include "views/statistics/krvstatsummary.h"
#include "views/statistics/krvstattexts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// Rows in each test list. The completeness checks compare with it and the memory figure is divided
// by it, so these results change together with the list size.
constexpr int kRows = 1000;

// Resident memory of this process in kB, taken from the VmRSS line of Linux's /proc. The label is
// six characters long, so the number is parsed from there: stol skips the blanks before it and
// stops at the unit. Without the file or the line the result is 0.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Deferred steps run at once; the 100 s limit never fires.
struct InlineTimer final : JobTimer {
    // Holds one step at most: a second zero-delay start replaces the first.
    std::function<void()> pending;
    void start(int ms, std::function<void()> fire) override {
        // The step is only stored here and the caller's loop runs it, so a step that starts the
        // next one returns first and the calls don't nest. A start with a non-zero delay is
        // dropped and leaves the stored step as it was.
        if (ms == 0) pending = std::move(fire);
    }
    void stop() override { pending = nullptr; }
};

// Gives every cell a value that depends only on its row and column, the same in each table of
// cells. Row 2, column 7 becomes {3, 2, 1}: the first two numbers stay within 1 to 6, the last is
// 0 or 1.
void fillTables(TTabChange& t) {
    for (auto& g : t.cells)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 12; ++c)
                g[r][c] = {r + 1, c % 6 + 1, c % 2};
}

// Builds row i from its index alone, so every run works on the same data. With 1000 rows the 50
// names repeat 20 times each, and every third row, starting with row 0, has TypeTrigramm 0.
ListRecording pulseRow(int i) {
    ListRecording rec;
    rec.FIO = QStringLiteral("Пациент %1").arg(i % 50);
    rec.date = 45000.0 + i * 0.37;
    rec.Gender = i % 2;
    rec.TypeTrigramm = i % 3 == 0 ? 0 : 1;
    for (int k = 0; k < 12; ++k) {
        // Two bell curves per channel. The first moves with channel and row: for channel 11 of row
        // 6 its centre is 30 + 11 + 6 = 47. The second stays at 75.
        for (int s = 0; s < 128; ++s)
            rec.channel[k][s] = std::exp(-0.5 * std::pow((s - 30.0 - k - i % 7) / 9.0, 2)) +
                                0.4 * std::exp(-0.5 * std::pow((s - 75.0) / 14.0, 2));
        // Index 128 lies past the 128 curve samples and carries a value of its own, from 0.80 for
        // channel 0 to 0.91 for channel 11.
        rec.channel[k][128] = 0.8 + 0.01 * k;
    }
    return rec;
}

// A list of 1000 rows without results in a folder of its own.
struct ListFolder {
    QTemporaryDir dir;
    ListFolder() {
        KrvStatList list(dir.path());
        list.OpenListFile();
        for (int i = 0; i < kRows; ++i)
            appendListRow(list.TableList, pulseRow(i));
        list.save();
    }
};

// Runs the compute job to its end on the calling thread, alternating between the job's deferred
// steps and the engine's poster. The engine and the job share the local table set, while the
// caller's tables are handed over as the source. The job keeps pointers to these locals, so the
// function must not return while it is running.
void computeAll(KrvStatList& list, TTabChange& tables, benchmark::State* state) {
    TaskQueuePoster poster;
    TTabChange own;
    TKRV4_1 engine(poster, &own);
    InlineTimer timer;
    KrvComputeJob::Setup s;
    s.list = &list;
    s.engine = &engine;
    s.tables = &own;
    s.source = &tables;
    s.timer = &timer;
    KrvComputeJob job(s);
    int computed = 0;
    job.onFinished = [&](const ComputeOutcome& o) { computed = o.computed; };
    job.start(KrvComputeJob::rowsWithoutResult(list.TableList));
    while (job.running()) {
        if (timer.pending) {
            // The step is moved out and the slot cleared before the call, because the step may
            // store its successor there. Clearing afterwards would lose that successor, and the
            // job would not go on.
            auto f = std::move(timer.pending);
            timer.pending = nullptr;
            f();
        } else {
            poster.pump(50);
        }
    }
    // The count arrives through onFinished and stays 0 until then. With a null state, as when the
    // shared list is prepared, nothing is checked.
    if (state && computed != kRows) state->SkipWithError("not every row was computed");
}

void BM_StatsComputeAllAndSave(benchmark::State& state) {
    TTabChange tables;
    fillTables(tables);
    for (auto _ : state) {
        state.PauseTiming();
        ListFolder folder;
        KrvStatList list(folder.dir.path());
        list.OpenListFile();
        state.ResumeTiming();
        computeAll(list, tables, &state);
        state.PauseTiming();
        // The benchmark's clock is paused here, so the save has a stopwatch of its own and is
        // reported as a separate counter in whole milliseconds.
        QElapsedTimer saving;
        saving.start();
        if (!list.save()) state.SkipWithError("save failed");
        state.counters["save_ms"] = double(saving.elapsed());
        state.ResumeTiming();
    }
}
// One iteration is enough for a run this long, and save_ms then belongs to exactly that run. Real
// time is used because CPU time of the main thread would leave out work done on other threads.
BENCHMARK(BM_StatsComputeAllAndSave)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Keeps only the folder with the saved results. The list that computed them is gone after
// construction, so users open the file afresh.
struct ComputedList {
    ListFolder folder;
    ComputedList() {
        TTabChange tables;
        fillTables(tables);
        KrvStatList list(folder.dir.path());
        list.OpenListFile();
        computeAll(list, tables, nullptr);
        list.save();
    }
};

// Computed on the first call and kept until exit, so the repeated calls the benchmark library
// makes to size a run don't compute it again. Callers fetch it before their timed loop.
ComputedList& computed() {
    static ComputedList c;
    return c;
}

void BM_StatsOpen(benchmark::State& state) {
    const QString folder = computed().folder.dir.path();
    for (auto _ : state) {
        const long before = residentKb();
        KrvStatList list(folder);
        list.OpenListFile();
        // Growth of resident memory while the list is still open: 2000 kB more would give 2.0.
        // Each pass overwrites the counter, so the last one is reported.
        state.counters["kb_per_row"] = double(residentKb() - before) / kRows;
        benchmark::DoNotOptimize(list.TableList.recordCount());
    }
}
BENCHMARK(BM_StatsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatsShow(benchmark::State& state) {
    KrvStatList list(computed().folder.dir.path());
    list.OpenListFile();
    const QStringList names = krvStatMemoText();
    // The charts live across passes, so from the second pass on they are rebuilt over the contents
    // of the previous one. The summary starts empty each time.
    ChartModel c1, c3, c4;
    for (auto _ : state) {
        TDataStat stat;
        BuildStatSummary(list.TableList, stat);
        BuildTopCharts(stat, names, {&c1, &c3, &c4});
        benchmark::DoNotOptimize(c1.seriesCount());
    }
}
BENCHMARK(BM_StatsShow)->Unit(benchmark::kMillisecond);

void BM_StatsAddThousandRegistrations(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    ArchiveData a;
    a.OpenArchive(folder);
    addPatient(a, QStringLiteral("Петров"));
    // The archive is filled once, outside the timing. Reading it back is timed, as part of the
    // argument to start.
    for (int i = 0; i < kRows; ++i)
        addRegistration(a, 45000.0 + i);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir listDir;
        KrvStatList list(listDir.path());
        list.OpenListFile();
        InlineTimer timer;
        KrvAddJob job(&list, &timer);
        state.ResumeTiming();
        job.start(readPatientRecordings(a.UserDataSet, a.RegDataSet, a.WaveDataSet));
        // This job has no poster, so its steps are all there is to drive. The loop ends when a
        // step leaves no successor.
        while (timer.pending) {
            auto f = std::move(timer.pending);
            timer.pending = nullptr;
            f();
        }
        list.save();
        if (list.TableList.recordCount() != kRows) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_StatsAddThousandRegistrations)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runCoreBenchmarks(argc, argv);
}
