#pragma once
#include "platform/WindowSystem.h"

// Qt's windows as a Wayland compositor's surfaces.
class WaylandWindowSystem : public WindowSystem {
public:
    // The compositor decides the order of windows, and no protocol common
    // to compositors lets a program ask to stay on top.
    bool KeepsOnTop() const override { return false; }
    // A tray icon is a StatusNotifierItem here, which Qt makes only while a
    // host is there; one made without it falls back to the X11 tray, which
    // Wayland has not (and Qt warns of a missing signal).
    bool TrayIconWaitsForTray() const override { return false; }
};
