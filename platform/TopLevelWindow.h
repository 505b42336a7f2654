#pragma once
#include <QRect>
#include <qwindowdefs.h>

// A top-level window as the user sees it (ScreenAccess::WindowAt): the
// window manager's frame when it has one, with its rectangle in screen
// coordinates, border included.
struct TopLevelWindow {
    WId id = 0;
    QRect rect;
};
