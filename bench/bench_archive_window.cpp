// The archive window on the archive of a long-used practice (2,000 patients, 20,000
// registrations), offscreen: creation with the archive's open up to the first paint, and
// moving from patient to patient as a user holding the arrow key does (the scroll
// handler, the three grids following, one repaint of what the move changed: the
// window's queued update request, as the event loop runs it between two key repeats). Targets: creation at most 2.5 s, a
// move at most 5 ms, and a move never resets the patient grid's model.
#include "bench/offscreen_main.h"
#include "app/archive/archiveform.h"
#include "bench/synthetic_archive.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {


struct NoDialogs : ArchiveDialogs {
    QString chooseFolder(const QString&) override { return {}; }
    QString openRegistrationFile() override { return {}; }
    QString chooseOlderArchiveFile() override { return {}; }
    QString saveRegistrationFile(const QString&) override { return {}; }
    bool confirmDelete() override { return false; }
    void showError(const QString&) override {}
    FailedSaveChoice askAfterFailedSave(const QString&, int) override { return FailedSaveChoice::Discard; }
};

struct PaintCounter : QObject {
    std::int64_t paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

std::unique_ptr<TArhiveForm> makeForm(NoDialogs& dialogs) {
    TArhiveForm::Options o;
    o.env.now = [] { return 46000.5; };
    o.env.startFolder = synthetic().folder;
    o.dialogs = &dialogs;
    o.startDelayMs = 0;
    return std::make_unique<TArhiveForm>(o);
}

void BM_CreateArchiveWindow(benchmark::State& state) {
    synthetic();
    NoDialogs dialogs;
    for (auto _ : state) {
        auto form = makeForm(dialogs);
        form->resize(1000, 650);
        form->show();
        // Up to the first paint.
        benchmark::DoNotOptimize(form->grab());
        state.PauseTiming();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateArchiveWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MovePatient(benchmark::State& state) {
    NoDialogs dialogs;
    auto form = makeForm(dialogs);
    form->resize(1000, 650);
    form->show();
    QApplication::processEvents();
    Dataset& users = form->controller().archive().UserDataSet;
    auto* grid = form->findChild<QTableView*>(QStringLiteral("DBUserGrid"));
    int resets = 0;
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    // A move that paints nothing would measure only half of it.
    PaintCounter gridPaints;
    grid->viewport()->installEventFilter(&gridPaints);
    int n = 0;
    for (auto _ : state) {
        users.setRecNo(1 + (n++ % (users.recordCount() - 1)) + 1);
        QApplication::processEvents();
    }
    state.counters["model_resets"] = resets;
    state.counters["grid_paints_per_move"] =
        static_cast<double>(gridPaints.paints) / std::max<std::int64_t>(1, state.iterations());
    if (resets != 0) state.SkipWithError("a patient move reset the patient grid's model");
    else if (gridPaints.paints < state.iterations())
        state.SkipWithError("a patient move did not repaint the patient grid");
}
BENCHMARK(BM_MovePatient)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
