#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

class DesktopWindowMap;
class GuideLine;

// One corner of the capture region: a small square that grows into a 4x
// magnifier with a crosshair while the mouse rests on it or drags it. Its
// centre is the region's corner; its two guide lines pass through it.
class AreaHandle : public QWidget {
    Q_OBJECT
public:
    // `map`: the area window's pixels to the desktop's device pixels; it
    // outlives the handle.
    AreaHandle(QWidget* area, const QImage* snapshot, const DesktopWindowMap& map);

    void SetLines(GuideLine* horizontal, GuideLine* vertical, QSize lineLengths);
    void SetColors(QColor fill, QColor crosshair);
    // Centres the handle on `point` (device pixels of the frozen desktop).
    void PlaceAt(QPoint point);
    QPoint Centre() const { return m_centre; }
    bool IsHovering() const { return m_hovering; }
    bool IsDragging() const { return m_dragging; }

signals:
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Resize(int size);

    const QImage* m_snapshot;
    const DesktopWindowMap& m_map;
    GuideLine* m_horizontal = nullptr;
    GuideLine* m_vertical = nullptr;
    QSize m_lineLengths;
    QPoint m_centre;
    QColor m_fill{0, 0, 0};
    QColor m_crosshair{0, 0, 0};
    bool m_hovering = false;
    bool m_dragging = false;
};
