#include "color/core/MagnifierPicture.h"
#include "color/core/SampleArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A desktop of `width` x `height` device pixels, black and white squares of
// `cell` pixels, white at (0, 0).
struct Checkerboard {
    Checkerboard(int width_, int height_, int cell)
        : width(width_), height(height_), pixels(std::size_t(width_ * height_))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y * width + x)] =
                    ((x / cell + y / cell) % 2 == 0) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    PixelBlock Block() const { return {pixels.data(), 0, 0, width, height, width}; }
    int width, height;
    std::vector<std::uint32_t> pixels;
};

Color Grey(int v) { return MakeColor(v, v, v); }

TEST(SampleArea, SizesAreOddFromOneToEleven)
{
    for (int n = -1; n <= 13; ++n)
        EXPECT_EQ(IsSampleSize(n), n >= 1 && n <= 11 && n % 2 == 1) << n;
    EXPECT_EQ(ParseSampleSize("7"), 7);
    for (const char* bad : {"", "0", "2", "13", "-3", "3x", " 3", "03x", "99999999999"})
        EXPECT_EQ(ParseSampleSize(bad), 0) << bad;
    ASSERT_EQ(std::size(kSampleSizes), 6u);
    EXPECT_STREQ(kSampleSizes[0].text, "1 x 1 Pixel");
    EXPECT_STREQ(kSampleSizes[5].text, "11 x 11 Average");
}

// Means of a one-pixel checkerboard: a square of odd side n holds
// (n*n + 1) / 2 pixels of the centre's colour; rounded half up.
TEST(SampleArea, MeanOfCheckerboardSquares)
{
    const Checkerboard board(64, 48, 1);
    const std::vector<PixelRect> screen = {{0, 0, 64, 48}};
    struct Case {
        int x, y, size;
        Color mean;
    } cases[] = {
        {10, 10, 1, Grey(255)},
        {11, 10, 1, Grey(0)},
        {10, 10, 3, Grey(142)},   // 5 white of 9: 1275 / 9 = 141.67
        {11, 10, 3, Grey(113)},   // 4 white of 9: 113.33
        {10, 10, 5, Grey(133)},   // 13 of 25: 132.6
        {20, 20, 11, Grey(129)},  // 61 of 121: 128.55
        {21, 20, 11, Grey(126)},  // 60 of 121: 126.4
        // A corner of the desktop: only the part on the monitor counts.
        {0, 0, 3, Grey(128)},    // 2 white of 4: 127.5 rounds up
        {63, 47, 5, Grey(142)},  // 3 x 3 on the desktop, 5 white
    };
    for (const Case& c : cases)
        EXPECT_EQ(SampleColor(board.Block(), c.x, c.y, c.size, screen), c.mean)
            << c.size << " at " << c.x << "," << c.y;
}

// Two monitors side by side, the right one shorter: the pixels below it
// are shown by none and count for nothing, whatever the read holds there.
TEST(SampleArea, PixelsOffEveryMonitorCountForNothing)
{
    Checkerboard board(40, 30, 40);  // all white
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            board.pixels[std::size_t(y * 40 + x)] = 0xFF102030u;  // what a gap might read as
    const std::vector<PixelRect> monitors = {{0, 0, 20, 30}, {20, 0, 20, 20}};
    EXPECT_EQ(SampleColor(board.Block(), 21, 21, 5, monitors), Grey(255));
    EXPECT_EQ(SampleColor(board.Block(), 19, 19, 11, monitors), Grey(255));
    // Off every monitor altogether: the pixel as read.
    EXPECT_EQ(SampleColor(board.Block(), 30, 25, 3, monitors), MakeColor(0x10, 0x20, 0x30));
    // One monitor over all of it: every pixel counts, 5 white and 4 of the other.
    EXPECT_EQ(SampleColor(board.Block(), 20, 20, 3, monitors), Grey(255));
    const std::vector<PixelRect> all = {{0, 0, 40, 30}};
    EXPECT_EQ(SampleColor(board.Block(), 20, 20, 3, all), MakeColor(149, 156, 163));
}

TEST(SampleArea, ChannelsRoundHalfUpEach)
{
    // Two pixels on the monitor: (1, 2, 255) and (2, 3, 0): halves go up.
    const std::uint32_t pixels[] = {0xFF010203u, 0xFF020300u};
    const PixelBlock block{pixels, 5, 7, 2, 1, 2};
    const std::vector<PixelRect> monitor = {{5, 7, 2, 1}};
    EXPECT_EQ(SampleColor(block, 5, 7, 3, monitor), MakeColor(2, 3, 2));
}

TEST(SampleArea, MagnifierFramesTheSquare)
{
    EXPECT_TRUE(SampleFrameRect(3, 1).isNull());
    // Factor 3: 25 source columns of 3 pixels, the centre's at 36..38.
    EXPECT_EQ(SampleFrameRect(3, 3), QRect(QPoint(32, 32), QPoint(42, 42)));
    // Factor 1: one pixel each, the centre at 37.
    EXPECT_EQ(SampleFrameRect(1, 11), QRect(QPoint(31, 31), QPoint(43, 43)));
    // Factor 14: the square is larger than the view; the frame lies outside.
    const QRect wide = SampleFrameRect(14, 11);
    EXPECT_LT(wide.left(), 0);
    EXPECT_GT(wide.right(), 74);
    QImage white(MagnifierSourceRect({100, 100}, 3).size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage picture = DrawMagnifiedPicture(white, 3, MarkerKind::Box, 3);
    EXPECT_EQ(picture.pixel(32, 20 + 12), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(31, 32), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(42, 40), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(34, 40), qRgb(255, 255, 255));  // inside the square
}

}  // namespace
