#pragma once
#include <QList>
#include <QRect>
#include <qwindowdefs.h>

#include <optional>

// A top-level window as the user sees it: the window manager's frame when it
// has one (a direct child of the root window), with its rectangle in screen
// coordinates, border included.
struct TopLevelWindow {
    WId id = 0;
    QRect rect;
};

// The visible top-level window at `point`, topmost first. Windows whose id,
// or whose client window's id, is in `ignore` are looked through (for
// example our own outline or drag windows). Nothing when only the root is there.
std::optional<TopLevelWindow> TopLevelWindowAt(QPoint point, const QList<WId>& ignore = {});
