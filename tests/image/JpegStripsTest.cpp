#include "image/InputImage.h"
#include "image/JpegFile.h"
#include "image/JpegStrips.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {

// Gradients with noise on top: every block has detail and the DC values
// change from block to block, as DC prediction must follow.
Raster Picture(int width, int height, PixelFormat format)
{
    Raster image(width, height, format);
    const int bytes = BitsPerPixel(format) / 8;
    unsigned seed = 4711;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * bytes; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.Line(y)[x] = std::uint8_t((x * 3 + y * 5) / 4 + (seed >> 27));
        }
    return image;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The restart markers in the entropy-coded data (all of a file's markers
// after its first SOS), in order.
std::vector<int> RestartMarkers(const std::vector<std::uint8_t>& bytes)
{
    std::vector<int> markers;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at + 1] != 0xDA)
        at += 2 + std::size_t(bytes[at + 2] << 8 | bytes[at + 3]);
    for (; at + 1 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)
            markers.push_back(bytes[at + 1] - 0xD0);
    return markers;
}

void ExpectSamePixels(const Raster& a, const Raster& b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.Format(), b.Format());
    const std::size_t rowBytes = std::size_t(a.Width()) * std::size_t(a.Depth() / 8);
    for (int y = 0; y < a.Height(); ++y)
        ASSERT_TRUE(std::equal(a.ConstLine(y), a.ConstLine(y) + rowBytes, b.ConstLine(y)))
            << "row " << y;
}

// A picture of 24-bit rows that `read` hands out a band at a time.
JpegPicture RowsPicture(int width, int height, const JpegRowReader& read)
{
    JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.space = JCS_EXT_RGB;
    picture.components = 3;
    picture.read = &read;
    picture.bandFormat = PixelFormat::Rgb24;
    return picture;
}

const QDir::Filters kEverything = QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden;

// A picture coded in strips decodes to exactly the pixels of the same
// picture coded in one piece, and holds a restart marker between strips.
TEST(JpegStrips, DecodeToThePixelsOfOnePiece)
{
    QTemporaryDir dir;
    const std::string strips = dir.filePath("strips.jpg").toStdString();
    const std::string whole = dir.filePath("whole.jpg").toStdString();
    Raster profiled = Picture(90, 70, PixelFormat::Rgb32);
    profiled.SetIccProfile(std::vector<std::uint8_t>(3000, 0x5A));
    struct Case {
        const char* name;
        Raster image;
        int quality, stripRows, markers;
    } cases[] = {
        {"1x1", Picture(1, 1, PixelFormat::Rgb32), 90, 16, 0},
        {"odd sizes", Picture(37, 50, PixelFormat::Rgb32), 90, 16, 3},
        {"last strip full", Picture(40, 64, PixelFormat::Rgb32), 90, 32, 1},
        {"last strip one row", Picture(40, 65, PixelFormat::Rgb32), 90, 32, 2},
        {"strip rows rounded down", Picture(40, 65, PixelFormat::Rgb32), 90, 31, 4},
        {"restart markers wrap", Picture(24, 200, PixelFormat::Rgb32), 90, 16, 12},
        {"24-bit", Picture(53, 47, PixelFormat::Rgb24), 90, 16, 2},
        {"grey", Picture(50, 41, PixelFormat::Grey8), 90, 8, 5},
        {"colour profile", profiled, 90, 16, 4},
        {"quality 10", Picture(70, 70, PixelFormat::Rgb24), 10, 16, 4},
        {"quality 100", Picture(70, 70, PixelFormat::Rgb24), 100, 32, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteJpegFile(c.image, strips, {c.quality, false}, c.stripRows));
        ASSERT_TRUE(WriteJpegFile(c.image, whole, {c.quality, false}, 0));
        const std::vector<std::uint8_t> bytes = ReadBytes(strips);
        std::vector<int> expected;
        for (int i = 0; i < c.markers; ++i)
            expected.push_back(i % 8);
        EXPECT_EQ(RestartMarkers(bytes), expected);
        std::string reason;
        const Raster ours = ReadInputImage(strips, &reason);
        ASSERT_FALSE(ours.IsNull()) << reason;
        const Raster one = ReadInputImage(whole, &reason);
        ASSERT_FALSE(one.IsNull()) << reason;
        ExpectSamePixels(ours, one);
        EXPECT_EQ(ours.IccProfile(), c.image.IccProfile());
        // The DRI segment, the markers, and the padding and stuffing they move.
        EXPECT_LE(bytes.size(), ReadBytes(whole).size() + 6 + 4 * std::size_t(c.markers));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(kEverything).size(), 2);
}

// However many threads code the strips, the file is the same: strips coded
// on several threads and put together, or coded by one compressor in one
// run with a restart interval a strip.
TEST(JpegStrips, SameFileOnAnyNumberOfThreads)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.jpg").toStdString();
    const Raster rows = Picture(70, 90, PixelFormat::Rgb24);
    const JpegRowReader read = [&](Raster& band, int first, int count) {
        for (int y = 0; y < count; ++y)
            std::copy(rows.ConstLine(first + y), rows.ConstLine(first + y) + 70 * 3, band.Line(y));
        return true;
    };
    struct Case {
        const char* name;
        Raster image;  // null: `rows` read a band at a time
        int stripRows;
    } cases[] = {
        {"24-bit", Picture(61, 75, PixelFormat::Rgb24), 16},
        {"32-bit, last strip one row", Picture(40, 65, PixelFormat::Rgb32), 32},
        {"grey", Picture(50, 41, PixelFormat::Grey8), 8},
        {"read in bands", Raster(), 16},
        {"one strip", Picture(30, 30, PixelFormat::Rgb24), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegPicture picture = RowsPicture(rows.Width(), rows.Height(), read);
        if (!c.image.IsNull()) {
            const PixelFormat format = c.image.Format();
            picture.whole = c.image;
            picture.read = nullptr;
            picture.width = c.image.Width();
            picture.height = c.image.Height();
            picture.space = format == PixelFormat::Grey8   ? JCS_GRAYSCALE
                            : format == PixelFormat::Rgb24 ? JCS_EXT_RGB
                                                           : JCS_EXT_BGRX;
            picture.components = BitsPerPixel(format) / 8;
        }
        const JpegStripPlan plan = PlanJpegStrips(picture, {90, false}, c.stripRows);
        std::vector<std::vector<std::uint8_t>> files;
        for (const int threads : {1, 2, 3}) {
            ASSERT_TRUE(WriteJpegPicture(picture, plan, path, {90, false}, threads));
            files.push_back(ReadBytes(path));
        }
        EXPECT_EQ(files[1], files[0]);
        EXPECT_EQ(files[2], files[0]);
        EXPECT_EQ(RestartMarkers(files[0]).size(), std::size_t(plan.count - 1));
    }
}

// The rows one compressor would code, and strips of the standard tables
// only; a restart interval counts at most 65535 MCUs.
TEST(JpegStrips, Plans)
{
    struct Case {
        const char* name;
        int width, height;
        bool grey, progressive;
        int stripRows;
        JpegStripPlan plan;
    } cases[] = {
        {"one piece asked", 400, 400, false, false, 0, {0, 1, 0}},
        {"strips asked", 400, 400, false, false, 64, {64, 7, 4 * 25}},
        {"grey rows of blocks", 400, 400, true, false, 20, {16, 25, 2 * 50}},
        {"progressive", 400, 400, false, true, 64, {0, 1, 0}},
        {"less than a row of MCUs", 400, 400, false, false, 15, {0, 1, 0}},
        {"strip as tall as the picture", 400, 400, false, false, 400, {0, 1, 0}},
        {"wide: interval capped", 65500, 300, false, false, 400, {16 * 16, 2, 16 * 4094}},
        {"small picture", 511, 511, false, false, kJpegStripsBySize, {0, 1, 0}},
        {"large progressive", 4000, 3000, false, true, kJpegStripsBySize, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JpegPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.space = c.grey ? JCS_GRAYSCALE : JCS_RGB;
        picture.components = c.grey ? 1 : 3;
        const JpegStripPlan plan = PlanJpegStrips(picture, {90, c.progressive}, c.stripRows);
        EXPECT_EQ(plan.rows, c.plan.rows);
        EXPECT_EQ(plan.count, c.plan.count);
        EXPECT_EQ(plan.restartInterval, c.plan.restartInterval);
    }
}

// A large picture is cut by its size alone into strips of whole rows of
// MCUs that fit a restart interval.
TEST(JpegStrips, LargePicturesAreCutBySize)
{
    for (const auto& [width, height] : {std::pair{1920, 1080}, {3840, 2160}, {640, 480}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        JpegPicture picture;
        picture.width = width;
        picture.height = height;
        picture.space = JCS_RGB;
        picture.components = 3;
        const JpegStripPlan plan = PlanJpegStrips(picture, {90, false});
        EXPECT_GE(plan.count, 2);
        EXPECT_EQ(plan.rows % 16, 0);
        EXPECT_GE(plan.rows * plan.count, height);
        EXPECT_LT(plan.rows * (plan.count - 1), height);
        EXPECT_EQ(plan.restartInterval, unsigned(plan.rows / 16 * ((width + 15) / 16)));
    }
}

// A strip that fails, whichever thread codes it (or the one run that codes
// them all), fails the whole file with its reason, and nothing is left.
TEST(JpegStrips, AFailedStripLeavesNothing)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.jpg").toStdString();
    const Raster picture = Picture(64, 160, PixelFormat::Rgb24);
    struct Case {
        const char* name;
        int failAt;  // the first row whose reading fails
        bool throws;
        const char* reason;
        bool fullDisk;
    } cases[] = {
        {"cut short in the last strip", 150, false, "the picture is cut short", false},
        {"cut short in the first strip", 0, false, "the picture is cut short", false},
        {"out of memory in a strip", 100, true, "out of memory", false},
        {"disk full", 1000, false, "out.jpg", true},
    };
    for (const Case& c : cases) {
        const JpegRowReader read = [&](Raster& band, int first, int count) {
            if (first + count > c.failAt) {
                if (c.throws)
                    throw std::bad_alloc();
                return false;
            }
            for (int y = 0; y < count; ++y)
                std::copy(picture.ConstLine(first + y), picture.ConstLine(first + y) + 64 * 3,
                          band.Line(y));
            return true;
        };
        const JpegPicture rows = RowsPicture(64, 160, read);
        const JpegStripPlan plan = PlanJpegStrips(rows, {100, false}, 16);
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            WriteResult result;
            if (c.fullDisk) {
                const FileSizeLimit full(1000);
                ASSERT_TRUE(full.Holds());
                result = WriteJpegPicture(rows, plan, path, {100, false}, threads);
            } else {
                result = WriteJpegPicture(rows, plan, path, {100, false}, threads);
            }
            EXPECT_FALSE(result);
            EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
            EXPECT_TRUE(QDir(dir.path()).entryList(kEverything).isEmpty());
        }
    }
}

}  // namespace
