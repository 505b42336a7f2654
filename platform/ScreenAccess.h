#pragma once
#include "base/Color.h"
#include "platform/DesktopPointerPick.h"
#include "platform/ScreenLayout.h"
#include "platform/TopLevelWindow.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// The live screen as the rest of the program sees it: pixel reads, rectangle
// grabs and the inverting outline, all in device pixels of the desktop.
// X11Screen, WaylandScreen and PortalScreen talk to the display; FakeScreen
// serves tests from an in-memory picture. The defaults need no display: a
// screen tells what it can do by overriding them, and the program asks these
// questions rather than which platform it runs on. What happens to windows
// of ours (activation, the pointer grab) is WindowSystem.h's.
class ScreenAccess {
public:
    virtual ~ScreenAccess() = default;

    // The whole desktop (every monitor) from (0, 0).
    virtual QSize Size() = 0;
    // The monitors, their names and which is primary; scales are left at 1
    // (CurrentScreenLayout() adds Qt's). By default one monitor covering Size().
    virtual std::vector<MonitorInfo> Monitors();
    // Where the pointer is. By default Qt's cursor position, which at a
    // scale above 1 can miss by a pixel.
    virtual QPoint PointerPosition();
    // Whether PointerPosition() follows the pointer over the whole desktop:
    // on X11, and on Wayland only where the compositor tells it. Where it
    // does not, what follows the pointer (the zoomer) is aimed by the user
    // through MakePointerPick instead.
    virtual bool TellsPointer() { return true; }
    // Moves the pointer to this device pixel where the session lets a
    // program do so (X11); false where it does not.
    virtual bool MovePointer(QPoint) { return false; }
    // Where reads are still pictures rather than the live screen (the
    // desktop portal), one line saying so for a live view; empty elsewhere.
    virtual std::string StillPictureNote() const { return {}; }
    // Whether a live view is wanted (the zoomer, while open), where reads are
    // still pictures unless the desktop streams the screen; nothing elsewhere.
    virtual void WantLiveView(bool) {}
    // Colour of one screen pixel; 0 (black) outside the screen.
    virtual Color Pixel(int x, int y) = 0;
    // Copy of `rect` in screen coordinates, Format_RGB32, exactly rect.size();
    // parts outside the screen are black.
    virtual QImage Grab(const QRect& rect) = 0;
    // Draws the outline of `rect` (pen `width` pixels wide, inside the
    // rectangle) inverting what is under it, so drawing it again restores
    // the screen.
    virtual void InvertOutline(const QRect& rect, int width) = 0;
    // Sends pending drawing to the display.
    virtual void Flush() = 0;
    // Why this screen cannot be read, in one line; empty when it can (or
    // when nothing better than "no screen" is known).
    virtual std::string Problem() const { return {}; }
    // Where windows of ours cannot follow the pointer over the whole desktop
    // (Wayland), an overlay that can; nullptr where they can (X11, tests).
    virtual std::unique_ptr<DesktopPointerPick> MakePointerPick() { return nullptr; }
    // The top-level window at `point`, frame included, looking through our
    // own windows (`ignore` holds their ids where the desktop knows windows
    // by id). Nothing when only the desktop is there, or when the desktop
    // does not tell where windows are (WindowPlacesProblem() says so then).
    // By default nothing: a desktop without windows.
    virtual std::optional<TopLevelWindow> WindowAt(QPoint, const QList<WId>&)
    {
        return std::nullopt;
    }
    // Why this desktop tells no window places, in one line; empty when it does.
    virtual std::string WindowPlacesProblem() const { return {}; }
    // Places a window of ours so that it covers the whole desktop, `logical`
    // being the desktop in Qt's logical pixels. By default its geometry;
    // where programs may not place their windows (Wayland), it asks to be
    // shown full screen.
    virtual void PlaceOverDesktop(QWidget& window, const QRect& logical);
    // Whether a window of ours is in the compositor's layout pixels, each
    // output showing its part at its own scale (Qt on Wayland), rather than
    // one surface at one scale (X11): DesktopWindowMap.h maps either.
    virtual bool LayoutPixelWindows() const { return false; }
};

// Process-wide screen: the one of this session (ScreenRoute.h) unless a test
// installed another.
ScreenAccess& Screen();
// Installs `screen` as the process-wide screen (tests, or start-up); returns the old one.
std::unique_ptr<ScreenAccess> InstallScreen(std::unique_ptr<ScreenAccess> screen);
// How many screens were installed (`count`: one more now), so that what is
// kept per screen is not taken for a new screen at the old one's address.
unsigned ScreenInstallCount(bool count = false);

// The monitors with the scale Qt uses on each, as they are now.
ScreenLayout CurrentScreenLayout();
// The device pixel under a Qt global position (mouse events, QCursor::pos()).
// Qt hands mouse positions over in whole logical pixels, so above scale 1 the
// mapped point can miss by up to the scale; the pointer's own position is
// taken instead while it lies that close (the pointer has not moved on).
QPoint DevicePoint(QPointF global);
// The same correction for a point already mapped onto device pixels at `scale`.
QPoint NearPointer(QPoint device, double scale);

// Flushes the display, then blocks the calling (UI) thread for `ms` milliseconds.
void Pause(int ms);
