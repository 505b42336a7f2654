#include "DisplayTestSupport.h"

#include <QPainter>

PictureWindow::PictureWindow(const QImage& picture, QPoint at)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint), m_picture(picture)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(at, picture.size()));
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}
