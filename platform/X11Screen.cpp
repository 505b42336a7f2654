/*
 * Reads and marks the live X11 screen over a connection of its own. The constructor opens it and
 * records the default screen's root, visual, depth and size; Impl holds that state, a
 * shared-memory segment reused across grabs and a cached monitor layout. Grab reads through
 * Impl::Read, which tries the segment and falls back to XGetImage, then paints gaps between
 * monitors black. Pixel reads one pixel with plain XGetImage. InvertOutline draws with a GXinvert
 * GC made on first use. Every public call first checks for a display, so a failed open gives a
 * screen of size 0 whose reads are black.
 */
#include "platform/X11Screen.h"

#include <algorithm>

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/QtScreens.h"
#include "platform/X11Support.h"

struct X11Screen::Impl {
    Display* display = nullptr;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    QSize size{0, 0};
    // Created by the first InvertOutline and freed with the connection in ~Impl.
    GC invertGc = nullptr;

    // Set from XShmQueryExtension at open. Cleared for good when a segment cannot be made or
    // attached, or by DisableSharedMemory.
    bool useShm = false;
    XShmSegmentInfo segment{};
    // Bytes of the attached segment. 0 means none is attached, which DropSegment and EnsureSegment
    // both test.
    std::size_t segmentSize = 0;

    // This screen's monitors, asked for again when Qt's screens change.
    std::vector<double> monitorsSignature;
    ScreenLayout layout;
    // False until the first Layout call, so that call builds the layout whatever the signature is.
    bool layoutKnown = false;
    const ScreenLayout& Layout(X11Screen* screen);

    ~Impl();
    bool EnsureSegment(std::size_t bytes);
    void DropSegment();
    // The screen area `part` (inside the screen) as an XImage; null on failure.
    // `shared` tells how to release it.
    XImage* Read(const QRect& part, bool& shared);
};

const ScreenLayout& X11Screen::Impl::Layout(X11Screen* screen)
{
    // The layout is rebuilt only when the signature of Qt's screens differs from the one it was
    // built with, so repeated Pixel and Grab calls reuse it.
    std::vector<double> signature = QtScreensSignature();
    if (!layoutKnown || signature != monitorsSignature) {
        layout = ScreenLayout(screen->Monitors(), QRect(QPoint(0, 0), size));
        monitorsSignature = std::move(signature);
        layoutKnown = true;
    }
    return layout;
}

X11Screen::Impl::~Impl()
{
    // A failed open left nothing to release.
    if (!display)
        return;
    DropSegment();
    if (invertGc)
        XFreeGC(display, invertGc);
    XCloseDisplay(display);
}

void X11Screen::Impl::DropSegment()
{
    if (segmentSize == 0)
        return;
    XShmDetach(display, &segment);
    // The sync makes the server handle the detach before our own mapping is removed.
    XSync(display, False);
    shmdt(segment.shmaddr);
    segment = {};
    segmentSize = 0;
}

// One segment serves every grab; it only grows, so a magnifier reading the
// same small area each frame never allocates.
bool X11Screen::Impl::EnsureSegment(std::size_t bytes)
{
    // Example: a 100x100 grab at 4 bytes a pixel needs 40000 bytes. A later 50x50 read reuses that
    // segment, while a 200x200 one drops it and makes one of 160000 bytes.
    if (bytes <= segmentSize)
        return true;
    // The old segment goes first, so any failure below leaves none attached and segmentSize at 0.
    DropSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    segment.shmid = id;
    segment.shmaddr = static_cast<char*>(address);
    segment.readOnly = False;
    // The trap turns a refused attach into an error code instead of ending the process. Finish
    // syncs, so the server's answer is known before `attached` is set.
    x11::ErrorTrap trap(display);
    const bool attached = XShmAttach(display, &segment) && trap.Finish() == 0;
    // Marked for removal now, so the segment goes away with the process even
    // after a crash; the server's attachment keeps it alive until then.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        // The segment is already marked for removal, so undoing our mapping frees it.
        shmdt(address);
        segment = {};
        return false;
    }
    segmentSize = bytes;
    return true;
}

XImage* X11Screen::Impl::Read(const QRect& part, bool& shared)
{
    const auto w = static_cast<unsigned>(part.width());
    const auto h = static_cast<unsigned>(part.height());
    if (useShm) {
        XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap,
                                        nullptr, &segment, w, h);
        if (image) {
            const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * h;
            if (EnsureSegment(bytes)) {
                image->data = segment.shmaddr;
                image->obdata = reinterpret_cast<char*>(&segment);
                if (XShmGetImage(display, root, image, part.x(), part.y(), AllPlanes)) {
                    shared = true;
                    return image;
                }
            } else {
                // Only a segment that cannot be made turns shared memory off. A failed
                // XShmGetImage falls back to XGetImage for this read alone.
                useShm = false;  // this server cannot share memory with us
            }
            // Clearing the data pointer makes XDestroyImage free the header and leave the segment
            // alone.
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
    // With shared false, the caller's XDestroyImage frees the pixels as well.
    shared = false;
    return XGetImage(display, root, part.x(), part.y(), w, h, AllPlanes, ZPixmap);
}

X11Screen::X11Screen(const char* displayName) : d(std::make_unique<Impl>())
{
    d->display = XOpenDisplay(displayName);
    if (!d->display)
        return;
    const int screen = DefaultScreen(d->display);
    d->root = RootWindow(d->display, screen);
    d->visual = DefaultVisual(d->display, screen);
    d->depth = DefaultDepth(d->display, screen);
    d->size = QSize(DisplayWidth(d->display, screen), DisplayHeight(d->display, screen));
    d->useShm = XShmQueryExtension(d->display);
}

X11Screen::~X11Screen() = default;

bool X11Screen::IsOpen() const { return d->display != nullptr; }

bool X11Screen::UsesSharedMemory() const { return d->display && d->useShm; }

void X11Screen::DisableSharedMemory()
{
    if (!d->display)
        return;
    // The segment is released now rather than kept for grabs that will no longer use it.
    d->DropSegment();
    d->useShm = false;
}

QSize X11Screen::Size() { return d->size; }

std::vector<MonitorInfo> X11Screen::Monitors()
{
    std::vector<MonitorInfo> monitors;
    if (!d->display)
        return monitors;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (XRRQueryExtension(d->display, &eventBase, &errorBase) &&
        XRRQueryVersion(d->display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        XRRMonitorInfo* list = XRRGetMonitors(d->display, d->root, True, &count);
        for (int k = 0; list && k < count; ++k) {
            const XRRMonitorInfo& m = list[k];
            char* name = m.name ? XGetAtomName(d->display, m.name) : nullptr;
            monitors.push_back(
                {name ? name : "", QRect(m.x, m.y, m.width, m.height), 1.0, m.primary != 0});
            if (name)
                XFree(name);
        }
        if (list)
            XRRFreeMonitors(list);
    }
    if (monitors.empty())
        monitors.push_back({"default", QRect(QPoint(0, 0), d->size), 1.0, true});
    return monitors;
}

QPoint X11Screen::PointerPosition()
{
    if (!d->display)
        return {};
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d->display, d->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                       &mask))
        return {};
    return {rootX, rootY};
}

bool X11Screen::MovePointer(QPoint point)
{
    if (!d->display)
        return false;
    // Warps to an absolute root position. XFlush sends the request at once without waiting for an
    // answer.
    XWarpPointer(d->display, 0, d->root, 0, 0, 0, 0, point.x(), point.y());
    XFlush(d->display);
    return true;
}

Color X11Screen::Pixel(int x, int y)
{
    // Outside the screen, or without a display, the result is 0.
    if (!d->display || !QRect(QPoint(0, 0), d->size).contains(x, y))
        return 0;
    // When the layout has monitors and AtDevice finds nothing at the point, the pixel reads 0.
    if (!d->Layout(this).AtDevice(QPoint(x, y)) && !d->Layout(this).Monitors().empty())
        return 0;  // a gap between monitors shows nothing
    XImage* image = XGetImage(d->display, d->root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    // ToRgb32 converts through the visual's masks, so any depth comes out with 8 bits per channel.
    const std::uint32_t rgb = x11::ToRgb32(image, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QImage X11Screen::Grab(const QRect& rect)
{
    // The result always has the requested size. Whatever is not read stays opaque black from the
    // fill.
    QImage out(rect.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(0xFF000000u);
    // Example: rect (-10,0,20,20) on a 1920x1080 screen reads part (0,0,10,20) and copies it to
    // (10,0) in `out`.
    const QRect part = rect & QRect(QPoint(0, 0), d->size);
    if (!d->display || part.isEmpty())
        return out;
    bool shared = false;
    XImage* image = d->Read(part, shared);
    if (!image)
        return out;
    x11::CopyInto(out, part.topLeft() - rect.topLeft(), image);
    if (shared)
        image->data = nullptr;  // the segment stays for the next grab
    XDestroyImage(image);
    // What no monitor shows reads black, as outside the screen.
    for (const QRect& gap : d->Layout(this).GapsIn(part)) {
        // Gaps are in screen coordinates, so they are shifted by rect's origin into `out`.
        const QRect local = gap.translated(-rect.topLeft());
        for (int y = local.top(); y <= local.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(out.scanLine(y)) + local.left(), local.width(),
                        0xFF000000u);
    }
    return out;
}

void X11Screen::InvertOutline(const QRect& rect, int width)
{
    // normalized() accepts a rect given with a negative width or height.
    const QRect r = rect.normalized();
    if (!d->display || width <= 0 || r.isEmpty())
        return;
    if (!d->invertGc) {
        XGCValues values{};
        values.function = GXinvert;
        values.plane_mask = AllPlanes;
        // IncludeInferiors makes drawing on the root show over its child windows instead of being
        // clipped by them.
        values.subwindow_mode = IncludeInferiors;
        d->invertGc =
            XCreateGC(d->display, d->root, GCFunction | GCPlaneMask | GCSubwindowMode, &values);
    }
    // Four bands that never overlap: a pixel inverted twice would not change.
    const int top = r.top(), bottom = r.bottom(), left = r.left(), right = r.right();
    // Example: a 10x10 rect at (0,0) with width 3 gives top rows 0-2, bottom rows 7-9, and left
    // columns 0-2 and right 7-9 over rows 3-6. With width 6 the top takes rows 0-5 and the bottom
    // starts at 6, so the side bands come out empty.
    const int topEnd = std::min(top + width - 1, bottom);
    const int bottomStart = std::max(bottom - width + 1, topEnd + 1);
    const int leftEnd = std::min(left + width - 1, right);
    const int rightStart = std::max(right - width + 1, leftEnd + 1);
    const QRect bands[] = {
        QRect(QPoint(left, top), QPoint(right, topEnd)),
        QRect(QPoint(left, bottomStart), QPoint(right, bottom)),
        QRect(QPoint(left, topEnd + 1), QPoint(leftEnd, bottomStart - 1)),
        QRect(QPoint(rightStart, topEnd + 1), QPoint(right, bottomStart - 1)),
    };
    XRectangle xr[4];
    int count = 0;
    for (const QRect& band : bands) {
        if (band.isEmpty())
            continue;
        xr[count++] = {static_cast<short>(band.x()), static_cast<short>(band.y()),
                       static_cast<unsigned short>(band.width()),
                       static_cast<unsigned short>(band.height())};
    }
    // Only non-empty bands are sent. Nothing is flushed here; Flush waits for the drawing.
    if (count)
        XFillRectangles(d->display, d->root, d->invertGc, xr, count);
}

void X11Screen::Flush()
{
    // XSync returns once the server has handled every request sent so far, so outlines already
    // drawn are on screen.
    if (d->display)
        XSync(d->display, False);
}
