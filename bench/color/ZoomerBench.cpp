// One zoomer tick with the pointer moving: grab of the source rectangle and
// the nearest-neighbour stretch over a 400 x 300 client, at 16x and 2x.
// Runs on an in-memory screen, and on the real X11 screen when a display is there.
#include "color/core/ZoomerRules.h"
#include "color/ui/ZoomerDialog.h"
#include "platform/FakeScreen.h"
#include "BenchScreens.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const int kZoomCommands[] = {ID_ZOOM_2X, ID_ZOOM_16X};

void RunTicks(benchmark::State& state, std::unique_ptr<ScreenAccess> screen)
{
    auto old = InstallScreen(std::move(screen));
    const int factor = static_cast<int>(state.range(0));
    ZoomerToggle toggle;  // outlives the window it opens
    for (int id : kZoomCommands)
        if (FindZoomItem(id)->value == factor)
            ApplyZoomerCommand(toggle.Settings(), id);
    QWidget owner;
    auto* zoomer = new ZoomerDialog(toggle, &owner, QRect());
    zoomer->resize(400, 300);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int k = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        // Always a new position, never over the window itself.
        const QPoint p(100 + (k * 37) % 900, 100 + (k * 53) % 500);
        ++k;
        timer.start();
        zoomer->OnTick(p);
        micros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    delete zoomer;
    InstallScreen(std::move(old));
}

void BM_ZoomerTickFakeScreen(benchmark::State& state)
{
    auto screen = std::make_unique<FakeScreen>(QSize(1280, 1024));
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1280; ++x)
            screen->picture().setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    RunTicks(state, std::move(screen));
}
BENCHMARK(BM_ZoomerTickFakeScreen)
    ->Arg(16)
    ->Arg(2)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond);

void BM_ZoomerTickX11Screen(benchmark::State& state)
{
    if (auto screen = OpenX11ScreenOrSkip(state))
        RunTicks(state, std::move(screen));
}
BENCHMARK(BM_ZoomerTickX11Screen)->Arg(16)->Arg(2)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
