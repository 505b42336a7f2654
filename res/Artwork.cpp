#include "res/Artwork.h"

#include "res/ArtworkTable.h"

#include <QPixmap>
#include <QString>

#include <iterator>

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

QString ArtworkVariantFile(const char* file, int scale)
{
    const QString name = QLatin1String(file);
    if (scale <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

QImage LoadBitmapResource(int id)
{
    const ArtworkEntry* entry = FindArtwork(id, ArtKind::Bitmap);
    return entry ? LoadEntry(*entry) : QImage();
}

QImage LoadBitmapResource(int id, double devicePixelRatio)
{
    const ArtworkEntry* entry = FindArtwork(id, ArtKind::Bitmap);
    if (!entry)
        return {};
    // The smallest variant with at least the ratio's pixels, else the largest.
    if (devicePixelRatio <= 1.01)
        return LoadEntry(*entry);
    int scale = kArtScales[std::size(kArtScales) - 1];
    for (const int s : kArtScales)
        if (devicePixelRatio <= s + 0.01) {
            scale = s;
            break;
        }
    InitArtworkResources();
    QImage image(QStringLiteral(":/huelet/") + ArtworkVariantFile(entry->file, scale));
    if (image.isNull())
        return LoadEntry(*entry);
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon LoadIconResource(int id)
{
    QIcon icon;
    QList<int> sizes;
    for (const ArtworkEntry& entry : ArtworkTable()) {
        if (entry.id != id || entry.kind != ArtKind::Icon)
            continue;
        const QImage image = LoadEntry(entry);
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
            sizes.append(image.width());
        }
    }
    // The larger variants fill in the sizes a scaled screen asks for.
    for (const int scale : kArtScales)
        for (const ArtworkEntry& entry : ArtworkTable()) {
            if (entry.id != id || entry.kind != ArtKind::Icon || sizes.contains(entry.width * scale))
                continue;
            InitArtworkResources();
            const QImage image(QStringLiteral(":/huelet/") + ArtworkVariantFile(entry.file, scale));
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
                sizes.append(image.width());
            }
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
