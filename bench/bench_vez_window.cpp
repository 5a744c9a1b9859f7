// The VEZ analysis window on the archive of a long-used practice: opening it on the
// current registration, from loading the recording to the first view drawn after the
// analysis completes (target 200 ms), and one view change with its redraw per view that
// draws (target 30 ms).
#include "bench/offscreen_main.h"
#include "bench/synthetic_archive.h"
#include "core/system/mainthreadposter.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "views/vez/vezform.h"
#include "views/vez/vezopen.h"

#include <QApplication>
#include <QMdiArea>
#include <QStackedWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Bench {
    std::unique_ptr<ArchiveData> archive;
    QTemporaryDir settings;
    TaskQueuePoster poster;
    VezFormServices services;
    QMdiArea area;

    Bench() : archive(std::make_unique<ArchiveData>()) {
        archive->OpenArchive(synthetic().folder);
        services.poster = &poster;
        services.settingsFile = settings.filePath(QStringLiteral("FormSetting.ini"));
        area.resize(1200, 800);
        area.show();
    }
    // Runs the analysis to its end and draws the view the completion shows.
    bool complete(TVezForm* w) {
        while (w->windowTitle() == QStringLiteral("ВЕЗ анализ"))
            if (!poster.runOne(10000)) return false;
        w->TimerMs3.stop();
        w->TimerMs3Timer();
        w->Chart2->redrawNow();
        return true;
    }
};

// Made on first use and freed in main before the application object goes.
std::unique_ptr<Bench> benchState;
Bench& bench() {
    if (!benchState) benchState = std::make_unique<Bench>();
    return *benchState;
}

void BM_OpenVezWindow(benchmark::State& state) {
    Bench& b = bench();
    ArchiveData& a = *b.archive;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        a.UserDataSet.setRecNo(1 + (n * 131) % a.UserDataSet.recordCount());
        a.RegDataSet.setRecNo(1 + n % a.RegDataSet.recordCount());
        ++n;
        state.ResumeTiming();
        TVezForm* w = OpenVezAnalysis(b.services, a, false, false);
        if (!b.complete(w)) state.SkipWithError("the analysis did not complete");
        state.PauseTiming();
        delete w;
        b.poster.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenVezWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Draws every chart of the page in front now, as the event loop would.
void redrawShownCharts(TVezForm& w) {
    QWidget* page = w.Pages->currentWidget();
    for (ChartWidget* chart : page->findChildren<ChartWidget*>())
        if (!chart->isHidden()) chart->redrawNow();
}

// The user's choice of a view and then of objects in turn (of the type on the
// state-matrix page): ShowView and the redraw.
void BM_VezViewChange(benchmark::State& state) {
    Bench& b = bench();
    const int view = static_cast<int>(state.range(0));
    TVezForm* w = OpenVezAnalysis(b.services, *b.archive, false, false);
    if (!b.complete(w)) state.SkipWithError("the analysis did not complete");
    w->viewController().controls().view = view;
    w->PlaneListListBoxClick();
    int object = 0;
    for (auto _ : state) {
        object = (object + 1) % vez::kObjectCount;
        if (vez::isTypeView(view)) {
            w->viewController().controls().type = object % 3;
            w->TypeBoxChange();
        } else {
            w->viewController().controls().object = object;
            w->ObjectListChange();
        }
        redrawShownCharts(*w);
    }
    delete w;
    b.poster.drain();
}
BENCHMARK(BM_VezViewChange)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(11)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv, [] { benchState.reset(); });
}
