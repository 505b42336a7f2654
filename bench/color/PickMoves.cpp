// Mouse moves per second end to end on a real display: while this program's
// pick window holds the grab, move the pointer from outside (pick_moves.sh
// drives xdotool); every move reaches the panel's OnPickPoint. Prints moves
// received, seconds from the first to the last, and moves per second.
#include "color/ColorPickPanel.h"
#include "color/PickTarget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::atoi(argv[1]) : 2000;
    QWidget window;
    window.resize(235, 290);
    auto* panel = new CColorPickPanel(nullptr, &window);
    window.show();
    // Grab only once the windows are mapped, as a user's press on Pick would.
    QTimer::singleShot(300, &app, [panel] { panel->OnPick(); });
    QCoreApplication::processEvents();
    panel->OnPick();
    panel->PickTarget()->hide();
    int received = 0;
    QElapsedTimer timer;
    qint64 lastNs = 0;
    QObject::connect(panel->PickTarget(), &CPickTarget::pickPoint, &app, [&](QPoint) {
        if (received++ == 0)
            timer.start();
        lastNs = timer.nsecsElapsed();
        if (received == moves)
            app.quit();
    });
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    app.exec();
    const double seconds = static_cast<double>(lastNs) / 1e9;
    std::printf("moves received %d of %d in %.3f s: %.0f moves/s\n", received, moves, seconds,
                received / std::max(seconds, 1e-9));
    delete panel;
    return 0;
}
