#pragma once
// Private to platform/: the only header that pulls in Xlib. Include it after
// every Qt header, since Xlib's macros (None, Bool, Status) break Qt's.
#include <QImage>
#include <QPoint>

#include <cstdint>

// Xlib's Screen type would clash with our Screen() function.
#define Screen XlibScreen
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#undef Screen

namespace x11 {

// Collects X errors of the requests made while it lives instead of letting
// the default handler end the process (a window may vanish at any moment).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server to answer everything sent so far; the first error
    // code seen, 0 for none.
    int Finish();

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
    bool m_finished = false;
};

// Qt's own connection when Qt runs on X11, else null.
Display* QtDisplay();

// The notification area's selection on the default screen: its owner is the
// tray host.
Atom TraySelection(Display* display);
// Qt's connection, or failing that one connection of our own opened on first
// use; null without a display.
Display* HelperDisplay();

// One pixel value of `image` as 0xffRRGGBB, whatever the visual's masks are.
std::uint32_t ToRgb32(const XImage* image, unsigned long pixel);
// Copies `image` into `out` at `at` as Format_RGB32.
void CopyInto(QImage& out, QPoint at, XImage* image);

}  // namespace x11
