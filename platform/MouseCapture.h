#pragma once
#include <QCursor>

class QWidget;

// All mouse input goes to `widget` (shown with `cursor`) until released,
// wherever the pointer is on the screen.
void CaptureMouse(QWidget* widget, const QCursor& cursor);
void CaptureMouse(QWidget* widget);
void ReleaseMouseCapture();
// The widget holding the capture, or null.
QWidget* MouseCaptureOwner();
