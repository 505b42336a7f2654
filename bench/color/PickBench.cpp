// The pick path as a user feels it: one mouse move = pixel read, coordinates
// text, magnifier repaint at factor 3, three publications, code line.
// Runs on Qt's offscreen platform with an in-memory screen, and on the real
// X11 screen too when a display is there.
#include "BenchHost.h"
#include "color/ui/ColorPickPanel.h"
#include "color/ui/MagnifierView.h"
#include "controls/ui/ColorCodeLabel.h"
#include "platform/FakeScreen.h"
#include "BenchScreens.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// `sampleSize` and `factor`: the pick's square and the magnifier's zoom.
void RunMoves(benchmark::State& state, std::unique_ptr<ScreenAccess> screen, int sampleSize = 1,
              int factor = 3)
{
    auto old = InstallScreen(std::move(screen));
    BenchHost host;
    auto* panel = host.MakePanel();
    host.window.show();
    panel->SetPicking(true);
    panel->SetSampleSize(sampleSize);
    while (panel->Magnifier()->Factor() < factor)
        panel->OnZoomIn();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int k = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const QPoint p((k * 37) % 1280, (k * 53) % 1024);
        ++k;
        timer.start();
        panel->OnPickPoint(p);
        panel->Magnifier()->repaint();
        micros.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    delete panel;
    InstallScreen(std::move(old));
}

std::unique_ptr<FakeScreen> PatternScreen()
{
    auto screen = std::make_unique<FakeScreen>(QSize(1280, 1024));
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1280; ++x)
            screen->picture().setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return screen;
}

void BM_PickPointFakeScreen(benchmark::State& state) { RunMoves(state, PatternScreen()); }
BENCHMARK(BM_PickPointFakeScreen)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_PickPointX11Screen(benchmark::State& state)
{
    if (auto screen = OpenX11ScreenOrSkip(state))
        RunMoves(state, std::move(screen));
}
BENCHMARK(BM_PickPointX11Screen)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The mean of the largest square against one pixel (args: sample size, zoom
// factor): the move's one read grows round the square only where the
// magnifier's view is smaller than it (factor 14: 5 x 5), so an 11 x 11 mean
// should cost a move little more than one pixel does (within 1.2 times).
void BM_PickSampleFakeScreen(benchmark::State& state)
{
    RunMoves(state, PatternScreen(), static_cast<int>(state.range(0)),
             static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PickSampleFakeScreen)
    ->Args({1, 3})
    ->Args({11, 3})
    ->Args({1, 14})
    ->Args({11, 14})
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_PickSampleX11Screen(benchmark::State& state)
{
    if (auto screen = OpenX11ScreenOrSkip(state))
        RunMoves(state, std::move(screen), static_cast<int>(state.range(0)),
                 static_cast<int>(state.range(1)));
}
BENCHMARK(BM_PickSampleX11Screen)
    ->Args({1, 3})
    ->Args({11, 3})
    ->Args({1, 14})
    ->Args({11, 14})
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
