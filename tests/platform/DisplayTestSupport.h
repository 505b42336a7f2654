#pragma once
#include "support/TestPattern.h"
#include "support/Waiting.h"

#include <QImage>
#include <QWidget>

// A frameless window the window manager leaves alone, showing `picture` at an
// exact screen position.
class PictureWindow : public QWidget {
public:
    PictureWindow(const QImage& picture, QPoint at);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_picture;
};

// Where the X server has the top-level window's top-left corner now. A
// window manager carries out a move the program asked for when it gets to
// it; until then Qt tells the place asked for, and input aimed there lands
// on whatever the server still has at that point.
QPoint ServerPosition(const QWidget& window);
