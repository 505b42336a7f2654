#pragma once
#include <QLabel>

class CSwatchDialog;

// The palette picture of a swatch window; hands its mouse moves and presses
// to the window, with the eyedropper cursor.
class CSwatchPalette : public QLabel {
    Q_OBJECT
public:
    explicit CSwatchPalette(CSwatchDialog* owner);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CSwatchDialog* m_owner;
};
