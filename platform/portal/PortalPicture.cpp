#include "platform/portal/PortalPicture.h"

#include <QPainter>

#include <cmath>

QImage PictureInDevicePixels(const QImage& picture, const std::vector<MonitorInfo>& outputs)
{
    if (picture.isNull() || outputs.empty())
        return {};
    QRect device;
    QRectF layout;
    for (const MonitorInfo& m : outputs) {
        device |= m.device;
        layout |= ScreenLayout::LogicalRect(m);
    }
    if (picture.size() == device.size())
        return picture;
    // The layout at one scale, the same across and down (to a pixel of rounding).
    const double scale = picture.width() / layout.width();
    if (layout.isEmpty() || !(scale > 0.0) ||
        std::abs(layout.height() * scale - picture.height()) > 1.0)
        return {};
    QImage out(device.size(), QImage::Format_RGB32);
    out.fill(0xFF000000u);
    QPainter painter(&out);
    for (const MonitorInfo& m : outputs) {
        const QRectF logical = ScreenLayout::LogicalRect(m).translated(-layout.topLeft());
        const QRect source = QRectF(logical.x() * scale, logical.y() * scale,
                                    logical.width() * scale, logical.height() * scale)
                                 .toRect();
        const QRect target = m.device.translated(-device.topLeft());
        // An output drawn larger than its own pixels (grim and KWin draw the
        // whole layout at the largest scale) comes back by averaging what
        // the portal made of each pixel; one drawn smaller keeps its pixels square.
        const Qt::TransformationMode mode =
            source.width() > target.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
        painter.drawImage(target.topLeft(),
                          picture.copy(source).scaled(target.size(), Qt::IgnoreAspectRatio, mode));
    }
    painter.end();
    return out;
}
