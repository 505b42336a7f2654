/*
 * Checks that GifLzwEncoder codes a picture exactly as giflib does, by building the same GIF file
 * twice in memory and comparing the bytes. Gif writes the screen and image descriptors through
 * giflib in both runs, so only the raster coding differs. One run hands rows to EGifPutLine; the
 * other feeds rows to the encoder's Add, calls Finish, then passes its sub-blocks on through
 * EGifPutCodeNext. Cases vary size, table width and pixel pattern.
 */
#include "image/GifLzw.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Output callback for EGifOpen: appends each chunk to the vector passed as UserData and returns
// the full length, so giflib counts every byte as written.
int Collect(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// A whole GIF file of `pixels` (width x height) with a table of 2^bits
// entries, its rows coded by giflib itself or by GifLzwEncoder.
std::vector<std::uint8_t> Gif(const std::vector<std::uint8_t>& pixels, int width, int height,
                              int bits, bool ours)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Collect, &error);
    EXPECT_NE(gif, nullptr);
    // The map's colours don't matter, since both files get the same one; only its size, 2^bits
    // entries, sets the code width both coders must use.
    std::vector<GifColorType> colors(std::size_t(1) << bits);
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
    // EGifPutLine takes a writable line, so each row is copied here rather than handed over from
    // the const pixels.
    std::vector<std::uint8_t> row(std::size_t(width), 0);
    GifLzwEncoder lzw(bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = pixels.data() + std::size_t(y) * std::size_t(width);
        if (ours) {
            lzw.Add(line, std::size_t(width));
        } else {
            row.assign(line, line + width);
            EXPECT_EQ(EGifPutLine(gif, row.data(), width), GIF_OK);
        }
    }
    if (ours) {
        lzw.Finish();
        const std::vector<std::uint8_t> blocks = lzw.TakeBlocks();
        // The blocks are length-prefixed sub-blocks, so each step skips the length byte plus that
        // many data bytes.
        for (std::size_t at = 0; at < blocks.size(); at += std::size_t(blocks[at]) + 1)
            EXPECT_EQ(EGifPutCodeNext(gif, blocks.data() + at), GIF_OK);
        // A null block closes the image's code data after the last sub-block.
        EXPECT_EQ(EGifPutCodeNext(gif, nullptr), GIF_OK);
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

TEST(GifLzwEncoder, CodesExactlyAsGiflibDoes)
{
    enum class Fill { Flat, Noise, Ramp, OutOfTable };
    struct Case {
        int width, height, bits;
        Fill fill;
    };
    // Noise of 8 bits fills the table many times over (clear codes); ramps
    // make long strings; a flat picture codes the longest runs there are.
    const Case cases[] = {
        {1, 1, 8, Fill::Noise},   {1, 1, 1, Fill::Flat},        {7, 3, 1, Fill::Noise},
        {31, 9, 2, Fill::Noise},  {64, 64, 4, Fill::Ramp},      {300, 200, 8, Fill::Noise},
        {640, 90, 8, Fill::Ramp}, {1000, 700, 3, Fill::Flat},   {97, 41, 8, Fill::OutOfTable},
        {255, 1, 8, Fill::Noise}, {50, 33, 1, Fill::OutOfTable}};
    // A fixed seed makes every run draw the same noise.
    std::mt19937 random(23);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels(std::size_t(c.width) * std::size_t(c.height));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The largest index the table holds, e.g. bits 3 gives 7.
            const int top = (1 << c.bits) - 1;
            switch (c.fill) {
            case Fill::Flat: pixels[i] = std::uint8_t(top); break;
            case Fill::Noise: pixels[i] = std::uint8_t(random() & unsigned(top)); break;
            case Fill::Ramp:
                // Index rises every five pixels and by one per row, masked to the table; e.g.
                // width 64, bits 4, i 70 gives (14 + 1) & 15 = 15.
                pixels[i] = std::uint8_t((i / 5 + i / std::size_t(c.width)) & unsigned(top));
                break;
            case Fill::OutOfTable: pixels[i] = std::uint8_t(random()); break;  // giflib masks them
            }
        }
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " bits " << c.bits);
        // Our coder's file must equal giflib's byte for byte.
        EXPECT_EQ(Gif(pixels, c.width, c.height, c.bits, true),
                  Gif(pixels, c.width, c.height, c.bits, false));
    }
}

}  // namespace
