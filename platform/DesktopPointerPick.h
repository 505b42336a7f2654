#pragma once
#include <QImage>
#include <QObject>
#include <QPoint>

#include <memory>

// Following the pointer over the whole desktop and taking the click, where
// a window of the program cannot (Wayland gives no pointer grab): an
// overlay over every output. On X11 there is none; the pick window's
// pointer grab does this there.
class DesktopPointerPick : public QObject {
    Q_OBJECT
public:
    // Shows the overlay; false when it cannot be shown.
    virtual bool Start() = 0;
    // Takes the overlay away (also done by a click or Esc).
    virtual void Stop() = 0;
    // Shows `card` (device pixels) over the desktop with its top-left corner
    // at the device point `at`, in place of the one before; a null card
    // takes it away. Screen reads after the call see it where it lies.
    virtual void ShowCard(const QImage& card, QPoint at) = 0;

signals:
    // Every pointer move, in screen coordinates.
    void moved(QPoint screenPoint);
    // A left click at this screen point. The overlay, see-through and with
    // the pointer hidden, goes right after the slots ran: they may read the
    // screen there.
    void picked(QPoint screenPoint);
    // Esc or the right button ended the pick; the overlay is gone already.
    void stopped();
};
