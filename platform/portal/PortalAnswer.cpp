/*
 * Turns a failed portal screenshot request into one line for the user. DescribePortalFailure
 * tries, in order, no answer, a foreign file of xdg-desktop-portal-wlr, a timed-out desktop
 * question, a wlroots desktop, the kCauses table, and finally the bare code; DesktopIs does the
 * case-insensitive matching of XDG_CURRENT_DESKTOP entries.
 */
#include "platform/portal/PortalAnswer.h"

#include <algorithm>
#include <cctype>

namespace {

struct DesktopCauses {
    std::string_view desktop;  // an entry of XDG_CURRENT_DESKTOP
    int response;
    std::string_view causes;
};

// What lies behind each answer where it is known; the first match counts.
constexpr DesktopCauses kCauses[] = {
    {"KDE", 1,
     "KDE's portal answers so for every failure: ~/Pictures is missing or not writable, KWin "
     "composites "
     "without OpenGL (no screenshot effect), or the screenshot was refused"},
    {"KDE", 2, "the screenshot backend (xdg-desktop-portal-kde) failed"},
    {"GNOME", 1,
     "the desktop refused screenshots to Huelet (its answer is kept in the portal's permission "
     "store)"},
    {"GNOME", 2, "the desktop's screenshot failed, or xdg-desktop-portal-gnome is missing"},
    {"", 1, "the screenshot was not allowed"},
    {"", 2, "the portal's backend for this desktop failed, or none is installed"},
};

// Desktops served by xdg-desktop-portal-wlr.
constexpr std::string_view kWlroots[] = {"sway",  "wlroots", "Hyprland",
                                         "river", "Wayfire", "labwc"};

// An empty name matches any desktop, even an empty XDG_CURRENT_DESKTOP, which makes the last two
// entries of kCauses catch-alls.
bool Matches(std::string_view desktops, std::string_view name)
{
    return name.empty() || DesktopIs(desktops, name);
}

}  // namespace

bool DesktopIs(std::string_view desktops, std::string_view name)
{
    while (!desktops.empty()) {
        // For "ubuntu:GNOME" and "gnome": "ubuntu" fails on length, the prefix drops seven
        // characters, and "GNOME" matches ignoring ASCII case; the min keeps the last entry from
        // running past the end.
        const std::size_t end = std::min(desktops.find(':'), desktops.size());
        const std::string_view entry = desktops.substr(0, end);
        if (entry.size() == name.size() &&
            std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
        desktops.remove_prefix(std::min(end + 1, desktops.size()));
    }
    return false;
}

std::string DescribePortalFailure(const PortalFailure& failure)
{
    // Rounded to the nearest second: 24600 ms gives "25 s", and 1499 ms gives "1 s".
    const std::string seconds = std::to_string((failure.waitedMs + 500) / 1000) + " s";
    if (failure.response < 0)
        return "the desktop portal did not answer the screenshot request in " + seconds;
    const std::string answered = failure.response == 1
                                     ? "the desktop portal answered \"cancelled\" to the screenshot"
                                     : "the desktop portal answered that the screenshot failed";
    // A foreign file fails every request, so it is named before any cause based on the code; the
    // check after it takes a 2 after at least 24000 ms as the timed-out question.
    if (!failure.foreignFile.empty())
        return answered + ": xdg-desktop-portal-wlr saves every screenshot as " +
               failure.foreignFile +
               ", which belongs to another user (removing it lets screenshots through)";
    // The portal gives up on the desktop's question after a while, and says
    // no more than that it failed.
    if (failure.response == 2 && failure.waitedMs >= kPortalQuestionMs - 1000)
        return answered + " after " + seconds +
               ": the desktop asked whether Huelet may take screenshots and had no answer in time";
    for (const std::string_view wlr : kWlroots)
        if (failure.response == 2 && DesktopIs(failure.desktop, wlr))
            return answered +
                   ": xdg-desktop-portal-wlr could not run grim or save its picture in /tmp";
    // The first match wins, so the desktop entries must stay before the catch-alls.
    for (const DesktopCauses& c : kCauses)
        if (c.response == failure.response && Matches(failure.desktop, c.desktop))
            return answered + ": " + std::string(c.causes);
    // Reached only by codes other than 1 and 2.
    return answered + " (response " + std::to_string(failure.response) + ")";
}
