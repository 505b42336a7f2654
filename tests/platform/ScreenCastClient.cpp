// Watches the desktop portal's screen cast as the zoomer does, for three
// seconds, and says what came: frames a second, and how old each frame was
// when read, from the time its pixels hold (see FakeScreenCastPortal.cpp).
// Exit 0 when the frames came at 5 a second or more, none older than a
// second, 64x48; 1 otherwise.
#include "platform/portal/PortalScreenCast.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec * 1000 + now.tv_nsec / 1000000) & 0xFFFFFF;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<LiveView> view = StartPortalScreenCast();
    std::vector<long> ages;
    qint64 lastKey = 0;
    QSize size;
    bool uniform = true;
    QElapsedTimer watched;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QImage frame = view->Newest();
        if (frame.isNull() || frame.cacheKey() == lastKey)
            return;
        if (!watched.isValid())
            watched.start();
        lastKey = frame.cacheKey();
        size = frame.size();
        const QRgb p = frame.pixel(0, 0);
        uniform = uniform && frame.pixel(frame.width() - 1, frame.height() - 1) == p;
        const long stamp = (long(qRed(p)) << 16) | (qGreen(p) << 8) | qBlue(p);
        ages.push_back((NowMs() - stamp + 0x1000000) & 0xFFFFFF);
    });
    poll.start(2);
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (watched.isValid() && watched.elapsed() >= 3000)
            app.quit();
    });
    finish.start(50);
    app.exec();
    poll.stop();
    finish.stop();
    const std::string problem = view->Problem();
    view.reset();
    QTimer::singleShot(300, &app, &QCoreApplication::quit);  // the session's Close goes out
    app.exec();
    if (ages.empty()) {
        std::printf("no frames: %s\n", problem.c_str());
        return 1;
    }
    std::sort(ages.begin(), ages.end());
    const double fps = ages.size() / 3.0;
    std::printf(
        "%zu frames in 3 s (%.1f a second), %dx%d, age when read: median %ld ms, most %ld ms%s\n",
        ages.size(), fps, size.width(), size.height(), ages[ages.size() / 2], ages.back(),
        uniform ? "" : ", not uniform");
    return fps >= 5 && ages.back() < 1000 && size == QSize(64, 48) && uniform ? 0 : 1;
}
