/*
 * Checks the zoomer's pure rules on fixed numbers. They cover the screen rectangle a client of a
 * given size reads at a given factor, and where a window opens from its saved frame and the work
 * area. They also cover when a tick draws and when the menu bar attaches or detaches. Further
 * cases cover how menu commands change ZoomerSettings and which items show checked, and that
 * StretchNearest blows a source up into solid blocks. No window or screen is involved; each test
 * runs a table of cases in a loop.
 */
#include "color/core/ZoomerRules.h"

#include <gtest/gtest.h>

namespace {

// The screen extent that source rectangles are clamped to.
const QSize kScreen(1280, 1024);

TEST(ZoomerRules, SourceRectangleRoundThePointerClampedToTheScreen)
{
    // The size is the client size over the factor, rounded down: 400 by 300 at 16x gives 25 by 18.
    // Left and top are the cursor minus half that size, 640 - 12 and 512 - 9, then moved back
    // inside the screen. At 1279, 1023 the 66 by 50 source ends on the screen's edge, at 1214,
    // 974.
    const struct Case {
        const char* name;
        QPoint cursor;
        QSize client;
        int factor;
        QRect source;
    } cases[] = {
        {"200x150 at 3x", {640, 512}, {200, 150}, 3, {607, 487, 66, 50}},
        {"200x150 at 4x", {640, 512}, {200, 150}, 4, {615, 494, 50, 37}},
        {"400x300 at 16x", {640, 512}, {400, 300}, 16, {628, 503, 25, 18}},
        {"400x300 at 2x", {640, 512}, {400, 300}, 2, {540, 437, 200, 150}},
        {"top-left corner", {3, 2}, {200, 150}, 3, {0, 0, 66, 50}},
        {"left edge only", {10, 500}, {200, 150}, 2, {0, 463, 100, 75}},
        {"bottom-right corner", {1279, 1023}, {200, 150}, 3, {1214, 974, 66, 50}},
        {"right edge only", {1275, 300}, {160, 120}, 8, {1260, 293, 20, 15}},
        {"client narrower than the factor", {100, 100}, {10, 10}, 16, {100, 100, 0, 0}},
        {"source wider than the screen", {640, 512}, {3000, 100}, 2, {-220, 487, 1500, 50}},
    };
    // When the source is wider than the screen the right edge wins: a source 1500 wide starts at
    // 1280 - 1500 = -220. A client smaller than the factor gives a 0 by 0 rectangle at the cursor.
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomerSourceSize(c.client, c.factor), c.source.size()) << c.name;
        EXPECT_EQ(ZoomerSourceRect(c.cursor, c.client, c.factor, kScreen), c.source) << c.name;
    }
}

TEST(ZoomerRules, PlacementKeepsTheSavedFrameOnlyWhenBothCornersAreInTheWorkArea)
{
    const QRect work(0, 0, 1280, 1000);
    const QSize frame(210, 180);
    // The default place is 5 pixels in from the bottom right of the work area's extent: 1280 - 210
    // - 5 = 1065 and 1000 - 180 - 5 = 815.
    const QRect atDefault(QPoint(1280 - 210 - 5, 1000 - 180 - 5), frame);
    // A saved frame is kept at its own size only if its top left is inside the area and its bottom
    // right stays strictly inside. A right edge at 979 + 300 = 1279 keeps it; 980 + 300 = 1280
    // does not, and neither does a bottom at 750 + 250 = 1000. Otherwise the current frame size
    // goes to the default place.
    const struct Case {
        const char* name;
        QRect saved;
        QRect workArea;
        QRect placed;
        bool keeps;
    } cases[] = {
        {"never closed (-500)", QRect(QPoint(-500, -500), QSize(0, 0)), work, atDefault, false},
        {"inside", {100, 200, 300, 250}, work, {100, 200, 300, 250}, true},
        {"top-left on the area's corner", {0, 0, 300, 250}, work, {0, 0, 300, 250}, true},
        {"one pixel short of the right edge",
         {979, 100, 300, 250},
         work,
         {979, 100, 300, 250},
         true},
        {"right edge on the area's right", {980, 100, 300, 250}, work, atDefault, false},
        {"bottom edge on the area's bottom", {100, 750, 300, 250}, work, atDefault, false},
        {"left of the area", {-1, 100, 300, 250}, work, atDefault, false},
        {"above a work area lowered by a top panel",
         {100, 10, 300, 250},
         {0, 30, 1280, 994},
         {QPoint(1065, 809), frame},
         false},
        // The default place uses the area's extent, not its edges.
        {"work area not at 0, 0",
         QRect(QPoint(-500, -500), QSize(0, 0)),
         {100, 30, 1180, 994},
         {QPoint(1180 - 210 - 5, 994 - 180 - 5), frame},
         false},
    };
    for (const Case& c : cases) {
        const ZoomerPlacement p = PlaceZoomer(c.saved, frame, c.workArea);
        EXPECT_EQ(p.frame, c.placed) << c.name;
        EXPECT_EQ(p.keepsSavedSize, c.keeps) << c.name;
        // SavedRectFitsWorkArea gives the same answer as keepsSavedSize in every case.
        EXPECT_EQ(SavedRectFitsWorkArea(c.saved, c.workArea), c.keeps) << c.name;
    }
}

TEST(ZoomerRules, ATickDrawsWhenThePointerMovedOrInLive)
{
    const struct Case {
        QPoint cursor, last;
        int period;
        bool draws;
    } cases[] = {
        {{5, 5}, {5, 5}, 30, false}, {{5, 5}, {5, 5}, 15, false}, {{5, 5}, {5, 5}, 60, false},
        {{5, 5}, {5, 5}, 10, true},  {{5, 6}, {5, 5}, 30, true},  {{6, 5}, {5, 5}, 60, true},
    };
    // Only the 10 ms period draws with a still pointer. At 15, 30 or 60 ms, a draw needs a move of
    // one pixel on either axis.
    for (const Case& c : cases)
        EXPECT_EQ(ZoomerTickDraws(c.cursor, c.last, c.period), c.draws) << c.period;
}

TEST(ZoomerRules, MenuBarComesInsideAndGoesOutside)
{
    // The result is Attach only for true then false, and Detach only for false then true; equal
    // arguments change nothing.
    EXPECT_EQ(ZoomerMenuBarChange(true, false), MenuBarChange::Attach);
    EXPECT_EQ(ZoomerMenuBarChange(true, true), MenuBarChange::None);
    EXPECT_EQ(ZoomerMenuBarChange(false, true), MenuBarChange::Detach);
    EXPECT_EQ(ZoomerMenuBarChange(false, false), MenuBarChange::None);
}

TEST(ZoomerRules, CommandsSetFactorPeriodAndTheCheckedItems)
{
    // The defaults are factor 4, Normal's 30 ms period, and a saved frame at -500, -500, which
    // PlaceZoomer treats as never closed.
    ZoomerSettings s;
    EXPECT_EQ(s.factor, 4);
    EXPECT_EQ(s.period, 30);
    EXPECT_EQ(s.savedRect.topLeft(), QPoint(-500, -500));
    const struct Case {
        int id;
        int factor, period, zoomItem, speedItem;
    } steps[] = {
        {ID_ZOOM_2X, 2, 30, ID_ZOOM_2X, ID_SPEED_NORMAL},
        {ID_ZOOM_3X, 3, 30, ID_ZOOM_3X, ID_SPEED_NORMAL},
        {ID_ZOOM_5X, 5, 30, ID_ZOOM_5X, ID_SPEED_NORMAL},
        {ID_ZOOM_8X, 8, 30, ID_ZOOM_8X, ID_SPEED_NORMAL},
        {ID_ZOOM_12X, 12, 30, ID_ZOOM_12X, ID_SPEED_NORMAL},
        {ID_ZOOM_16X, 16, 30, ID_ZOOM_16X, ID_SPEED_NORMAL},
        {ID_SPEED_FAST, 16, 15, ID_ZOOM_16X, ID_SPEED_FAST},
        {ID_SPEED_SLOW, 16, 60, ID_ZOOM_16X, ID_SPEED_SLOW},
        {ID_SPEED_LIVE, 16, 10, ID_ZOOM_16X, ID_SPEED_LIVE},
        {ID_ZOOM_4X, 4, 10, ID_ZOOM_4X, ID_SPEED_LIVE},
        {ID_SPEED_NORMAL, 4, 30, ID_ZOOM_4X, ID_SPEED_NORMAL},
    };
    // The steps run in order on one settings object. Zoom commands set only the factor and speed
    // commands only the period: Fast 15, Normal 30, Slow 60, Live 10.
    for (const Case& c : steps) {
        EXPECT_TRUE(ApplyZoomerCommand(s, c.id)) << c.id;
        EXPECT_EQ(s.factor, c.factor) << c.id;
        EXPECT_EQ(s.period, c.period) << c.id;
        // Every id from ID_ZOOM_2X to ID_SPEED_LIVE is checked at each step; only the current zoom
        // item and speed item show checked.
        for (int id = ID_ZOOM_2X; id <= ID_SPEED_LIVE; ++id)
            EXPECT_EQ(IsZoomerItemChecked(s, id), id == c.zoomItem || id == c.speedItem)
                << c.id << " " << id;
    }
    // Ids outside the menu are refused and leave the settings alone.
    EXPECT_FALSE(ApplyZoomerCommand(s, 32791));
    EXPECT_FALSE(ApplyZoomerCommand(s, 32803));
    EXPECT_EQ(s.factor, 4);
}

// Red is x and green is y, so in the sources here, at most 200 by 150, every pixel differs and a
// wrong sample shows.
QImage Numbered(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x, y, 77));
    return img;
}

TEST(ZoomerRules, StretchMakesSolidBlocks)
{
    const struct Case {
        QSize client;
        int factor;
    } cases[] = {{{192, 144}, 16}, {{198, 150}, 3}, {{200, 150}, 3}, {{400, 300}, 2}, {{7, 5}, 16}};
    // The 7 by 5 client at 16x has a 0 by 0 source, which is a null image, and the target must
    // then be opaque black.
    for (const Case& c : cases) {
        const QImage source = Numbered(ZoomerSourceSize(c.client, c.factor));
        QImage target(c.client, QImage::Format_RGB32);
        StretchNearest(source, target);
        const bool exact = c.client.width() % c.factor == 0 && c.client.height() % c.factor == 0;
        for (int y = 0; y < c.client.height(); ++y) {
            for (int x = 0; x < c.client.width(); ++x) {
                // Nearest sampling by integer scaling: at 3x, a 200-wide client reads a 66-wide
                // source, and x 100 takes column 100 * 66 / 200 = 33.
                const QRgb want = source.isNull()
                                      ? 0xFF000000u
                                      : source.pixel(x * source.width() / c.client.width(),
                                                     y * source.height() / c.client.height());
                ASSERT_EQ(target.pixel(x, y), want) << c.factor << " at " << x << "," << y;
                // With exact division, the same pixel is also source x / factor, so each block of
                // factor by factor pixels is one colour.
                if (exact && !source.isNull()) {
                    ASSERT_EQ(target.pixel(x, y), source.pixel(x / c.factor, y / c.factor));
                }
            }
        }
    }
}

}  // namespace
