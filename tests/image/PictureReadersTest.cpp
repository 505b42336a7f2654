// The readers behind `huelet save` and `huelet quantize`, without Qt: every
// kind and depth gives the pixels Qt's own readers give for the same bytes
// (the program read its input through them before), in the documented
// format; cut-short and oversized files are refused with a reason.
#include "image/InputImage.h"
#include "image/PictureReaders.h"
#include "tests/image/QtImageCalls.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The picture is built in ARGB32 so that every pixel has its own alpha, then converted. Palette
// and one-bit targets go through RGB32 with threshold dithering, which maps each pixel on its own
// and spreads no error to its neighbours. Alpha runs from 255 down to 128, since x * y & 0x7F is
// at most 127.
QImage Pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgba(x * 13 & 0xFF, y * 29 & 0xFF, (x ^ y) * 7 & 0xFF, 255 - (x * y & 0x7F)));
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
        return image.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(format, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

QByteArray QtEncoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Saves through the program's own SaveImage to one fixed path, reads the bytes back and deletes
// the file. A failed save is recorded as a test failure, but whatever could be read is still
// returned.
QByteArray OursEncoded(const QImage& image, const char* extension, const SaveOptions& options = {})
{
    const QString path = QStringLiteral("/tmp/huelet-readers-test.") + QLatin1String(extension);
    EXPECT_TRUE(SaveImage(image, path, options));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    QFile::remove(path);
    return bytes;
}

QByteArray Plain(const char* text) { return QByteArray(text); }

// One input for the tests that loop over kCases. The bytes are made afresh by each call to
// `bytes`, so every test gets its own copy.
struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* qtFormat;  // the name Qt's reader takes
    PixelFormat format;    // what ours gives
};

// This is a view without a copy: it stays valid only while the QByteArray lives and is not
// changed.
std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// The expected formats show how our readers map depths. 16-bit PNG greys come back as Rgb32 and
// 16-bit RGBA as Argb32. 32-bit BMP comes back as Rgb32, raw PPM as Rgb24, a 16-bit plain PGM as
// Grey8, and 4-bit and run-length BMPs as Indexed8.
const Case kCases[] = {
    {"png rgb", [] { return QtEncoded(Pattern(33, 17, QImage::Format_RGB32), "png"); }, "png",
     PixelFormat::Rgb32},
    {"png rgba", [] { return QtEncoded(Pattern(33, 17, QImage::Format_ARGB32), "png"); }, "png",
     PixelFormat::Argb32},
    {"png grey", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Grayscale8), "png"); }, "png",
     PixelFormat::Grey8},
    {"png grey 16", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Grayscale16), "png"); },
     "png", PixelFormat::Rgb32},
    {"png rgba 16", [] { return QtEncoded(Pattern(33, 17, QImage::Format_RGBA64), "png"); }, "png",
     PixelFormat::Argb32},
    {"png palette", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Indexed8), "png"); },
     "png", PixelFormat::Indexed8},
    {"png 1 bit", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Mono), "png"); }, "png",
     PixelFormat::Mono},
    {"png our 4-bit palette",
     [] {
         // This case and the next two are written by the program's own writer, so our reader sees
         // the packed palette depths that writer produces for few colours.
         return OursEncoded(
             Pattern(33, 17, QImage::Format_RGB32)
                 .convertToFormat(QImage::Format_Indexed8,
                                  {qRgb(1, 2, 3), qRgb(200, 0, 0), qRgb(0, 90, 0), qRgb(0, 0, 250),
                                   qRgb(90, 90, 0), qRgb(250, 250, 250)}),
             "png");
     },
     "png", PixelFormat::Indexed8},
    {"png our 2-bit grey",
     [] {
         return OursEncoded(
             Pattern(33, 17, QImage::Format_Mono)
                 .convertToFormat(QImage::Format_RGB32)
                 .convertToFormat(QImage::Format_Indexed8,
                                  {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(255, 255, 255)}),
             "png");
     },
     "png", PixelFormat::Indexed8},
    {"png our 1-bit grey",
     [] {
         // Converting one-bit pixels to Indexed8 leaves a two-entry table, and the reader is
         // expected to give this back as Mono.
         return OursEncoded(
             Pattern(33, 17, QImage::Format_Mono).convertToFormat(QImage::Format_Indexed8), "png");
     },
     "png", PixelFormat::Mono},
    {"jpeg colour", [] { return QtEncoded(Pattern(33, 17, QImage::Format_RGB32), "jpeg"); }, "jpeg",
     PixelFormat::Rgb32},
    {"jpeg grey", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Grayscale8), "jpeg"); },
     "jpeg", PixelFormat::Grey8},
    {"jpeg progressive",
     [] {
         // A progressive file at quality 60 exercises the multi-scan path that
         // JpegOfTooManyScansIsRefused also builds on.
         SaveOptions o;
         o.progressive = true;
         o.jpegQuality = 60;
         return OursEncoded(Pattern(33, 17, QImage::Format_RGB32), "jpg", o);
     },
     "jpeg", PixelFormat::Rgb32},
    {"bmp 24", [] { return QtEncoded(Pattern(33, 17, QImage::Format_RGB32), "bmp"); }, "bmp",
     PixelFormat::Rgb32},
    {"bmp 32", [] { return QtEncoded(Pattern(33, 17, QImage::Format_ARGB32), "bmp"); }, "bmp",
     PixelFormat::Rgb32},
    {"bmp 8", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Indexed8), "bmp"); }, "bmp",
     PixelFormat::Indexed8},
    {"bmp 1", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Mono), "bmp"); }, "bmp",
     PixelFormat::Mono},
    {"bmp 4",
     [] {
         return QByteArray::fromHex(
             "424d46000000000000003e000000280000000300000002000000010004000000000008000000000000000"
             "000000002000000000000000000ff00008000000110000011000000");
     },
     "bmp", PixelFormat::Indexed8},
    {"bmp rle8",
     [] {
         return QByteArray::fromHex(
             "424d520000000000000042000000280000000400000002000000010008000100000010000000000000000"
             "0000000030000000000000010203000a0b0c0000000ff0003010100000001020003000102000001");
     },
     "bmp", PixelFormat::Indexed8},
    {"bmp rle4",
     [] {
         return QByteArray::fromHex(
             "424d860000000000000076000000280000000500000002000000010004000200000010000000000000000"
             "0000000100000000000000000ff000010ef070020df0e0030cf150040bf1c0050af2300609f2a00708f31"
             "00807f3800906f3f00a05f4600b04f4d00c03f5400d02f5b00e01f6200f00f69000512000000053456700"
             "0000201000001");
     },
     "bmp", PixelFormat::Indexed8},
    {"bmp 565 top-down",
     [] {
         return QByteArray::fromHex(
             "424d5200000000000000420000002800000002000000feffffff010010000300000010000000000000000"
             "0000000000000000000000000f80000e00700001f00000000f8e0071f00ffff00001f00e00700f8");
     },
     "bmp", PixelFormat::Rgb32},
    {"gif", [] { return OursEncoded(Pattern(33, 17, QImage::Format_RGB32), "gif"); }, "gif",
     PixelFormat::Rgb32},
    // 4 x 3 screen, background index 1; a 2 x 1 image at 1,1 (indexes 0, 2)
    {"gif image inside its screen",
     [] {
         return QByteArray::fromHex(
             "47494638396104000300810100000000c864320adc1effffff2c0100010002000100000202840a003b");
     },
     "gif", PixelFormat::Rgb32},
    {"gif transparent",
     [] {
         return QByteArray::fromHex(
             "47494638396104000300810100000000c864320adc1effffff21f90401000000002c01000100020001000"
             "00202840a003b");
     },
     "gif", PixelFormat::Argb32},
    {"ppm raw", [] { return QtEncoded(Pattern(33, 17, QImage::Format_RGB32), "ppm"); }, "ppm",
     PixelFormat::Rgb24},
    {"pgm raw", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Grayscale8), "pgm"); }, "ppm",
     PixelFormat::Grey8},
    {"pbm raw", [] { return QtEncoded(Pattern(33, 17, QImage::Format_Mono), "pbm"); }, "ppm",
     PixelFormat::Mono},
    {"ppm plain 15", [] { return Plain("P3 2 2 15 0 1 2 3 4 5 6 7 8 15 14 13"); }, "ppm",
     PixelFormat::Rgb24},
    {"pgm plain 16-bit", [] { return Plain("P2 3 1 65535 0 40000 65535"); }, "ppm",
     PixelFormat::Grey8},
    {"pbm plain", [] { return Plain("P1 3 2 1 0 1\n0 1 0"); }, "ppm", PixelFormat::Mono},
};

// Each case is decoded twice, by DecodeInputImage and by Qt's reader for the named format. Both
// results are brought to ARGB32, so layouts that differ only in packing still compare equal.
TEST(PictureReaders, GiveTheSamePixelsAsQtsReaders)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        ASSERT_FALSE(bytes.isEmpty());
        std::string reason;
        const Raster ours = DecodeInputImage(Span(bytes), "in", &reason);
        ASSERT_FALSE(ours.IsNull()) << reason;
        EXPECT_EQ(ours.Format(), c.format);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const QImage qt = QImageReader(&buffer, c.qtFormat).read();
        ASSERT_FALSE(qt.isNull());
        // ImageOfRaster turns our Raster into a QImage, so both sides can be compared with Qt's
        // tools.
        const QImage mine = ImageOfRaster(ours);
        ASSERT_EQ(mine.size(), qt.size());
        const QImage a = mine.convertToFormat(QImage::Format_ARGB32),
                     b = qt.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(a, b);
        // With a != b in the outer condition, the loop ends at once when the images match;
        // otherwise every differing pixel is reported in hex.
        for (int y = 0; y < a.height() && a != b; ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << a.pixel(x, y)
                                  << " vs " << b.pixel(x, y);
        // Only the horizontal resolution is compared.
        EXPECT_EQ(mine.dotsPerMeterX(), qt.dotsPerMeterX());
    }
}

// Every reader, given its file cut anywhere past the header, refuses it
// with a reason (or, where the cut falls in what it never needs, reads it);
// never reads past the end.
TEST(PictureReaders, CutFilesAreRefusedWithAReason)
{
    using Reader = Raster (*)(PictureBytes, std::int64_t, std::string*);
    // The reader is picked by matching the case's Qt format name, so pgm and pbm cases, whose name
    // is "ppm", go to DecodePnm. Each reader is called directly with kDefaultMaxPixels.
    const std::pair<const char*, Reader> readers[] = {{"png", DecodePng},
                                                      {"jpeg", DecodeJpeg},
                                                      {"bmp", DecodeBmp},
                                                      {"gif", DecodeGif},
                                                      {"ppm", DecodePnm}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        Reader read = nullptr;
        for (const auto& [name, reader] : readers)
            if (std::strcmp(name, c.qtFormat) == 0)
                read = reader;
        // Cuts advance by a fortieth of the file, at least one byte, so each case gives about 40
        // prefixes; for example, a 2000-byte file is cut every 50 bytes. The first cut is empty.
        for (qsizetype cut = 0; cut < bytes.size();
             cut += std::max<qsizetype>(1, bytes.size() / 40)) {
            const QByteArray part =
                bytes.left(cut);  // its own allocation: ASan sees a read past it
            std::string reason;
            const Raster image = read(Span(part), kDefaultMaxPixels, &reason);
            // A prefix that still decodes passes; only a refusal must carry a reason.
            if (image.IsNull()) {
                EXPECT_FALSE(reason.empty()) << "cut at " << cut;
            }
        }
    }
}

// A progressive file's last scan repeated: each copy is one scan more.
QByteArray WithExtraScans(const QByteArray& jpeg, int copies)
{
    // The copy starts at the last FF DA start-of-scan marker and stops before the final two bytes,
    // the FF D9 end marker. The copies go before a freshly appended end marker. The input must end
    // in FF D9, which the caller asserts.
    const qsizetype last = jpeg.lastIndexOf(QByteArrayView("\xFF\xDA"));
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray out = jpeg.left(jpeg.size() - 2);
    for (int k = 0; k < copies; ++k)
        out += scan;
    return out.append("\xFF\xD9", 2);
}

// Every scan walks the whole picture again: a small file of thousands of
// scans would keep the reader busy for minutes.
TEST(PictureReaders, JpegOfTooManyScansIsRefused)
{
    SaveOptions options;
    options.progressive = true;
    const QByteArray jpeg = OursEncoded(Pattern(64, 48, QImage::Format_RGB32), "jpg", options);
    ASSERT_TRUE(jpeg.endsWith(QByteArrayView("\xFF\xD9")));
    std::string reason;
    // Sixty extra copies plus the file's own scans stay under the 100 that the message names; 2000
    // copies go well over.
    EXPECT_FALSE(DecodeInputImage(Span(WithExtraScans(jpeg, 60)), "in", &reason).IsNull())
        << reason;
    EXPECT_TRUE(DecodeInputImage(Span(WithExtraScans(jpeg, 2000)), "in", &reason).IsNull());
    EXPECT_EQ(reason, "cannot read 'in': the JPEG has more than 100 scans");
}

// 8000 x 8000 claimed (within the limit) with three bytes of image data:
// far fewer than any coding of that many pixels takes.
TEST(PictureReaders, GifClaimingMorePixelsThanItsDataHoldsIsCutShort)
{
    const QByteArray gif = QByteArray::fromHex(
        "474946383961401f401f800000000000ffffff2c00000000401f401f0002038400ff003b");
    std::string reason;
    // Here the reason has no "cannot read" prefix, because DecodeGif is called directly;
    // DecodeInputImage adds the prefix and the name, as the other tests show.
    EXPECT_TRUE(DecodeGif(Span(gif), kDefaultMaxPixels, &reason).IsNull());
    EXPECT_EQ(reason, "the picture is cut short");
}

// For each case the limit is set one below the case's own pixel count; for example, 33 x 17 = 561
// pixels is refused at 560. The message must give the width and height.
TEST(PictureReaders, SizesOverTheLimitAreRefusedBeforeDecoding)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        std::string reason;
        const Raster whole = DecodeInputImage(Span(bytes), "in", &reason);
        ASSERT_FALSE(whole.IsNull()) << reason;
        // The multiplication is done in 64 bits so that a large width times height cannot overflow
        // int.
        const std::int64_t pixels = std::int64_t(whole.Width()) * whole.Height();
        EXPECT_TRUE(DecodeInputImage(Span(bytes), "in", &reason, pixels - 1).IsNull());
        EXPECT_EQ(reason, "cannot read 'in': picture too large: " + std::to_string(whole.Width()) +
                              " x " + std::to_string(whole.Height()));
    }
}

}  // namespace
