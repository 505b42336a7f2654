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
