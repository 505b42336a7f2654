// Mouse moves per second end to end on a real display: while this program's
// pick window holds the pointer grab, pick_moves.sh moves the real pointer
// from outside with xdotool. Every move the program processes goes through
// the panel's OnPickPoint (screen read, magnifier, edits, code line).
//
// The toolkit merges queued motion events into the newest one, so a flood of
// moves is not a count of moves processed: this counts the moves that reached
// the panel and the distinct positions among them, from the first to the last,
// and ends after a second without moves (three when traced). Prints one line:
//   processed N distinct D seconds S rate R last X Y
// With PICK_MOVES_TRACE set it also prints, for every move processed, the
// wall clock once the panel has taken it (screen read, magnifier, edits):
//   at X Y NANOSECONDS
// so that a sender timing its moves on the same clock gets the latency.
// On Wayland the pick follows the pointer on the overlay instead of a grab.
#include "BenchHost.h"
#include "color/ui/ColorPickPanel.h"
#include "color/ui/PickTarget.h"
#include "controls/ui/ColorCodeLabel.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

struct MoveCount {
    int processed = 0;
    int distinct = 0;
    QPoint last{-1, -1};
    qint64 firstNs = 0;
    qint64 lastNs = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BenchHost host;
    auto* panel = host.MakePanel();
    panel->move(2, 65);
    host.window.move(20, 20);
    host.window.show();

    const bool trace = qEnvironmentVariableIsSet("PICK_MOVES_TRACE");
    MoveCount count;
    QElapsedTimer clock;
    clock.start();
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(trace ? 3000 : 1000);  // a traced run's sender starts at its own pace
    QObject::connect(&idle, &QTimer::timeout, &app, [] { QCoreApplication::exit(0); });
    // Press Pick once the windows are up, as a user would; say when the grab holds.
    QTimer::singleShot(300, &app, [&] {
        panel->OnPick();
        QObject::connect(panel->PickWindow(), &PickTarget::pickPoint, &app, [&](QPoint point) {
            const qint64 now = clock.nsecsElapsed();
            if (count.processed++ == 0)
                count.firstNs = now;
            count.lastNs = now;
            if (point != count.last)
                ++count.distinct;
            if (trace) {
                const auto wall = std::chrono::system_clock::now().time_since_epoch();
                std::printf(
                    "at %d %d %lld\n", point.x(), point.y(),
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count()));
                std::fflush(stdout);
            }
            count.last = point;
            idle.start();
        });
        QTimer::singleShot(200, &app, [&] {
            // A pick on the overlay holds no grab, and its window stays hidden.
            const PickTarget* pick = panel->PickWindow();
            const bool overlay = pick->IsPicking() && !pick->isVisible();
            std::printf("%s\n",
                        overlay || Windowing().PointerGrabber() == pick ? "ready" : "no grab");
            std::fflush(stdout);
        });
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    const int result = app.exec();

    const double seconds = static_cast<double>(count.lastNs - count.firstNs) / 1e9;
    std::printf("processed %d distinct %d seconds %.3f rate %.0f last %d %d\n", count.processed,
                count.distinct, seconds,
                count.processed > 1 ? (count.processed - 1) / std::max(seconds, 1e-9) : 0.0,
                count.last.x(), count.last.y());
    delete panel;
    return result;
}
