/*
 * Corner handle of the capture area, kept in device pixels of the frozen desktop but placed as a
 * widget in the area window's logical pixels through the map, both ways. PlaceAt moves it and its
 * two guide lines and emits moved. A left-button drag feeds each pointer position back through the
 * map into PlaceAt. Hovering or dragging grows it into a magnifier of the snapshot with a
 * crosshair; otherwise it is a plain filled square.
 */
#include "capture/ui/AreaHandle.h"

#include "capture/core/CaptureRegion.h"
#include "capture/ui/GuideLine.h"
#include "platform/DesktopWindowMap.h"
#include "platform/ScreenAccess.h"

#include <QMouseEvent>
#include <QPainter>

using namespace capture_region;

AreaHandle::AreaHandle(QWidget* area, const QImage* snapshot, const DesktopWindowMap& map)
    : QWidget(area), m_snapshot(snapshot), m_map(map)
{
    // Qt skips erasing the background before paintEvent, which paints over the rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kHandleSize, kHandleSize);
}

void AreaHandle::SetLines(GuideLine* horizontal, GuideLine* vertical, QSize lineLengths)
{
    m_horizontal = horizontal;
    m_vertical = vertical;
    m_lineLengths = lineLengths;
}

void AreaHandle::SetColors(QColor fill, QColor crosshair)
{
    m_fill = fill;
    m_crosshair = crosshair;
    update();
}

void AreaHandle::PlaceAt(QPoint point)
{
    // The centre stays a device pixel; the widgets go to the logical pixel
    // holding it (a line one logical pixel wide always covers it).
    const QPoint at = m_map.ToLocal(point);
    move(HandleTopLeft(at, width()));
    // The centre is kept as given rather than recomputed from the widget's position, so
    // PlaceAt(Centre()) after the map changes does not drift through rounding.
    m_centre = point;
    if (m_horizontal)
        m_horizontal->setGeometry(0, at.y(), m_lineLengths.width(), 1);
    if (m_vertical)
        m_vertical->setGeometry(at.x(), 0, 1, m_lineLengths.height());
    // Above the guide lines and the other handle, so the lines never cover it.
    raise();
    emit moved();
}

void AreaHandle::Resize(int size)
{
    // The centre stays put and only the top-left is recomputed for the new size, so the handle
    // grows and shrinks about the region's corner.
    setGeometry(QRect(HandleTopLeft(m_map.ToLocal(m_centre), size), QSize(size, size)));
    raise();
    update();
}

void AreaHandle::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    Resize(kMagnifierSize);
    QWidget::enterEvent(event);
}

void AreaHandle::leaveEvent(QEvent* event)
{
    m_hovering = false;
    // Mid-drag the magnifier stays; mouseReleaseEvent shrinks it if the pointer ends outside.
    if (!m_dragging)
        Resize(kHandleSize);
    QWidget::leaveEvent(event);
}

void AreaHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = true;  // Qt keeps the mouse with us until the release
    QWidget::mousePressEvent(event);
}

void AreaHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        // The event's position is relative to the handle; adding pos() makes it relative to the
        // area window before mapping to device pixels.
        const QPoint device = m_map.ToDevice(QPointF(pos()) + event->position());
        PlaceAt(NearPointer(device, m_map.ScaleAt(device)));
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void AreaHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        // Leaving during the drag did not shrink the handle, so a release outside it does that
        // here.
        if (!rect().contains(event->position().toPoint())) {
            m_hovering = false;
            Resize(kHandleSize);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void AreaHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    if (!m_hovering && !m_dragging) {
        painter.fillRect(r, m_fill);
        return;
    }
    // The copied source is stretched over the whole widget, which is what magnifies it.
    const QRect source = MagnifierSource(m_centre, r.size());
    if (m_snapshot && !m_snapshot->isNull()) {
        // Nearest neighbour: magnified pixels stay square.
        painter.fillRect(r, Qt::black);
        painter.drawImage(r, m_snapshot->copy(source));
    }
    const int mx = r.width() / 2, my = r.height() / 2;
    painter.setPen(QPen(m_crosshair, 1));
    painter.drawLine(mx - kCrosshairArm, my, mx + kCrosshairArm, my);
    painter.drawLine(mx, my - kCrosshairArm, mx, my + kCrosshairArm);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one so the one-pixel border's right and bottom edges fall inside the widget.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}
