#pragma once
#include <QPoint>

#include <string>

// Where the zoomer looks. Where the screen tells where the pointer is, the
// zoomer follows it. Where it does not (Wayland, unless the compositor
// tells), the user aims it: a click on its view starts the aim, the view
// follows the pointer over the whole desktop until the next click fixes
// the point (Esc or the right button keep the point from before), and the
// view keeps showing the screen round that point, refreshed at every tick.
class ZoomerAim {
public:
    // `start` is where an aimed zoomer looks before it was aimed.
    ZoomerAim(bool followsPointer, QPoint start)
        : m_follows(followsPointer), m_point(start), m_before(start)
    {}

    bool FollowsPointer() const { return m_follows; }
    // The point for this tick: the pointer's when it follows it, else the aimed one.
    QPoint Point(QPoint pointer) const { return m_follows ? pointer : m_point; }
    // Whether a tick draws: as the pointer rules say where it follows the
    // pointer; an aimed zoomer draws at every tick, so that it stays live.
    bool TickDraws(QPoint point, QPoint lastPoint, int period) const;

    // Whether a click on the view starts an aim.
    bool AimsOnClick() const { return !m_follows && !m_aiming; }
    void StartAiming();
    bool IsAiming() const { return m_aiming; }
    // A move while aiming, or the click that ends it (`done`).
    void AimAt(QPoint point, bool done);
    // Esc or the right button: the point from before the aim.
    void CancelAiming();
    // Once aimed, the view no longer tells how to aim it.
    bool ShowsHint() const { return !m_follows && !m_aimed; }

private:
    bool m_follows;
    bool m_aiming = false;
    bool m_aimed = false;
    QPoint m_point;
    QPoint m_before;
};

// The line an aimed zoomer shows on its view until it has been aimed, and
// keeps as its tooltip: how to aim it, and `stillNote` (a still picture's
// note from the screen) when there is one.
std::string ZoomerAimHint(const std::string& stillNote);
