// Copying one screen cast frame from PipeWire's buffer into the zoomer's
// picture, at the sizes of common monitors: done on PipeWire's thread for
// every frame, it must stay well inside one frame at 60 Hz.
#include "platform/portal/StreamFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_CopyStreamFrame(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const int stride = width * 4 + 64;
    std::vector<std::uint8_t> buffer(std::size_t(stride) * height, 0x5A);
    const StreamChunk chunk{buffer.data(), buffer.size(), 0, std::uint32_t(buffer.size()),
                            stride,        false};
    for (auto _ : state) {
        QImage frame = CopyStreamFrame(chunk, width, height, StreamPixels::BGRx);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
}
BENCHMARK(BM_CopyStreamFrame)
    ->Args({1280, 1024})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
