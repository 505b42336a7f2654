/*
 * Checks the library's raw PPM reader against Qt's own PPM reader by feeding both the same bytes.
 * Ours gets at most 256 bytes as a head span, plus a ReadMore callback that hands out the rest.
 * The tests cover headers with comments, tabs and CRLF; inputs the reader declines (no value, so
 * they fall to Qt); pixel data one byte short (an image that is null, with a reason); and the full
 * input path, which must name the file when the data is cut short.
 */
#include "image/InputImage.h"
#include "image/PpmFile.h"
#include "tests/image/QtImageCalls.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// 3 x 2 pixels (rows of 9 bytes, so not 4-byte aligned in the picture).
const char kPixels[] =
    "\x01\x02\x03\x10\x20\x30\xff\x00\x7f"
    "\x00\x00\x00\xfe\xfd\xfc\x40\x80\xc0";

QImage QtReads(const QByteArray& bytes)
{
    // Qt reads from an in-memory device, and the "ppm" format is forced, so no file or extension
    // is involved.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "ppm").read();
}

std::optional<QImage> OursReads(const QByteArray& bytes, QString* reason)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // Files shorter than 256 bytes go entirely into the head, so the callback then has nothing
    // left to give.
    const std::size_t head = std::min<std::size_t>(256, std::size_t(bytes.size()));
    std::size_t at = head;
    // Each call copies from where the head or the last call stopped and advances `at`; once the
    // bytes are used up it returns 0, which is how a cut-short file shows up.
    const ReadMore rest = [&](std::uint8_t* out, std::size_t size) {
        const std::size_t n = std::min(size, std::size_t(bytes.size()) - at);
        std::memcpy(out, data + at, n);
        at += n;
        return std::ptrdiff_t(n);
    };
    std::string why;
    const std::optional<Raster> raster =
        ReadRawPpm(std::span(data, head), rest, &why, kDefaultMaxPixels);
    *reason = QString::fromStdString(why);
    if (!raster)
        return std::nullopt;
    return ImageOfRaster(*raster);
}

TEST(PpmFile, RawEightBitFilesGiveQtsPixelsIn24Bits)
{
    // The length 18 (3 x 2 pixels x 3 bytes) is given explicitly because kPixels contains zero
    // bytes and a trailing NUL.
    const QByteArray pixels(kPixels, 18);
    // The headers vary the whitespace: single spaces, comment lines and a tab, CRLF line ends, and
    // a single space after the maximum value.
    for (const char* header :
         {"P6 3 2 255\n", "P6\n# made by hand\n3\t2\n#\n255 ", "P6\r\n3 2\r\n255\n"}) {
        SCOPED_TRACE(header);
        const QByteArray file = QByteArray(header) + pixels;
        QString reason;
        const std::optional<QImage> ours = OursReads(file, &reason);
        ASSERT_TRUE(ours.has_value());
        ASSERT_FALSE(ours->isNull()) << qPrintable(reason);
        EXPECT_EQ(ours->format(), QImage::Format_RGB888);
        const QImage qt = QtReads(file);
        ASSERT_FALSE(qt.isNull());
        // Qt may choose a different format for PPM, so ours is converted to Qt's format before the
        // images are compared.
        EXPECT_EQ(ours->convertToFormat(qt.format()), qt);
    }
}

TEST(PpmFile, OtherKindsAreLeftToQt)
{
    // These cover a plain P3 file, a 16-bit maximum, a maximum of 15, a P5 greymap, zero width, no
    // whitespace after the maximum, and a file that is not a PPM at all.
    for (const char* file :
         {"P3 1 1 255\n1 2 3\n", "P6 1 1 65535\n\0\1\0\2\0\3", "P6 1 1 15\n\1\2\3",
          "P5 1 1 255\n\7", "P6 0 1 255\n", "P6 1 1 255", "BM"}) {
        SCOPED_TRACE(file);
        QString reason;
        EXPECT_FALSE(OursReads(QByteArray(file), &reason).has_value());
    }
}

TEST(PpmFile, CutShortIsAnErrorWithAReason)
{
    // This gives 17 of the 18 pixel bytes, so the file is exactly one byte short.
    const QByteArray file = "P6 3 2 255\n" + QByteArray(kPixels, 17);
    QString reason;
    const std::optional<QImage> ours = OursReads(file, &reason);
    ASSERT_TRUE(ours.has_value());
    EXPECT_TRUE(ours->isNull());
    EXPECT_FALSE(reason.isEmpty());
}

TEST(PpmFile, InputReadingNamesTheFileWhenCutShort)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.ppm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only 10 of the 18 pixel bytes are written, so the reading goes through the file path and
    // must fail there.
    file.write("P6 3 2 255\n" + QByteArray(kPixels, 10));
    file.close();
    QString reason;
    EXPECT_TRUE(ReadInputImage(path, &reason).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("cut.ppm"))) << qPrintable(reason);
}

}  // namespace
