/*
 * Wraps Qt's widget mouse grab: a null widget is ignored, and release goes to whichever widget Qt
 * reports as the current grabber, not to one passed in.
 */
#include "platform/MouseCapture.h"

#include <QWidget>

void CaptureMouse(QWidget* widget, const QCursor& cursor)
{
    if (widget)
        widget->grabMouse(cursor);
}

void CaptureMouse(QWidget* widget)
{
    if (widget)
        widget->grabMouse();
}

void ReleaseMouseCapture()
{
    if (QWidget* owner = QWidget::mouseGrabber())
        owner->releaseMouse();
}

QWidget* MouseCaptureOwner() { return QWidget::mouseGrabber(); }
