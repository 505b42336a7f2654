/*
 * Checks the BMP writer by reading the written file back byte by byte: the 14-byte file header,
 * the 40-byte info header, the colour table, rows padded to four bytes and stored bottom-up. Each
 * file is also loaded through Qt and compared pixel by pixel. Small builders make indexed, one-bit
 * and true-colour pictures whose every pixel is known, so the expected bytes can be worked out by
 * hand. A failed write must give a reason and leave no file, and a write over an old file replaces
 * it whole.
 */
#include "image/BitmapFile.h"
#include "image/PackedDib.h"
#include "tests/image/QtImageCalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file shows up as a wrong size.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t U32(const QByteArray& b, int at)
{
    return ReadLe32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

std::uint16_t U16(const QByteArray& b, int at)
{
    return ReadLe16(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

// Entry i is (40i, 255 - 40i, 7) and pixel (x, y) takes index (x + y) % colors; entry 1 is (40,
// 215, 7).
QImage Indexed(int width, int height, int colors)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table.push_back(qRgb(i * 40, 255 - i * 40, 7));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x + y) % colors));
    return image;
}

// One row with each even x set to index 1 (white) and each odd x left at 0.
QImage Mono(int width)
{
    QImage image(width, 1, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    for (int x = 0; x < width; x += 2)
        image.setPixel(x, 0, 1);
    return image;
}

// Pixel (x, y) is (10x + 1, 20y + 2, 3), which stays within a byte for up to 26 columns and 13
// rows.
QImage TrueColor(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(10 * x + 1, 20 * y + 2, 3));
    return image;
}

struct LayoutCase {
    const char* name;
    QImage image;
    int bitCount, offset, stride;
};

TEST(WriteBitmapFile, HeadersTablesAndRowPadding)
{
    QTemporaryDir dir;
    // Rows pad to four bytes: 3 x 3 = 9 bytes gives 12, 5 x 3 = 15 gives 16, 3 indexed bytes give
    // 4, and 9 one-bit pixels need 2 bytes, padded to 4. The offset is 54 plus four bytes per
    // table entry: 54 + 256 x 4 = 1078 and 54 + 2 x 4 = 62.
    const LayoutCase cases[] = {
        {"3-pixel-wide 24-bit: 12-byte rows", TrueColor(3, 2), 24, 54, 12},
        {"32-bit capture becomes 24-bit, no table", TrueColor(5, 3), 24, 54, 16},
        {"256-colour capture keeps 8 bits and 256 entries", Indexed(3, 2, 5), 8, 1078, 4},
        {"1-bit keeps two entries", Mono(9), 1, 62, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("a.bmp"));
        ASSERT_TRUE(WriteBitmapFile(c.image, path));
        const QByteArray b = ReadAll(path);
        const int imageSize = c.stride * c.image.height();
        ASSERT_EQ(b.size(), c.offset + imageSize);
        EXPECT_EQ(b.left(2), "BM");
        EXPECT_EQ(U32(b, 2), std::uint32_t(b.size()));
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), std::uint32_t(c.offset));
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), std::uint32_t(c.image.width()));
        EXPECT_EQ(U32(b, 22), std::uint32_t(c.image.height()));
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), c.bitCount);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), std::uint32_t(imageSize));
        for (int at = 38; at < 54; at += 4)
            EXPECT_EQ(U32(b, at), 0u) << "resolutions and colour counts are 0";
        const QImage back(path);
        ASSERT_FALSE(back.isNull());
        // Alpha is forced opaque on both sides so that only the colour is compared.
        for (int y = 0; y < c.image.height(); ++y)
            for (int x = 0; x < c.image.width(); ++x)
                ASSERT_EQ(back.pixel(x, y) | 0xFF000000u, c.image.pixel(x, y) | 0xFF000000u)
                    << x << "," << y;
    }
}

TEST(WriteBitmapFile, TwentyFourBitRowsAreBottomUpBgrWithZeroPadding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("row.dib"));
    ASSERT_TRUE(WriteBitmapFile(TrueColor(3, 2), path));
    const QByteArray b = ReadAll(path);
    // Bottom row (y = 1) first: blue, green, red per pixel, then 3 zero bytes.
    const QByteArray bottom("\x03\x16\x01\x03\x16\x0b\x03\x16\x15\0\0\0", 12);
    const QByteArray top("\x03\x02\x01\x03\x02\x0b\x03\x02\x15\0\0\0", 12);
    // The 12-byte rows start at 54 and 66; red 1, 11 and 21 come out as 01, 0b and 15, and green
    // 22 as 16.
    EXPECT_EQ(b.mid(54, 12), bottom);
    EXPECT_EQ(b.mid(66, 12), top);
}

TEST(WriteBitmapFile, UnusedTableEntriesAreZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.bmp"));
    ASSERT_TRUE(WriteBitmapFile(Indexed(2, 2, 3), path));
    const QByteArray b = ReadAll(path);
    // Entry 1 of Indexed is (40, 215, 7), stored as blue 07, green D7, red 28.
    EXPECT_EQ(b.mid(54 + 4, 4), QByteArray("\x07\xD7\x28\x00", 4))
        << "entry 1 as blue, green, red, 0";
    // Entries 3 to 255 of the 256-entry table, bytes 66 to 1077, are all zero.
    EXPECT_EQ(b.mid(54 + 12, 1024 - 12), QByteArray(1024 - 12, '\0'));
}

TEST(WriteBitmapFile, FailuresLeaveNoFileAndSayWhy)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.bmp"));
    const QString folder = dir.filePath(QStringLiteral("taken.bmp"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.bmp")));
    // A path under folders that do not exist and a path already taken by a folder must both fail.
    for (const QString& path : {missingFolder, folder}) {
        SCOPED_TRACE(path.toStdString());
        const auto result = WriteBitmapFile(TrueColor(4, 4), path);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("taken.bmp")})
        << "no temporary file is left behind";
    EXPECT_FALSE(WriteBitmapFile(QImage(), dir.filePath(QStringLiteral("null.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("null.bmp"))));
}

TEST(WriteBitmapFile, ReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(WriteBitmapFile(TrueColor(1, 1), path));
    // A 1x1 24-bit file is 54 header bytes plus one 3-byte row padded to 4, so 58; any length left
    // from the old 5000 bytes would show here.
    EXPECT_EQ(QFileInfo(path).size(), 58);
}

}  // namespace
