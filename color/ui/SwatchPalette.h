#pragma once
#include <QLabel>

// The palette picture of a swatch window, with the eyedropper cursor; reports
// mouse moves and left presses in its parent's coordinates.
class SwatchPalette : public QLabel {
    Q_OBJECT
public:
    explicit SwatchPalette(QWidget* parent);

signals:
    void mouseMoved(QPoint pos);
    void leftPressed(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
