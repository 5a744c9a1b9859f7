// Live traces and report pages: six 3,000-point series updated in place by index and
// redrawn into an offscreen widget (target: 5 ms per update and redraw), and a page
// of 12 pulse-wave charts of 148 points written to PDF (target: 300 ms per page).
#include "bench/offscreen_main.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/report.h"
#include "platform/reports/reportexport.h"
#include "platform/reports/samplereport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_LiveSweepUpdateAndRedraw(benchmark::State& state) {
    ChartWidget w;
    w.resize(1200, 500);
    w.show(); // offscreen: the widget gets its real size and paint buffers
    QApplication::processEvents();
    ChartModel& m = w.model();
    const int series = 6, points = 3000;
    for (int k = 0; k < series; ++k) {
        ChartSeries* s = m.addSeries(SeriesKind::FastLine);
        s->editStyle().color = QColor::fromHsv(k * 60, 255, 200);
        if (k > 0) s->editStyle().verticalAxis = customAxis(m.addCustomAxis());
        s->reserve(points);
        for (int i = 0; i < points; ++i)
            s->add(i, 0.0);
    }
    m.axis(AxisId::Bottom).setMinMax(0, points);
    w.redrawNow();
    if (w.viewport().width() != 1200) state.SkipWithError("the widget did not take its size");
    int pos = 0;
    for (auto _ : state) {
        {
            ChartModel::Batch batch(m);
            // One processing tick: 20 new samples per trace at the sweep's write position.
            for (int j = 0; j < 20; ++j, pos = (pos + 1) % points)
                for (int k = 0; k < series; ++k)
                    m.series(k)->setY(pos, std::sin(pos * 0.01 * (k + 1)) * 100.0);
        }
        w.redrawNow();
    }
}
BENCHMARK(BM_LiveSweepUpdateAndRedraw)->Unit(benchmark::kMillisecond);

void BM_TwelveChartPageToPdf(benchmark::State& state) {
    Report report;
    ReportPage* page = report.addPage();
    for (int k = 0; k < 12; ++k) {
        ReportChart* c = page->addChart(QStringLiteral("Chart%1").arg(22 + k),
                                        QRectF(10 + (k % 2) * 96, 10 + (k / 2) * 46, 94, 44));
        drawSampleWave(c->chart, 7 + k, 0.7 + 0.02 * k);
    }
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        QString error;
        if (!exportReportPdf(report, path, &error)) state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_TwelveChartPageToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
