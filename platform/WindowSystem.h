#pragma once
#include <memory>

class QCursor;
class QWidget;

// What the window system does with windows of ours: activation, the pointer
// grab, keeping a window on top, the tray. Chosen once from the platform Qt
// runs on (X11, Wayland, or one that shows nothing), which on XWayland is
// X11 even where the screen is read through the compositor (ScreenRoute.h).
// The defaults are Qt's own requests, which every platform takes.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Shows `window` normally (restoring it from minimised or hidden),
    // raises it and makes it the active window.
    virtual void Activate(QWidget& window);
    // Leaves nothing of a minimise behind once `window` is back: the next
    // time it is shown it comes up normal, however it came back (its own
    // way, or the window manager's).
    virtual void ForgetMinimized(QWidget& window);
    // All mouse input goes to `widget`, shown with `cursor`, until released,
    // wherever the pointer is on the screen (where the session lets a
    // program follow the pointer over other windows: ScreenAccess's
    // MakePointerPick says where it does not).
    virtual void GrabPointer(QWidget& widget, const QCursor& cursor);
    virtual void ReleasePointer();
    // The widget holding the grab, or null.
    virtual QWidget* PointerGrabber() const;
    // Sends what Qt queued for our windows to the display, so a screen read
    // after it no longer sees a window just hidden or moved.
    virtual void SendQueued() {}

    // Whether windows of ours reach a display at all (not on Qt's
    // offscreen platform): picking and capturing need them.
    virtual bool ShowsWindows() const { return true; }
    // Whether a window may ask to stay above the others (where the
    // compositor alone decides the order, it may not).
    virtual bool KeepsOnTop() const { return true; }
    // Whether a tray icon made while no tray is there shows once one comes;
    // where it does not, the icon is made only while a tray is there.
    virtual bool TrayIconWaitsForTray() const { return true; }
    // Whether a tray host would show our icon now, asked at this moment.
    virtual bool TrayHostPresent() const;
};

// Process-wide window system: the one of this session unless a test
// installed another.
WindowSystem& Windowing();
// Installs `windows` as the process-wide window system; returns the old one.
std::unique_ptr<WindowSystem> InstallWindowSystem(std::unique_ptr<WindowSystem> windows);
