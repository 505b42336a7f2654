#include "DisplayTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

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

bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void ServeEvents(int ms)
{
    WaitUntil([] { return false; }, ms);
}

QImage TestPattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + 1) % 256, (y * 11 + 2) % 256, ((x ^ y) * 3 + 5) % 256));
    return image;
}
