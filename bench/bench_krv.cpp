// The KRV part of a run (computation, curves, packing) and its pieces; the Qi analysis is
// measured separately. Target: the KRV part within 1 ms.

#include "core/krv/krv_engine.h"
#include "core/system/mainthreadposter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

// Qi values standing in for a finished analyser.
class FixedQi final : public KrvQiSource {
public:
    // Starts no worker and keeps none of the samples, so GetValue depends on its three arguments
    // alone.
    void SetProgressHandler(std::function<void(int)>) override {}
    int StartChannel(int, const double*, int) override { return 1; }
    double GetValue(int row, int col, int mode) const override {
        // The column term is scaled by mode, so the two modes differ by more than a fixed offset:
        // row 0, column 1 gives 0.008 for mode 1 and 0.003 for mode 2.
        return 0.013 * (row + 1) - 0.007 * col * mode + 0.002 * mode;
    }
    std::function<void(int)> PumpStep() const override {
        return [](int) {};
    }
};

// Each channel is a bell of height 1 around sample 30 + k and a lower one of 0.4 around sample 75,
// so channel 11 peaks near sample 41 and no two channels are alike.
TPulsWavePacket recording() {
    TPulsWavePacket p;
    for (int k = 0; k < 12; ++k) {
        std::vector<double> v(128);
        for (int i = 0; i < 128; ++i)
            v[static_cast<std::size_t>(i)] = std::exp(-0.5 * std::pow((i - 30.0 - k) / 9.0, 2)) +
                                             0.4 * std::exp(-0.5 * std::pow((i - 75.0) / 14.0, 2));
        p.SetChannel(v.data(), 128, 800 + k, k);
    }
    return p;
}

// The engines are given this object's address, hence the static storage. Every call writes the
// same cells again: row 2, column 7 becomes {3, 2, 1}.
TTabChange& model() {
    static TTabChange t;
    for (auto& g : t.cells)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 12; ++c)
                g[r][c] = {r + 1, c % 6 + 1, c % 2};
    return t;
}

void BM_KrvComputeCurvesPack(benchmark::State& state) {
    QTemporaryDir dir;
    TKRV4_1 engine(std::make_unique<FixedQi>(), &model());
    engine.SetSignFolder(dir.path());
    engine.packet = recording();
    for (auto _ : state) {
        engine.Compute();
        benchmark::DoNotOptimize(engine.result.value->constData());
    }
}
BENCHMARK(BM_KrvComputeCurvesPack)->Unit(benchmark::kMicrosecond);

void BM_KrvComputeOnly(benchmark::State& state) {
    QTemporaryDir dir;
    const T_SignFile signs(dir.path());
    const KrvModel m = model().Snapshot();
    KrvQiInput in;
    FixedQi qi;
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                in.q[s][r][c] = qi.GetValue(r, c, s + 1);
    // Made once and reused, so its allocation stays out of the timing.
    auto out = std::make_unique<KrvComputation>();
    for (auto _ : state) {
        computeKrv(in, m, signs, *out);
        benchmark::DoNotOptimize(out->record.T[0][0]);
    }
}
BENCHMARK(BM_KrvComputeOnly)->Unit(benchmark::kMicrosecond);

void BM_KrvBuildCurvesAndPack(benchmark::State& state) {
    // No Compute runs before the loop, so BuildCurves alone is timed.
    TKRV4_1 engine(std::make_unique<FixedQi>(), &model());
    engine.packet = recording();
    for (auto _ : state) {
        engine.BuildCurves();
        benchmark::DoNotOptimize(engine.live.curve[0][0]);
    }
}
BENCHMARK(BM_KrvBuildCurvesAndPack)->Unit(benchmark::kMicrosecond);

// A whole run: the twelve Qi workers on their threads, their reports pumped back, then the
// KRV part.
void BM_KrvEngineRunWithQi(benchmark::State& state) {
    QTemporaryDir dir;
    // Declared before the engine that is given it, so it is destroyed after it.
    TaskQueuePoster poster;
    TKRV4_1 engine(poster, &model());
    engine.SetSignFolder(dir.path());
    const TPulsWavePacket p = recording();
    int counter = 0;
    for (auto _ : state) {
        engine.Assign(p, ++counter);
        if (engine.WaitDone(60) != 1) state.SkipWithError("the run did not finish");
    }
}
// Wall time, because the CPU time of the calling thread would leave out the workers.
BENCHMARK(BM_KrvEngineRunWithQi)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
