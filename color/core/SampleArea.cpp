/*
 * Computes the colour a pick reads from a block of captured pixels: either the single pixel at a
 * point or the rounded mean of an odd-sized square around it. SampleColor clips SampleSquare to
 * the block and skips pixels that no monitor rectangle covers. When nothing is left, it falls back
 * to PixelAt. ParseSampleSize checks text against the same IsSampleSize rule that the menu sizes
 * follow.
 */
#include "color/core/SampleArea.h"

#include <algorithm>
#include <charconv>

namespace {

Color ToColor(std::uint32_t argb)
{
    // Drops the alpha byte of the 0xAARRGGBB word.
    return MakeColor(static_cast<int>((argb >> 16) & 0xFFu), static_cast<int>((argb >> 8) & 0xFFu),
                     static_cast<int>(argb & 0xFFu));
}

Color PixelAt(const PixelBlock& block, int x, int y)
{
    const PixelRect inside{block.left, block.top, block.width, block.height};
    // With no pixels, or a point outside the block, the result is 0 instead of a read outside the
    // buffer.
    if (!block.pixels || !inside.Contains(x, y))
        return 0;
    return ToColor(
        block.pixels[static_cast<std::ptrdiff_t>(y - block.top) * block.stride + (x - block.left)]);
}

// The part of `a` inside `b`; width or height 0 when they do not meet.
PixelRect Intersect(const PixelRect& a, const PixelRect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width),
              bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

int ParseSampleSize(std::string_view text)
{
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The whole text must be one valid size: "5" gives 5, while "5x", "4" and "" give 0.
    return error == std::errc() && end == text.data() + text.size() && IsSampleSize(size) ? size
                                                                                          : 0;
}

PixelRect SampleSquare(int x, int y, int size)
{
    // Size 5 at (10, 10): half is 2, so the square runs from (8, 8) to (12, 12) inclusive.
    const int half = size / 2;
    return {x - half, y - half, size, size};
}

Color SampleColor(const PixelBlock& block, int x, int y, int size,
                  std::span<const PixelRect> monitors)
{
    if (size <= 1)
        return PixelAt(block, x, y);
    // Only the part inside the block is read. With no overlap, Intersect gives width or height 0,
    // so the loops below never run.
    const PixelRect square =
        Intersect(SampleSquare(x, y, size), {block.left, block.top, block.width, block.height});
    // At most 121 pixels: the sums fit any int, and a pixel on two
    // overlapping monitors (mirrored outputs) still counts once.
    unsigned red = 0, green = 0, blue = 0, count = 0;
    for (int py = square.y; py < square.y + square.height; ++py) {
        const std::uint32_t* row =
            block.pixels + static_cast<std::ptrdiff_t>(py - block.top) * block.stride - block.left;
        for (int px = square.x; px < square.x + square.width; ++px) {
            if (std::none_of(monitors.begin(), monitors.end(),
                             [px, py](const PixelRect& m) { return m.Contains(px, py); }))
                continue;
            const std::uint32_t argb = row[px];
            red += (argb >> 16) & 0xFFu;
            green += (argb >> 8) & 0xFFu;
            blue += argb & 0xFFu;
            ++count;
        }
    }
    // Every pixel of the square lay off all monitors or outside the block, so the centre pixel is
    // used instead.
    if (count == 0)
        return PixelAt(block, x, y);
    const auto mean = [count](unsigned sum) {
        // Rounds half up: a sum of 3 over a count of 2 gives (6 + 2) / 4 = 2, the mean 1.5 rounded
        // to 2.
        return static_cast<int>((2 * sum + count) / (2 * count));
    };
    return MakeColor(mean(red), mean(green), mean(blue));
}
