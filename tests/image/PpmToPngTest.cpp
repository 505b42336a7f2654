#include "image/InputImage.h"
#include "image/RawPpmSave.h"
#include "image/PngFile.h"
#include "tests/image/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Texture and noise (full colour), a few colours (a palette), or greys.
std::string Pixmap(int width, int height, int kind)
{
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    unsigned seed = 777;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = i % width, y = i / width;
        const char grey = char(x / 9 * 40 + y / 50 * 7);
        for (int c = 0; c < 3; ++c)
            bytes += kind == 0   ? char(c == 0 && i % 7 == 0 ? seed >> 16 : (i + c) % 251)
                     : kind == 1 ? char((x / 50 + y / 40 + c) % 3 * 100)
                                 : grey;
    }
    return bytes;
}

// Rows read as the bands code them make the same file as the picture read
// whole: full colour, palette and grey, one band or several.
TEST(PpmToPng, SameFileAsThePictureReadWhole)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath("in.ppm").toStdString();
    const std::string whole = dir.filePath("whole.png").toStdString();
    const std::string rows = dir.filePath("rows.png").toStdString();
    struct Case {
        int width, height, kind;
    } cases[] = {{1, 1, 0}, {5, 17, 0}, {700, 900, 0}, {701, 650, 1}, {640, 700, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " kind " << c.kind);
        WriteBytes(in, Pixmap(c.width, c.height, c.kind));
        std::string reason;
        const Raster image = ReadInputImage(in, &reason);
        ASSERT_FALSE(image.IsNull()) << reason;
        ASSERT_TRUE(WritePngFile(image, whole));
        const std::optional<WriteResult> streamed = SaveRawPpmAsPng(in, rows, {});
        ASSERT_TRUE(streamed.has_value());
        ASSERT_TRUE(*streamed) << streamed->reason;
        EXPECT_EQ(ReadBytes(rows), ReadBytes(whole));
    }
}

// Rows that cannot be read (a file that shrank while it was read) fail the
// save, wherever they are, and leave no file.
TEST(PpmToPng, RowsThatCannotBeReadLeaveNothing)
{
    QTemporaryDir dir;
    const std::string out = dir.filePath("out.png").toStdString();
    for (const int bad : {0, 333, 899}) {
        SCOPED_TRACE(bad);
        const PngRowReader read = [bad](int first, int count, std::uint8_t* to) {
            for (int y = first; y < first + count; ++y)
                for (int x = 0; x < 700 * 3; ++x)
                    *to++ = std::uint8_t(x * y % 253);
            return bad < first || bad >= first + count;
        };
        const WriteResult result = WritePngFromRows(700, 900, read, out);
        EXPECT_FALSE(result);
        EXPECT_NE(result.reason.find("cut short"), std::string::npos) << result.reason;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .size(),
                  0);
    }
}

}  // namespace
