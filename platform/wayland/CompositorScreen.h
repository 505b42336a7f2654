#pragma once
// What the screens of a Wayland session share, the live screen copies
// (WaylandScreen) and the portal's frozen picture (PortalScreen) alike:
// only the compositor knows where windows and the pointer are, and it tells
// them in its layout's pixels, which are mapped here onto the device pixels
// the program works in.
#include "platform/ScreenAccess.h"

class CompositorScreen : public ScreenAccess {
public:
    // From the compositor where it tells (sway, Hyprland); our own windows
    // are known by our process there, not by `ignore`.
    std::optional<TopLevelWindow> WindowAt(QPoint point, const QList<WId>& ignore) override;
    std::string WindowPlacesProblem() const override;
    // Where the compositor tells it (Hyprland); elsewhere no program may know.
    bool TellsPointer() override;
    QPoint PointerPosition() override;
    // Qt's windows on Wayland are in the compositor's layout pixels.
    bool LayoutPixelWindows() const override;

protected:
    // The outputs with their device pixels per layout pixel as scales.
    virtual ScreenLayout DeviceLayout() = 0;
};
