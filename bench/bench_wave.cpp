// The wave vector's transform and series against FFTW's real transform of the same size.
#include "core/wave/tedata.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <numbers>
#include <vector>

namespace {

constexpr int kN = 128;

// Builds a repeatable input, so every benchmark here works on the same samples for a given n. The
// last term is a small ripple from integer arithmetic: m = 1 gives 7919 % 13 = 2 and so adds 0.02,
// and it stays within 0 to 0.12.
std::vector<double> pulseLikeWave(int n) {
    std::vector<double> v(n);
    for (int m = 0; m < n; ++m) {
        const double a = 2.0 * std::numbers::pi * m / n;
        v[m] = 1.0 + std::sin(a) + 0.4 * std::cos(3 * a) + 0.1 * std::sin(11 * a) +
               0.01 * ((m * 7919) % 13);
    }
    return v;
}

void BM_TedataFft128(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(kN);
    std::vector<double> re(kN), im(kN);
    for (auto _ : state) {
        // Results are read back from these same arrays, so both are refilled on every pass. The
        // copy and the clear are inside the timed loop and count in the result.
        std::memcpy(re.data(), input.data(), kN * sizeof(double));
        std::memset(im.data(), 0, kN * sizeof(double));
        TEDATA::FFT(re.data(), im.data(), kN);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TedataFft128);

void BM_TedataTransform128(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(kN);
    TEDATA wave;
    // The data is set once outside the loop, so only Transform is timed.
    wave.SetData(input.data(), kN);
    for (auto _ : state) {
        wave.Transform();
        benchmark::DoNotOptimize(wave.cosCoef().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TedataTransform128);

// A 35-point Qi input stretched onto the 128-point transform.
void BM_TedataTransformResampled35(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(35);
    TEDATA wave;
    wave.SetData(input.data(), 35);
    for (auto _ : state) {
        wave.Transform();
        benchmark::DoNotOptimize(wave.cosCoef().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TedataTransformResampled35);

// One drawn curve: the series over harmonics 1..63 at every sample position.
void BM_TedataSeries128Points(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(kN);
    TEDATA wave;
    wave.SetData(input.data(), kN);
    // SeriesAt is timed against coefficients computed once here, before the loop.
    wave.Transform();
    for (auto _ : state) {
        double sum = 0.0;
        for (int p = 0; p < kN; ++p)
            sum += wave.SeriesAt(p, 1, 63);
        benchmark::DoNotOptimize(sum);
    }
    // Counts positions rather than passes: each iteration adds 128 items.
    state.SetItemsProcessed(state.iterations() * kN);
}
BENCHMARK(BM_TedataSeries128Points);

void BM_FftwReal128(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(kN);
    double* in = fftw_alloc_real(kN);
    // A real input of 128 samples has a conjugate-symmetric spectrum, so FFTW stores only bins 0
    // to 64, which is 65 values.
    fftw_complex* out = fftw_alloc_complex(kN / 2 + 1);
    // FFTW_MEASURE runs trial transforms that overwrite both arrays, so the input is copied in
    // only after planning.
    fftw_plan plan = fftw_plan_dft_r2c_1d(kN, in, out, FFTW_MEASURE);
    for (auto _ : state) {
        std::memcpy(in, input.data(), kN * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
BENCHMARK(BM_FftwReal128);

// The complex transform, the same work as ours, for reference.
void BM_FftwComplex128(benchmark::State& state) {
    const std::vector<double> input = pulseLikeWave(kN);
    fftw_complex* in = fftw_alloc_complex(kN);
    fftw_complex* out = fftw_alloc_complex(kN);
    fftw_plan plan = fftw_plan_dft_1d(kN, in, out, FFTW_BACKWARD, FFTW_MEASURE);
    for (auto _ : state) {
        // FFTW interleaves real and imaginary parts, so the samples are placed one by one with a
        // zero imaginary part, again inside the timed loop.
        for (int m = 0; m < kN; ++m) {
            in[m][0] = input[m];
            in[m][1] = 0.0;
        }
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
BENCHMARK(BM_FftwComplex128);

} // namespace

BENCHMARK_MAIN();
