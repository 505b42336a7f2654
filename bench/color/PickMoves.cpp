// Mouse moves per second end to end on a real display: xdotool moves the
// pointer while the pick window holds the grab; every move reaches the
// panel's OnPickPoint. Prints moves received, seconds and moves per second.
#include "color/ColorPickPanel.h"
#include "color/PickTarget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int moves = argc > 1 ? std::atoi(argv[1]) : 2000;
    QWidget window;
    window.resize(235, 290);
    auto* panel = new CColorPickPanel(nullptr, &window);
    window.show();
    panel->OnPick();
    int received = 0;
    QElapsedTimer timer;
    qint64 lastNs = 0;
    QObject::connect(panel->PickTarget(), &CPickTarget::pickPoint, [&](QPoint) {
        if (received++ == 0)
            timer.start();
        lastNs = timer.nsecsElapsed();
    });
    QStringList args;
    for (int i = 0; i < moves; ++i)
        args << "mousemove" << QString::number(100 + i % 1000) << QString::number(100 + (i / 1000) * 7);
    QProcess xdotool;
    QTimer::singleShot(500, [&] { xdotool.start(QStringLiteral("xdotool"), args); });
    QObject::connect(&xdotool, &QProcess::finished, [&] {
        // Let the last queued moves arrive.
        QTimer::singleShot(300, [&] { app.quit(); });
    });
    app.exec();
    const double seconds = static_cast<double>(lastNs) / 1e9;
    std::printf("moves received %d of %d in %.3f s: %.0f moves/s\n", received, moves, seconds,
                received / std::max(seconds, 1e-9));
    delete panel;
    return 0;
}
