#pragma once
#include <QImage>

// The patterned picture of the tests: every pixel differs from its
// neighbours, so a picture moved by one pixel or read at the wrong place
// shows. PatternRgb is the colour at (x, y).
inline QRgb PatternRgb(int x, int y)
{
    return qRgb((x * 7 + 1) % 256, (y * 11 + 2) % 256, ((x ^ y) * 3 + 5) % 256);
}

inline QImage TestPattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, PatternRgb(x, y));
    return image;
}
