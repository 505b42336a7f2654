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

void RunMoves(benchmark::State& state, std::unique_ptr<ScreenAccess> screen)
{
    auto old = InstallScreen(std::move(screen));
    BenchHost host;
    auto* panel = host.MakePanel();
    host.window.show();
    panel->SetPicking(true);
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

void BM_PickPointFakeScreen(benchmark::State& state)
{
    auto screen = std::make_unique<FakeScreen>(QSize(1280, 1024));
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1280; ++x)
            screen->picture().setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    RunMoves(state, std::move(screen));
}
BENCHMARK(BM_PickPointFakeScreen)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_PickPointX11Screen(benchmark::State& state)
{
    if (auto screen = OpenX11ScreenOrSkip(state))
        RunMoves(state, std::move(screen));
}
BENCHMARK(BM_PickPointX11Screen)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
