/*
 * Loads the program's bitmaps, icons and cursors from compiled-in Qt resources, looked up by id
 * and kind in the artwork table. Every load goes through DecodeArtwork, which decodes the PNG with
 * spng and gives the image the ratio its "@Nx" file name names. Bitmaps choose a scaled variant
 * for a device pixel ratio and fall back to the 1x file when it is missing. Icons list every side
 * they can offer and decode a file only when Qt asks for that side.
 */
#include "res/Artwork.h"

#include "res/ArtworkTable.h"
#include "res/LazyIcon.h"

#include <QPixmap>
#include <QResource>
#include <QString>

#include <spng.h>

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The resources live in a static library: nothing would pull their object
// file into the program unless something names its initialiser.
static void InitArtworkResources()
{
    // The static local runs the registration once, however many loads call this.
    static const bool done = [] {
        Q_INIT_RESOURCE(huelet);
        return true;
    }();
    (void)done;
}

// The artwork is decoded here rather than by QImageReader, whose first use
// reads the metadata of every image format plugin installed: a cost the
// program paid on every start for pictures that are all our own 8-bit RGB
// and RGBA PNGs. The result is what QImageReader gives for them: ARGB32 or
// RGB32, and the ratio of an "@2x"/"@3x" file set.
static QImage DecodeArtwork(const QString& path)
{
    InitArtworkResources();
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    const QByteArray bytes = resource.uncompressedData();
    // The unique_ptr frees the spng context on every return path.
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> png(spng_ctx_new(0), &spng_ctx_free);
    spng_ihdr header{};
    std::size_t size = 0;
    // Width and height above 16384 are rejected, and the decoded size is learnt before any image
    // memory is made.
    if (!png || spng_set_png_buffer(png.get(), bytes.constData(), std::size_t(bytes.size())) != 0 ||
        spng_set_image_limits(png.get(), 16384, 16384) != 0 ||
        spng_get_ihdr(png.get(), &header) != 0 ||
        spng_decoded_image_size(png.get(), SPNG_FMT_RGBA8, &size) != 0)
        return {};
    QImage image(int(header.width), int(header.height), QImage::Format_RGBA8888);
    // The QImage must hold exactly the bytes spng writes; RGBA8888 rows are 4*width bytes with no
    // padding, so the sizes agree for any width.
    if (image.isNull() || std::size_t(image.sizeInBytes()) != size ||
        spng_decode_image(png.get(), image.bits(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
        return {};
    spng_trns transparency{};
    // The alpha bit of the PNG colour type (set for greyscale-with-alpha and RGBA) or a tRNS chunk
    // means transparency; otherwise the result is opaque RGB32.
    const bool alpha =
        (header.color_type & SPNG_COLOR_TYPE_GRAYSCALE_ALPHA) == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
        spng_get_trns(png.get(), &transparency) == 0;
    image = std::move(image).convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const qsizetype at = path.lastIndexOf(QLatin1Char('@'));
    if (at > 0 && path.mid(at + 2, 1) == QLatin1String("x") &&
        path.at(at + 1) >= QLatin1Char('2') && path.at(at + 1) <= QLatin1Char('9'))
        image.setDevicePixelRatio(path.at(at + 1).unicode() - '0');
    return image;
}

static QImage LoadEntry(const ArtworkEntry& entry)
{
    return DecodeArtwork(QStringLiteral(":/huelet/") + QLatin1String(entry.file));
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

int ArtworkVariantScale(double devicePixelRatio)
{
    // Ratios within 0.01 of a listed scale take that scale, e.g. 1.005 gives 1; a ratio beyond
    // every listed scale takes the last entry.
    if (devicePixelRatio <= 1.01)
        return 1;
    for (const int s : kArtScales)
        if (devicePixelRatio <= s + 0.01)
            return s;
    return kArtScales[std::size(kArtScales) - 1];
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
    const int scale = ArtworkVariantScale(devicePixelRatio);
    if (scale == 1)
        return LoadEntry(*entry);
    QImage image =
        DecodeArtwork(QStringLiteral(":/huelet/") + ArtworkVariantFile(entry->file, scale));
    // A missing or undecodable variant falls back to the 1x file.
    if (image.isNull())
        return LoadEntry(*entry);
    image.setDevicePixelRatio(scale);
    return image;
}

QIcon LoadIconResource(int id)
{
    // Each side the icon comes in: the sizes drawn, then the 2x and 3x
    // variants for sides not drawn otherwise.
    struct Side {
        const ArtworkEntry* entry;
        int scale;
    };
    QList<int> sides;
    std::vector<std::pair<int, Side>> files;
    // The first file to claim a side keeps it; drawn sizes are added first, so a drawn 32-pixel
    // icon wins over the 2x variant of a 16-pixel one.
    const auto add = [&](const ArtworkEntry& entry, int scale) {
        const int side = entry.width * scale;
        if (sides.contains(side))
            return;
        sides.append(side);
        files.push_back({side, Side{&entry, scale}});
    };
    for (const ArtworkEntry& entry : ArtworkTable())
        if (entry.id == id && entry.kind == ArtKind::Icon)
            add(entry, 1);
    for (const int scale : kArtScales)
        for (const ArtworkEntry& entry : ArtworkTable())
            if (entry.id == id && entry.kind == ArtKind::Icon)
                add(entry, scale);
    // files is captured by value so the callback outlives this function; each pixmap is decoded
    // only when asked for.
    return MakeLazyIcon(sides, [files](int side, QIcon::Mode) {
        for (const auto& [size, file] : files)
            if (size == side) {
                QImage image = DecodeArtwork(QStringLiteral(":/huelet/") +
                                             ArtworkVariantFile(file.entry->file, file.scale));
                // The ratio from the file name is dropped so the pixmap measures exactly side
                // pixels, the size asked for.
                image.setDevicePixelRatio(1);
                return QPixmap::fromImage(image);
            }
        return QPixmap();
    });
}

QCursor LoadCursorResource(int id)
{
    const ArtworkEntry* entry = FindArtwork(id, ArtKind::Cursor);
    // An unknown id or an undecodable file gives the arrow cursor.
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
            // RGB is compared with alpha forced opaque, so a matching pixel turns fully
            // transparent whatever its alpha was.
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
        }
    }
    return out;
}
