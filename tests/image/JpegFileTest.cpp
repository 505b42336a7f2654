/*
 * Tests WriteJpegFile: pictures held in several pixel layouts decode back close to themselves,
 * output matches Qt's own JPEG writer byte for byte, and failures leave no file behind. Gradient
 * and ColourTable give smooth pictures for closeness checks; Noise gives data that codes large;
 * GreyTable gives an indexed grey picture. LargestDifference measures the worst per-channel error
 * after converting both images to 32-bit RGB.
 */
#include "image/JpegFile.h"
#include "tests/image/QtImageCalls.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Smooth enough that 4:2:0 chroma at quality 100 stays within a few levels.
QImage Gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255) / width, (y * 255) / height, 128 + (x - y) / 4));
    return image;
}

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A linear congruential step; its high bits become the pixel, so neighbours are
            // unrelated and the picture barely compresses.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

QImage GreyTable(const QImage& source)
{
    // Going through Grayscale8 first leaves an indexed picture whose table holds only greys.
    return source.convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_Indexed8);
}

// Entries along a smooth ramp, so neighbouring pixels stay close.
QImage ColourTable(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 255 - i, 64 + i / 2));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * 255) / width));
    return image;
}

int LargestDifference(const QImage& a, const QImage& b)
{
    // Both sides are brought to 32-bit RGB so any two layouts compare per channel.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Every entry of a folder, hidden ones included, for checking what a write left behind.
const QDir::Filters kEverything = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;

TEST(JpegFile, DecodesToTheSamePictureFromEveryRowLayout)
{
    QTemporaryDir dir;
    const QImage picture = Gradient(67, 45);  // odd sizes: partial blocks and chroma pairs
    struct Case {
        const char* name;
        QImage image;
        bool grey;
    } cases[] = {
        {"32-bit", picture, false},
        {"24-bit", picture.convertToFormat(QImage::Format_RGB888), false},
        {"grey bytes", picture.convertToFormat(QImage::Format_Grayscale8), true},
        {"grey table", GreyTable(picture), true},
        {"colour table", ColourTable(67, 45), false},
    };
    for (const Case& c : cases) {
        for (bool progressive : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (progressive ? " progressive" : " baseline"));
            const QString path = dir.filePath(QStringLiteral("out.jpg"));
            ASSERT_TRUE(WriteJpegFile(c.image, path, {100, progressive}));
            const QImage decoded(path);
            ASSERT_EQ(decoded.size(), c.image.size());
            // Grey inputs must stay single-channel; the colour table must not collapse to grey.
            EXPECT_EQ(decoded.isGrayscale(), c.grey);
            // At quality 100 no channel of these smooth pictures may drift more than 6 levels.
            EXPECT_LE(LargestDifference(decoded, c.image), 6);
        }
    }
    // Only the written file remains: no temporary from the ten writes is left.
    EXPECT_EQ(QDir(dir.path()).entryList(kEverything), QStringList{QStringLiteral("out.jpg")});
}

// The settings (chroma subsampling, DCT, tables, density) are those Qt's own
// writer and cjpeg use, so files and benchmark comparisons stay like for like.
TEST(JpegFile, SameBytesAsQtsWriter)
{
    // Without Qt's JPEG plugin there is nothing to compare with.
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        GTEST_SKIP() << "no Qt JPEG writer here";
    QTemporaryDir dir;
    const QImage picture = Noise(40, 24);
    for (int quality : {0, 75, 100}) {
        for (bool progressive : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "quality " << quality << (progressive ? " progressive" : ""));
            const QString path = dir.filePath(QStringLiteral("ours.jpg"));
            ASSERT_TRUE(WriteJpegFile(picture, path, {quality, progressive}));
            QBuffer qt;
            qt.open(QIODevice::WriteOnly);
            QImageWriter writer(&qt, "jpeg");
            writer.setQuality(quality);
            writer.setProgressiveScanWrite(progressive);
            ASSERT_TRUE(writer.write(picture));
            QFile ours(path);
            ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
            // The two must match byte for byte, headers and coded data alike.
            EXPECT_EQ(ours.readAll(), qt.data());
        }
    }
}

// A file that cannot grow (as on a full disk) is a failure with a reason,
// and neither the target nor the temporary file is left.
TEST(JpegFile, ShortWriteLeavesNothing)
{
    QTemporaryDir dir;
    QtWriteResult result;
    {
        // The write runs under a 4096-byte file size limit, far below what 256x256 noise at
        // quality 100 needs; the block lifts the limit before the checks.
        const FileSizeLimit full(4096);
        ASSERT_TRUE(full.Holds());
        result =
            WriteJpegFile(Noise(256, 256), dir.filePath(QStringLiteral("full.jpg")), {100, false});
    }
    EXPECT_FALSE(result);
    // The reason must name the file that could not be written.
    EXPECT_TRUE(result.reason.contains(QStringLiteral("full.jpg"))) << result.reason.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(kEverything).isEmpty());
}

TEST(JpegFile, PicturesJpegCannotHoldAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.jpg"));
    // A null picture and one 70000 pixels wide, past JPEG's 65535 limit on each dimension, must
    // both be refused with a reason.
    for (const QImage& image : {QImage(), QImage(70000, 1, QImage::Format_RGB32)}) {
        const auto result = WriteJpegFile(image, path, {90, false});
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.isEmpty());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(kEverything).isEmpty());
}

}  // namespace
