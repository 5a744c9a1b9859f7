// The recipe window's work on large data: the ranking of 5,000 herbs after the engine's
// completion (fit, round, post the measures, order by correlation, grey band), the copy of
// a large archive a new window takes, and the save of a 5,000-herb base after a ranking.
#include "synthetic_archive.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/herbranking.h"
#include "views/recipe/recipediagnosis.h"
#include "views/recipe/recipemodel.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int kHerbs = 5000;

struct IdleEngine : RecipeEngine {
    void request(const TPulsWavePacket&, const TTabChange&, int) override {}
};

std::vector<double> diagnosis(double phase) {
    std::vector<double> d(72);
    for (int i = 0; i < 72; ++i) d[std::size_t(i)] = 100.0 * std::sin(0.31 * i + phase) + 7.0 * (i % 5);
    return d;
}

struct HerbBase {
    QTemporaryDir dir;
    HerbDataSet herbs;
    HerbRanking ranking{herbs};
    HerbBase() {
        herbs.openFile(QDir(dir.path()).filePath(QStringLiteral("Herb.cds")));
        // Solving keeps the base from saving after every insert.
        herbs.setSolving(true);
        Dataset& ds = herbs.data();
        for (int h = 0; h < kHerbs; ++h) {
            std::vector<double> v(72);
            for (int k = 0; k < 72; ++k) v[std::size_t(k)] = ((h * 31 + k * 17) % 201 - 100) / 100.0;
            ds.append();
            ds.field(HerbDataSet::NAME).setString(QStringLiteral("Трава %1").arg(h));
            herbs.setCurrentVector(v);
            ds.post();
        }
        herbs.setSolving(false);
        herbs.save();
    }
};

HerbBase& base() {
    static HerbBase b;
    return b;
}

long long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Target: at most 100 ms.
void BM_RankHerbs(benchmark::State& state) {
    HerbBase& b = base();
    const std::vector<double> d = diagnosis(0.4);
    for (auto _ : state) {
        b.ranking.rankAll(d, 46373.5);
        b.ranking.setGreyBand(true, 20.0);
        benchmark::DoNotOptimize(b.herbs.data().recordCount());
    }
    state.SetItemsProcessed(state.iterations() * kHerbs);
}
BENCHMARK(BM_RankHerbs)->Unit(benchmark::kMillisecond);

// Target: at most 200 ms; every row's measures changed by the ranking before it.
void BM_SaveRankedBase(benchmark::State& state) {
    HerbBase& b = base();
    double phase = 0;
    for (auto _ : state) {
        state.PauseTiming();
        phase += 0.7;
        b.ranking.rankAll(diagnosis(phase), 46373.5 + phase);
        state.ResumeTiming();
        if (!b.herbs.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveRankedBase)->Unit(benchmark::kMillisecond);

// Target: at most 500 ms over the large archive; the memory the copy adds is reported.
void BM_ArchiveSnapshot(benchmark::State& state) {
    SyntheticArchive& s = synthetic();
    ArchiveData archive;
    archive.OpenArchive(s.folder);
    archive.UserDataSet.locate(QStringLiteral("ID"), {kPatients / 2});
    long long addedKb = 0;
    for (auto _ : state) {
        const long long before = residentKb();
        RecipeModel model(RecipeEnvironment{}, std::make_unique<IdleEngine>());
        model.takeSnapshot(archive);
        benchmark::DoNotOptimize(model.hasRegistration());
        addedKb = std::max(addedKb, residentKb() - before);
    }
    state.counters["added_kB"] = double(addedKb);
}
BENCHMARK(BM_ArchiveSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
