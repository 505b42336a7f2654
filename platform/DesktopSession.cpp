/*
 * Decides, without Qt, whether a display server can be reached. It reads four environment
 * variables and makes real connections: an X handshake through xcb, or a connect to the Wayland
 * socket. With QT_QPA_PLATFORM unset, either server will do; otherwise each entry of the
 * semicolon-separated list is tried in turn.
 */
#include "platform/DesktopSession.h"

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool XServerReachable(const std::string& display)
{
    // An empty DISPLAY counts as unreachable without trying.
    if (display.empty())
        return false;
    // The connection's handshake alone (Xlib's opening would also read the
    // locale and keyboard tables, which Qt then reads again for itself).
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns a connection in an error state rather than null, and that connection
    // still has to be disconnected.
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool WaylandReachable(const SessionEnvironment& env)
{
    const std::string path = WaylandSocketPath(env);
    sockaddr_un address{};
    // The path plus its terminating zero must fit in sun_path (108 bytes on Linux, so at most 107
    // characters).
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// One entry of QT_QPA_PLATFORM ("xcb", "wayland-egl", "offscreen:size=...").
bool PlatformReachable(std::string_view entry, const SessionEnvironment& env)
{
    // Options after ':' are dropped, so "offscreen:size=..." becomes "offscreen".
    entry = entry.substr(0, entry.find(':'));
    if (entry.empty())
        return false;
    if (entry == "xcb")
        return XServerReachable(env.display);
    // Any entry beginning with "wayland", such as "wayland-egl", needs the compositor.
    if (entry.substr(0, 7) == "wayland")
        return WaylandReachable(env);
    // Every other plugin needs no display server.
    return true;
}

}  // namespace

SessionEnvironment CurrentSessionEnvironment()
{
    return {Env("QT_QPA_PLATFORM"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"), Env("XDG_RUNTIME_DIR")};
}

std::string WaylandSocketPath(const SessionEnvironment& env)
{
    if (env.waylandDisplay.empty())
        return {};
    if (env.waylandDisplay.front() == '/')
        return env.waylandDisplay;
    // A relative runtime directory gives no path.
    if (env.runtimeDir.empty() || env.runtimeDir.front() != '/')
        return {};
    // For example, "/run/user/1000" and "wayland-0" give "/run/user/1000/wayland-0".
    return env.runtimeDir + '/' + env.waylandDisplay;
}

bool DesktopSessionReachable(const SessionEnvironment& env)
{
    if (env.qpaPlatform.empty())
        return XServerReachable(env.display) || WaylandReachable(env);
    // Qt tries the entries of a list in turn.
    std::string_view list = env.qpaPlatform;
    for (;;) {
        // The last entry has no ';', so find gives npos and substr takes the rest. With
        // "wayland;xcb", Wayland is tried first, then X. An empty entry, as after a trailing ';',
        // fails.
        const std::size_t end = list.find(';');
        if (PlatformReachable(list.substr(0, end), env))
            return true;
        if (end == std::string_view::npos)
            return false;
        list.remove_prefix(end + 1);
    }
}

bool CheckDesktopSession(const char* command)
{
    if (DesktopSessionReachable(CurrentSessionEnvironment()))
        return true;
    std::fprintf(stderr, "%s needs a desktop session (X11 or Wayland); none can be reached\n",
                 command);
    return false;
}
