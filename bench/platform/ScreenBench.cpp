// Screen reads on the live display ($DISPLAY); skipped without one.
#include "platform/X11Screen.h"

#include <benchmark/benchmark.h>

namespace {
// One screen shared by every benchmark below, made on first use and kept until the process ends.
X11Screen& LiveScreen()
{
    static X11Screen screen;
    return screen;
}

// Marks the run as skipped when no display could be opened; each caller then returns before its
// timing loop.
bool NeedsDisplay(benchmark::State& state)
{
    if (LiveScreen().IsOpen())
        return true;
    state.SkipWithError("no X display");
    return false;
}

void PixelRead(benchmark::State& state)
{
    if (!NeedsDisplay(state))
        return;
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiveScreen().Pixel(x, 100));
        // x cycles through 0..639, so each read is of a different pixel on row 100.
        x = (x + 1) % 640;
    }
}

void Grab(benchmark::State& state)
{
    if (!NeedsDisplay(state))
        return;
    const int side = static_cast<int>(state.range(0));
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LiveScreen().Grab(QRect(x, 100, side, side)));
        x = (x + 1) % 640;
    }
    // Records which read path the timed grabs took, so runs on different displays can be compared.
    state.SetLabel(LiveScreen().UsesSharedMemory() ? "XShmGetImage" : "XGetImage");
}

void PlainGrab(benchmark::State& state)
{
    // A second screen with shared memory turned off, so its 25 x 25 grabs can be set beside
    // Grab's.
    static X11Screen plain;
    if (!NeedsDisplay(state))
        return;
    plain.DisableSharedMemory();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plain.Grab(QRect(x, 100, 25, 25)));
        x = (x + 1) % 640;
    }
}

void FullScreenGrab(benchmark::State& state)
{
    if (!NeedsDisplay(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LiveScreen().Grab(QRect(QPoint(0, 0), LiveScreen().Size())));
}
}  // namespace

BENCHMARK(PixelRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(Grab)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainGrab)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullScreenGrab)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
