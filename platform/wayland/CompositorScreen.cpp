/*
 * Answers window and pointer questions for a Wayland screen from the compositor helpers. It hands
 * them the subclass's DeviceLayout or maps their answers through it, and it falls back to
 * ScreenAccess's own pointer answer when the compositor gives none.
 */
#include "platform/wayland/CompositorScreen.h"

#include "platform/wayland/WindowPlaces.h"

#include <QGuiApplication>

std::optional<TopLevelWindow> CompositorScreen::WindowAt(QPoint point, const QList<WId>&)
{
    return compositor::WindowAt(point, DeviceLayout());
}

std::string CompositorScreen::WindowPlacesProblem() const
{
    return compositor::WindowPlacesProblem();
}

bool CompositorScreen::TellsPointer() { return compositor::PointerPosition().has_value(); }

QPoint CompositorScreen::PointerPosition()
{
    // The compositor's point is in layout pixels; DeviceLayout maps it into the device pixels the
    // rest of the program uses.
    if (const auto layout = compositor::PointerPosition())
        return DeviceLayout().ToDevice(QPointF(*layout));
    return ScreenAccess::PointerPosition();
}

bool CompositorScreen::LayoutPixelWindows() const
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
