/*
 * Tests the application's artwork. Every table entry must load at its listed size. Chosen bitmaps,
 * a cursor, the icons and a picture must have the pixels and sizes the code expects. Scaled
 * variants must exist, and the right one must be picked for a screen ratio. The generator's output
 * must match the files kept in the source tree and the compiled resources. ArtworkTable drives
 * most loops, LoadAny picks the loader by kind, and SamePixels compares images with a tolerance of
 * one level per channel.
 */
#include "res/Artwork.h"
#include "res/ArtworkTable.h"
#include "res/tools/ArtGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

QString Name(const ArtworkEntry& e)
{
    return QStringLiteral("%1 (%2)").arg(e.id).arg(QLatin1String(e.file));
}

QImage LoadAny(const ArtworkEntry& e)
{
    switch (e.kind) {
    case ArtKind::Bitmap: return LoadBitmapResource(e.id);
    // A cursor is checked through its pixmap, the image that is shown on screen.
    case ArtKind::Cursor: return LoadCursorResource(e.id).pixmap().toImage();
    // Icons are rendered at the table's width and height, so the size check compares like with
    // like.
    case ArtKind::Icon: return LoadIconResource(e.id).pixmap(e.width, e.height).toImage();
    case ArtKind::Picture: return QImage(ArtworkResourcePath(e.id, e.kind));
    }
    // Reached only if kind holds none of the four listed values; the result is then a null image.
    return {};
}

// Qt's raster engine takes different vector paths on different processors,
// and its antialiased edges may then land one level apart: the same drawing
// within one level per channel, and nothing else.
bool SamePixels(const QImage& a, const QImage& b)
{
    // Images of different sizes never match, whatever their pixels.
    if (a.size() != b.size())
        return false;
    // Both images are converted to one 32-bit format, so images stored in different formats
    // compare by colour, with alpha included.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb u = p[col], v = q[col];
            // A difference of 2 in any one channel of any one pixel fails the match. For example,
            // red 100 against 101 passes, but 100 against 102 fails.
            if (std::abs(qRed(u) - qRed(v)) > 1 || std::abs(qGreen(u) - qGreen(v)) > 1 ||
                std::abs(qBlue(u) - qBlue(v)) > 1 || std::abs(qAlpha(u) - qAlpha(v)) > 1)
                return false;
        }
    }
    return true;
}

TEST(Artwork, EveryResourceLoadsAtItsTableSize)
{
    for (const ArtworkEntry& e : ArtworkTable()) {
        const QImage image = LoadAny(e);
        EXPECT_EQ(image.size(), QSize(e.width, e.height)) << qPrintable(Name(e));
        // A strip's width must be a whole number of images. For example, 32-wide images in a
        // 128-wide strip make 4 images.
        EXPECT_EQ(e.width % e.imageWidth, 0) << qPrintable(Name(e));
    }
}

TEST(Artwork, StripsHaveTheImageSetsOfTheirButtons)
{
    struct Case {
        int id;
        int width, height, images;
        QRgb mask;
    };
    // Each case gives the id, the width and height of one image, the number of images in the strip
    // and the mask colour.
    const Case cases[] = {
        {132, 32, 32, 4, qRgb(212, 208, 200)}, {133, 32, 32, 4, qRgb(212, 208, 200)},
        {134, 32, 32, 4, qRgb(212, 208, 200)}, {188, 18, 20, 3, qRgb(255, 255, 0)},
        {145, 100, 33, 3, qRgb(128, 0, 128)},  {143, 13, 13, 3, qRgb(0, 255, 255)},
        {144, 13, 13, 3, qRgb(0, 255, 255)},   {146, 20, 20, 3, qRgb(232, 232, 232)},
        {147, 20, 20, 3, qRgb(232, 232, 232)}, {148, 20, 20, 3, qRgb(232, 232, 232)},
        {180, 7, 4, 3, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        const ArtworkEntry* e = FindArtwork(c.id, ArtKind::Bitmap);
        // FindArtwork gives null when no bitmap has this id, and then the other checks for that
        // case are skipped.
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->imageWidth, c.width) << c.id;
        EXPECT_EQ(e->height, c.height) << c.id;
        EXPECT_EQ(e->width, c.width * c.images) << c.id;
        EXPECT_EQ(e->mask, c.mask) << c.id;
        // Every image of a strip keeps its bottom corners in the mask colour.
        const QImage strip = LoadBitmapResource(c.id);
        for (int i = 0; i < c.images; ++i) {
            // Image i spans x from i·width to i·width + width - 1, and its bottom row is height -
            // 1. For id 188, image 2 is checked at x 36 and 53 on row 19.
            EXPECT_EQ(strip.pixel(i * c.width, c.height - 1), c.mask) << c.id << " image " << i;
            EXPECT_EQ(strip.pixel(i * c.width + c.width - 1, c.height - 1), c.mask)
                << c.id << " image " << i;
        }
    }
}

TEST(Artwork, StripesAreExact)
{
    const QImage stripes = LoadBitmapResource(139);
    ASSERT_EQ(stripes.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Even rows hold one grey and odd rows a lighter one, with every column the same.
            const QRgb want = y % 2 == 0 ? qRgb(232, 232, 232) : qRgb(250, 250, 250);
            EXPECT_EQ(stripes.pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(Artwork, IdlePictureUsesOnlyItsTwoColours)
{
    const QImage idle = LoadBitmapResource(212);
    ASSERT_EQ(idle.size(), QSize(48, 7));
    std::set<QRgb> colours;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 48; ++x)
            colours.insert(idle.pixel(x, y));
    }
    // Exactly these two colours are allowed, so any blended edge pixel adds a third colour and
    // fails.
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(90, 90, 90), qRgb(230, 230, 230)}));
}

TEST(Artwork, CursorHotSpotIsTheDroppersTip)
{
    const QCursor cursor = LoadCursorResource(142);
    // The hot spot must sit on an opaque black pixel of the cursor image.
    EXPECT_EQ(cursor.hotSpot(), QPoint(8, 23));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(8, 23), qRgba(0, 0, 0, 255));
    // Below and left of the tip is free screen.
    EXPECT_EQ(qAlpha(image.pixel(2, 30)), 0);
}

TEST(Artwork, IconsHoldTheirThreeSizesAndTheLargerOnesOfTheirVariants)
{
    for (int id : {128, 194, 195}) {
        const QIcon icon = LoadIconResource(id);
        // The 2x sizes of 16, 32 and 48 are 32, 64 and 96, and the 3x sizes are 48, 96 and 144.
        // With repeats merged, these are the six sizes listed.
        EXPECT_EQ(icon.availableSizes(),
                  (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {96, 96}, {144, 144}}))
            << id;
    }
}

TEST(Artwork, EveryBitmapHasItsScaledVariantsAndTheScreensRatioPicksOne)
{
    const struct Case {
        double ratio;
        int variant;
    } cases[] = {{1, 1}, {1.25, 2}, {1.5, 2}, {1.75, 2}, {2, 2}, {2.5, 3}, {3, 3}, {4, 3}};
    for (const ArtworkEntry& e : ArtworkTable()) {
        if (!HasScaledVariants(e.kind))
            continue;
        for (const int scale : kArtScales) {
            // Files are read through the compiled resources under the :/huelet/ prefix, so a file
            // missing from the resources fails this check.
            const QImage variant(QStringLiteral(":/huelet/") + ArtworkVariantFile(e.file, scale));
            EXPECT_EQ(variant.size(), QSize(e.width * scale, e.height * scale))
                << qPrintable(Name(e)) << " @" << scale;
        }
        if (e.kind != ArtKind::Bitmap)
            continue;
        for (const Case& c : cases) {
            const QImage image = LoadBitmapResource(e.id, c.ratio);
            EXPECT_EQ(image.devicePixelRatio(), c.variant)
                << qPrintable(Name(e)) << " at " << c.ratio;
            EXPECT_EQ(image.size(), QSize(e.width * c.variant, e.height * c.variant))
                << qPrintable(Name(e));
            // Whatever variant is picked, the image keeps the table size in device-independent
            // units.
            EXPECT_EQ(image.deviceIndependentSize(), QSizeF(e.width, e.height))
                << qPrintable(Name(e));
        }
    }
    // Scale 2 inserts @2x before the extension, and scale 1 keeps the plain name.
    EXPECT_EQ(ArtworkVariantFile("bitmaps/145-pick.png", 2),
              QStringLiteral("bitmaps/145-pick@2x.png"));
    EXPECT_EQ(ArtworkVariantFile("bitmaps/145-pick.png", 1),
              QStringLiteral("bitmaps/145-pick.png"));
    // An unknown id gives a null image at a scaled ratio as well.
    EXPECT_TRUE(LoadBitmapResource(9999, 2).isNull());
}

// Drawn anew at 2x, a strip keeps its mask colour where the plain one has it
// and is not the plain one enlarged.
TEST(Artwork, TwiceDrawnStripsAreDrawnNotEnlarged)
{
    for (const int id : {134, 145, 166, 170}) {
        const ArtworkEntry* e = FindArtwork(id, ArtKind::Bitmap);
        ASSERT_TRUE(e);
        const QImage plain = LoadBitmapResource(id);
        const QImage twice = LoadBitmapResource(id, 2.0);
        const QImage enlarged =
            plain.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // Nearest-pixel enlargement turns each plain pixel into a 2x2 block. Differing from that
        // by more than one level shows the 2x file was drawn separately.
        EXPECT_FALSE(SamePixels(twice, enlarged)) << id;
        // The bottom-left pixels must match, so the mask colour stays where the plain strip has
        // it.
        EXPECT_EQ(twice.pixel(0, twice.height() - 1), plain.pixel(0, plain.height() - 1)) << id;
    }
}

TEST(Artwork, AboutPictureIsAJpegOfItsSize)
{
    const QString path = ArtworkResourcePath(196, ArtKind::Picture);
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the first three bytes of the file itself, not only whether QImage can load it.
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF")) << "JPEG start of image";
    EXPECT_EQ(QImage(path).size(), QSize(330, 230));
    // An unknown picture id gives an empty path.
    EXPECT_TRUE(ArtworkResourcePath(9999, ArtKind::Picture).isEmpty());
}

// The picture's backgrounds change only from row to row (a sky gradient over
// plain paper), so ink near an edge shows as a row whose edge pixels differ.
TEST(Artwork, AboutPictureKeepsItsInkOffTheEdges)
{
    const QImage picture(ArtworkResourcePath(196, ArtKind::Picture));
    ASSERT_FALSE(picture.isNull());
    constexpr int kMargin = 8;
    constexpr int kTolerance = 40;  // JPEG's ringing stays well below ink's contrast
    // For each of red, green and blue, takes the highest value minus the lowest over the given
    // pixels and returns the largest of the three. Alpha is ignored.
    const auto spread = [](const QList<QRgb>& pixels) {
        int most = 0;
        for (int shift : {16, 8, 0}) {
            int lo = 255, hi = 0;
            for (QRgb pixel : pixels) {
                const int value = static_cast<int>((pixel >> shift) & 0xFF);
                lo = std::min(lo, value);
                hi = std::max(hi, value);
            }
            most = std::max(most, hi - lo);
        }
        return most;
    };
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        // The top and bottom 8 rows are checked whole. Every other row is checked only at its 8
        // pixels on each side.
        const bool edgeRow = y < kMargin || y >= h - kMargin;
        QList<QRgb> row;
        for (int x = 0; x < w; ++x)
            if (edgeRow || x < kMargin || x >= w - kMargin)
                row.append(picture.pixel(x, y));
        // A background that changes only from row to row gives a spread near zero within a row, so
        // ink stands out above 40.
        EXPECT_LE(spread(row), kTolerance)
            << "ink within " << kMargin << " pixels of an edge in row " << y;
    }
}

TEST(Artwork, UnknownIdsGiveNothing)
{
    EXPECT_TRUE(LoadBitmapResource(9999).isNull());
    EXPECT_TRUE(LoadIconResource(9999).isNull());
    // An unknown cursor id gives the arrow shape.
    EXPECT_EQ(LoadCursorResource(9999).shape(), Qt::ArrowCursor);
}

TEST(Artwork, MaskColourBecomesTransparent)
{
    // Strip 134 has the mask colour (212, 208, 200), so its corner pixel must become fully
    // transparent.
    const QImage masked = ApplyMaskColor(LoadBitmapResource(134), qRgb(212, 208, 200));
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            opaque += qAlpha(masked.pixel(x, y)) == 255 ? 1 : 0;
    }
    // More than 100 of the 1024 pixels in the first 32x32 image must stay fully opaque.
    EXPECT_GT(opaque, 100);  // the Colorpick drawing itself stays
}

// The committed pictures are exactly what the generator draws today.
TEST(Artwork, GeneratorReproducesTheCommittedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // Writes every artwork file afresh into a temporary directory. On failure, error holds the
    // reason, which is printed.
    ASSERT_TRUE(WriteArtwork(dir.path(), &error)) << qPrintable(error);
    // Points at the res directory of the source tree through a path that the build defines.
    const QDir committed(QStringLiteral(HUELET_SOURCE_DIR "/res"));
    for (const ArtworkEntry& e : ArtworkTable()) {
        const QImage fresh(QDir(dir.path()).filePath(QLatin1String(e.file)));
        const QImage kept(committed.filePath(QLatin1String(e.file)));
        EXPECT_TRUE(SamePixels(fresh, kept)) << qPrintable(Name(e)) << ": run huelet-artgen";
        // Icons are left out of the check against the compiled resources; the file check above
        // still covers them.
        EXPECT_TRUE(SamePixels(fresh, LoadAny(e)) || e.kind == ArtKind::Icon)
            << qPrintable(Name(e)) << ": compiled resource differs";
        if (!HasScaledVariants(e.kind))
            continue;
        for (const int scale : kArtScales) {
            const QString file = ArtworkVariantFile(e.file, scale);
            // Each scaled variant must match its kept file just as the plain file does.
            EXPECT_TRUE(SamePixels(QImage(QDir(dir.path()).filePath(file)),
                                   QImage(committed.filePath(file))))
                << qPrintable(file) << ": run huelet-artgen";
        }
    }
    for (const int size : kDesktopIconSizes) {
        const QString file = DesktopIconFile(size);
        const QImage fresh(QDir(dir.path()).filePath(file));
        // Desktop icons must come out square at each listed size and equal the kept files.
        EXPECT_EQ(fresh.size(), QSize(size, size)) << qPrintable(file);
        EXPECT_TRUE(SamePixels(fresh, QImage(committed.filePath(file))))
            << qPrintable(file) << ": run huelet-artgen";
    }
    QFile svg(committed.filePath(QLatin1String(kDesktopIconSvgFile)));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // The desktop SVG is compared as text, so it must match character for character.
    EXPECT_EQ(QString::fromUtf8(svg.readAll()), DesktopIconSvg()) << "run huelet-artgen";
    QFile qrc(committed.filePath(QStringLiteral("huelet.qrc")));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    // The resource list is generated as well, and the kept list must equal it exactly.
    EXPECT_EQ(QString::fromUtf8(qrc.readAll()), ArtworkQrcText());
}

}  // namespace
