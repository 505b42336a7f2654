// Window places on X11: the stacking order of the root window's children.
#include "platform/X11Screen.h"

#include "platform/X11Support.h"

namespace {
// Whether `window` or a window inside it (a frame holds the client one or two
// levels down) is to be looked through.
bool IsIgnored(Display* display, Window window, const QList<WId>& ignore, int depth)
{
    if (ignore.contains(static_cast<WId>(window)))
        return true;
    if (depth == 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i)
        found = IsIgnored(display, children[i], ignore, depth - 1);
    if (children)
        XFree(children);
    return found;
}
}  // namespace

std::optional<TopLevelWindow> X11Screen::WindowAt(QPoint point, const QList<WId>& ignore)
{
    Display* display = x11::HelperDisplay();
    if (!display)
        return std::nullopt;
    // Windows may vanish while we walk them; their errors must not end us.
    x11::ErrorTrap trap(display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<TopLevelWindow> found;
    // Children come bottom to top in stacking order.
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable ||
            a.c_class == InputOnly)
            continue;
        const QRect rect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
        if (rect.contains(point) && !IsIgnored(display, children[i], ignore, 2))
            found = TopLevelWindow{static_cast<WId>(children[i]), rect};
    }
    if (children)
        XFree(children);
    return found;
}
