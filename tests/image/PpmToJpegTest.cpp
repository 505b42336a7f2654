#include "image/InputImage.h"
#include "image/RawPpmSave.h"
#include "image/JpegFile.h"
#include "tests/image/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Pixmap(int width, int height)
{
    std::string bytes =
        "P6\n# a comment\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    unsigned seed = 777;
    for (int i = 0; i < width * height * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += char(i % 7 == 0 ? seed >> 16 : (i / 3) % 251);  // texture and noise
    }
    return bytes;
}

// Rows read a band at a time make the same file as the picture read whole:
// bands cut anywhere, rows padded in memory or not, strips coded at once.
TEST(PpmToJpeg, SameFileAsThePictureReadWhole)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath("in.ppm").toStdString();
    const std::string whole = dir.filePath("whole.jpg").toStdString();
    const std::string rows = dir.filePath("rows.jpg").toStdString();
    struct Case {
        int width, height, quality;
        bool progressive;
    } cases[] = {{1, 1, 90, false},   {5, 17, 90, false},
                 {64, 48, 75, true},  {67, 45, 100, false},
                 {33, 300, 90, true}, {700, 500, 90, false}};  // large enough to be coded in strips
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " q" << c.quality);
        WriteBytes(in, Pixmap(c.width, c.height));
        std::string reason;
        const Raster image = ReadInputImage(in, &reason);
        ASSERT_FALSE(image.IsNull()) << reason;
        ASSERT_TRUE(WriteJpegFile(image, whole, {c.quality, c.progressive}));
        const std::optional<WriteResult> streamed =
            SaveRawPpmAsJpeg(in, rows, {c.quality, c.progressive});
        ASSERT_TRUE(streamed.has_value());
        ASSERT_TRUE(*streamed) << streamed->reason;
        EXPECT_EQ(ReadBytes(rows), ReadBytes(whole));
    }
}

// Anything but a whole raw PPM file is left to the reader of whole pictures,
// which names what is wrong; nothing is written (JPEG and PNG alike).
TEST(PpmToJpeg, OtherInputsAreLeftToTheWholeRead)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath("in.ppm").toStdString();
    const std::string full = Pixmap(20, 20);
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t maxPixels;
    } cases[] = {
        {"cut short", full.substr(0, full.size() - 1), kDefaultMaxPixels},
        {"plain pixmap", "P3\n1 1\n255\n1 2 3\n", kDefaultMaxPixels},
        {"16-bit samples", "P6\n1 1\n65535\n123456", kDefaultMaxPixels},
        {"greymap", "P5\n1 1\n255\nx", kDefaultMaxPixels},
        {"too many pixels", full, 399},
        {"not a picture", "hello", kDefaultMaxPixels},
    };
    for (const auto save : {SaveRawPpmAsJpeg, SaveRawPpmAsPng}) {
        const std::string out =
            dir.filePath(save == SaveRawPpmAsPng ? "out.png" : "out.jpg").toStdString();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            WriteBytes(in, c.bytes);
            EXPECT_FALSE(save(in, out, {90, false}, c.maxPixels).has_value());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
        }
        EXPECT_FALSE(save("-", out, {90, false}, kDefaultMaxPixels).has_value());
        EXPECT_FALSE(
            save(dir.filePath("missing.ppm").toStdString(), out, {90, false}, kDefaultMaxPixels)
                .has_value());
    }
}

}  // namespace
