/*
 * Gives the default WindowSystem behaviour through Qt's widget calls and keeps one process-wide
 * instance behind Windowing(). That instance is made for the session once a QGuiApplication
 * exists, or swapped in by InstallWindowSystem.
 */
#include "platform/WindowSystem.h"

#include "platform/ScreenRoute.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

namespace {
std::unique_ptr<WindowSystem>& Current()
{
    static std::unique_ptr<WindowSystem> windows;
    return windows;
}
}  // namespace

void WindowSystem::Activate(QWidget& window)
{
    // Acts on the top-level window holding `window`, since showing normally, raising and
    // activating apply to top-level windows.
    QWidget* top = window.window();
    top->showNormal();
    top->raise();
    top->activateWindow();
}

void WindowSystem::ForgetMinimized(QWidget&) {}

bool WindowSystem::TrayHostPresent() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void WindowSystem::GrabPointer(QWidget& widget, const QCursor& cursor) { widget.grabMouse(cursor); }

void WindowSystem::ReleasePointer()
{
    if (QWidget* owner = QWidget::mouseGrabber())
        owner->releaseMouse();
}

QWidget* WindowSystem::PointerGrabber() const { return QWidget::mouseGrabber(); }

WindowSystem& Windowing()
{
    auto& windows = Current();
    if (windows)
        return *windows;
    // Qt's platform is known only once a QGuiApplication exists.
    if (!qGuiApp) {
        // Before Qt exists a defaults-only object is handed out and nothing is stored, so the
        // first call after the QGuiApplication is made still builds the session's system.
        static WindowSystem beforeQt;
        return beforeQt;
    }
    windows = MakeSessionWindowSystem();
    return *windows;
}

std::unique_ptr<WindowSystem> InstallWindowSystem(std::unique_ptr<WindowSystem> windows)
{
    // Installing an empty pointer clears the slot, so the next Windowing() call builds the
    // session's system again.
    std::swap(Current(), windows);
    return windows;
}
