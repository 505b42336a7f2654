// The window capture's lookup on sway, once per pointer move while the
// window-capture picture follows the pointer: the window tree read over
// sway's IPC socket ($SWAYSOCK; skipped without it) and parsed, and the
// parse alone of a tree of many windows.
#include "platform/wayland/WindowPlaces.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// A workspace of `count` tiled views side by side, with the fields sway writes.
QByteArray SwayTree(int count)
{
    std::string views;
    for (int i = 0; i < count; ++i) {
        const std::string rect =
            "{\"x\":" + std::to_string(i * 20) + ",\"y\":0,\"width\":20,\"height\":1024}";
        views +=
            (i ? "," : "") + std::string("{\"id\":") + std::to_string(100 + i) +
            ",\"type\":\"con\",\"orientation\":\"none\",\"percent\":0.1,\"urgent\":false,\"marks\":"
            "[],"
            "\"focused\":false,\"layout\":\"none\",\"border\":\"none\",\"current_border_width\":0,"
            "\"rect\":" +
            rect +
            ",\"deco_rect\":{\"x\":0,\"y\":0,\"width\":0,\"height\":0},\"window_rect\":" + rect +
            ",\"geometry\":" + rect +
            ",\"name\":\"a window\",\"window\":null,\"nodes\":[],\"floating_nodes\":[],"
            "\"focus\":[],\"fullscreen_mode\":0,\"sticky\":false,\"pid\":" +
            std::to_string(1000 + i) +
            ",\"app_id\":\"app\",\"visible\":true,\"max_render_time\":0,\"shell\":\"xdg_shell\","
            "\"inhibit_idle\":false,\"idle_inhibitors\":{\"user\":\"none\",\"application\":"
            "\"none\"}}";
    }
    return QByteArray::fromStdString(
        "{\"id\":1,\"type\":\"root\",\"nodes\":[{\"id\":2,\"type\":\"output\",\"nodes\":"
        "[{\"id\":3,\"type\":\"workspace\",\"nodes\":[" +
        views + "],\"floating_nodes\":[]}]}]}");
}

void SwayTreeParse(benchmark::State& state)
{
    const QByteArray tree = SwayTree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor::SwayWindows(tree));
    state.SetBytesProcessed(state.iterations() * tree.size());
}

void SwayWindowLookup(benchmark::State& state)
{
    if (!std::getenv("SWAYSOCK")) {
        state.SkipWithError("no sway ($SWAYSOCK)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            compositor::TopWindowAt(compositor::CurrentWindows(), QPoint(640, 512), 0));
}

}  // namespace

BENCHMARK(SwayTreeParse)->Arg(4)->Arg(64);
BENCHMARK(SwayWindowLookup);
BENCHMARK_MAIN();
