#pragma once
// A whole monitor read from a plain X11 session without a toolkit, for
// `capture full -o`: the display opened with Xlib, the monitors asked of
// RandR and the pixels taken in one shared-memory request, so the command
// starts in a few milliseconds instead of the toolkit's tens. It answers
// only the plain case and leaves every other (a Wayland session, a visual
// other than 32-bit RGB, a monitor name it does not know, gaps between
// monitors) to the usual route, which also gives the error messages.
#include "image/Raster.h"

// The session is X11 alone, as the usual route would read it: no reachable
// Wayland compositor, the toolkit asked for no platform other than xcb, and
// the X server answers.
bool PlainX11Session();

// The primary monitor (`monitor` null; the first when none is marked, the
// whole screen without monitors), the monitor of that name, or "all" (the
// whole screen, when the monitors leave no gap), as a Rgb32 picture whose
// fourth bytes are as the server gave them (PNG reads red, green and blue
// alone); null when this route does not answer. The picture holds the
// display and its memory until its last copy goes.
Raster GrabX11Monitor(const char* monitor);
