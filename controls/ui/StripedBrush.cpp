#include "controls/ui/StripedBrush.h"

#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QImage>

QBrush StripedBrush()
{
    // The artwork is built into the program: the bitmap is always there.
    return QBrush(LoadBitmapResource(art::kStripes));
}
