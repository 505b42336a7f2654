#pragma once
// Which implementation reads the screen in this session. Wayland when Qt
// runs on Wayland, and also when Qt runs on XWayland inside a Wayland
// session (X11 reads of native Wayland windows come back black there);
// X11 otherwise.
#include "platform/ScreenAccess.h"

#include <memory>

// Asked once a QGuiApplication exists (it names Qt's platform).
bool WaylandScreenRoute();
// The screen of this session.
std::unique_ptr<ScreenAccess> MakeSessionScreen();
