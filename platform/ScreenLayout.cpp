/*
 * Maps points and rectangles between Qt's logical coordinates and device pixels by finding the
 * monitor a point lies on and scaling its offset from that monitor's corners. AtDevice and
 * AtLogical pick the monitor, falling back to the nearest by squared distance, and the conversions
 * and ScaleAt build on them. GapsIn reports the parts of a rectangle no monitor covers, and
 * DeviceCorners derives device corners from layout-pixel placements. The constructor forces every
 * scale to a positive finite value, so the divisions by scale below never divide by zero.
 */
#include "platform/ScreenLayout.h"

#include <algorithm>
#include <QRegion>

#include <cmath>
#include <limits>

namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

// Squared distance from a point to a rectangle's area (0 inside).
double Distance2(const QRectF& r, QPointF p)
{
    // A point exactly on the far edge gives 0 on that axis, the same as a point inside.
    const double dx = p.x() < r.left()     ? r.left() - p.x()
                      : p.x() >= r.right() ? p.x() - r.right()
                                           : 0.0;
    const double dy = p.y() < r.top()       ? r.top() - p.y()
                      : p.y() >= r.bottom() ? p.y() - r.bottom()
                                            : 0.0;
    return dx * dx + dy * dy;
}

}  // namespace

ScreenLayout::ScreenLayout(std::vector<MonitorInfo> monitors, QRect desktop)
    : m_monitors(std::move(monitors)), m_desktop(desktop)
{
    // Written as !(scale > 0) so that NaN is replaced as well as zero and negatives.
    for (MonitorInfo& m : m_monitors)
        if (!(m.scale > 0.0) || !std::isfinite(m.scale))
            m.scale = 1.0;
}

QRect ScreenLayout::Primary() const
{
    for (const MonitorInfo& m : m_monitors)
        if (m.primary)
            return m.device;
    return m_monitors.empty() ? m_desktop : m_monitors.front().device;
}

const MonitorInfo* ScreenLayout::Find(std::string_view name) const
{
    for (const MonitorInfo& m : m_monitors)
        if (m.name == name)
            return &m;
    return nullptr;
}

const MonitorInfo* ScreenLayout::AtDevice(QPoint device) const
{
    for (const MonitorInfo& m : m_monitors)
        if (m.device.contains(device))
            return &m;
    return nullptr;
}

const MonitorInfo* ScreenLayout::NearestToDevice(QPoint device) const
{
    const MonitorInfo* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const MonitorInfo& m : m_monitors) {
        // The pixel's centre is measured, so pixel (1919, 0) counts as inside a monitor spanning x
        // 0 to 1920 rather than on its edge.
        const double d = Distance2(QRectF(m.device), QPointF(device) + QPointF(0.5, 0.5));
        // The strict comparison gives ties to the monitor listed first.
        if (d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

QRectF ScreenLayout::LogicalRect(const MonitorInfo& monitor)
{
    const QRect& d = monitor.device;
    return {QPointF(monitor.LogicalCorner()),
            QSizeF(d.width() / monitor.scale, d.height() / monitor.scale)};
}

const MonitorInfo* ScreenLayout::AtLogical(QPointF logical) const
{
    // Right and bottom edges belong to the next monitor.
    for (const MonitorInfo& m : m_monitors) {
        const QRectF r = LogicalRect(m);
        if (logical.x() >= r.left() && logical.x() < r.right() && logical.y() >= r.top() &&
            logical.y() < r.bottom())
            return &m;
    }
    // A point in a gap or beyond every monitor goes to the nearest monitor's logical rectangle.
    const MonitorInfo* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const MonitorInfo& m : m_monitors) {
        const double d = Distance2(LogicalRect(m), logical);
        if (d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

QPoint ScreenLayout::ToDevice(QPointF logical) const
{
    const MonitorInfo* m = AtLogical(logical);
    if (!m)
        return {Round(logical.x()), Round(logical.y())};
    const QPointF origin(m->LogicalCorner());
    // Qt divided the distance from the monitor's corner exactly; multiplying
    // back lands within rounding error of the integer device pixel.
    const QPointF d = (logical - origin) * m->scale;
    // E.g. a monitor with device and logical corner (1920, 0) at scale 1.5: logical x 1986.666…
    // gives d about 100, possibly 99.9999999; the epsilon makes the floor 100, so device x is
    // 2020.
    return m->device.topLeft() + QPoint(static_cast<int>(std::floor(d.x() + 1e-6)),
                                        static_cast<int>(std::floor(d.y() + 1e-6)));
}

QPointF ScreenLayout::ToLogical(QPoint device) const
{
    const MonitorInfo* m = AtDevice(device);
    if (!m)
        m = NearestToDevice(device);
    if (!m)
        return QPointF(device);
    const QPointF origin(m->LogicalCorner());
    // The inverse of ToDevice: device x 2020 on that monitor gives 1920 + 100 / 1.5.
    return origin + QPointF(device - m->device.topLeft()) / m->scale;
}

QRect ScreenLayout::ToLogicalRect(const QRect& device) const
{
    const MonitorInfo* m = AtDevice(device.center());
    if (!m)
        m = NearestToDevice(device.center());
    if (!m)
        return device;
    const double scale = m->scale;
    const QPoint d = m->device.topLeft();
    const QPoint o = m->LogicalCorner();
    // The corner floors and the size ceils, each with an epsilon, so exact quotients are not
    // pushed across an integer: width 300 at scale 1.5 gives 200, not 201.
    const int x = o.x() + static_cast<int>(std::floor((device.x() - d.x()) / scale + 1e-6));
    const int y = o.y() + static_cast<int>(std::floor((device.y() - d.y()) / scale + 1e-6));
    int w = static_cast<int>(std::ceil(device.width() / scale - 1e-6));
    int h = static_cast<int>(std::ceil(device.height() / scale - 1e-6));
    // Qt puts a window on the screen holding its centre (Qt's own rounded
    // screen size), and maps it through that screen: trim the far edges so
    // the centre stays on this monitor.
    const int right = o.x() + static_cast<int>(std::lround(m->device.width() / scale)) - 1;
    const int bottom = o.y() + static_cast<int>(std::lround(m->device.height() / scale)) - 1;
    // Caps w so that the centre, (x + x + w - 1) / 2, is at most `right`: with x = right - 79, w
    // is capped at 160 and the centre lands on `right`.
    w = std::min(w, 2 * (right - x) + 2);
    h = std::min(h, 2 * (bottom - y) + 2);
    return {x, y, w, h};
}

QRect ScreenLayout::ToDeviceRect(const QRect& logical) const
{
    const MonitorInfo* m = AtLogical(QPointF(logical.topLeft()));
    // Width and height are scaled by the top-left corner's monitor, the nearest one in a gap, and
    // by 1 without monitors.
    const double scale = m ? m->scale : 1.0;
    return {ToDevice(QPointF(logical.topLeft())),
            QSize(static_cast<int>(std::lround(logical.width() * scale)),
                  static_cast<int>(std::lround(logical.height() * scale)))};
}

std::vector<QRect> ScreenLayout::GapsIn(const QRect& rect) const
{
    if (m_monitors.empty())
        return {};
    // A rectangle wholly inside one monitor has no gaps.
    for (const MonitorInfo& m : m_monitors)
        if (m.device.contains(rect))
            return {};  // the usual case, without building a region
    QRegion gaps(rect);
    for (const MonitorInfo& m : m_monitors)
        gaps -= m.device;
    // The region's rectangles do not overlap; two adjacent monitors that together cover `rect`
    // leave none.
    return {gaps.begin(), gaps.end()};
}

double ScreenLayout::ScaleAt(QPoint device) const
{
    const MonitorInfo* m = AtDevice(device);
    if (!m)
        m = NearestToDevice(device);
    return m ? m->scale : 1.0;
}

std::vector<QPoint> DeviceCorners(const std::vector<QRect>& logical,
                                  const std::vector<QSize>& device)
{
    // Entries beyond the shorter vector are ignored.
    const std::size_t n = std::min(logical.size(), device.size());
    // What a monitor's corner moves by: the most that a chain of monitors,
    // each wholly left of (above) the next, grew. Worked out in the order of
    // the layout corners, so each monitor's moves are known before it counts.
    std::vector<QPoint> corners(n);
    // The first pass works out x and the second y; the two axes do not affect each other.
    for (const bool across : {true, false}) {
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = i;
        const auto start = [&](std::size_t i) { return across ? logical[i].x() : logical[i].y(); };
        const auto end = [&](std::size_t i) {
            return across ? logical[i].x() + logical[i].width()
                          : logical[i].y() + logical[i].height();
        };
        const auto growth = [&](std::size_t i) {
            return across ? device[i].width() - logical[i].width()
                          : device[i].height() - logical[i].height();
        };
        // The stable sort keeps the input order among monitors with equal starts.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
        std::vector<int> moved(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = order[k];
            for (std::size_t before = 0; before < k; ++before) {
                const std::size_t j = order[before];
                // Only a monitor ending at or before this one's start counts, and shrinking is
                // taken as 0. E.g. A at layout x 0, 1280 wide, 1920 in device pixels (growth 640);
                // B at x 1280 moves by 640 to 1920; C at x 2560 after B, which does not grow, also
                // moves by 640, to 3200.
                if (end(j) <= start(i))
                    moved[i] = std::max(moved[i], moved[j] + std::max(growth(j), 0));
            }
            (across ? corners[i].rx() : corners[i].ry()) = start(i) + moved[i];
        }
    }
    return corners;
}
