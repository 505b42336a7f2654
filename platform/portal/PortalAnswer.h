#pragma once
// What a failed screenshot request tells the user: what the portal
// answered, and what usually lies behind that answer on this desktop
// (portals answer most failures with one of two codes and nothing more).
#include <string>
#include <string_view>

struct PortalFailure {
    // The portal's response code (1 cancelled, 2 other), or -1 when no
    // answer came before `waitedMs`.
    int response = -1;
    int waitedMs = 0;
    // XDG_CURRENT_DESKTOP, as the session sets it ("KDE", "GNOME", "sway").
    std::string desktop;
    // The file xdg-desktop-portal-wlr saves every screenshot as, when it
    // belongs to another user (which makes every request fail); else empty.
    std::string foreignFile;
};

// How long the desktop portal waits for the desktop's question whether a
// program may take screenshots (GNOME asks once): the portal's own D-Bus
// call to its backend gives up after 25 s, and answers "failed" then.
inline constexpr int kPortalQuestionMs = 25000;
// An answer slower than this comes after a question to the user.
inline constexpr int kPortalAskingMs = 1500;

// One line: what the portal answered and the likely causes.
std::string DescribePortalFailure(const PortalFailure& failure);

// Whether XDG_CURRENT_DESKTOP names `name` among its colon-separated entries.
bool DesktopIs(std::string_view desktops, std::string_view name);
