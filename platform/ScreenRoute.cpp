/*
 * Chooses the screen reader and the window system for this session from Qt's platform name. The
 * screen is read through X11 unless Qt runs on Wayland, or on xcb with a reachable Wayland
 * compositor; then the Wayland reader is used, or the portal when that reader reports a problem or
 * HUELET_SCREEN asks for it. Window systems follow the platform name alone, with the base
 * WindowSystem for any other platform.
 */
#include "platform/ScreenRoute.h"

#include "platform/DesktopSession.h"
#include "platform/WaylandWindowSystem.h"
#include "platform/X11Screen.h"
#include "platform/X11WindowSystem.h"
#include "platform/portal/PortalScreen.h"
#include "platform/wayland/WaylandScreen.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt's offscreen platform: windows of ours reach no display.
class OffscreenWindowSystem : public WindowSystem {
public:
    bool ShowsWindows() const override { return false; }
};

bool WaylandSessionAround()
{
    // A socket path alone is not enough: the compositor named by the environment must also be
    // reachable.
    const SessionEnvironment env = CurrentSessionEnvironment();
    return !WaylandSocketPath(env).empty() &&
           DesktopSessionReachable({"wayland", env.waylandDisplay, "", env.runtimeDir});
}

}  // namespace

bool WaylandScreenRoute()
{
    const QString platform = QGuiApplication::platformName();
    // A prefix match, so that any platform name beginning with "wayland" counts.
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    return platform == QLatin1String("xcb") && WaylandSessionAround();
}

std::unique_ptr<ScreenAccess> MakeSessionScreen()
{
    if (!WaylandScreenRoute())
        return std::make_unique<X11Screen>();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        std::fprintf(
            stderr,
            "huelet: running on XWayland; the screen is read through the Wayland compositor\n");
    auto wayland = std::make_unique<WaylandScreen>();
    // GNOME, KDE Plasma and the other compositors without screen copies:
    // the desktop portal's frozen picture. HUELET_SCREEN=portal takes this
    // route on any Wayland desktop.
    const char* asked = std::getenv("HUELET_SCREEN");
    // The Wayland screen is built first so its Problem() can decide; with none and no request for
    // the portal, it is kept.
    if (!wayland->Problem().empty() || (asked && std::strcmp(asked, "portal") == 0))
        return std::make_unique<PortalScreen>();
    return wayland;
}

std::unique_ptr<WindowSystem> MakeSessionWindowSystem()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11WindowSystem>();
    if (platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandWindowSystem>();
    if (platform == QLatin1String("offscreen"))
        return std::make_unique<OffscreenWindowSystem>();
    // Any other platform gets the base class's defaults.
    return std::make_unique<WindowSystem>();
}
