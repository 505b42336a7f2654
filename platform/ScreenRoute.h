#pragma once
// Which implementation reads the screen in this session. Wayland when Qt
// runs on Wayland, and also when Qt runs on XWayland inside a Wayland
// session (X11 reads of native Wayland windows come back black there);
// X11 otherwise.
#include "platform/ScreenAccess.h"

#include <memory>
#include <string>

// Asked once a QGuiApplication exists (it names Qt's platform).
bool WaylandScreenRoute();
// The screen of this session.
std::unique_ptr<ScreenAccess> MakeSessionScreen();
// Why the process-wide screen cannot be read, in one line; empty when it can
// (or when nothing better than "no screen" is known).
std::string ScreenProblem();
