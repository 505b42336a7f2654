#pragma once
// Where the monitors lie and how Qt's logical coordinates map onto the
// screen's device pixels. Pure arithmetic: tests build layouts by hand.
//
// Qt keeps every monitor's top-left corner where it is in device pixels and
// divides only the distance from that corner by the monitor's scale factor,
// so a point maps through the monitor it lies on. On Wayland the compositor
// places monitors in its own layout pixels, which are Qt's: there a
// monitor's corner in Qt's coordinates (`logicalCorner`) differs from its
// corner in device pixels, which DeviceCorners() lays out without overlap.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MonitorInfo {
    MonitorInfo() = default;
    MonitorInfo(std::string name_, QRect device_, double scale_ = 1.0, bool primary_ = false,
                std::optional<QPoint> logicalCorner_ = std::nullopt)
        : name(std::move(name_)),
          device(device_),
          scale(scale_),
          primary(primary_),
          logicalCorner(logicalCorner_)
    {}

    std::string name;
    QRect device;        // in device pixels of the desktop
    double scale = 1.0;  // Qt's device pixel ratio on it
    bool primary = false;
    // Where Qt puts its top-left corner, when not at `device`'s (Wayland).
    std::optional<QPoint> logicalCorner;
    QPoint LogicalCorner() const { return logicalCorner.value_or(device.topLeft()); }
};

// Device corners for monitors placed in layout pixels (Wayland): `logical`
// their places in the layout, `device` their sizes in device pixels. A
// monitor keeps its layout corner, moved right (and down) by what the
// monitors wholly left of (above) it grew from layout to device pixels, so
// monitors apart in the layout stay apart, and touching ones touch; at
// scale 1 everywhere the corners stay where they are.
std::vector<QPoint> DeviceCorners(const std::vector<QRect>& logical,
                                  const std::vector<QSize>& device);

class ScreenLayout {
public:
    ScreenLayout() = default;
    // `desktop` is the whole readable area (the root window) in device pixels.
    ScreenLayout(std::vector<MonitorInfo> monitors, QRect desktop);

    const std::vector<MonitorInfo>& Monitors() const { return m_monitors; }
    QRect Desktop() const { return m_desktop; }
    // The primary monitor (the first when none is marked; the desktop
    // without monitors), in device pixels.
    QRect Primary() const;
    const MonitorInfo* Find(std::string_view name) const;

    // The monitor holding a device point; null in a gap between monitors.
    const MonitorInfo* AtDevice(QPoint device) const;
    // The monitor holding a logical point, else the nearest; null without monitors.
    const MonitorInfo* AtLogical(QPointF logical) const;
    // A monitor's extent in Qt's coordinates (unrounded).
    static QRectF LogicalRect(const MonitorInfo& monitor);

    // The device pixel a Qt global position stands for.
    QPoint ToDevice(QPointF logical) const;
    // Qt's global position of the top-left corner of a device pixel; in a gap,
    // through the nearest monitor.
    QPointF ToLogical(QPoint device) const;
    // A Qt rectangle for a window covering `device`, mapped through the
    // monitor holding its centre, as Qt maps a window. Where Qt's rounding of
    // that monitor's logical size would move the centre off it, the far edges
    // are trimmed, which can leave the last device pixel or two uncovered.
    QRect ToLogicalRect(const QRect& device) const;
    // The device pixels a Qt rectangle (a window's geometry) covers, mapped
    // through the monitor of its top-left corner.
    QRect ToDeviceRect(const QRect& logical) const;
    // The parts of `rect` outside every monitor (none without monitors):
    // what the screen shows nowhere reads black.
    std::vector<QRect> GapsIn(const QRect& rect) const;
    // The scale of the monitor holding (or nearest to) a device point; 1 without monitors.
    double ScaleAt(QPoint device) const;

private:
    const MonitorInfo* NearestToDevice(QPoint device) const;

    std::vector<MonitorInfo> m_monitors;
    QRect m_desktop;
};
