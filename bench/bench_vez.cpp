// The VEZ window's signature animation: one timer tick in mode 0 (2,048 series values over
// 16 harmonics into the 512-arrow trace; target 0.5 ms), and the same tick painted into
// an 800 x 600 image (target 10 ms: the timer fires every 40 ms).
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartpaint.h"
#include "views/vezsignature.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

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
        QImage image = renderChartImage(chart, QSize(800, 600));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_SignatureTickPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
