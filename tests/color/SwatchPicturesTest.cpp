/*
 * Checks the swatch pictures drawn for each swatch kind against the colour tables SwatchColors
 * returns and the cell rectangles SwatchCellRect gives. Cells are 8 pixels apart on a 16-column
 * grid, so every picture is 129 pixels wide. The tests walk every pixel, sample known cell
 * centres, check the Web table's channel values and check that the Mac table has no repeats.
 */
#include "color/core/SwatchPictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Table entries are 0xRRGGBB, but QImage::pixel returns a value with alpha, so an opaque alpha is
// added before comparing.
QRgb Rgb(std::uint32_t rrggbb) { return 0xFF000000u | rrggbb; }

struct Case {
    SwatchKind kind;
    int width, height, colours;
};
// Height follows the row count: Adobe's 65 is 8 rows of 8 plus the closing line, giving 128 cells
// for 122 colours. Mac's 16 rows hold all 256 colours, so it has no filler.
constexpr Case kCases[] = {
    {SwatchKind::Adobe, 129, 65, 122},
    {SwatchKind::Web, 129, 113, 216},
    {SwatchKind::Mac, 129, 129, 256},
};

// Every pixel of the picture is what the tables say: cell colour inside a
// cell, black on the grid, the filler colour over unused cells.
TEST(SwatchPictures, EveryPixelMatchesTheTables)
{
    for (const Case& c : kCases) {
        const QImage picture = DrawSwatchPicture(c.kind);
        const auto colours = SwatchColors(c.kind);
        SCOPED_TRACE(GetSwatchInfo(c.kind).title);
        ASSERT_EQ(picture.size(), QSize(c.width, c.height));
        ASSERT_EQ(static_cast<int>(colours.size()), c.colours);
        const int rows = GetSwatchInfo(c.kind).rows;
        // An invalid QRect marks a table that fills every cell, as Mac's 256 colours do for 16
        // rows of 16.
        const QRect fillerStart = c.colours < rows * 16 ? SwatchCellRect(c.colours) : QRect();
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool grid = x % 8 == 0 || y % 8 == 0;
                // Cell index goes by row, then column: x 20, y 9 falls in row 1, column 2, which
                // is index 18. On grid pixels it is computed but not used.
                const int index = (y / 8) * 16 + x / 8;
                // Everything right of and below the first unused cell counts as filler. That holds
                // because unused cells sit only in the last row: cell 122 is in row 7 of Adobe's
                // 8, and cell 216 is in row 13 of Web's 14. The last column and the last row stay
                // grid.
                const bool inFiller = fillerStart.isValid() && x >= fillerStart.left() &&
                                      y >= fillerStart.top() && x < c.width - 1 && y < c.height - 1;
                QRgb expected = kSwatchGrid;
                if (inFiller)
                    expected = kSwatchFiller;
                else if (!grid)
                    expected = Rgb(colours[static_cast<std::size_t>(index)]);
                ASSERT_EQ(picture.pixel(x, y), expected) << "x " << x << " y " << y;
            }
        }
    }
}

TEST(SwatchPictures, KnownCells)
{
    const QImage web = DrawSwatchPicture(SwatchKind::Web);
    EXPECT_EQ(web.pixel(SwatchCellRect(0).center()), qRgb(51, 0, 0));
    EXPECT_EQ(web.pixel(SwatchCellRect(215).center()), qRgb(255, 255, 255));
    const QImage mac = DrawSwatchPicture(SwatchKind::Mac);
    EXPECT_EQ(mac.pixel(SwatchCellRect(0).center()), qRgb(255, 255, 255));
    EXPECT_EQ(mac.pixel(SwatchCellRect(1).center()), qRgb(255, 255, 0xCC));
    EXPECT_EQ(mac.pixel(SwatchCellRect(214).center()), qRgb(0, 0, 0x33));
    EXPECT_EQ(mac.pixel(SwatchCellRect(215).center()), qRgb(0xEE, 0, 0));
    EXPECT_EQ(mac.pixel(SwatchCellRect(254).center()), qRgb(0x11, 0x11, 0x11));
    EXPECT_EQ(mac.pixel(SwatchCellRect(255).center()), qRgb(0, 0, 0));
    const QImage adobe = DrawSwatchPicture(SwatchKind::Adobe);
    EXPECT_EQ(adobe.pixel(SwatchCellRect(121).center()), qRgb(0x61, 0x38, 0x13));
    // Pixel 124, 60 is in row 7, column 15, which is cell 127. That is past Adobe's 122 colours,
    // so it shows the filler.
    EXPECT_EQ(adobe.pixel(128 - 4, 64 - 4), kSwatchFiller);
}

TEST(SwatchPictures, WebIsTheSafeSetAndMacHasNoRepeats)
{
    const auto web = SwatchColors(SwatchKind::Web);
    const std::set<std::uint32_t> webSet(web.begin(), web.end());
    EXPECT_EQ(webSet.size(), 216u);
    // Six multiples of 0x33 fit in a byte, and 6 cubed is 216, so 216 distinct entries with every
    // channel a multiple make up the whole set.
    for (auto c : webSet)
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((c >> shift) & 0xFF) % 0x33, 0u) << std::hex << c;
    const auto mac = SwatchColors(SwatchKind::Mac);
    EXPECT_EQ(std::set<std::uint32_t>(mac.begin(), mac.end()).size(), 256u);
}

}  // namespace
