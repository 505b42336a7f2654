// Captured-image windows on the live display ($DISPLAY): from the grab to the
// window on screen, one panning step of a 4K picture, and the memory one 4K
// window adds. Run on a screen of the size to measure (the grab takes the
// primary monitor).
#include "capture/ui/CaptureImageDialog.h"
#include "capture/ui/CaptureImageView.h"
#include "platform/ScreenAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

// Serves events until `window` has been painted on the screen.
void WaitShown(CaptureImageDialog* window)
{
    // The loop runs events in slices of at most 5 ms. It stops once the window is visible, has a
    // native window and is exposed, or after 5 s. One more full pass then serves whatever the
    // exposure queued.
    QElapsedTimer clock;
    clock.start();
    while (
        (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) &&
        clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

void GrabToWindowShown(benchmark::State& state)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each timed round is the grab, building the window, showing it and waiting until it is shown.
    // Deleting the window is left out of the timing.
    for (auto _ : state) {
        const QImage picture = Screen().Grab(screen);
        auto* window = new CaptureImageDialog(picture, nullptr);
        window->show();
        WaitShown(window);
        state.PauseTiming();
        delete window;
        // Running the queue here lets events left by the deleted window fall outside the next
        // timed round.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
}

QImage Picture4K()
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x * 7, y * 3, (x ^ y));
    }
    return image;
}

void PanStep4K(benchmark::State& state)
{
    auto* window = new CaptureImageDialog(Picture4K(), nullptr);
    // The window is smaller than the 3840 x 2160 picture, so there is room to pan.
    window->resize(1200, 900);
    window->show();
    WaitShown(window);
    CaptureImageView* view = window->View();
    auto send = [view](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // The button is pressed once before the loop, so every timed move is a drag with the left
    // button held.
    send(QEvent::MouseButtonPress, {600, 400});
    int x = 600, dx = -8;
    for (auto _ : state) {
        x += dx;
        // x bounces between 100 and 1100 in steps of 8. It starts at 600 and stays 600 ± 8k, so x
        // % 16 is 0 or 8, and y alternates between 400 and 408.
        if (x < 100 || x > 1100)
            dx = -dx;
        send(QEvent::MouseMove, {x, 400 + (x % 16)});
        // The step is done when the moved picture reached the screen.
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, {x, 400});
    delete window;
}

long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages, turned into bytes here. An
    // unreadable file gives 0.
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

void ResidentMemoryOf4KWindow(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // malloc_trim hands freed heap memory back before each reading. The difference then counts
        // what the window holds rather than what the allocator kept.
        malloc_trim(0);
        const long before = ResidentBytes();
        state.ResumeTiming();
        auto* window = new CaptureImageDialog(Picture4K(), nullptr);
        window->show();
        WaitShown(window);
        state.PauseTiming();
        malloc_trim(0);
        // The added resident bytes are divided by one 32-bit 4K picture, 3840 × 2160 × 4 =
        // 33,177,600 bytes. A ratio of 2.0 means the window holds about two such copies.
        ratio = double(ResidentBytes() - before) / (3840.0 * 2160.0 * 4.0);
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["added_per_picture_bytes"] = ratio;
}

}  // namespace

BENCHMARK(GrabToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PanStep4K)->Unit(benchmark::kMillisecond);
BENCHMARK(ResidentMemoryOf4KWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // The QApplication must exist before any benchmark builds widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
