#include "platform/X11FullGrab.h"

#include "platform/DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Area& o) const
    {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

struct Monitor {
    std::string name;
    Area area;
    bool primary = false;
};

// As the usual route lists them: RandR 1.5's active monitors, in its order.
std::vector<Monitor> Monitors(Display* display, Window root)
{
    std::vector<Monitor> monitors;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || !(major > 1 || (major == 1 && minor >= 5)))
        return monitors;
    int count = 0;
    XRRMonitorInfo* list = XRRGetMonitors(display, root, True, &count);
    for (int k = 0; list && k < count; ++k) {
        const XRRMonitorInfo& m = list[k];
        char* name = m.name ? XGetAtomName(display, m.name) : nullptr;
        monitors.push_back({name ? name : "", {m.x, m.y, m.width, m.height}, m.primary != 0});
        if (name)
            XFree(name);
    }
    if (list)
        XRRFreeMonitors(list);
    return monitors;
}

// The area `monitor` asks for; width 0 when this route leaves it to the usual one.
Area AreaFor(const char* monitor, const std::vector<Monitor>& monitors, const Area& screen)
{
    if (monitors.empty())
        return monitor && std::strcmp(monitor, "all") != 0 ? Area{} : screen;
    if (!monitor) {
        for (const Monitor& m : monitors)
            if (m.primary)
                return m.area;
        return monitors.front().area;
    }
    if (std::strcmp(monitor, "all") == 0) {
        for (const Monitor& m : monitors)  // one monitor showing all of it: no gaps to paint black
            if (m.area.Contains(screen))
                return screen;
        return {};
    }
    for (const Monitor& m : monitors)
        if (m.name == monitor)
            return m.area;
    return {};
}

// What a picture keeps alive: the display, and the segment its pixels are in.
struct Grabbed {
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    XImage* image = nullptr;  // without a segment: Xlib's own copy

    ~Grabbed()
    {
        if (image)
            XDestroyImage(image);
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (segment.shmaddr)
            shmdt(segment.shmaddr);
        if (display)
            XCloseDisplay(display);
    }
};

bool PlainRgb32(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000u &&
           image->green_mask == 0xFF00u && image->blue_mask == 0xFFu &&
           image->byte_order == LSBFirst;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Reads `area` through a shared segment; false (and nothing kept) when the
// server will not share memory with us or the read fails.
bool ReadShared(Grabbed& g, Window root, Visual* visual, int depth, const Area& area)
{
    if (!XShmQueryExtension(g.display))
        return false;
    XImage* image = XShmCreateImage(g.display, visual, unsigned(depth), ZPixmap, nullptr,
                                    &g.segment, unsigned(area.width), unsigned(area.height));
    if (!image)
        return false;
    g.image = image;
    if (!PlainRgb32(image))
        return false;
    const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(area.height);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    g.segment = {0, id, static_cast<char*>(address), False};
    image->data = g.segment.shmaddr;
    // A server on another machine refuses the segment with an error event.
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    g.attached = XShmAttach(g.display, &g.segment) &&
                 XShmGetImage(g.display, root, image, area.x, area.y, AllPlanes);
    XSync(g.display, False);
    XSetErrorHandler(previous);
    shmctl(id, IPC_RMID, nullptr);  // gone with the last attachment, even after a crash
    return g.attached;
}

}  // namespace

bool PlainX11Session()
{
    const SessionEnvironment env = CurrentSessionEnvironment();
    if (!env.qpaPlatform.empty() && env.qpaPlatform != "xcb")
        return false;
    if (!WaylandSocketPath(env).empty() &&
        DesktopSessionReachable({"wayland", env.waylandDisplay, "", env.runtimeDir}))
        return false;
    return !env.display.empty();
}

Raster GrabX11Monitor(const char* monitor)
{
    auto g = std::make_shared<Grabbed>();
    g->display = XOpenDisplay(nullptr);
    if (!g->display)
        return {};
    const int screen = DefaultScreen(g->display);
    const Window root = RootWindow(g->display, screen);
    const Area whole{0, 0, DisplayWidth(g->display, screen), DisplayHeight(g->display, screen)};
    const Area area = AreaFor(monitor, Monitors(g->display, root), whole);
    if (area.width <= 0 || area.height <= 0 || !whole.Contains(area))
        return {};
    std::size_t stride = 0;
    if (!ReadShared(*g, root, DefaultVisual(g->display, screen), DefaultDepth(g->display, screen),
                    area)) {
        if (g->image) {
            g->image->data = nullptr;  // the segment's, released by Grabbed
            XDestroyImage(g->image);
        }
        g->image = XGetImage(g->display, root, area.x, area.y, unsigned(area.width),
                             unsigned(area.height), AllPlanes, ZPixmap);
        if (!g->image || !PlainRgb32(g->image))
            return {};
        stride = std::size_t(g->image->bytes_per_line);
    } else {
        stride = std::size_t(g->image->bytes_per_line);
        g->image->data = nullptr;  // the pixels stay in the segment; the image header goes
        XDestroyImage(g->image);
        g->image = nullptr;
    }
    const auto* bits =
        reinterpret_cast<const std::uint8_t*>(g->image ? g->image->data : g->segment.shmaddr);
    Raster picture = Raster::View(bits, area.width, area.height, stride, PixelFormat::Rgb32, g);
    // What the toolkit's screen pictures carry, as the usual route writes them: 96 dots per inch.
    picture.SetDotsPerMeter(3780, 3780);
    return picture;
}
