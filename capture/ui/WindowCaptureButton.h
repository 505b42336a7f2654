#pragma once
#include <QImage>
#include <QRect>
#include <QWidget>

#include <qwindowdefs.h>

#include <memory>

class DesktopPointerPick;
class DragTracker;

// The capture panel's drag picture: press on it, drag onto any window and
// release to copy that window, frame and caption included. Once the pointer
// leaves the main window, the main window is minimised and the window under
// the pointer carries an inverted 5-pixel frame, removed before the copy.
// Where the desktop gives no pointer grab (Wayland), a click on the picture
// starts the platform's overlay and a click on a window copies it; where
// the desktop does not tell window places, the click says so instead.
class WindowCaptureButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 5;

    explicit WindowCaptureButton(QWidget* parent);
    ~WindowCaptureButton() override;

    // The last window capture; null when the drag ended on no window.
    const QImage& CapturedImage() const { return m_captured; }
    bool IsDragging() const { return m_dragging; }
    // The framed window's rectangle, empty when none.
    QRect TargetRect() const { return m_targetRect; }

    // The steps of a drag, in screen coordinates (the widget's mouse events
    // and the off-screen tracker call them; tests may too).
    void BeginDrag();
    // `global` is Qt's global position of the pointer.
    void DragTo(QPointF global);
    void EndDrag();

signals:
    void windowCaptureBegin();
    void windowCaptureEnd();
    void windowCaptureDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetTarget(WId id, const QRect& rect);
    bool StartOverlay();
    void OverlayAt(QPoint screenPoint);

    QImage m_normal;
    QImage m_drag;
    QImage m_captured;
    DragTracker* m_tracker = nullptr;
    std::unique_ptr<DesktopPointerPick> m_overlay;
    bool m_overlayChecked = false;
    bool m_byOverlay = false;  // this drag follows the overlay, not the pointer grab
    WId m_target = 0;
    QRect m_targetRect;
    bool m_dragging = false;
    bool m_mainMinimised = false;
};
