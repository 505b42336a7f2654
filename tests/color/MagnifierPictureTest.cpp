/*
 * Checks the pure magnifier drawing helpers: the marker kind for each zoom factor, zoom stepping,
 * the screen rectangle read around a point, and how DrawMagnifiedPicture enlarges a grab into the
 * 75 x 75 view with a cross or box at its centre. Numbered gives each source pixel its own colour,
 * so any magnified pixel can be traced back to the source pixel it came from.
 */
#include "color/core/MagnifierPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(MagnifierPicture, ZoomTable)
{
    // One letter per factor from 1 to 14: C expects a Cross, B a Box.
    const char* expected = "CCCBCBBCBCBBCC";
    for (int z = 1; z <= 14; ++z)
        EXPECT_EQ(MarkerForFactor(z), expected[z - 1] == 'C' ? MarkerKind::Cross : MarkerKind::Box)
            << "factor " << z;
}

TEST(MagnifierPicture, ZoomStepsClamp)
{
    EXPECT_EQ(kStartZoom, 3);
    // Stepping is clamped to the range 1 to 14 at both ends.
    EXPECT_EQ(StepZoomFactor(1, -1), 1);
    for (int z = 2; z <= 14; ++z)
        EXPECT_EQ(StepZoomFactor(z - 1, +1), z);
    EXPECT_EQ(StepZoomFactor(14, +1), 14);
    EXPECT_EQ(StepZoomFactor(3, -1), 2);
}

TEST(MagnifierPicture, SourceRectangleIsNotClamped)
{
    struct Case {
        QPoint point;
        int factor;
        QRect rect;
    } cases[] = {
        {{100, 200}, 3, {88, 188, 25, 25}},      {{100, 200}, 1, {63, 163, 75, 75}},
        {{100, 200}, 14, {98, 198, 5, 5}},       {{0, 0}, 3, {-12, -12, 25, 25}},
        {{1279, 1023}, 4, {1270, 1014, 18, 18}},
    };
    // Width is 75 / factor and the left edge is x minus half of it. Factor 3 gives 25 and 100 - 12
    // = 88, factor 14 gives 5 and 98. At (0, 0) the rect starts at -12, and at factor 4 the corner
    // case runs to 1288, past the 1280 desktop, so nothing is clamped.
    for (const auto& c : cases)
        EXPECT_EQ(MagnifierSourceRect(c.point, c.factor), c.rect) << c.factor;
}

// Each source pixel different, so every magnified pixel names its source.
QImage Numbered(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x + 1, y + 1, 200));
    return img;
}

TEST(MagnifierPicture, NearestNeighbourAtEveryFactor)
{
    for (int z = 1; z <= 14; ++z) {
        const QRect src = MagnifierSourceRect({500, 500}, z);
        const QImage out = DrawMagnifiedPicture(Numbered(src.size()), z, MarkerForFactor(z));
        ASSERT_EQ(out.size(), QSize(75, 75));
        for (int y = 0; y < 75; y += 7)
            for (int x = 0; x < 75; x += 5) {
                // Skips the centre square that the marker may cover, which grows with the factor.
                if (std::abs(x - 37) <= 8 + z + 2 && std::abs(y - 37) <= 8 + z + 2)
                    continue;  // marker area
                // Output column x reads source column x * width / 75. At factor 14, with 5 source
                // columns, x = 15 maps to 1.
                EXPECT_EQ(out.pixel(x, y),
                          qRgb(x * src.width() / 75 + 1, y * src.height() / 75 + 1, 200))
                    << "factor " << z << " at " << x << "," << y;
            }
    }
}

TEST(MagnifierPicture, SquarePixelsAtFactors3And14)
{
    const QImage out3 = DrawMagnifiedPicture(Numbered({25, 25}), 3, MarkerKind::Cross);
    // At factor 3 each source pixel fills a 3 x 3 block: 0..2 share a colour and 3 starts the
    // next.
    EXPECT_EQ(out3.pixel(0, 0), out3.pixel(2, 2));
    EXPECT_NE(out3.pixel(2, 2), out3.pixel(3, 3));
    const QImage out14 = DrawMagnifiedPicture(Numbered({5, 5}), 14, MarkerKind::Cross);
    EXPECT_EQ(out14.pixel(0, 0), out14.pixel(14, 14));
    // With 5 source columns, 14 * 5 / 75 = 0 but 15 * 5 / 75 = 1, so the block edge lies between
    // 14 and 15.
    EXPECT_NE(out14.pixel(14, 0), out14.pixel(15, 0));
}

TEST(MagnifierPicture, Markers)
{
    QImage white(25, 25, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage cross = DrawMagnifiedPicture(white, 3, MarkerKind::Cross);
    const QRgb black = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
    // At factor 3 the cross arms cover 29..44 on the centre row and column around 37. A diagonal
    // neighbour of the centre stays white.
    EXPECT_EQ(cross.pixel(29, 37), black);
    EXPECT_EQ(cross.pixel(44, 37), black);
    EXPECT_EQ(cross.pixel(45, 37), w);  // one short of the end point
    EXPECT_EQ(cross.pixel(28, 37), w);
    EXPECT_EQ(cross.pixel(37, 29), black);
    EXPECT_EQ(cross.pixel(37, 45), w);
    EXPECT_EQ(cross.pixel(36, 36), w);
    QImage white18(18, 18, QImage::Format_RGB32);
    white18.fill(Qt::white);
    // At factor 4 the box outline runs from 36 to 42 on both axes and is not filled.
    const QImage box = DrawMagnifiedPicture(white18, 4, MarkerKind::Box);
    EXPECT_EQ(box.pixel(36, 36), black);
    EXPECT_EQ(box.pixel(42, 42), black);  // cx + z + 1
    EXPECT_EQ(box.pixel(43, 43), w);
    EXPECT_EQ(box.pixel(38, 38), w);  // hollow
}

}  // namespace
