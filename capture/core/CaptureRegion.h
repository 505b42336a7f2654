#pragma once
// The arithmetic of the region capture: the two corner handles, the region
// between their centres, and what a hovered handle magnifies. Centres and
// regions are device pixels of the frozen desktop; handle sizes are logical.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace capture_region {

inline constexpr int kHandleSize = 12;
inline constexpr int kMagnifierSize = 64;
inline constexpr int kMagnification = 4;
inline constexpr int kFirstHalf = 150;  // the first region is 300 x 300
inline constexpr int kCrosshairArm = 25;

// Top-left corner of a square handle of `size` centred on `centre`.
inline QPoint HandleTopLeft(QPoint centre, int size) { return centre - QPoint(size / 2, size / 2); }
// Midpoint of a handle's rectangle, as a corner point of the region.
inline QPoint HandleCentre(const QRect& handle)
{
    return {handle.x() + handle.width() / 2, handle.y() + handle.height() / 2};
}

// The rectangle spanned by the two centres, whichever way round they lie;
// right and bottom are exclusive, so centres on one row span nothing.
inline QRect RegionBetween(QPoint a, QPoint b)
{
    const int left = a.x() < b.x() ? a.x() : b.x();
    const int top = a.y() < b.y() ? a.y() : b.y();
    const int right = a.x() < b.x() ? b.x() : a.x();
    const int bottom = a.y() < b.y() ? b.y() : a.y();
    return {left, top, right - left, bottom - top};
}

// Left and top inclusive, right and bottom exclusive; an empty region holds nothing.
inline bool RegionContains(const QRect& region, QPoint point)
{
    return point.x() >= region.x() && point.y() >= region.y() &&
           point.x() < region.x() + region.width() && point.y() < region.y() + region.height();
}

// Where the two handles start: a square of 2 * `half` round the middle of
// `monitor` (300 x 300), made smaller where it would not fit: the region and
// the handles round its corners (`margin` pixels from a centre to a handle's
// edge) stay inside the monitor, so a large scale captures no rows beyond it.
struct FirstCentres {
    QPoint leftTop;
    QPoint rightBottom;
};
inline FirstCentres FirstRegionCentres(const QRect& monitor, int half = kFirstHalf, int margin = 0)
{
    const QPoint c(monitor.x() + monitor.width() / 2, monitor.y() + monitor.height() / 2);
    // From the middle to the first and last pixel rows and columns of the monitor.
    const int room = std::min({c.x() - monitor.x(), monitor.x() + monitor.width() - c.x(),
                               c.y() - monitor.y(), monitor.y() + monitor.height() - c.y()});
    half = std::max(0, std::min(half, room - margin));
    return {c - QPoint(half, half), c + QPoint(half, half)};
}

// The part of the frozen screen a magnifier of `size` around `centre` shows,
// four times enlarged.
inline QRect MagnifierSource(QPoint centre, QSize size)
{
    const int mx = size.width() / 2, my = size.height() / 2;
    return {centre.x() - mx / kMagnification, centre.y() - my / kMagnification,
            size.width() / kMagnification, size.height() / kMagnification};
}

}  // namespace capture_region
