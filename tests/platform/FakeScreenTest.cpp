/*
 * Checks the in-memory screen and the X11 screen against the same reads. A grab of a rectangle
 * partly off the screen comes back at the asked size with the outside black, and a single-pixel
 * read off the screen is zero. Inverting an outline twice must leave the picture as it was.
 * Pattern fills each pixel from its coordinates, so the picture is not uniform before the
 * inversions. The X11 case must answer every call without a connection.
 */
#include "platform/FakeScreen.h"
#include "platform/X11Screen.h"

#include <gtest/gtest.h>

namespace {
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x ^ y) * 3 % 256));
    return image;
}
}  // namespace

TEST(FakeScreen, GrabOutsideTheScreenIsBlack)
{
    FakeScreen screen(QSize(40, 30), qRgb(10, 20, 30));
    const QImage grab = screen.Grab(QRect(30, -5, 20, 10));
    ASSERT_EQ(grab.size(), QSize(20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Grab pixel x, y is screen 30 + x, y - 5; e.g. grab 5, 7 is screen 35, 2, the fill,
            // while grab 10, 7 is screen 40, 2, past the width 40, so black.
            const bool inside = 30 + x < 40 && y - 5 >= 0;
            EXPECT_EQ(grab.pixel(x, y), inside ? qRgb(10, 20, 30) : qRgb(0, 0, 0)) << x << "," << y;
        }
    // Pixel answers in the Color type that MakeColor builds, not a QRgb; off the screen it is 0.
    EXPECT_EQ(screen.Pixel(-1, 0), 0u);
    EXPECT_EQ(screen.Pixel(5, 5), MakeColor(10, 20, 30));
}

TEST(FakeScreen, OutlineTwiceRestores)
{
    // The third rectangle reaches 50, 40, past the 40x30 screen, so its outline is only partly on
    // it.
    struct Case {
        QRect rect;
        int width;
    } cases[] = {
        {QRect(3, 4, 20, 15), 1},
        {QRect(3, 4, 20, 15), 3},
        {QRect(30, 20, 20, 20), 2},
        {QRect(5, 5, 4, 3), 3},  // pen wider than half the rectangle
    };
    for (const Case& c : cases) {
        FakeScreen screen(QSize(40, 30));
        // picture() gives the image itself, so the pattern replaces the blank picture before the
        // snapshot.
        screen.picture() = Pattern(QSize(40, 30));
        const QImage before = screen.picture();
        screen.InvertOutline(c.rect, c.width);
        // Without this check an InvertOutline that did nothing would pass the restore check below.
        EXPECT_NE(screen.picture(), before) << c.width;
        screen.InvertOutline(c.rect, c.width);
        EXPECT_EQ(screen.picture(), before) << c.width;
    }
}

// With no X server to talk to, the live screen is an empty one that reads black.
TEST(X11Screen, WithoutDisplayReadsBlack)
{
    X11Screen screen(":65000");
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(screen.Size(), QSize(0, 0));
    EXPECT_EQ(screen.Pixel(0, 0), 0u);
    const QImage grab = screen.Grab(QRect(0, 0, 4, 3));
    ASSERT_EQ(grab.size(), QSize(4, 3));
    EXPECT_EQ(grab.pixel(2, 1), qRgb(0, 0, 0));
    screen.InvertOutline(QRect(0, 0, 4, 3), 1);
    screen.Flush();
}
