/*
 * Tests the PNG writer end to end and in its parts. Generated pictures (noise, gradients, blocks,
 * flat screens, palettes, one-bit) are written with WritePngFile and read back by Qt pixel for
 * pixel. Other tests check the colour type and depth read from the IHDR bytes, the resolution and
 * colour space kept, output to a descriptor that matches the file, and failures that must leave
 * the directory empty. Lower down, CompressBand must give pieces that join into one zlib stream,
 * and FilterRow and FilterRowAdaptive are checked against the PNG filter definitions.
 */
#include "image/PngBands.h"
#include "image/PngFile.h"
#include "image/PngFilter.h"
#include "tests/image/QtImageCalls.h"
#include "support/FileSizeLimit.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hidden and system entries are listed too, so a leftover temporary file of any name makes the
// directory non-empty.
constexpr QDir::Filters kEverything =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A linear congruential step. It returns the seed shifted right by 8, dropping the low bits that
// cycle fastest. For example, seed 0 becomes 12345 and gives 48. The same seed always gives the
// same pictures.
std::uint32_t NextRandom(std::uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// Grain in the top half, flat areas and edges below: both ways of coding a
// stretch of rows, and a switch between them, in one picture.
QImage Mixed(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The seed comes from the size, so each size has its own reproducible noise.
    std::uint32_t seed = std::uint32_t(width * 31 + height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t noise = NextRandom(seed);
            // Red steps every 64 columns: x = 130 gives 2 * 40 = 80. Alpha falls by one for each
            // step of x + y and wraps after 256.
            const QRgb flat =
                qRgba(x / 64 * 40 % 256, 200, y % 7 == 0 ? 30 : 90, 255 - (x + y) % 256);
            // NextRandom gives at most 24 bits, so noise pixels have alpha 0. They are fully
            // transparent in the alpha formats, and the RGB formats ignore the alpha.
            image.setPixel(x, y, y < height / 2 ? noise : flat);
        }
    return image.convertToFormat(format);
}

// The kinds of picture the writer plans differently, stretch by stretch:
// a smooth radial gradient of thousands of colours (unfiltered rows repeat
// best), a small picture enlarged in blocks, a flat screen of panels and
// lines, and noise (runs and byte frequencies alone).
QImage Radial(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The distance is measured from a point a third of the way down, and each channel
            // cycles at its own rate. For example, d = 300 gives 255 - 44 = 211, 180 - 75 = 105
            // and 60 + 150 = 210.
            const int d = int(std::hypot(x - width / 2, y - height / 3));
            image.setPixel(x, y, qRgb(255 - d % 256, 180 - d / 4 % 180, 60 + d / 2 % 190));
        }
    return image;
}

QImage Blocks(int width, int height, int block)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    // There is one cell per block plus an extra column and row, so the partial blocks at the right
    // and bottom edges have cells. The index below uses the same width / block + 1 stride.
    std::vector<QRgb> cells(std::size_t((width / block + 1) * (height / block + 1)));
    for (QRgb& c : cells)
        c = NextRandom(seed) | 0xFF000000u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, cells[std::size_t(y / block * (width / block + 1) + x / block)]);
    return image;
}

QImage Flat(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Grey lines run every 200 columns and every 90 rows. In rows 6 to 14 of each 18, a
            // sparse dot pattern in three reds (30, 90, 150) forms lines like text.
            const bool border = x % 200 == 0 || y % 90 == 0;
            const bool text = y % 18 > 5 && y % 18 < 15 && x % 200 > 10 && x % 200 < 150 &&
                              (x * 7 + y * 3) % 5 == 0;
            image.setPixel(x, y,
                           border ? qRgb(160, 160, 160)
                           : text ? qRgb(30 + x % 3 * 60, 30, 30)
                                  : qRgb(239, 239, 239));
        }
    return image;
}

QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, NextRandom(seed) | 0xFF000000u);
    return image;
}

// One picture over another: plans that change from stretch to stretch and across bands.
QImage Stacked(const QImage& top, const QImage& bottom)
{
    // The result takes the top picture's width. The bottom must be at least as wide, since
    // pixel(x, ...) is read for every x of the top.
    QImage image(top.width(), top.height() + bottom.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           y < top.height() ? top.pixel(x, y) : bottom.pixel(x, y - top.height()));
    return image;
}

// The index is (x * 7 + y * 3) % indexes, so only the first `indexes` table entries are used. For
// example, with 3 indexes a row steps through 0, 1, 2 because 7 mod 3 = 1.
QImage Indexed(int width, int height, const QList<QRgb>& table, int indexes)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x * 7 + y * 3) % indexes));
    return image;
}

// Runs of three columns alternate and shift by one each row. Neither colour is grey.
QImage Mono(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    image.setColorTable({qRgb(10, 20, 30), qRgb(250, 240, 230)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x / 3 + y) % 2));
    return image;
}

// Every pixel as Qt reads it back, compared with what was meant.
void ExpectSamePixels(const QImage& expected, const QString& path, const std::string& label)
{
    // Reading stops at the first pixel that differs. Both sides are converted to ARGB32, so a
    // premultiplied source is compared after Qt unpremultiplies it.
    const QImage read(path);
    ASSERT_FALSE(read.isNull()) << label;
    ASSERT_EQ(read.size(), expected.size()) << label;
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = read.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << label << " at " << x << "," << y;
}

TEST(PngFile, EveryPixelComesBack)
{
    QTemporaryDir dir;
    QList<QRgb> translucent;
    // Every third entry has alpha equal to its index, starting with alpha 0 at index 0, so the
    // palette carries transparency.
    for (int i = 0; i < 256; ++i)
        translucent.append(qRgba(i, 255 - i, i / 2, i % 3 == 0 ? i : 255));
    const QList<QRgb> greys{qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)};
    struct Case {
        const char* label;
        QImage image;
    };
    // The cases cover edge sizes (1 x 1, one row of 8000, one column of 3000), odd widths, large
    // pictures, every source format the writer takes, and the picture kinds above.
    const Case cases[] = {
        {"1x1 RGB", Mixed(1, 1, QImage::Format_RGB32)},
        {"8000x1 RGB", Mixed(8000, 1, QImage::Format_RGB32)},
        {"1x3000 RGB", Mixed(1, 3000, QImage::Format_RGB32)},
        {"odd widths RGB", Mixed(333, 77, QImage::Format_RGB32)},
        {"several bands and stretches", Mixed(1001, 700, QImage::Format_RGB32)},
        {"alpha", Mixed(257, 130, QImage::Format_ARGB32)},
        {"8000x1 alpha", Mixed(8000, 1, QImage::Format_ARGB32)},
        {"premultiplied alpha", Mixed(95, 41, QImage::Format_ARGB32_Premultiplied)},
        {"24-bit rows", Mixed(101, 33, QImage::Format_RGB888)},
        {"24-bit rows in several bands", Mixed(1001, 700, QImage::Format_RGB888)},
        {"24-bit rows of a few colours", Flat(800, 450).convertToFormat(QImage::Format_RGB888)},
        {"24-bit greys",
         Mixed(77, 51, QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888)},
        {"grey", Mixed(77, 51, QImage::Format_Grayscale8)},
        {"palette", Indexed(99, 45, translucent, 256)},
        {"palette 1x1", Indexed(1, 1, greys, 3)},
        {"palette 8000x1", Indexed(8000, 1, greys, 3)},
        {"one bit", Mono(13, 7, QImage::Format_Mono)},
        {"one bit 8000x1", Mono(8000, 1, QImage::Format_Mono)},
        {"one bit, least significant first", Mono(21, 5, QImage::Format_MonoLSB)},
        {"radial gradient", Radial(700, 420)},
        {"pixel art", Blocks(640, 400, 16)},
        {"flat screen", Flat(800, 450)},
        {"noise", Noise(600, 400)},
        {"gradient over noise", Stacked(Radial(611, 300), Noise(611, 300))},
        {"noise over a flat screen", Stacked(Noise(700, 250), Flat(700, 350))},
    };
    for (const Case& c : cases) {
        // Every case reuses one path, so each write replaces the file from the case before.
        const QString path = dir.filePath(QStringLiteral("p.png"));
        ASSERT_TRUE(WritePngFile(c.image, path)) << c.label;
        ExpectSamePixels(c.image, path, c.label);
    }
}

// Standard output gets the very bytes a file gets: one writer, one choice.
TEST(PngFile, DescriptorGetsTheFileBytes)
{
    QTemporaryDir dir;
    // These two pictures take different plans. WritePngToDescriptor gets a Raster and a name,
    // WritePngFile gets a QImage, and the bytes must still match exactly.
    for (const QImage& image : {Radial(300, 200), Stacked(Noise(500, 300), Flat(500, 300))}) {
        const QString file = dir.filePath(QStringLiteral("file.png")),
                      piped = dir.filePath(QStringLiteral("fd.png"));
        ASSERT_TRUE(WritePngFile(image, file));
        QFile out(piped);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WritePngToDescriptor(RasterOfImage(image), out.handle(), "fd"));
        // The file is closed before it is read back, after the writer has used its descriptor.
        out.close();
        QFile a(file), b(piped);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}

// A picture of `count` colours taken in turn from `colors`, in a pattern
// with runs and single pixels.
QImage FromColors(int width, int height, QImage::Format format, const std::vector<QRgb>& colors)
{
    // The colour is (x / (1 + y % 3) + y * 5) % size, so rows repeat each colour 1, 2 or 3 times
    // in turn. For example, at y = 2 each colour covers three columns.
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           colors[std::size_t((x / (1 + y % 3) + y * 5) % int(colors.size()))]);
    return image;
}

// Step 255 with 2 greys gives black and white, step 85 with 4 gives 0, 85, 170, 255, and step 100
// with 3 gives 0, 100, 200. The last set matches no smaller depth's even spacing.
std::vector<QRgb> Greys(int count, int step)
{
    std::vector<QRgb> greys;
    for (int i = 0; i < count; ++i)
        greys.push_back(qRgb(i * step % 256, i * step % 256, i * step % 256));
    return greys;
}

// Green is i % 256 and blue falls with i / 2, so all 300 colours used are distinct. With
// translucent set, every fifth colour has alpha i % 256; for example, index 5 has alpha 5.
std::vector<QRgb> Colours(int count, bool translucent = false)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(
            qRgba(i * 37 % 256, i % 256, 255 - i / 2, translucent && i % 5 == 0 ? i % 256 : 255));
    return colours;
}

// The file's colour type and bit depth, from its IHDR.
std::pair<int, int> ColourTypeAndDepth(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    // IHDR data starts at byte 16, after the 8-byte signature and the chunk's length and type.
    // Width and height take 8 bytes, so byte 24 is the bit depth and byte 25 is the colour type. A
    // missing or shorter file gives -1, -1.
    const QByteArray head = file.read(26);
    return head.size() == 26 ? std::pair<int, int>(head[25], head[24])
                             : std::pair<int, int>(-1, -1);
}

// Pictures are written in the smallest colour type and depth that hold
// their pixels exactly: greyscale when all grey, else a palette when 256
// colours or fewer, else full colour; and every pixel comes back.
TEST(PngFile, FewestBitsThatHoldThePixels)
{
    QTemporaryDir dir;
    QList<QRgb> greyTable, colourTable;
    for (int i = 0; i < 256; ++i) {
        greyTable.append(qRgb(255 - i, 255 - i, 255 - i));
        colourTable.append(qRgb(i, 100, 255 - i));
    }
    // These are the PNG colour type numbers.
    constexpr int kGrey = 0, kRgb = 2, kPalette = 3, kRgba = 6;
    struct Case {
        const char* label;
        QImage image;
        int colourType, depth;
    };
    // Palette depth steps at 2, 4, 16 and 256 colours: 3 colours need 2 bits, and 17 need 8, since
    // PNG has no depth between 4 and 8. 257 colours fall to RGB, and 300 translucent ones to RGBA.
    // A palette whose table is all grey is written as grey, and a table of 256 with 3 entries used
    // gets 2 bits, so only the colours in use count.
    const Case cases[] = {
        {"2 colours", FromColors(37, 9, QImage::Format_RGB32, Colours(2)), kPalette, 1},
        {"3 colours", FromColors(37, 9, QImage::Format_RGB32, Colours(3)), kPalette, 2},
        {"16 colours", FromColors(41, 19, QImage::Format_RGB32, Colours(16)), kPalette, 4},
        {"17 colours", FromColors(41, 19, QImage::Format_RGB32, Colours(17)), kPalette, 8},
        {"256 colours", FromColors(300, 40, QImage::Format_RGB32, Colours(256)), kPalette, 8},
        {"257 colours", FromColors(300, 40, QImage::Format_RGB32, Colours(257)), kRgb, 8},
        {"24-bit rows, 5 colours", FromColors(33, 7, QImage::Format_RGB888, Colours(5)), kPalette,
         4},
        {"translucent, 200 colours", FromColors(99, 30, QImage::Format_ARGB32, Colours(200, true)),
         kPalette, 8},
        {"translucent, 300 colours", FromColors(320, 30, QImage::Format_ARGB32, Colours(300, true)),
         kRgba, 8},
        {"black and white", FromColors(29, 11, QImage::Format_RGB32, Greys(2, 255)), kGrey, 1},
        {"4 greys", FromColors(29, 11, QImage::Format_RGB32, Greys(4, 85)), kGrey, 2},
        {"16 greys", FromColors(29, 11, QImage::Format_RGB32, Greys(16, 17)), kGrey, 4},
        {"3 uneven greys", FromColors(29, 11, QImage::Format_RGB32, Greys(3, 100)), kGrey, 8},
        {"256 greys", FromColors(300, 20, QImage::Format_RGB32, Greys(256, 1)), kGrey, 8},
        {"palette of greys", Indexed(99, 45, greyTable, 256), kGrey, 8},
        {"palette, 3 of 256 used", Indexed(50, 9, colourTable, 3), kPalette, 2},
        {"palette, 16 of 256 used", Indexed(50, 9, colourTable, 16), kPalette, 4},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("fewest.png"));
        ASSERT_TRUE(WritePngFile(c.image, path)) << c.label;
        EXPECT_EQ(ColourTypeAndDepth(path), std::make_pair(c.colourType, c.depth)) << c.label;
        ExpectSamePixels(c.image, path, c.label);
    }
}

// Indexes past the end of a picture's colour table come back black rather
// than making the file unreadable.
TEST(PngFile, ShortColourTableIsPaddedWithBlack)
{
    QTemporaryDir dir;
    // The table has 2 entries, but indexes 0 to 3 are used, so half the pixels point past it.
    const QImage image = Indexed(10, 4, {qRgb(200, 0, 0), qRgb(0, 200, 0)}, 4);
    const QString path = dir.filePath(QStringLiteral("short.png"));
    ASSERT_TRUE(WritePngFile(image, path));
    const QImage read = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int index = image.pixelIndex(x, y);
            // Indexes 0 and 1 keep their colours, while 2 and 3 must read as opaque black.
            EXPECT_EQ(read.pixel(x, y), index < 2 ? image.colorTable()[index] : qRgb(0, 0, 0))
                << x << "," << y;
        }
}

TEST(PngFile, KeepsResolutionAndColourSpace)
{
    QTemporaryDir dir;
    QImage image = Mixed(40, 20, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    // Unequal X and Y resolutions show that the two are stored separately.
    image.setDotsPerMeterY(5906);
    image.setColorSpace(QColorSpace::DisplayP3);
    const QString path = dir.filePath(QStringLiteral("meta.png"));
    ASSERT_TRUE(WritePngFile(image, path));
    const QImage read(path);
    EXPECT_EQ(read.dotsPerMeterX(), 3780);
    EXPECT_EQ(read.dotsPerMeterY(), 5906);
    EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

// The bands coded apart and put one after another are one zlib stream that
// inflates to the same filtered rows as a single band, whatever the cut.
TEST(PngBands, BandsJoinIntoOneStream)
{
    for (const QImage& mixed :
         {Mixed(611, 300, QImage::Format_RGB32), Stacked(Radial(611, 150), Noise(611, 150))}) {
        const PngRows rows{RasterOfImage(mixed), 2, 8, PngPacking::Bgrx};
        // Each filtered row carries one leading filter-type byte, so the 300 rows of either
        // picture inflate to (RowBytes + 1) * 300 bytes.
        const std::size_t filteredBytes = (rows.RowBytes() + 1) * 300;
        // Each stretch between neighbouring cuts is compressed as a band, and only the last is
        // marked final. The band bytes are joined, and their Adler-32 sums are combined using each
        // band's filtered length. The combined sum goes on the end big-endian as the zlib trailer.
        // uncompress then inflates everything, so the first band must carry the zlib header, since
        // nothing else adds one.
        const auto inflateBands = [&](const std::vector<int>& cuts) {
            std::string stream;
            uLong adler = adler32(0, nullptr, 0);
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                PngBand band;
                CompressBand(rows, cuts[i], cuts[i + 1], i + 2 == cuts.size(), band);
                EXPECT_TRUE(band.error.empty());
                stream.append(reinterpret_cast<const char*>(band.data.data()), band.data.size());
                adler = adler32_combine(adler, band.adler, z_off_t(band.filteredBytes));
            }
            for (const int shift : {24, 16, 8, 0})
                stream.push_back(char(adler >> shift));
            // One spare byte lets a result that is one byte too long show up as a wrong size, not
            // only as an error code.
            std::vector<Bytef> out(filteredBytes + 1);
            uLongf length = out.size();
            EXPECT_EQ(uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(stream.data()),
                                 stream.size()),
                      Z_OK);
            out.resize(length);
            return out;
        };
        const std::vector<Bytef> whole = inflateBands({0, 300});
        ASSERT_EQ(whole.size(), filteredBytes);
        // The cuts split after the first row, leave a one-row last band at 299, and make a one-row
        // band in the middle at 3 to 4.
        for (const std::vector<int>& cuts :
             {std::vector<int>{0, 1, 300}, {0, 150, 299, 300}, {0, 3, 4, 200, 300}})
            EXPECT_EQ(inflateBands(cuts), whole) << "cuts after row " << cuts[1];
    }
}

// Filtering undone as a decoder does it gives back the row, for every
// filter, pixel size and a row shorter than one pixel.
TEST(PngFilter, DecoderGetsTheRowBack)
{
    // The inner loop undoes each filter from the PNG definition. a is the rebuilt byte bpp to the
    // left, b the byte above and c the byte above-left, with a and c zero before the first pixel.
    // Adding the prediction back mod 256 must give the original byte. A length of 2 with bpp 3 or
    // 4 is a row shorter than one pixel, where every a and c is zero.
    const std::uint8_t above[] = {250, 3, 128, 77, 0, 255, 19, 200, 5};
    const std::uint8_t row[] = {1, 254, 130, 76, 255, 0, 20, 199, 100};
    for (const unsigned bpp : {1u, 3u, 4u})
        for (const std::size_t length : {std::size_t(2), std::size_t(9)})
            for (int type = 0; type < 5; ++type) {
                std::uint8_t out[10];
                FilterRow(PngFilterType(type), row, above, length, bpp, out);
                ASSERT_EQ(out[0], type);
                std::uint8_t back[9];
                for (std::size_t i = 0; i < length; ++i) {
                    const int a = i >= bpp ? back[i - bpp] : 0, b = above[i],
                              c = i >= bpp ? above[i - bpp] : 0;
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    // The types are None, Sub, Up, Average and Paeth in PNG's order, and Average
                    // rounds down.
                    const int predicted[] = {0, a, b, (a + b) / 2, paeth};
                    back[i] = std::uint8_t(out[i + 1] + predicted[type]);
                    EXPECT_EQ(back[i], row[i])
                        << "filter " << type << " bpp " << bpp << " byte " << i;
                }
            }
}

// The filter whose output is smallest wins; ties go to the simpler one.
TEST(PngFilter, ChoosesTheSmallestResiduals)
{
    std::vector<std::uint8_t> noise(60), ramp(60), zeros(60, 0);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = std::uint8_t(NextRandom(seed));
        ramp[i] = std::uint8_t(i / 3 * 2 + 1);  // each pixel one step up from the one on its left
    }
    struct Case {
        const char* label;
        const std::vector<std::uint8_t>& row;
        const std::vector<std::uint8_t>& above;
        PngFilterType expected;
    };
    // Zeros tie between None and Sub, which are both all zero, and None must win. Noise against
    // itself is all zero only under Up. The ramp is 1, 1, 1, 3, 3, 3, ..., so Sub with 3 bytes per
    // pixel leaves 2s after the first pixel.
    const Case cases[] = {
        {"zeros", zeros, noise, PngFilterType::None},
        {"the row above again", noise, noise, PngFilterType::Up},
        {"a ramp along the row", ramp, noise, PngFilterType::Sub},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.row.size() + 1);
        EXPECT_EQ(FilterRowAdaptive(c.row.data(), c.above.data(), c.row.size(), 3, out.data()),
                  c.expected)
            << c.label;
        EXPECT_EQ(out[0], std::uint8_t(c.expected)) << c.label;
    }
}

// Paeth's predictor worked out in bytes agrees with its definition.
TEST(PngFilter, PaethPredictsAsDefined)
{
    // The values run every 9 from 0, each with its neighbours on either side, plus 255, so ties
    // among pa, pb and pc and both ends of the byte range are reached.
    std::vector<int> values;
    for (int v = 0; v < 256; v += 9)
        values.insert(values.end(), {v, std::min(v + 1, 255), std::max(v - 1, 0)});
    values.push_back(255);
    for (const int a : values)
        for (const int b : values)
            for (const int c : values) {
                // With one byte per pixel, the second byte's left is row[0], the byte above is
                // above[1] and the above-left is above[0], which is why c and b are placed this
                // way.
                const std::uint8_t row[] = {std::uint8_t(a), 200},
                                   above[] = {std::uint8_t(c), std::uint8_t(b)};
                std::uint8_t out[3];
                FilterRow(PngFilterType::Paeth, row, above, 2, 1, out);
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                          pc = std::abs(p - c);
                const int expected = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                // The comparison is mod 256, because 200 - expected can be negative.
                ASSERT_EQ(out[2], std::uint8_t(200 - expected)) << a << " " << b << " " << c;
            }
}

// A file that cannot grow (as on a full disk) is a failure with a reason,
// and neither the target nor the temporary file is left.
TEST(PngFile, ShortWriteLeavesNothing)
{
    QTemporaryDir dir;
    const QImage image = Mixed(300, 300, QImage::Format_RGB32);
    QtWriteResult result;
    {
        // Only the write happens inside full's scope. A 300 x 300 picture whose top half is noise
        // cannot fit in 4096 bytes, so the write must fail.
        const FileSizeLimit full(4096);
        ASSERT_TRUE(full.Holds());
        result = WritePngFile(image, dir.filePath(QStringLiteral("full.png")));
    }
    EXPECT_FALSE(result);
    // The reason must name the target file, and the empty directory shows that no temporary file
    // was left either.
    EXPECT_TRUE(result.reason.contains(QStringLiteral("full.png"))) << result.reason.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(kEverything).isEmpty());
}

TEST(PngFile, NothingToWriteIsRefused)
{
    QTemporaryDir dir;
    // A null QImage has no pixels, so the write must fail with a reason and create nothing.
    const auto result = WritePngFile(QImage(), dir.filePath(QStringLiteral("x.png")));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(kEverything).isEmpty());
}

}  // namespace
