/*
 * Checks how the session's environment values decide the Wayland socket path and whether Qt could
 * connect. A real listening Unix socket inside a temporary folder serves as the runtime folder.
 */
#include "platform/DesktopSession.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

TEST(DesktopSession, WaylandSocketPathFollowsTheRuntimeFolder)
{
    struct Case {
        const char* wayland;
        const char* runtime;
        const char* path;
    } cases[] = {
        {"wayland-1", "/run/user/1000", "/run/user/1000/wayland-1"},
        {"/tmp/sock", "", "/tmp/sock"},
        {"wayland-1", "", ""},
        {"wayland-1", "relative/dir", ""},
        {"", "/run/user/1000", ""},
    };
    // A plain name is joined onto an absolute runtime folder, and an absolute WAYLAND_DISPLAY
    // stands on its own. A missing or relative runtime folder, or an empty name, gives "".
    for (const Case& c : cases)
        EXPECT_EQ(WaylandSocketPath({"", c.wayland, "", c.runtime}), c.path)
            << c.wayland << " in " << c.runtime;
}

// Neither an unset nor an unreachable session lets Qt start; a platform
// that needs no server always does, also as a fallback in a list.
TEST(DesktopSession, ReachableOnlyWhereQtCanConnect)
{
    // mkdtemp rewrites the XXXXXX in place, so `folder` then names the folder it made, which is
    // passed below as the runtime folder.
    char folder[] = "/tmp/huelet-session.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string socketPath = std::string(folder) + "/wayland-7";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 4), 0);

    struct Case {
        const char* qpa;
        const char* wayland;
        const char* display;
        bool reachable;
    } cases[] = {
        {"", "", "", false},
        {"", "wayland-9", ":4711", false},
        {"", "wayland-7", "", true},
        {"wayland", "wayland-7", "", true},
        {"wayland-egl", "wayland-9", "", false},
        {"xcb", "wayland-7", ":4711", false},
        {"offscreen", "", "", true},
        {"xcb;offscreen", "", ":4711", true},
        {"minimal:enable_fonts", "", "", true},
        {";", "", "", false},
    };
    // wayland-7 is the bound socket and wayland-9 does not exist; no X server answers on :4711. In
    // "xcb;offscreen" the offscreen entry rescues the list, while ";" names no platform at all.
    for (const Case& c : cases)
        EXPECT_EQ(DesktopSessionReachable({c.qpa, c.wayland, c.display, folder}), c.reachable)
            << "QT_QPA_PLATFORM=" << c.qpa << " WAYLAND_DISPLAY=" << c.wayland
            << " DISPLAY=" << c.display;
    // rmdir only succeeds on an empty folder, so the socket file has to be removed first.
    close(fd);
    std::remove(socketPath.c_str());
    rmdir(folder);
}
