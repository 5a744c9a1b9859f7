// Decoding ten minutes of sensor stream (377 Hz, about 226,000 frames) in 100 ms batches,
// the way the read timer hands them to the decoder. Target: 20 ms for all of it, and no
// allocation per sample (the counter shows allocations per batch).

#include "platform/serial/fakeserialline.h"
#include "sensor/mport.h"
#include "tools/sensorsim/simcore.h"
#include "bench/alloc_counter.h"
#include "bench/core_main.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Stream {
    std::vector<std::vector<std::uint8_t>> batches;
    long long frames = 0;
};

const Stream& tenMinutes() {
    static const Stream stream = [] {
        Stream s;
        const int batchCount = 10 * 60 * 10;
        long long n = 0;
        for (int b = 0; b < batchCount; ++b) {
            // 377 Hz over 100 ms: 37 or 38 frames a batch.
            const long long end = (static_cast<long long>(b) + 1) * 377 / 10;
            std::vector<std::uint8_t> bytes;
            for (; n < end; ++n) {
                const auto f = sensorsim::encodeFrame(sensorsim::Simulator::sampleValue(n));
                bytes.push_back(f[0]);
                bytes.push_back(f[1]);
            }
            s.batches.push_back(std::move(bytes));
        }
        s.frames = n;
        return s;
    }();
    return stream;
}

void BM_DecodeTenMinutes(benchmark::State& state) {
    const Stream& stream = tenMinutes();
    VirtualPortTiming timing;
    TMPort port(std::make_unique<serial::FakeSerialLine>(),
                std::make_shared<serial::FixedPortLister>());
    port.setTiming(&timing);
    if (!port.Open("ttyBench")) state.SkipWithError("the fake line did not open");
    port.Mode = 79;
    port.DecodeOn = 1;
    double sink = 0;
    long long batches = 0;
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = benchalloc::now();
        for (const auto& batch : stream.batches) {
            // What Read does once the line has delivered the batch.
            std::memcpy(port.ReadBuffer, batch.data(), batch.size());
            port.ReadCount = static_cast<unsigned>(batch.size());
            port.Bytes.PushBlock(port.ReadBuffer, static_cast<int>(port.ReadCount));
            timing.advance(100);
            sink += port.Decode() > 0 ? port.Samples[0] : 0.0;
        }
        allocs += benchalloc::now() - before;
        batches += static_cast<long long>(stream.batches.size());
    }
    benchmark::DoNotOptimize(sink);
    state.counters["frames"] = static_cast<double>(stream.frames);
    state.counters["allocs_per_batch"] = batches ? static_cast<double>(allocs) / batches : 0.0;
    state.SetItemsProcessed(state.iterations() * stream.frames);
}
BENCHMARK(BM_DecodeTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runCoreBenchmarks(argc, argv);
}
