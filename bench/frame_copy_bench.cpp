// The yardstick of every frame-time benchmark: one memcpy of a whole 1,024 × 768 frame of
// 16-bit pixels. These machines are shared and absolute times drift, so frame costs are
// reported as a ratio to this figure measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t FRAME_PIXELS = 1024 * 768;

void BM_FrameCopy(benchmark::State& state) {
    std::vector<uint16_t> source(FRAME_PIXELS, 0x1234), target(FRAME_PIXELS);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), FRAME_PIXELS * sizeof(uint16_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(FRAME_PIXELS * sizeof(uint16_t)));
}
BENCHMARK(BM_FrameCopy);

}  // namespace
