/*
 * An in-memory ScreenAccess over one RGB32 picture. It counts pixel reads and grabs so tests can
 * check how often the screen was sampled.
 */
#include "platform/FakeScreen.h"

#include <QPainter>

FakeScreen::FakeScreen(QSize size, QRgb fill) : m_picture(size, QImage::Format_RGB32)
{
    m_picture.fill(fill);
}

QSize FakeScreen::Size() { return m_picture.size(); }

std::vector<MonitorInfo> FakeScreen::Monitors()
{
    // Falls back to the base class's monitors when none were set.
    return m_monitors.empty() ? ScreenAccess::Monitors() : m_monitors;
}

Color FakeScreen::Pixel(int x, int y)
{
    ++m_pixels;
    // A point outside the picture reads as 0 and still counts as a read.
    if (!m_picture.rect().contains(x, y))
        return 0;
    const QRgb p = m_picture.pixel(x, y);
    return MakeColor(qRed(p), qGreen(p), qBlue(p));
}

QImage FakeScreen::Grab(const QRect& rect)
{
    ++m_grabs;
    QImage out(rect.size(), QImage::Format_RGB32);
    // The output starts opaque black, so any part of rect outside the picture reads as black.
    out.fill(0xFF000000u);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), m_picture, rect);
    return out;
}

void FakeScreen::InvertOutline(const QRect& rect, int width)
{
    const QRect r = rect.normalized();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // The edge is a band width pixels wide inside rect. For example, a 10x10 rect with
            // width 2 inverts the outer two rings and leaves the inner 6x6 untouched.
            const bool edge = x < r.left() + width || x > r.right() - width ||
                              y < r.top() + width || y > r.bottom() - width;
            if (edge && m_picture.rect().contains(x, y))
                m_picture.setPixel(x, y, m_picture.pixel(x, y) ^ 0x00FFFFFFu);
        }
    }
}
