#include "controls/ui/StripedBrush.h"

#include "res/Artwork.h"

#include <QImage>

QBrush StripedBrush()
{
    QImage tile = LoadBitmapResource(139);
    if (tile.isNull()) {
        tile = QImage(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y) {
            const int v = y % 2 == 0 ? 232 : 250;
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return QBrush(tile);
}
