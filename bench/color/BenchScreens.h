#pragma once
// What the colour benchmarks share: the real X11 screen when a display is
// there, and a main() for benchmarks whose widgets need no window system (the
// X11 screen reads the display on a connection of its own).
#include "platform/X11Screen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The display's screen; null, with the benchmark marked skipped, without one.
inline std::unique_ptr<X11Screen> OpenX11ScreenOrSkip(benchmark::State& state)
{
    auto screen = std::make_unique<X11Screen>();
    if (screen->IsOpen() && !screen->Size().isEmpty())
        return screen;
    state.SkipWithError("no X display");
    for (auto _ : state) {
    }
    return nullptr;
}

inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
