/*
 * Builds packed DIBs as byte vectors. Header lays out the 40-byte info header and sizes the whole
 * buffer for the colour table and the padded pixel rows. The public makers then fill the table and
 * the pixels in place. The buffer starts zeroed, so every field and pixel not written stays zero.
 */
#include "TestDibs.h"

namespace {

// Stores v little-endian, low byte first, in the four bytes from `at`.
void Put32(Dib& dib, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        dib[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

Dib Header(int bits, int width, int height, std::uint32_t colorsUsed, std::size_t tableEntries)
{
    // Each row is padded to a whole number of 4-byte words; for example, 24 bits at width 5 is 120
    // bits, (120 + 31) / 32 = 4 words, so 16 bytes.
    const std::size_t stride = ((std::size_t(bits) * std::size_t(width) + 31) / 32) * 4;
    // A negative height still needs |height| rows of storage.
    Dib dib(40 + 4 * tableEntries + stride * std::size_t(height < 0 ? -height : height), 0);
    Put32(dib, 0, 40);
    Put32(dib, 4, std::uint32_t(width));
    Put32(dib, 8, std::uint32_t(height));
    // Planes at offset 12 must be 1, and the bit count sits at 14; compression at 16 stays zero.
    dib[12] = 1;
    dib[14] = static_cast<std::uint8_t>(bits);
    Put32(dib, 32, colorsUsed);
    return dib;
}

}  // namespace

Dib MakeTrueColorDib(int width, int height, const std::vector<Rgb>& pixels)
{
    Dib dib = Header(24, width, height, 0, 0);
    const std::size_t stride = ((24 * std::size_t(width) + 31) / 32) * 4;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::size_t at =
            40 + (i / std::size_t(width)) * stride + (i % std::size_t(width)) * 3;
        dib[at] = pixels[i].b;
        dib[at + 1] = pixels[i].g;
        dib[at + 2] = pixels[i].r;
    }
    return dib;
}

Dib MakeIndexedDib(int bits, int width, int height, const std::vector<TableColor>& table,
                   std::uint32_t colorsUsed, const std::vector<std::uint8_t>& indices)
{
    Dib dib = Header(bits, width, height, colorsUsed, table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        dib[40 + 4 * i] = table[i].b;
        dib[41 + 4 * i] = table[i].g;
        dib[42 + 4 * i] = table[i].r;
        dib[43 + 4 * i] = table[i].reserved;
    }
    const std::size_t pixels = 40 + 4 * table.size();
    const std::size_t stride = ((std::size_t(bits) * std::size_t(width) + 31) / 32) * 4;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::size_t x = i % std::size_t(width), y = i / std::size_t(width);
        const std::size_t bit = x * std::size_t(bits);
        std::uint8_t& byte = dib[pixels + y * stride + bit / 8];
        // Packs indices from the high bits down: with 4 bits, x = 1 starts at bit 4, so the shift
        // is 8 - 4 - 4 = 0 and the index lands in the low nibble. OR-ing only works because the
        // bytes start at zero.
        byte |= static_cast<std::uint8_t>(indices[i] << (8 - bits - int(bit % 8)));
    }
    return dib;
}

Dib MakeBlankDib(int bits, int width, int height) { return Header(bits, width, height, 0, 0); }
