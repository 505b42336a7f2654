/*
 * Tracks how far a picture is dragged inside its pane. Each Step moves the scroll on each axis by
 * the mouse's travel, clamps it to 0 to maximum, and remembers the point. OnParentSize sends an
 * axis home when the pane outgrows the picture.
 */
#include "capture/core/ImagePanning.h"

namespace {

int AxisStep(int& scroll, int maximum, int last, int current)
{
    if (maximum <= 0)
        return 0;
    int d = last - current;
    if (scroll + d < 0)
        d = -scroll;
    if (scroll + d > maximum)
        d = maximum - scroll;
    scroll += d;
    return d;
}

}  // namespace

QPoint ImagePanning::Step(QPoint point, QSize picture, QSize pane)
{
    // E.g. a picture 500 wide in a pane 306 wide: the inner width is 300, so maxX is 200; at zero
    // or below that axis never pans.
    const int maxX = picture.width() - (pane.width() - 2 * kInset);
    const int maxY = picture.height() - (pane.height() - 2 * kInset);
    int sx = m_scroll.x(), sy = m_scroll.y();
    const QPoint delta(AxisStep(sx, maxX, m_last.x(), point.x()),
                       AxisStep(sy, maxY, m_last.y(), point.y()));
    m_scroll = {sx, sy};
    m_last = point;
    return delta;
}

ImagePanning::Snap ImagePanning::OnParentSize(int cx, int paneHeight, QSize picture)
{
    Snap snap;
    if (cx > picture.width()) {
        snap.x = true;
        m_scroll.setX(0);
        m_last.setX(0);
    }
    if (paneHeight > picture.height()) {
        snap.y = true;
        m_scroll.setY(0);
        m_last.setY(0);
    }
    return snap;
}
