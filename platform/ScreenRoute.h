#pragma once
// Which implementations serve this session. The screen is read through
// Wayland when Qt runs on Wayland, and also when Qt runs on XWayland inside
// a Wayland session (X11 reads of native Wayland windows come back black
// there); through X11 otherwise. The window system is the one Qt runs on.
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"

#include <memory>

// Asked once a QGuiApplication exists (it names Qt's platform).
bool WaylandScreenRoute();
// The screen of this session.
std::unique_ptr<ScreenAccess> MakeSessionScreen();
// The window system of this session (once a QGuiApplication exists).
std::unique_ptr<WindowSystem> MakeSessionWindowSystem();
