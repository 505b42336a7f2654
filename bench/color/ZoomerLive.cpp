// The zoomer in Live speed on the real display, as a user leaves it running:
// a 400 x 300 client at the factor given (2..16), redrawn every 10 ms with the
// pointer elsewhere. After a second to settle, measures the processor time
// this process uses (all threads, user and system) over SECONDS of wall time.
// Prints one line:
//   factor F seconds S ticks T cpu_percent P
// Usage: zoomer_live FACTOR [SECONDS]
#include "color/core/ZoomerRules.h"
#include "color/ui/ZoomerDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int factor = argc > 1 ? std::atoi(argv[1]) : 16;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    bool known = false;
    ZoomerToggle toggle;  // outlives the window it opens
    for (const ZoomerItem& item : kZoomItems)
        if (item.value == factor)
            known = ApplyZoomerCommand(toggle.Settings(), item.id);
    if (!known) {
        std::fprintf(stderr, "zoomer_live: factor must be one of 2 3 4 5 8 12 16\n");
        return 2;
    }
    ApplyZoomerCommand(toggle.Settings(), ID_SPEED_LIVE);
    QWidget owner;
    toggle.Toggle(&owner, QRect());
    ZoomerDialog* zoomer = toggle.Window();
    // Once the window manager has mapped it: a request before that may be lost.
    QTimer::singleShot(300, zoomer, [zoomer] {
        zoomer->resize(400, 300);
        zoomer->move(700, 500);
    });

    int firstTick = 0;
    double firstCpu = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, &app, [&] {
        firstTick = zoomer->TickCount();
        firstCpu = CpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, [&] {
            const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
            const double cpu = CpuSeconds() - firstCpu;
            std::printf("factor %d seconds %.2f ticks %d cpu_percent %.2f\n", factor, elapsed,
                        zoomer->TickCount() - firstTick, 100.0 * cpu / elapsed);
            QCoreApplication::quit();
        });
    });
    const int result = QApplication::exec();
    toggle.Toggle(&owner, QRect());
    return result;
}
