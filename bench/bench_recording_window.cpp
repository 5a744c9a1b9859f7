// The recording window made offscreen with fakes of its collaborators, shown and painted
// once: 15 charts, 13 of them with their 1200-point series. Target: 250 ms, so that the
// archive's recording command answers at once.
#include "bench/offscreen_main.h"
#include "app/recording/regform.h"
#include "core/text/numtext.h"
#include "tests/app/recording/fakesensorpanel.h"
#include "tests/support/fakeshelllinks.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_RecordingWindowShownAndPainted(benchmark::State& state) {
    QTemporaryDir dir;
    QStringList calls;
    FakeSensorPanel panel(&calls);
    FakeMainWindowLink main;
    FakeArchiveLink archive;
    for (auto _ : state) {
        auto* form = new TRegForm(panel, main, &archive, dir.filePath("FormSetting.ini"));
        form->resize(1200, 800);
        form->show();
        form->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        delete form;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordingWindowShownAndPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
