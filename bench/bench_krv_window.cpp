// The KRV window: (1) opening it through the archive entry until the completion's redraw is
// drawn, with the real engine and Qi workers (it follows every saved recording; target
// 200 ms); (2) the report without its preview, twelve pulse waves and every copy, and its six
// pages written to PDF (target 1 s).

#include "bench/offscreen_main.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/reportexport.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "views/krv/krvopen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Only the shell state and the MDI area are real here. The area is null until Setup sets it.
struct BenchMain final : MainWindowLink {
    ShellState state;
    QMdiArea* area = nullptr;
    ShellState& shell() override { return state; }
    QString activeTabCaption() const override { return {}; }
    QString activeTabHint() const override { return {}; }
    QString activeTabPort() const override { return {}; }
    QMdiArea* mdiArea() override { return area; }
    void showSplash() override {}
    void hideSplash() override {}
    void toggleSplash() override {}
};

// The first peak moves from sample 30 to 41 over the channels, and SetChannel's third argument
// rises from 0.7 to 0.92.
TPulsWavePacket recording() {
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> v(128);
        for (int i = 0; i < 128; ++i)
            v[static_cast<std::size_t>(i)] =
                300 * std::exp(-0.5 * std::pow((i - 30.0 - k) / 9.0, 2)) +
                120 * std::exp(-0.5 * std::pow((i - 75.0) / 14.0, 2));
        p.SetChannel(v.data(), 128, 0.7 + 0.02 * k, k);
    }
    p.Type = QString::fromLatin1(TPulsWavePacket::kTypeCeMay);
    p.FIO = QStringLiteral("Иванов И.");
    return p;
}

void writeCells(const QString& folder) {
    QStringList lines;
    const char* headers[4] = {"// Ce-My man", "// Ce-My woman", "// Trigramm man",
                              "// Trigramm woman"};
    for (int g = 0; g < 4; ++g) {
        lines << QString::fromLatin1(headers[g]);
        for (int r = 0; r < 6; ++r) {
            QStringList t;
            for (int c = 0; c < 12; ++c)
                t << QStringLiteral("%1%2%3").arg(c % 2 ? 'I' : 'Y').arg(r + 1).arg(c % 6 + 1);
            lines << t.join(QLatin1Char(' '));
        }
    }
    QFile f(QDir(folder).filePath(QStringLiteral("DefaultChange.txt")));
    if (f.open(QIODevice::WriteOnly)) f.write(lines.join(QLatin1Char('\n')).toUtf8());
}

struct Setup {
    QTemporaryDir dir;
    TTabChange tables{dir.path()};
    TaskQueuePoster poster;
    BenchMain main;
    QMdiArea area;
    KrvWindowContext ctx;
    Setup() {
        writeCells(dir.path());
        area.resize(1300, 900);
        // Charts inside an area that is not shown are not visible, and openAndWait would skip
        // their redraw.
        area.show();
        main.area = &area;
        ctx.main = &main;
        ctx.tables = &tables;
        ctx.poster = &poster;
        ctx.iniPath = dir.filePath(QStringLiteral("FormSetting.ini"));
        ctx.signFolder = dir.path();
    }
    TKrvForm* openAndWait(const TPulsWavePacket& p) {
        TKrvForm* form = OpenKrvForArchive(ctx, p, QString());
        // The engine's reports come through the poster's queue, so this thread has to run them for
        // done to change. The wait has no time limit.
        while (form->engine().done == 0)
            poster.runOne(50);
        // Draws at once instead of leaving it to a later paint event, so the drawing falls within
        // the measured time.
        for (ChartWidget* w : form->findChildren<ChartWidget*>())
            if (w->isVisible()) w->redrawNow();
        return form;
    }
};

void BM_KrvWindowOpenUntilDrawn(benchmark::State& state) {
    Setup s;
    const TPulsWavePacket p = recording();
    for (auto _ : state) {
        TKrvForm* form = s.openAndWait(p);
        state.PauseTiming();
        // The form goes with its parent. The drain then runs what is still queued, outside the
        // timing, so that nothing is left over for the next opening.
        delete form->parentWidget();
        s.poster.drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KrvWindowOpenUntilDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KrvReportToPdf(benchmark::State& state) {
    Setup s;
    const QString pdf = s.dir.filePath(QStringLiteral("krv.pdf"));
    // Takes the preview's place and writes each report to the same PDF path. It is set before
    // openAndWait, which passes the context on when it opens the window.
    s.ctx.preview = [&](Report& report, QWidget*) {
        QString error;
        if (!exportReportPdf(report, pdf, &error)) state.SkipWithError(qPrintable(error));
    };
    // Opened once before the loop, so only PrintReport is timed.
    TKrvForm* form = s.openAndWait(recording());
    for (auto _ : state)
        form->PrintReport();
    delete form->parentWidget();
    s.poster.drain();
}
BENCHMARK(BM_KrvReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runOffscreenBenchmarks(argc, argv);
}
