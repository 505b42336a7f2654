#pragma once
// How far a captured picture pans inside its pane: it follows the mouse but
// never shows past its right or bottom edge, nor moves beyond its home place.
#include <QPoint>
#include <QSize>

class ImagePanning {
public:
    // The pane's picture sits this far in from the pane's edges.
    static constexpr int kInset = 3;

    void Begin(QPoint point) { m_last = point; }
    // One drag step to `point` for a picture of `picture` in a pane of client
    // size `pane`. Returns how far the picture moved left and up (the pane's
    // contents scroll by the negative of it).
    QPoint Step(QPoint point, QSize picture, QSize pane);
    // The window's client became cx x paneHeight (below the buttons, above the
    // status bar). Returns, per axis, whether the picture snaps back home.
    struct Snap {
        bool x = false;
        bool y = false;
    };
    Snap OnParentSize(int cx, int paneHeight, QSize picture);

    QPoint Scroll() const { return m_scroll; }

private:
    QPoint m_scroll;
    QPoint m_last;
};
