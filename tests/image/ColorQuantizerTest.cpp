/*
 * Tests the octree colour quantizer on packed DIBs built in memory: palettes worked out by hand,
 * the merge that follows the 257th leaf, indexed DIBs with and without a colours-used count, and
 * bitmaps it must refuse. Random pictures of every depth are checked against a plain reference
 * octree, entry for entry. True-colour rows read in place are checked against the DIB of the same
 * pixels. The helpers run one quantizer to the end and keep whether it accepted the image, its
 * leaf count and all 256 table entries, so a refusal can be seen to write nothing.
 */
#include "ReferenceQuantizer.h"
#include "TestDibs.h"
#include "image/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace {

// One table entry as comparable numbers, with the reserved byte as a; operator<< prints it in
// failure messages.
struct Entry {
    int r, g, b, a;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "(" << e.r << "," << e.g << "," << e.b << "," << e.a << ")";
}

// entries starts zeroed, so entries past the leaf count, or all of them after a refusal, must
// still read as zero.
struct Palette {
    bool accepted = false;
    std::uint32_t leaves = 0;
    std::array<RgbQuad, 256> entries{};
    Entry At(std::size_t i) const
    {
        return {entries[i].red, entries[i].green, entries[i].blue, entries[i].reserved};
    }
};

// Asks for 256 colours at 7 bits; the table and the leaf count are taken even when ProcessImage
// refuses.
Palette Quantize(const Dib& dib)
{
    ColorQuantizer quantizer(256, 7);
    Palette p;
    p.accepted = quantizer.ProcessImage(dib.data(), dib.size());
    quantizer.SetColorTable(p.entries.data());
    p.leaves = quantizer.GetLeafCount();
    return p;
}

struct HandCase {
    const char* name;
    int width;
    std::vector<Rgb> pixels;  // one row
    std::vector<Entry> palette;
};

// 256 leaves in 128 level-6 nodes: red 4m + 2t, green 0 or 4, blue 0; the
// 257th colour (0,0,4) opens a level-6 node of its own.
std::vector<Rgb> TwoHundredFiftySevenColours()
{
    // All green-0 colours come first, red rising in pairs (4m, 4m + 2), then the same with green
    // 4, and the blue pixel comes last.
    std::vector<Rgb> pixels;
    for (int n = 0; n < 2; ++n)
        for (int m = 0; m < 64; ++m)
            for (int t = 0; t < 2; ++t)
                pixels.push_back({std::uint8_t(4 * m + 2 * t), std::uint8_t(4 * n), 0});
    pixels.push_back({0, 0, 4});
    return pixels;
}

TEST(ColorQuantizer, PalettesKnownByHand)
{
    // Entries follow the tree's order, not the pixels': in the third case white arrives first yet
    // is listed last.
    const HandCase cases[] = {
        {"one colour",
         4,
         {{10, 20, 30}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}},
         {{10, 20, 30, 0}}},
        // 100 once and 101 three times: 403 / 4 truncates to 100.
        {"lowest bit only",
         4,
         {{100, 50, 200}, {101, 51, 201}, {101, 51, 201}, {101, 51, 201}},
         {{100, 50, 200, 0}}},
        {"three colours in child order",
         3,
         {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}},
         {{0, 0, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}}},
        {"depth first, not by arrival",
         3,
         {{0, 0, 255}, {0, 0, 2}, {0, 255, 0}},
         {{0, 0, 2, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Palette p = Quantize(MakeTrueColorDib(c.width, 1, c.pixels));
        ASSERT_TRUE(p.accepted);
        ASSERT_EQ(p.leaves, c.palette.size());
        for (std::size_t i = 0; i < c.palette.size(); ++i)
            EXPECT_EQ(p.At(i), c.palette[i]) << "entry " << i;
        for (std::size_t i = c.palette.size(); i < 256; ++i)
            EXPECT_EQ(p.At(i), (Entry{0, 0, 0, 0})) << "entry " << i << " must stay as zeroed";
    }
}

TEST(ColorQuantizer, TwoHundredFiftySeventhLeafMergesTheNewestLevelSixNodes)
{
    const auto pixels = TwoHundredFiftySevenColours();
    const Palette p = Quantize(MakeTrueColorDib(int(pixels.size()), 1, pixels));
    // The 257 leaves, less the one freed by the second merge, leave 256.
    ASSERT_EQ(p.leaves, 256u);
    // The new node holds one child, so merging it frees nothing and the next
    // newest, (252,4,0)+(254,4,0), is merged as well.
    const std::pair<std::size_t, Entry> expected[] = {
        {0, {0, 0, 0, 0}},     {1, {2, 0, 0, 0}},     {2, {0, 0, 4, 0}},     {3, {0, 4, 0, 0}},
        {4, {2, 4, 0, 0}},     {5, {4, 0, 0, 0}},     {249, {248, 0, 0, 0}}, {252, {250, 4, 0, 0}},
        {253, {252, 0, 0, 0}}, {254, {254, 0, 0, 0}}, {255, {253, 4, 0, 0}},
    };
    // Entry 2 is the blue node, which merged into itself; entry 255 is (253, 4, 0), the mean of
    // (252, 4, 0) and (254, 4, 0).
    for (const auto& [index, entry] : expected)
        EXPECT_EQ(p.At(index), entry) << "entry " << index;
}

// A colorsUsed of 0 means the table has 1 << bits entries.
struct IndexedCase {
    int bits;
    std::uint32_t colorsUsed;
};

TEST(ColorQuantizer, IndexedDibsWithAndWithoutColoursUsed)
{
    // Two colours in a 5 x 2 picture; the reserved byte comes out as alpha.
    const std::vector<std::uint8_t> indices = {0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
    // Each depth is tried with no count, with a count of 2, and, for 4 and 8 bits, with a full
    // count.
    const IndexedCase cases[] = {{1, 0}, {1, 2}, {4, 0}, {4, 2}, {4, 16}, {8, 0}, {8, 2}, {8, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, colours used " << c.colorsUsed);
        const std::size_t entries = c.colorsUsed ? c.colorsUsed : (std::size_t(1) << c.bits);
        // Only entries 0 and 1 are indexed, so the grey filler must not become a leaf and two
        // leaves come out at every depth and count.
        std::vector<TableColor> table(entries, TableColor{90, 90, 90, 0});
        table[0] = {10, 20, 30, 0};
        table[1] = {200, 100, 50, 7};
        const Palette p = Quantize(MakeIndexedDib(c.bits, 5, 2, table, c.colorsUsed, indices));
        ASSERT_TRUE(p.accepted);
        ASSERT_EQ(p.leaves, 2u);
        EXPECT_EQ(p.At(0), (Entry{10, 20, 30, 0}));
        EXPECT_EQ(p.At(1), (Entry{200, 100, 50, 7}));
    }
}

TEST(ColorQuantizer, RefusesOtherDepthsAndDamagedBitmaps)
{
    // One byte short of the pixel rows.
    Dib cutShort = MakeTrueColorDib(4, 4, std::vector<Rgb>(16, Rgb{1, 2, 3}));
    cutShort.resize(cutShort.size() - 1);
    Dib rle = MakeIndexedDib(8, 2, 1, std::vector<TableColor>(256), 0, {0, 0});
    rle[16] = 1;  // BI_RLE8
    const std::pair<const char*, Dib> cases[] = {
        {"16 bits", MakeBlankDib(16, 4, 2)},
        {"32 bits", MakeBlankDib(32, 4, 2)},
        {"cut short", cutShort},
        {"compressed", rle},
        {"header only", Dib(20, 0)},
    };
    for (const auto& [name, dib] : cases) {
        SCOPED_TRACE(name);
        const Palette p = Quantize(dib);
        EXPECT_FALSE(p.accepted);
        EXPECT_EQ(p.leaves, 0u);
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_EQ(p.At(i), (Entry{0, 0, 0, 0}));
    }
}

TEST(ColorQuantizer, TopDownRowsAreRead)
{
    Dib dib = MakeTrueColorDib(2, 2, {{10, 10, 10}, {10, 10, 10}, {200, 0, 0}, {200, 0, 0}});
    // The DIB starts with its info header, so bytes 8 to 11 are the height; FE FF FF FF is -2 in
    // little-endian order, which means the rows run top-down.
    dib[8] = 0xFE, dib[9] = dib[10] = dib[11] = 0xFF;  // height -2
    const Palette p = Quantize(dib);
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.leaves, 2u);
}

// Images whose palettes are far too rich for 256 leaves, in every depth.
Dib RandomDib(std::mt19937& rng, int kind)
{
    // Width is 3 to 63 and height 1 to 40 for every kind but 5.
    const int width = 3 + int(rng() % 61), height = 1 + int(rng() % 40);
    std::vector<Rgb> pixels(std::size_t(width * height));
    std::uniform_int_distribution<int> byte(0, 255);
    if (kind == 0) {  // noise
        for (auto& p : pixels)
            p = {std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng))};
        return MakeTrueColorDib(width, height, pixels);
    }
    if (kind == 1) {  // gradients with runs, as on a screen
        // Red and green climb with the pixel index, and blue is random on every third pixel.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {std::uint8_t(i * 7 / 5), std::uint8_t((i / 9) * 13),
                         std::uint8_t(i % 3 ? 40 : byte(rng))};
        return MakeTrueColorDib(width, height, pixels);
    }
    if (kind == 5) {  // a larger smooth picture with grain, as in a photograph
        const int w = 200, h = 120;
        std::vector<Rgb> grainy(std::size_t(w * h));
        std::uniform_int_distribution<int> grain(-6, 6);
        auto channel = [&](int base) {
            return std::uint8_t(std::clamp(base + grain(rng), 0, 255));
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                grainy[std::size_t(y * w + x)] = {channel(x + 20), channel(2 * y),
                                                  channel(255 - x - y / 2)};
        return MakeTrueColorDib(w, h, grainy);
    }
    // Kinds 2, 3 and 4 are indexed at 8, 4 and 1 bits, with random tables (reserved bytes
    // included) and random indices.
    const int bits = kind == 2 ? 8 : kind == 3 ? 4 : 1;
    std::vector<TableColor> table(std::size_t(1) << bits);
    for (auto& t : table)
        t = {std::uint8_t(byte(rng)), std::uint8_t(byte(rng)), std::uint8_t(byte(rng)),
             std::uint8_t(byte(rng))};
    std::vector<std::uint8_t> indices(pixels.size());
    for (auto& i : indices)
        i = static_cast<std::uint8_t>(rng() % table.size());
    return MakeIndexedDib(bits, width, height, table, 0, indices);
}

TEST(ColorQuantizer, AgreesWithThePlainOctreeOnRandomImages)
{
    // A fixed seed makes every round repeatable, and round % 6 gives each kind ten rounds.
    std::mt19937 rng(20240611);
    // Pairs of colour count and bits, down to a tree 3 deep and a palette of 2.
    const std::uint32_t settings[][2] = {{256, 7}, {256, 8}, {16, 5}, {256, 3}, {2, 7}};
    for (int round = 0; round < 60; ++round) {
        const int kind = round % 6;
        const Dib dib = RandomDib(rng, kind);
        for (const auto& s : settings) {
            SCOPED_TRACE(testing::Message() << "round " << round << " kind " << kind << " colours "
                                            << s[0] << " bits " << s[1]);
            ColorQuantizer fast(s[0], s[1]);
            ReferenceQuantizer plain(s[0], s[1]);
            ASSERT_TRUE(fast.ProcessImage(dib.data(), dib.size()));
            ASSERT_TRUE(plain.ProcessImage(dib.data()));
            ASSERT_EQ(fast.GetLeafCount(), plain.LeafCount());
            std::array<RgbQuad, 256> a{};
            std::array<ReferencePaletteEntry, 256> b{};
            fast.SetColorTable(a.data());
            plain.SetColorTable(b.data());
            // The reserved byte is compared too, since the indexed tables carry random ones.
            for (std::size_t i = 0; i < 256; ++i)
                ASSERT_TRUE(a[i].red == b[i].red && a[i].green == b[i].green &&
                            a[i].blue == b[i].blue && a[i].reserved == b[i].reserved)
                    << "entry " << i;
        }
    }
}

// A true-colour picture read in place gives the tree its DIB gives.
TEST(ColorQuantizer, RowsInPlaceAgreeWithTheirDib)
{
    std::mt19937 rng(20261213);
    const std::uint32_t settings[][2] = {{256, 7}, {16, 5}, {256, 3}};
    const struct {
        int width, height, colours;  // colours: how many random colours the pixels draw from
    } pictures[] = {{1, 1, 1}, {7, 5, 3}, {64, 48, 1000}, {301, 97, 40}, {513, 33, 1 << 24}};
    for (const auto& picture : pictures) {
        Raster image(picture.width, picture.height, PixelFormat::Rgb32);
        // At most 4096 colours are drawn, so the 1 << 24 case uses 4096 random colours.
        std::vector<Argb> drawn(std::size_t(std::min(picture.colours, 4096)));
        for (Argb& c : drawn)
            c = 0xFF000000u | (rng() & 0xFFFFFFu);
        for (int y = 0; y < image.Height(); ++y) {
            auto* line = reinterpret_cast<Argb*>(image.Line(y));
            // About a third of the pixels after the first in a row repeat their left neighbour.
            for (int x = 0; x < image.Width(); ++x)  // runs of one colour now and then
                line[x] = x > 0 && rng() % 3 == 0 ? line[x - 1] : drawn[rng() % drawn.size()];
        }
        std::vector<std::uint8_t> dib(PackedDibSize(image));
        WritePackedDib(image, dib.data());
        Raster narrow(picture.width, picture.height,
                      PixelFormat::Rgb24);  // three bytes a pixel, red first
        // The narrow copy holds the same red, green and blue as the Rgb32 picture, so both must
        // give the DIB's palette.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Argb c = reinterpret_cast<const Argb*>(image.ConstLine(y))[x];
                std::uint8_t* p = narrow.Line(y) + 3 * x;
                p[0] = std::uint8_t(ArgbRed(c)), p[1] = std::uint8_t(ArgbGreen(c)),
                p[2] = std::uint8_t(ArgbBlue(c));
            }
        for (const auto& s : settings)
            for (const Raster* held : std::array<const Raster*, 2>{&image, &narrow}) {
                SCOPED_TRACE(testing::Message()
                             << picture.width << "x" << picture.height << " colours " << s[0]
                             << " bits " << s[1] << (held == &narrow ? " rgb24" : " rgb32"));
                ColorQuantizer inPlace(s[0], s[1]), fromDib(s[0], s[1]);
                ASSERT_TRUE(inPlace.ProcessRows(*held));
                ASSERT_TRUE(fromDib.ProcessImage(dib.data(), dib.size()));
                EXPECT_EQ(inPlace.GetLeafCount(), fromDib.GetLeafCount());
                std::array<RgbQuad, 256> a{}, b{};
                inPlace.SetColorTable(a.data());
                fromDib.SetColorTable(b.data());
                for (std::size_t i = 0; i < 256; ++i)
                    ASSERT_TRUE(a[i].red == b[i].red && a[i].green == b[i].green &&
                                a[i].blue == b[i].blue && a[i].reserved == b[i].reserved)
                        << "entry " << i;
            }
    }
    // An Indexed8 raster is refused by ProcessRows and leaves the tree empty.
    ColorQuantizer quantizer(256, 7);
    EXPECT_FALSE(quantizer.ProcessRows(Raster(2, 2, PixelFormat::Indexed8)));
    EXPECT_EQ(quantizer.GetLeafCount(), 0u);
}

TEST(ColorQuantizer, FeedingTwoImagesKeepsOneTree)
{
    // Red fed twice stays one leaf, so a count of 2 shows that the tree is kept and added to
    // across calls.
    ColorQuantizer quantizer(256, 7);
    const Dib red = MakeTrueColorDib(1, 1, {{250, 0, 0}});
    const Dib blue = MakeTrueColorDib(1, 1, {{0, 0, 250}});
    ASSERT_TRUE(quantizer.ProcessImage(red.data(), red.size()));
    ASSERT_TRUE(quantizer.ProcessImage(blue.data(), blue.size()));
    ASSERT_TRUE(quantizer.ProcessImage(red.data(), red.size()));
    EXPECT_EQ(quantizer.GetLeafCount(), 2u);
}

}  // namespace
