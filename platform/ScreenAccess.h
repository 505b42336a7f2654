#pragma once
#include "base/Color.h"

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

// The live screen as the rest of the program sees it: pixel reads, rectangle
// grabs and the inverting outline. X11Screen and WaylandScreen talk to the
// display; FakeScreen serves tests from an in-memory picture.
class ScreenAccess {
public:
    virtual ~ScreenAccess() = default;

    virtual QSize Size() = 0;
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
};

// Process-wide screen: the one of this session (ScreenRoute.h) unless a test
// installed another.
ScreenAccess& Screen();
// Installs `screen` as the process-wide screen (tests, or start-up); returns the old one.
std::unique_ptr<ScreenAccess> InstallScreen(std::unique_ptr<ScreenAccess> screen);

// Flushes the display, then blocks the calling (UI) thread for `ms` milliseconds.
void Pause(int ms);
