// The VEZ window's signature animation: one timer tick in mode 0 (2,048 series values over
// 16 harmonics into the 512-arrow trace; target 0.5 ms), and the same tick painted into
// an 800 x 600 image (target 10 ms: the timer fires every 40 ms). The VEZ report: built
// from a window without the preview (its redraws and every copy), and written to PDF
// (target 1 s).
#include "bench/offscreen_main.h"
#include "core/system/mainthreadposter.h"
#include "core/text/daytime.h"
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartpaint.h"
#include "platform/reports/reportexport.h"
#include "views/vez/vezform.h"
#include "views/vez/vezopen.h"
#include "views/vez/vezreport.h"
#include "views/vez/pages/vezsignature.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One full period in 128 samples, made of harmonics 1, 3 and 7 with amplitudes 100, 30 and 8. At t
// = 0 the sine term vanishes and the value is 100 + 8 = 108.
TEDATA pulseWave() {
    std::vector<double> v(128);
    for (int t = 0; t < 128; ++t) {
        const double th = 2.0 * std::numbers::pi * t / 128.0;
        v[static_cast<std::size_t>(t)] =
            100.0 * std::cos(th) + 30.0 * std::sin(3.0 * th) + 8.0 * std::cos(7.0 * th);
    }
    TEDATA w(128);
    w.SetData(v.data(), 128);
    return w;
}

// The set-up is done once and the state runs on from tick to tick, so only the step is measured.
// The series belongs to the chart, which is declared first and so outlives the state that points
// to it.
void BM_SignatureTick(benchmark::State& state) {
    ChartModel chart;
    vez::TSignumFaze s;
    s.arrows = chart.addSeries(SeriesKind::Arrow, QString::fromLatin1(vez::kSignatureSeries));
    vez::SetupSignumFaze(s, pulseWave(), 0, false);
    for (auto _ : state) {
        vez::StepSignum(s, vez::kSignatureTimerStep, true);
        benchmark::DoNotOptimize(s.arrows->count());
    }
}
BENCHMARK(BM_SignatureTick)->Unit(benchmark::kMicrosecond);

void BM_SignatureTickPainted(benchmark::State& state) {
    ChartModel chart;
    chart.editSettings().title = QStringList{QStringLiteral("Object")};
    vez::TSignumFaze s;
    s.arrows = chart.addSeries(SeriesKind::Arrow, QString::fromLatin1(vez::kSignatureSeries));
    vez::SetupSignumFaze(s, pulseWave(), 0, false);
    for (auto _ : state) {
        vez::StepSignum(s, vez::kSignatureTimerStep, true);
        // A new image is rendered for each tick, so its allocation is part of the measured cost.
        QImage image = renderChartImage(chart, QSize(800, 600));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_SignatureTickPainted)->Unit(benchmark::kMillisecond);

// A window whose analysis of a synthetic recording has completed.
struct ReportBench {
    QTemporaryDir dir;
    TaskQueuePoster poster;
    VezFormServices services;
    // Owned by this struct and deleted in the destructor's body, while the poster and the services
    // it was opened with still exist.
    TVezForm* window = nullptr;
    ReportBench() {
        services.poster = &poster;
        services.settingsFile = dir.filePath(QStringLiteral("FormSetting.ini"));
        // An empty preview lets PrintReport run through without opening a window that would wait
        // for the user.
        services.preview = [](Report&, QWidget*) {};
        TPulsWavePacket p;
        for (int s = 0; s < 12; ++s) {
            std::vector<double> w(128);
            for (int i = 0; i < 128; ++i) {
                const double th = 2.0 * std::numbers::pi * i / 128.0;
                // Each channel differs: the first harmonic is shifted by 0.2 rad per channel and
                // the third grows from 20 to 53 at channel 11.
                w[static_cast<std::size_t>(i)] =
                    100.0 * std::cos(th + 0.2 * s) + (20.0 + 3 * s) * std::sin(3 * th);
            }
            p.SetChannel(w.data(), 128, 0.7 + 0.02 * s, s);
        }
        p.Created = daytime::now();
        p.FIO = QStringLiteral("Bench");
        window = OpenVezAnalysis(services, p, false);
        // The title serves as the sign of completion: posted tasks are run one by one until it is
        // no longer the initial text. The loop also ends when the poster reports that it ran no
        // task, so a stalled analysis can't hang the benchmark.
        while (window->windowTitle() == QStringLiteral("ВЕЗ анализ"))
            if (!poster.runOne(10000)) break;
        // The timer is stopped and its handler called once by hand, so that its work is done
        // before measuring and can't fall into a timed pass.
        window->TimerMs3.stop();
        window->TimerMs3Timer();
    }
    ~ReportBench() {
        // The window goes first, then the queue is drained while the poster is still alive.
        delete window;
        poster.drain();
    }
};

void BM_PrintReportWithoutPreview(benchmark::State& state) {
    ReportBench b;
    for (auto _ : state)
        b.window->PrintReport();
}
BENCHMARK(BM_PrintReportWithoutPreview)->Unit(benchmark::kMillisecond);

void BM_ReportToPdf(benchmark::State& state) {
    ReportBench b;
    // Built once before the loop, so only the export is timed. Every pass writes to the same path,
    // and the report is destroyed before the window it came from because it is declared later.
    std::unique_ptr<vez::VezReport> built = b.window->BuildReport();
    const QString path = b.dir.filePath(QStringLiteral("vez.pdf"));
    for (auto _ : state)
        if (!exportReportPdf(*built->report, path)) state.SkipWithError("the PDF was not written");
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
