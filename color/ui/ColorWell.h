#pragma once
#include "base/Color.h"

#include <QWidget>

// The current colour in a black-framed square; a click (or Space or Return
// once Tab reached it) asks for the colour dialog. Places itself at 10, 10, 77 x 77.
class ColorWell : public QWidget {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent);

    void SetColor(const Color& color, int redraw);
    Color GetColor() const { return m_color; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Color m_color = 0x00FFFFFFu;
};
