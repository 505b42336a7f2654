#include "platform/ScreenAccess.h"

#include "platform/ScreenRoute.h"
#include "platform/WindowSystem.h"

#include <QWidget>

#include <chrono>
#include <thread>

namespace {
std::unique_ptr<ScreenAccess>& Current()
{
    static std::unique_ptr<ScreenAccess> screen;
    return screen;
}
}  // namespace

ScreenAccess& Screen()
{
    auto& screen = Current();
    if (!screen)
        screen = MakeSessionScreen();
    return *screen;
}

unsigned ScreenInstallCount(bool count)
{
    static unsigned installs = 0;
    return count ? ++installs : installs;
}

std::unique_ptr<ScreenAccess> InstallScreen(std::unique_ptr<ScreenAccess> screen)
{
    ScreenInstallCount(true);
    std::swap(Current(), screen);
    return screen;
}

void ScreenAccess::PlaceOverDesktop(QWidget& window, const QRect& logical)
{
    window.setGeometry(logical);
}

void Pause(int ms)
{
    // Windows just hidden or moved through Qt must reach the display before
    // the wait, or a grab after it would still see them.
    Windowing().SendQueued();
    Screen().Flush();
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
