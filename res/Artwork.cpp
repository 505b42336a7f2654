#include "res/Artwork.h"

QImage LoadBitmapResource(int)
{
    return {};
}

QIcon LoadIconResource(int)
{
    return {};
}

QCursor LoadCursorResource(int)
{
    return QCursor(Qt::ArrowCursor);
}

QImage ApplyMaskColor(const QImage& image, QRgb maskColor)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = maskColor | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return out;
}
