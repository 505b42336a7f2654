#pragma once
// How a window of ours over the desktop (the region area) maps its own
// logical pixels onto the desktop's device pixels. On X11 such a window is
// one surface at one scale. On Wayland the window is in the compositor's
// layout pixels and each output shows its part at that output's own scale,
// so with outputs of different scales side by side the mapping goes
// output by output. Pure arithmetic: tests build maps by hand.
#include "platform/ScreenLayout.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>
#include <vector>

class DesktopWindowMap {
public:
    // One surface at `scale` device pixels per logical pixel, its corner on
    // the desktop's device origin (X11).
    explicit DesktopWindowMap(double scale = 1.0);
    // In layout pixels, the window's corner at `logicalOrigin` of the
    // layout, each output at its own scale (Wayland).
    DesktopWindowMap(ScreenLayout layout, QPoint logicalOrigin);

    // The device pixel under a position in the window.
    QPoint ToDevice(QPointF local) const;
    // The window's logical pixel holding a device pixel.
    QPoint ToLocal(QPoint device) const;
    // Device pixels per logical pixel where `device` lies.
    double ScaleAt(QPoint device) const;

    // The parts of the window and the device pixels each shows, covering `desktop`.
    struct Piece {
        QRectF local;
        QRect device;
    };
    std::vector<Piece> Pieces(const QRect& desktop) const;

private:
    std::optional<ScreenLayout> m_layout;
    double m_scale = 1.0;
    QPoint m_origin;
};
