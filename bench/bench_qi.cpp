// The Qi analyser: one channel (resampling, matrix, eigenvalues) and one 12-channel
// recording end to end (workers in parallel until the done report). Targets: <= 50 us
// per channel, <= 2 ms wall per recording.
#include "bench/core_main.h"
#include "core/system/mainthreadposter.h"
#include "core/qi/qimatrix.h"
#include "core/qi/qiworker.h"
#include "core/system/qtposter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<std::vector<double>> recording() {
    std::vector<std::vector<double>> channels(12, std::vector<double>(128));
    for (int k = 0; k < 12; ++k) {
        for (int i = 0; i < 128; ++i) {
            const double h = 2.0 * std::numbers::pi * i / 128;
            channels[k][i] = 100.0 + 40.0 * std::cos(h + 0.2 * k) + (15.0 + k) * std::sin(2 * h) +
                             6.0 * std::cos(3 * h + k) + 2.0 * std::sin(5 * h - k);
        }
    }
    return channels;
}

// Everything a channel does, on the calling thread.
void BM_QiChannel(benchmark::State& state) {
    const auto waves = recording();
    InlinePoster poster;
    TVectorCi channel(poster);
    for (auto _ : state) {
        channel.Start(waves[3].data(), 128);
        benchmark::DoNotOptimize(channel.deviation()[0]);
    }
}
BENCHMARK(BM_QiChannel)->Unit(benchmark::kMicrosecond);

void BM_QiResample(benchmark::State& state) {
    const auto waves = recording();
    InlinePoster poster;
    TVectorCi channel(poster);
    for (auto _ : state) {
        channel.SetSamples(waves[3].data(), 128);
        channel.Resample(35);
        benchmark::DoNotOptimize(channel.points()[0]);
    }
}
BENCHMARK(BM_QiResample)->Unit(benchmark::kMicrosecond);

void BM_QiEigenvalues(benchmark::State& state) {
    const auto waves = recording();
    InlinePoster poster;
    TVectorCi channel(poster);
    channel.SetSamples(waves[3].data(), 128);
    channel.Resample(35);
    for (auto _ : state) {
        TThreadCi worker(nullptr, channel.points(), channel.pointCount(), poster);
        worker.Eigenvalues();
        benchmark::DoNotOptimize(worker.eigenvalues()[0]);
    }
}
BENCHMARK(BM_QiEigenvalues)->Unit(benchmark::kMicrosecond);

template <typename Pump>
void runRecording(benchmark::State& state, MainThreadPoster& poster, Pump pump) {
    const auto waves = recording();
    TMatrixCi matrix(poster);
    bool done = false;
    matrix.OnProgress = [&](int code) { done = done || code == TMatrixCi::kDoneCode; };
    for (auto _ : state) {
        done = false;
        for (int k = 0; k < 12; ++k)
            matrix.StartChannel(k, waves[k].data(), 128);
        while (!done)
            pump();
        benchmark::DoNotOptimize(matrix.Stability(0));
    }
}

// Twelve worker threads, their ends drained from the queue.
void BM_QiRecording(benchmark::State& state) {
    TaskQueuePoster poster;
    runRecording(state, poster, [&] { poster.pump(100); });
}
BENCHMARK(BM_QiRecording)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same through Qt queued calls and the event loop, as in the program.
void BM_QiRecordingQt(benchmark::State& state) {
    QtMainThreadPoster poster;
    runRecording(state, poster, [&] { poster.pump(100); });
}
BENCHMARK(BM_QiRecordingQt)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runCoreBenchmarks(argc, argv);
}
