#pragma once
#include "base/Color.h"

#include <cstdint>
#include <span>
#include <string_view>

// What a pick reads: one device pixel, or the mean of a square of them
// centred on the point. Plain arithmetic on pixels already read, so one
// screen read per pointer move serves the magnifier and the mean alike.

inline constexpr int kMinSampleSize = 1;
inline constexpr int kMaxSampleSize = 11;

struct SampleSizeEntry {
    int size;
    const char* text;  // the pick window's menu item
};
inline constexpr SampleSizeEntry kSampleSizes[] = {
    {1, "1 x 1 Pixel"},   {3, "3 x 3 Average"}, {5, "5 x 5 Average"},
    {7, "7 x 7 Average"}, {9, "9 x 9 Average"}, {11, "11 x 11 Average"},
};

// Whether `size` is one of the square's sides above (odd, 1 to 11).
constexpr bool IsSampleSize(int size)
{
    return size >= kMinSampleSize && size <= kMaxSampleSize && size % 2 == 1;
}
// `text` as a sample size ("5"); 0 when it is none.
int ParseSampleSize(std::string_view text);

// A rectangle in device pixels of the desktop.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(int px, int py) const
    {
        return px >= x && py >= y && px - x < width && py - y < height;
    }
};

// Pixels already read: 0xAARRGGBB words (QImage::Format_RGB32), `stride`
// words a row, the first at desktop point (left, top).
struct PixelBlock {
    const std::uint32_t* pixels = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    int stride = 0;
};

// The square of side `size` centred on (x, y), in desktop pixels.
PixelRect SampleSquare(int x, int y, int size);

// The colour a pick at (x, y) reads from `block`. Size 1: the pixel itself.
// Larger: each channel is the sum over the square's pixels that lie in
// `block` and on one of `monitors` (what no monitor shows counts for
// nothing), divided by their count and rounded half up, (2 sum + n) / (2 n);
// the pixel itself where none of them does.
Color SampleColor(const PixelBlock& block, int x, int y, int size,
                  std::span<const PixelRect> monitors);
