#pragma once
// The smallest lossless way a PNG holds a picture's colours, as PNG writers
// commonly choose it: greyscale when every pixel is an opaque grey, a
// palette when there are at most 256 colours, each with the fewest bits per
// pixel that still hold every value exactly; otherwise full colour. Screen
// text on a flat ground is the common case: a few hundred anti-aliasing
// shades, a third of the bytes as a palette.
#include "image/Raster.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Pixel `x` of a row of 32-bit pixels, or of three-byte ones (red, green,
// blue: `narrow`, opaque).
inline Argb PngPixel(const std::uint8_t* line, int x, bool narrow)
{
    if (narrow)
        return MakeArgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
    return reinterpret_cast<const Argb*>(line)[x];
}

// A picture's distinct colours, each with its palette index, for looking
// pixels up while rows are packed (from several threads at once: read only).
class PngColorIndex {
public:
    // The colours of a 32-bit or three-byte picture's pixels (alpha kept
    // when `alpha`, else taken as opaque); null when there are more than 256.
    static std::shared_ptr<const PngColorIndex> Collect(const Raster& image, bool alpha);
    // The same of `height` rows of `width` pixels, three-byte (`narrow`) or
    // 32-bit, each the line `line` gives (which stays valid until the next
    // but one is asked for).
    static std::shared_ptr<const PngColorIndex> Collect(
        int width, int height, bool narrow, bool alpha,
        const std::function<const std::uint8_t*(int y)>& line);

    const std::vector<Argb>& Colors() const { return m_colors; }  // in index order
    // Of a pixel that is there; inline, as packing asks for every change of colour.
    std::uint8_t IndexOf(Argb pixel) const
    {
        const Argb color = pixel | m_opaque;
        std::size_t slot = Slot(color);
        while (m_indexes[slot] >= 0 && m_keys[slot] != color)
            slot = (slot + 1) & (kSlots - 1);
        return std::uint8_t(m_indexes[slot]);
    }

private:
    static constexpr std::size_t kSlots = 1024;  // a power of two, four times the most colours
    static std::size_t Slot(Argb color) { return (color * 0x9E3779B1u) >> 22; }

    Argb m_opaque = 0;  // or'ed into each pixel when alpha is not kept
    std::vector<Argb> m_colors;
    std::vector<Argb> m_keys = std::vector<Argb>(kSlots);
    std::vector<std::int16_t> m_indexes = std::vector<std::int16_t>(kSlots, -1);
};

// Every colour opaque and grey: the picture can be written as greyscale.
bool AllGrey(const std::vector<Argb>& colors);
// The fewest bits per grey sample that hold every one of `greys` exactly (1,
// 2, 4 or 8): a 1-bit sample is 0 or 255, a 2-bit one a multiple of 85, ...
std::uint8_t GreyDepth(const std::vector<Argb>& greys);
// What one step of a `depth`-bit grey sample is in 8 bits.
inline int GreyStep(std::uint8_t depth) { return 255 / ((1 << depth) - 1); }

// The fewest bits per palette index that hold `count` entries: 1, 2, 4 or 8.
std::uint8_t IndexDepth(int count);

// Writes `count` samples, each below 2^depth, packed `depth` bits apiece,
// most significant first, the last byte padded with zero bits.
void PackSamples(const std::uint8_t* samples, int count, std::uint8_t depth, std::uint8_t* out);
