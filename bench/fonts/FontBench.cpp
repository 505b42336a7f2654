// The font panel as a user meets it: the list filled and the panel shown,
// one screenful of the open list drawn, a folder of 1,000 font files added
// with the progress window playing. Runs on Qt's offscreen platform or on
// the display in DISPLAY.
#include "BenchFonts.h"

#include "fonts/core/FontScan.h"
#include "fonts/ui/AddFontProgressDialog.h"
#include "fonts/ui/FontListBox.h"
#include "fonts/ui/FontViewPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir& BenchDir()
{
    static QTemporaryDir dir;
    return dir;
}

void ShowPanel()
{
    auto panel = std::make_unique<FontViewPanel>(nullptr);
    panel->SetUpControls();
    panel->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(panel->FontList()->count());
}

void BM_PanelShownSystemFamilies(benchmark::State& state)
{
    for (auto _ : state)
        ShowPanel();
    FontListBox list;
    state.counters["families"] = list.count();
}

void BM_PanelShown1000Families(benchmark::State& state)
{
    static bool added = false;
    if (!added) {
        const QString dir = BenchDir().path() + "/families";
        QDir().mkpath(dir);
        MakeBenchFonts(dir, 1000);
        for (int i = 0; i < 1000; ++i)
            QFontDatabase::addApplicationFont(
                dir + QStringLiteral("/font%1.ttf").arg(i, 4, 10, QLatin1Char('0')));
        added = true;
    }
    for (auto _ : state)
        ShowPanel();
    FontListBox list;
    state.counters["families"] = list.count();
}

// One screenful of the dropped list (13 entries), drawn by the list's own
// drawing on a fresh image, as the popup's paint does.
void BM_DrawScreenful(benchmark::State& state)
{
    FontListBox list;
    list.resize(222, 20);
    const int rows = list.maxVisibleItems();
    const int h = list.ItemHeight();
    QImage image(222, rows * h, QImage::Format_RGB32);
    int first = 0;
    for (auto _ : state) {
        QPainter p(&image);
        for (int i = 0; i < rows; ++i)
            list.DrawItem(p, QRect(0, i * h, 222, h), (first + i) % list.count(), i == 3, false);
        p.end();
        // Every round shows the next screenful, as scrolling does (cold glyphs included).
        first = (first + rows) % list.count();
    }
    state.counters["rows"] = rows;
}

// Adding a folder of 1,000 font files, the progress window shown and counting
// the animation frames it showed while the scan ran.
void BM_Scan1000Files(benchmark::State& state)
{
    const QString dir = BenchDir().path() + "/scan";
    static bool made = false;
    if (!made) {
        QDir().mkpath(dir);
        MakeBenchFonts(dir, 1000);
        made = true;
    }
    double frames = 0;
    double files = 0;
    for (auto _ : state) {
        g_bStopFontScan = 0;
        FontListBox list;
        AddFontProgressDialog progress(&g_bStopFontScan, nullptr);
        progress.show();
        list.SetStatusWindow(progress.StatusLine());
        int seen = 0;
        int last = progress.CurrentFrame();
        QTimer probe;
        probe.setInterval(20);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (progress.CurrentFrame() != last) {
                last = progress.CurrentFrame();
                ++seen;
            }
        });
        probe.start();
        list.ScanFontDirectory(dir);
        list.EnumInstalledFonts();
        frames = seen;
        files = list.AddedFontFiles().size();
    }
    state.counters["files"] = files;
    state.counters["frames_shown"] = frames;
}

}  // namespace

BENCHMARK(BM_PanelShownSystemFamilies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrawScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan1000Files)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PanelShown1000Families)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The very first showing, with nothing cached yet, is what a user waits for.
    QElapsedTimer cold;
    cold.start();
    ShowPanel();
    std::printf("first panel shown (cold, system families): %.1f ms\n", cold.nsecsElapsed() / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
