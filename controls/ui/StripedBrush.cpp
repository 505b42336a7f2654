#include "controls/ui/StripedBrush.h"

#include "res/Artwork.h"

#include <QImage>

QBrush StripedBrush()
{
    // The artwork is built into the program: the bitmap is always there.
    return QBrush(LoadBitmapResource(139));
}
