/*
 * Checks two things about the raster used for large pictures. First, a raster comes back sized,
 * writable to its last byte, and null for zero or unallocatable sizes. Second, for PNG, JPEG, BMP
 * and PPM files saved from one pattern, ReadInputImage yields the same pixels that Qt's own
 * QImageReader reads.
 */
#include "image/InputImage.h"
#include "image/LargeImage.h"
#include "tests/image/QtImageCalls.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Big enough to take the large-memory path (over 2 MB as RGB32).
QImage Pattern()
{
    // At 1100 × 700 pixels and four bytes each, the pattern takes 3,080,000 bytes.
    QImage image(1100, 700, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    return image;
}

TEST(LargeImage, IsWritableAndSized)
{
    Raster image(1500, 1000, PixelFormat::Indexed8);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.Width(), 1500);
    EXPECT_EQ(image.Height(), 1000);
    EXPECT_EQ(image.Format(), PixelFormat::Indexed8);
    // Indexed8 is one byte a pixel, so the expected stride equals the width, with no padding.
    EXPECT_EQ(image.BytesPerLine(), 1500u);
    image.Line(999)[1499] = 7;
    EXPECT_EQ(image.ConstLine(999)[1499], 7);
    EXPECT_TRUE(Raster(0, 10, PixelFormat::Rgb32).IsNull());
    // Here 2^30 × 2^30 pixels at four bytes each is 2^62 bytes, and the raster is expected to come
    // back null.
    EXPECT_TRUE(Raster(1 << 30, 1 << 30, PixelFormat::Rgb32).IsNull());
}

TEST(LargeImage, ReadingIntoItGivesWhatQtReads)
{
    QTemporaryDir dir;
    const QImage pattern = Pattern();
    for (const char* format : {"png", "jpg", "bmp", "ppm"}) {
        SCOPED_TRACE(format);
        const QString path = dir.filePath(QStringLiteral("p.") + QLatin1String(format));
        const QImage& source = pattern;
        ASSERT_TRUE(source.save(path));
        QString reason;
        const QImage ours = ReadInputImage(path, &reason);
        const QImage plain = QImageReader(path).read();
        ASSERT_FALSE(ours.isNull()) << qPrintable(reason);
        // Converting to the reader's format makes this compare pixels rather than formats.
        EXPECT_EQ(ours.convertToFormat(plain.format()), plain);  // raw PPM comes in 24 bits
    }
}

}  // namespace
