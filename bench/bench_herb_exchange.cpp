// The herb base's text exchange on a base of 5,000 herbs: the export of every herb to its
// file, and the import of that file (read, parse and insert, without writing the base).
#include "core/herbs/herbexchange.h"
#include "core/text/textfile.h"
#include "views/recipe/herbexchangecommands.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kHerbs = 5000;

std::vector<herbexchange::HerbLine> syntheticHerbs() {
    std::vector<herbexchange::HerbLine> herbs(kHerbs);
    for (int h = 0; h < kHerbs; ++h) {
        herbexchange::HerbLine& herb = herbs[std::size_t(h)];
        herb.texts = {QStringLiteral("Трава %1").arg(h), QStringLiteral("Herba numero %1").arg(h),
                      QStringLiteral("корень"), QStringLiteral("горький"), QStringLiteral("тёплый"),
                      QStringLiteral("Примечание к траве %1, довольно длинное, как в настоящей базе.").arg(h)};
        herb.vector.resize(72);
        for (int k = 0; k < 72; ++k) herb.vector[std::size_t(k)] = ((h * 31 + k * 17) % 201 - 100) / 100.0;
    }
    return herbs;
}

struct Fixture {
    QTemporaryDir dir;
    HerbDataSet base;
    QString file;
    Fixture() {
        base.openBase(QString(), dir.path());
        // Solving keeps the base from saving after every insert.
        base.setSolving(true);
        QString error;
        HerbBaseExchange::appendHerbs(base.data(), syntheticHerbs(), &HerbDataSet::localSecondsNow, &error);
        base.setSolving(false);
        base.data().first();
        file = QDir(dir.path()).filePath(QStringLiteral("herbs.txt"));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ExportHerbBase(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // As the export command writes it.
        QString error;
        benchmark::DoNotOptimize(
            herbexchange::exportToFile(f.file, HerbBaseExchange::herbsShown(f.base), &error));
    }
    state.SetItemsProcessed(state.iterations() * kHerbs);
}
BENCHMARK(BM_ExportHerbBase)->Unit(benchmark::kMillisecond);

void BM_ImportHerbFile(benchmark::State& state) {
    Fixture& f = fixture();
    textfile::writeLines(f.file, herbexchange::exportLines(HerbBaseExchange::herbsShown(f.base)));
    for (auto _ : state) {
        const textfile::ReadResult read = textfile::readLines(f.file);
        const std::vector<herbexchange::HerbLine> herbs = herbexchange::parseLines(read.lines);
        Dataset ds;
        ds.setFieldDefs(HerbDataSet::fieldDefs());
        ds.createDataSet();
        QString error;
        benchmark::DoNotOptimize(
            HerbBaseExchange::appendHerbs(ds, herbs, &HerbDataSet::localSecondsNow, &error));
    }
    state.SetItemsProcessed(state.iterations() * kHerbs);
}
BENCHMARK(BM_ImportHerbFile)->Unit(benchmark::kMillisecond);

// The export without the file: the herbs read from the base and each line made in one
// reused string, as the export makes them; the rest is the encoding and the writing.
void BM_ExportLinesOnly(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        const std::vector<herbexchange::HerbLine> herbs = HerbBaseExchange::herbsShown(f.base);
        const bool escape = herbexchange::needsEscaping(herbs);
        QString line;
        for (const herbexchange::HerbLine& herb : herbs) {
            herbexchange::exportLineInto(line, herb, escape);
            benchmark::DoNotOptimize(line.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kHerbs);
}
BENCHMARK(BM_ExportLinesOnly)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
