/*
 * Gathers a 32-bit or three-byte picture's distinct colours into a 1024-slot open-addressed table,
 * giving each the next palette index in the order it is first met, and gives up past 256. The grey
 * and index depth helpers then pick the fewest bits that hold those colours, and PackSamples packs
 * one-byte samples at that depth into a PNG row. The index is filled here alone and only read once
 * returned.
 */
#include "image/PngColors.h"

#include <algorithm>

std::shared_ptr<const PngColorIndex> PngColorIndex::Collect(const Raster& image, bool alpha)
{
    auto index = std::make_shared<PngColorIndex>();
    // Without alpha, every pixel's alpha bits are forced on, so pixels differing only in alpha
    // count as one colour.
    const Argb opaque = index->m_opaque = alpha ? 0 : 0xff000000u;
    const int width = image.Width(), height = image.Height();
    const bool narrow = image.Format() == PixelFormat::Rgb24;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = image.ConstLine(y);
        // The complement of the first pixel can never equal it, so the first pixel is always
        // looked up.
        Argb last = ~(PngPixel(line, 0, narrow) | opaque);  // differs from the first pixel
        for (int x = 0; x < width; ++x) {
            const Argb color = PngPixel(line, x, narrow) | opaque;
            if (color == last)  // runs are the rule on screens: one lookup each
                continue;
            last = color;
            std::size_t slot = Slot(color);
            // Linear probing with wrap-around; at most 256 of 1024 slots fill, so an empty slot
            // (index -1) always ends the search.
            while (index->m_indexes[slot] >= 0 && index->m_keys[slot] != color)
                slot = (slot + 1) & (kSlots - 1);
            if (index->m_indexes[slot] >= 0)
                continue;
            // A 257th distinct colour yields null, and ChooseRows keeps full colour.
            if (index->m_colors.size() == 256)
                return nullptr;
            index->m_keys[slot] = color;
            index->m_indexes[slot] = std::int16_t(index->m_colors.size());
            index->m_colors.push_back(color);
        }
    }
    return index;
}

bool AllGrey(const std::vector<Argb>& colors)
{
    return std::all_of(colors.begin(), colors.end(), [](Argb c) {
        return ArgbAlpha(c) == 255 && ArgbRed(c) == ArgbBlue(c) && ArgbGreen(c) == ArgbBlue(c);
    });
}

std::uint8_t GreyDepth(const std::vector<Argb>& greys)
{
    // Depth 2 has step 85: greys 0, 85, 170 and 255 pass, but 128 fails and depth 4 (step 17) is
    // tried.
    for (const std::uint8_t depth : {1, 2, 4}) {
        const int step = GreyStep(depth);
        if (std::all_of(greys.begin(), greys.end(),
                        [step](Argb c) { return ArgbBlue(c) % step == 0; }))
            return depth;
    }
    return 8;
}

std::uint8_t IndexDepth(int count) { return count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8; }

namespace {

template <int kDepth>
void PackWholeBytes(const std::uint8_t* samples, int bytes, std::uint8_t* out)
{
    constexpr int kPerByte = 8 / kDepth;
    for (int i = 0; i < bytes; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k)
            byte = byte << kDepth | samples[std::ptrdiff_t(i) * kPerByte + k];
        out[i] = std::uint8_t(byte);
    }
}

}  // namespace

void PackSamples(const std::uint8_t* samples, int count, std::uint8_t depth, std::uint8_t* out)
{
    if (depth == 8) {
        std::copy(samples, samples + count, out);
        return;
    }
    // Whole bytes first, each from its own samples alone (so the compiler
    // packs many at once), then the bits of a last, partial byte.
    const int whole = count / (8 / depth);
    switch (depth) {
    case 1: PackWholeBytes<1>(samples, whole, out); break;
    case 2: PackWholeBytes<2>(samples, whole, out); break;
    default: PackWholeBytes<4>(samples, whole, out); break;
    }
    out += whole;
    samples += std::ptrdiff_t(whole) * (8 / depth);
    count -= whole * (8 / depth);
    unsigned bits = 0, filled = 0;
    for (int i = 0; i < count; ++i) {
        bits = bits << depth | samples[i];
        filled += depth;
        if (filled == 8) {
            *out++ = std::uint8_t(bits);
            bits = filled = 0;
        }
    }
    if (filled > 0)
        *out = std::uint8_t(bits << (8 - filled));
}
