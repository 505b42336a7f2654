/*
 * Maps positions in the window to device pixels, either through one scale or through a
 * ScreenLayout offset by the window's logical origin. The layout route is used whenever a layout
 * with at least one monitor was given.
 */
#include "platform/DesktopWindowMap.h"

#include <cmath>

namespace {

// The small nudge makes a result such as 2.9999999, left over from rounding, count as 3; negative
// values still floor downward, so -0.5 becomes -1.
int Floor(double v) { return static_cast<int>(std::floor(v + 1e-6)); }

}  // namespace

// A zero, negative, NaN or infinite scale falls back to 1.
DesktopWindowMap::DesktopWindowMap(double scale)
    : m_scale(scale > 0.0 && std::isfinite(scale) ? scale : 1.0)
{}

DesktopWindowMap::DesktopWindowMap(ScreenLayout layout, QPoint logicalOrigin)
    : m_layout(std::move(layout)), m_origin(logicalOrigin)
{
    // A layout without monitors is dropped, so the map uses the single scale, which stays 1.
    if (m_layout->Monitors().empty())
        m_layout.reset();
}

QPoint DesktopWindowMap::ToDevice(QPointF local) const
{
    if (m_layout)
        return m_layout->ToDevice(local + QPointF(m_origin));
    return {Floor(local.x() * m_scale), Floor(local.y() * m_scale)};
}

QPoint DesktopWindowMap::ToLocal(QPoint device) const
{
    // For example, at scale 2 the device pixel (101, 50) gives (50.5, 25), which floors to (50,
    // 25).
    const QPointF logical = m_layout ? m_layout->ToLogical(device) - QPointF(m_origin)
                                     : QPointF(device.x() / m_scale, device.y() / m_scale);
    return {Floor(logical.x()), Floor(logical.y())};
}

double DesktopWindowMap::ScaleAt(QPoint device) const
{
    return m_layout ? m_layout->ScaleAt(device) : m_scale;
}

std::vector<DesktopWindowMap::Piece> DesktopWindowMap::Pieces(const QRect& desktop) const
{
    // With one scale there is a single piece: the whole desktop rect divided by the scale.
    if (!m_layout)
        return {{QRectF(desktop.x() / m_scale, desktop.y() / m_scale, desktop.width() / m_scale,
                        desktop.height() / m_scale),
                 desktop}};
    std::vector<Piece> pieces;
    for (const MonitorInfo& m : m_layout->Monitors()) {
        // Monitors that miss the desktop are skipped. A kept piece holds the monitor's whole
        // device rect, not only the overlap.
        const QRect device = m.device & desktop;
        if (!device.isEmpty())
            pieces.push_back(
                {ScreenLayout::LogicalRect(m).translated(-QPointF(m_origin)), m.device});
    }
    return pieces;
}
