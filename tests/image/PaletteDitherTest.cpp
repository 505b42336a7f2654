#include "image/PaletteDither.h"
#include "image/DiffusionFront.h"
#include "tests/image/QtImageCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

namespace {

const RgbQuad kBlackWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

std::vector<int> Indices(const QImage& image)
{
    std::vector<int> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixelIndex(x, y));
    return out;
}

TEST(ReduceToPalette, ErrorDiffusionMatchesTheWorkedExample)
{
    // Grey 96 on black and white, 3 x 2, errors in sixteenths:
    // (0,0) 96 -> black, error 96; (1,0) 96 + 42 = 138 -> white, error -117;
    // (2,0) 96 - 51 = 45 -> black; (0,1) 96 + 8 = 104 -> black, error 104;
    // (1,1) 96 + 23 = 119 -> black, error 119; (2,1) 96 + 59 = 155 -> white.
    QImage grey(3, 2, QImage::Format_RGB32);
    grey.fill(qRgb(96, 96, 96));
    const QImage out = ReduceToPalette(grey, kBlackWhite, 2, true);
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(Indices(out), (std::vector<int>{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(Indices(ReduceToPalette(grey, kBlackWhite, 2, false)), (std::vector<int>(6, 0)));
}

TEST(ReduceToPalette, ColourTableIsExactlyThePalette)
{
    RgbQuad palette[256] = {};
    palette[0] = {10, 20, 30, 99};
    palette[1] = {200, 100, 50, 0};
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(30, 20, 10));
    const QImage out = ReduceToPalette(image, palette, 256, true);
    ASSERT_EQ(out.colorCount(), 256);
    EXPECT_EQ(out.color(0), qRgb(30, 20, 10));
    EXPECT_EQ(out.color(1), qRgb(50, 100, 200));
    EXPECT_EQ(out.color(255), qRgb(0, 0, 0));
    EXPECT_EQ(Indices(out), (std::vector<int>(4, 0))) << "exact colours carry no error";
}

// Floyd-Steinberg as written down: whole-picture error planes in
// sixteenths, the carried sum rounded half up, every entry tried.
std::vector<int> PlainDiffusion(const QImage& image, const std::vector<RgbQuad>& palette)
{
    const int width = image.width(), height = image.height();
    std::vector<int> errors(std::size_t(width + 2) * std::size_t(height + 1) * 3, 0), out;
    auto at = [&](int x, int y, int c) -> int& {
        return errors[(std::size_t(y) * std::size_t(width + 2) + std::size_t(x + 1)) * 3 +
                      std::size_t(c)];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            int v[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(v[c] + ((at(x, y, c) + 8) >> 4), 0, 255);
            int best = INT_MAX, index = 0;
            for (std::size_t k = 0; k < palette.size(); ++k) {
                const int dr = palette[k].red - v[0], dg = palette[k].green - v[1],
                          db = palette[k].blue - v[2];
                if (dr * dr + dg * dg + db * db < best)
                    best = dr * dr + dg * dg + db * db, index = int(k);
            }
            out.push_back(index);
            const int chosen[3] = {palette[std::size_t(index)].red,
                                   palette[std::size_t(index)].green,
                                   palette[std::size_t(index)].blue};
            for (int c = 0; c < 3; ++c) {
                const int e = v[c] - chosen[c];
                at(x + 1, y, c) += 7 * e;
                at(x - 1, y + 1, c) += 3 * e;
                at(x, y + 1, c) += 5 * e;
                at(x + 1, y + 1, c) += e;
            }
        }
    return out;
}

// A ramp with grain, and flat stretches, and a palette of `colors` entries.
QImage GrainyRamp(int width, int height, std::mt19937& rng)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           (x / 7) % 3 == 0 ? qRgb(90, 140, 200)
                                            : qRgb((x + y) % 256, int(rng() % 256), (x * 3) % 256));
    return image;
}

std::vector<RgbQuad> RandomPalette(unsigned colors, std::mt19937& rng)
{
    std::vector<RgbQuad> palette(colors);
    for (auto& p : palette)
        p = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    return palette;
}

TEST(ReduceToPalette, ErrorDiffusionAgreesWithThePlainAlgorithm)
{
    struct Case {
        int width, height;
        unsigned colors;
    };
    const Case cases[] = {{5, 4, 3},       {97, 61, 16},  {330, 210, 256}, {1, 70000, 7},
                          {70000, 1, 200}, {257, 256, 2}, {2, 9, 5},       {3, 8, 4}};
    std::mt19937 rng(23);
    for (const Case& c : cases) {
        const std::vector<RgbQuad> palette = RandomPalette(c.colors, rng);
        const QImage image = GrainyRamp(c.width, c.height, rng);
        const QImage out = ReduceToPalette(image, palette.data(), c.colors, true);
        ASSERT_EQ(out.size(), image.size());
        EXPECT_EQ(Indices(out), PlainDiffusion(image, palette)) << c.width << "x" << c.height;
    }
}

// Pairs of rows walked by several threads, each following the pair above
// it a stretch of columns behind: the indexes of one thread, and every row
// handed on to the coder, for any number of threads and pairs (odd
// heights, fewer pairs than threads, rows narrower than one stretch).
TEST(MapToPalette, ThreadsMapAsOneThreadDoes)
{
    std::mt19937 rng(5);
    const std::vector<RgbQuad> palette = RandomPalette(64, rng);
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 9}, std::pair{65, 7},
                                        std::pair{130, 41}, std::pair{300, 2}, std::pair{7, 300}}) {
        const QImage image = GrainyRamp(width, height, rng);
        const std::vector<int> plain = PlainDiffusion(image, palette);
        const Raster input = RasterOfImage(image);
        for (int threads = 1; threads <= 4; ++threads) {
            Raster out(width, height, PixelFormat::Indexed8);
            out.SetColorTable(PaletteTable(palette.data(), unsigned(palette.size())));
            RowGate rows(height);
            MapToPalette(input, palette.data(), unsigned(palette.size()), true, out, &rows,
                         threads);
            EXPECT_TRUE(rows.WaitFor(height));
            EXPECT_EQ(Indices(ImageOfRaster(out)), plain)
                << width << "x" << height << " on " << threads << " threads";
        }
    }
}

// Rows said done by several makers, out of order: the most said stand, and
// a taker is never sent back; giving up ends every wait.
TEST(RowGate, KeepsTheMostRowsSaid)
{
    RowGate rows(40);
    rows.Publish(20);
    rows.Publish(18);  // the slower maker, late
    EXPECT_TRUE(rows.WaitFor(20));
    rows.Publish(40);
    rows.Publish(38);
    EXPECT_TRUE(rows.WaitFor(40));
    rows.Abandon();
    EXPECT_FALSE(rows.WaitFor(40));
    rows.Publish(40);  // nothing comes back after giving up
    EXPECT_FALSE(rows.WaitFor(1));
}

// Walks claim pairs in turn until one is left the rest (it waited too long
// on another): the others get none from then on, and the choice stays.
TEST(DiffusionFront, ClaimsPairsInTurnUntilOneWalkKeepsThem)
{
    DiffusionFront front(6);
    EXPECT_EQ(front.Claim(0), 0);
    EXPECT_EQ(front.Claim(1), 1);
    EXPECT_EQ(front.Claim(1), 2);
    front.KeepOnly(0);
    front.KeepOnly(1);  // too late: walk 0 keeps them
    EXPECT_EQ(front.Claim(1), -1);
    EXPECT_EQ(front.Claim(0), 3);
    EXPECT_EQ(front.Claim(0), 4);
    EXPECT_EQ(front.Claim(0), 5);
    EXPECT_EQ(front.Claim(0), -1);
    front.Publish(2, 7);
    EXPECT_TRUE(front.WaitFor(0, 2, 7));
    front.Abandon();
    EXPECT_FALSE(front.WaitFor(0, 3, 1));
}

// A PPM's three-byte rows are read as they are (two rows at a time, each
// widened into a place of its own): the same indexes as four-byte pixels.
TEST(MapToPalette, ThreeBytePixelsMapAsFourBytePixels)
{
    std::mt19937 rng(11);
    std::vector<RgbQuad> palette(40);
    for (auto& p : palette)
        p = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), 0};
    for (const auto& [width, height] : {std::pair{1, 5}, std::pair{2, 2}, std::pair{61, 37}}) {
        Raster narrow(width, height, PixelFormat::Rgb24), wide(width, height, PixelFormat::Rgb32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t r = std::uint8_t(rng()), g = std::uint8_t(rng()),
                                   b = std::uint8_t(rng());
                std::uint8_t* three = narrow.Line(y) + 3 * x;
                three[0] = r, three[1] = g, three[2] = b;
                reinterpret_cast<Argb*>(wide.Line(y))[x] = MakeArgb(r, g, b);
            }
        Raster fromNarrow(width, height, PixelFormat::Indexed8),
            fromWide(width, height, PixelFormat::Indexed8);
        MapToPalette(narrow, palette.data(), unsigned(palette.size()), true, fromNarrow);
        MapToPalette(wide, palette.data(), unsigned(palette.size()), true, fromWide);
        for (int y = 0; y < height; ++y)
            EXPECT_TRUE(std::equal(fromNarrow.ConstLine(y), fromNarrow.ConstLine(y) + width,
                                   fromWide.ConstLine(y)))
                << width << "x" << height << " row " << y;
    }
}

TEST(NearestPaletteIndex, AgreesWithTryingEveryEntry)
{
    std::mt19937 rng(7);
    for (unsigned count : {1u, 2u, 17u, 256u, 255u}) {
        std::vector<RgbQuad> palette(count);
        // Coarse values make ties common; the 255-entry palette takes any value.
        const unsigned levels = count == 255 ? 256 : 4, step = count == 255 ? 1 : 85;
        for (auto& p : palette)
            p = {std::uint8_t(rng() % levels * step), std::uint8_t(rng() % levels * step),
                 std::uint8_t(rng() % levels * step), 0};
        NearestPaletteIndex nearest(palette.data(), count);
        for (int i = 0; i < 5000; ++i) {
            const int r = int(rng() % 256), g = int(rng() % 256), b = int(rng() % 256);
            int best = INT_MAX, bestIndex = 0;
            for (unsigned k = 0; k < count; ++k) {
                const int dr = palette[k].red - r, dg = palette[k].green - g,
                          db = palette[k].blue - b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < best)
                    best = d, bestIndex = int(k);
            }
            ASSERT_EQ(nearest.Find(r, g, b), bestIndex)
                << count << " entries, colour " << r << "," << g << "," << b;
        }
    }
}

}  // namespace
