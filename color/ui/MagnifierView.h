#pragma once
#include "color/core/MagnifierPicture.h"

#include <QImage>
#include <QWidget>

// The screen round the pick point, magnified, while a pick is on; its idle
// picture otherwise. Places itself at 10, 93, 77 x 77.
class MagnifierView : public QWidget {
    Q_OBJECT
public:
    explicit MagnifierView(QWidget* parent);

    // The zoom factor, kept while the panel lives (3 at start); each step
    // returns the new one.
    int Factor() const { return m_factor; }
    int ZoomIn();
    int ZoomOut();
    MarkerKind Marker() const { return m_marker; }
    // The side of the square a pick's colour is the mean of, framed in the
    // view above 1.
    void SetSampleSize(int size) { m_sampleSize = size; }
    int SampleSize() const { return m_sampleSize; }
    // Whether a pick is on: the live screen, or the idle picture.
    void SetPicking(bool picking);

    // The pick point; `grabbed` is the screen already read round it for this
    // move (the source rectangle at the current factor), so the next repaint
    // need not read the screen again. Later repaints read it anew.
    void SetPickPoint(QPoint point, const QImage& grabbed = QImage());
    QPoint PickPoint() const { return m_pickPoint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_factor = kStartZoom;
    int m_sampleSize = 1;
    bool m_picking = false;
    MarkerKind m_marker = MarkerKind::Cross;
    QPoint m_pickPoint;
    QImage m_grabbed;
    QRect m_grabbedRect;
    QImage m_idle;
};
