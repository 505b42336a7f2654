#include "res/Artwork.h"

#include "res/ArtworkTable.h"

#include <QPixmap>
#include <QString>

// The resources live in a static library: nothing would pull their object
// file into the program unless something names its initialiser.
static void InitArtworkResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(huelet);
        return true;
    }();
    (void)done;
}

static QImage LoadEntry(const ArtworkEntry& entry)
{
    InitArtworkResources();
    return QImage(QStringLiteral(":/huelet/") + QLatin1String(entry.file));
}

QString ArtworkResourcePath(int id, ArtKind kind)
{
    InitArtworkResources();
    const ArtworkEntry* entry = FindArtwork(id, kind);
    return entry ? QStringLiteral(":/huelet/") + QLatin1String(entry->file) : QString();
}

QImage LoadBitmapResource(int id)
{
    const ArtworkEntry* entry = FindArtwork(id, ArtKind::Bitmap);
    return entry ? LoadEntry(*entry) : QImage();
}

QIcon LoadIconResource(int id)
{
    QIcon icon;
    for (const ArtworkEntry& entry : ArtworkTable()) {
        if (entry.id != id || entry.kind != ArtKind::Icon)
            continue;
        const QImage image = LoadEntry(entry);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QCursor LoadCursorResource(int id)
{
    const ArtworkEntry* entry = FindArtwork(id, ArtKind::Cursor);
    if (!entry)
        return QCursor(Qt::ArrowCursor);
    const QImage image = LoadEntry(*entry);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), entry->hotX, entry->hotY);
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
