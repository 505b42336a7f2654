/*
 * Checks that header reading and decoding refuse bad input before any pixels are decoded.
 * ReadDibLayout gets one hand-built info header whose fields are overwritten step by step.
 * ReadPictureHeader gets whole files from Qt's writers and prefixes of them. DecodeInputImage must
 * apply its pixel limit and its cut-short check. Encoded and Pattern make the test pictures, and
 * the local ReadPictureHeader only turns a QByteArray into the byte span the real reader takes.
 */
#include "image/InputImage.h"
#include "image/PackedDib.h"
#include "image/PictureHeader.h"
#include "tests/image/QtImageCalls.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::optional<PictureHeader> ReadPictureHeader(const QByteArray& bytes)
{
    // The :: is needed because unqualified lookup inside this namespace would find this wrapper,
    // which hides the global reader.
    return ::ReadPictureHeader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         std::size_t(bytes.size())));
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7, y * 5, (x ^ y) & 0xFF));
    return image;
}

TEST(ReadDibLayout, SizesThatWouldWrapOrNeverEndAreRefused)
{
    // Width and height 0x7FFFFFFF, 32 bits, 0xFFFFFFFF colours: the end of the
    // pixels computed without checks wraps round to 40.
    std::vector<std::uint8_t> dib(8192, 0);
    // Offsets follow the standard info header: size at 0, width at 4, height at 8, planes at 12,
    // bit count at 14, compression at 16 and colours used at 32.
    WriteLe32(dib.data(), kInfoHeaderSize);
    WriteLe32(dib.data() + 4, 0x7FFFFFFF);
    WriteLe32(dib.data() + 8, 0x7FFFFFFF);
    WriteLe16(dib.data() + 12, 1);
    WriteLe16(dib.data() + 14, 32);
    WriteLe32(dib.data() + 32, 0xFFFFFFFF);
    std::string why;
    EXPECT_FALSE(ReadDibLayout(dib.data(), dib.size(), &why));
    EXPECT_EQ(why, "bitmap pixels are cut short");
    // An 8-bit 16 x 16 picture with no stated colour count fits in the 8192 bytes, so the same
    // buffer must now be accepted.
    WriteLe16(dib.data() + 14, 8);
    WriteLe32(dib.data() + 32, 0);
    WriteLe32(dib.data() + 4, 16);
    WriteLe32(dib.data() + 8, 16);
    EXPECT_TRUE(ReadDibLayout(dib.data(), dib.size(), &why)) << why;
    WriteLe32(dib.data() + 4, 0);  // rows of no bytes: any height would fit
    WriteLe32(dib.data() + 8, 0x7F000000);
    EXPECT_FALSE(ReadDibLayout(dib.data(), dib.size(), &why));
    EXPECT_EQ(why, "bitmap has a bad width or height");
    WriteLe32(dib.data() + 4, 16);
    WriteLe32(dib.data() + 8, 16);
    WriteLe32(dib.data() + 16, 1);  // run-length coded
    EXPECT_FALSE(ReadDibLayout(dib.data(), dib.size(), &why));
    EXPECT_EQ(why, "compressed pictures are not supported");
}

// Every kind the commands read: whole files are complete with the right
// size, and every cut inside the picture's data is found.
TEST(PictureHeader, WholeFilesAndEveryCut)
{
    // A width of 37 makes rows whose byte length needs padding in BMP: 37 * 3 = 111 bytes, padded
    // to 112.
    const QImage picture = Pattern(37, 21);
    for (const char* format : {"bmp", "png", "jpeg", "gif", "ppm"}) {
        SCOPED_TRACE(format);
        const QByteArray whole =
            std::string_view(format) == "gif" ? QByteArray() : Encoded(picture, format);
        if (whole.isEmpty())
            continue;  // Qt writes no GIF; the GIF cuts are in the shell test
        const auto header = ReadPictureHeader(whole);
        ASSERT_TRUE(header);
        EXPECT_STREQ(header->format, format);
        EXPECT_EQ(header->width, 37);
        EXPECT_EQ(header->height, 21);
        EXPECT_TRUE(header->complete);
        // Every prefix from 16 bytes on must still give a header, only marked incomplete. Steps of
        // 7 land at many different offsets inside the data.
        for (qsizetype cut = 16; cut < whole.size(); cut += 7) {
            const auto part = ReadPictureHeader(whole.left(cut));
            ASSERT_TRUE(part) << cut;
            EXPECT_FALSE(part->complete) << "cut at " << cut << " of " << whole.size();
        }
    }
    // Neither text nor zero bytes match any format's signature, so no header comes back at all.
    EXPECT_FALSE(ReadPictureHeader(QByteArray("not a picture")));
    EXPECT_FALSE(ReadPictureHeader(QByteArray(64, '\0')));
}

TEST(DecodeInputImage, LimitsAndCutsComeBeforeDecoding)
{
    const QByteArray png = Encoded(Pattern(40, 30), "png");
    QString reason;
    // 40 x 30 is 1200 pixels, so a limit of 1199 refuses the picture and 1200 accepts it: the
    // limit is inclusive.
    EXPECT_TRUE(DecodeInputImage(png, QStringLiteral("p.png"), &reason, 1199).isNull());
    EXPECT_EQ(reason, QStringLiteral("cannot read 'p.png': picture too large: 40 x 30"));
    EXPECT_FALSE(DecodeInputImage(png, QStringLiteral("p.png"), &reason, 1200).isNull())
        << qPrintable(reason);
    // Dropping the last 13 bytes removes the file's end, and the reason must report the cut rather
    // than a decoder failure.
    EXPECT_TRUE(
        DecodeInputImage(png.left(png.size() - 13), QStringLiteral("p.png"), &reason).isNull());
    EXPECT_EQ(reason, QStringLiteral("cannot read 'p.png': the picture is cut short"));
}

}  // namespace
