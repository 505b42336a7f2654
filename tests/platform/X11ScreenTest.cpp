/*
 * Tests the X11 screen reader against windows that show known pictures. It covers single pixels,
 * grabs with and without shared memory, grabs that run past the screen edge, outline inversion
 * compared with the in-memory screen, and replacing the global screen. PictureWindow puts an image
 * at a point. Shows polls until a grab of that rectangle equals the image, since the window
 * appears only once the server has drawn it.
 */
#include "DisplayTestSupport.h"
#include "platform/FakeScreen.h"
#include "platform/X11Screen.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {
const QPoint kAt(200, 150);

// Whether `image` shows up on the screen at `at` within the time allowed.
bool Shows(ScreenAccess& screen, const QImage& image, QPoint at)
{
    // The whole grab is compared with the image, so a partly drawn window keeps the wait going
    // until a full match or the time limit.
    return WaitUntil([&] { return screen.Grab(QRect(at, image.size())) == image; });
}
}  // namespace

TEST(X11Screen, PixelOfAColouredWindowIsItsColour)
{
    const QRgb colours[] = {qRgb(0x12, 0x34, 0x56), qRgb(255, 0, 0),     qRgb(0, 255, 0),
                            qRgb(0, 0, 255),        qRgb(255, 255, 255), qRgb(1, 2, 3)};
    X11Screen screen;
    ASSERT_TRUE(screen.IsOpen());
    EXPECT_EQ(screen.Size(), QGuiApplication::primaryScreen()->geometry().size());
    for (QRgb rgb : colours) {
        QImage solid(40, 30, QImage::Format_RGB32);
        solid.fill(rgb);
        PictureWindow window(solid, kAt);
        window.show();
        const Color want = MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
        // Samples the centre of the 40x30 window, (20, 15) from its corner, away from any edge.
        EXPECT_TRUE(WaitUntil([&] { return screen.Pixel(kAt.x() + 20, kAt.y() + 15) == want; }))
            << std::hex << rgb << " read " << screen.Pixel(kAt.x() + 20, kAt.y() + 15);
        // One point left of the screen and one on the row just below it must both read 0.
        EXPECT_EQ(screen.Pixel(-1, 5), 0u);
        EXPECT_EQ(screen.Pixel(5, screen.Size().height()), 0u);
    }
}

TEST(X11Screen, GrabOfAPatternIsThePattern)
{
    const QImage pattern = TestPattern(QSize(64, 48));
    PictureWindow window(pattern, kAt);
    window.show();
    // Each pass builds a new X11Screen. The second pass turns off shared memory before its first
    // grab, so the non-shared path is tested too.
    for (bool shared : {true, false}) {
        X11Screen screen;
        if (!shared)
            screen.DisableSharedMemory();
        ASSERT_TRUE(Shows(screen, pattern, kAt)) << shared;
        EXPECT_EQ(screen.UsesSharedMemory(), shared);
        // Smaller and larger rectangles than the one before reuse or grow the segment.
        const QRect parts[] = {QRect(3, 4, 25, 25), QRect(0, 0, 1, 1), QRect(10, 0, 54, 48)};
        for (const QRect& part : parts) {
            const QImage grab = screen.Grab(part.translated(kAt));
            EXPECT_EQ(grab.format(), QImage::Format_RGB32);
            // Each part is taken relative to kAt, so it must equal the same part copied from the
            // pattern.
            EXPECT_EQ(grab, pattern.copy(part)) << shared << " " << part.x() << "," << part.y();
        }
    }
}

TEST(X11Screen, GrabHalfOffTheScreenIsBlackOutside)
{
    X11Screen screen;
    const QSize size = screen.Size();
    const QImage pattern = TestPattern(QSize(30, 20));
    const QPoint corner(size.width() - 30, size.height() - 20);
    PictureWindow window(pattern, corner);
    window.show();
    ASSERT_TRUE(Shows(screen, pattern, corner));

    const QRect rect(corner + QPoint(15, 10), QSize(30, 20));
    const QImage grab = screen.Grab(rect);
    ASSERT_EQ(grab.size(), rect.size());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            // The grab starts 15 pixels right and 10 down into the 30x20 pattern, so only its
            // top-left 15x10 lies on screen. Grab pixel (0, 0) is pattern pixel (15, 10), and
            // everything past x 15 or y 10 is black.
            const QRgb want = x < 15 && y < 10 ? pattern.pixel(x + 15, y + 10) : qRgb(0, 0, 0);
            ASSERT_EQ(grab.pixel(x, y), want) << x << "," << y;
        }
    // A rectangle wholly beyond the top-left corner still gives a full 10x10 image, all black.
    EXPECT_EQ(screen.Grab(QRect(-50, -50, 10, 10)), [] {
        QImage black(10, 10, QImage::Format_RGB32);
        black.fill(qRgb(0, 0, 0));
        return black;
    }());
}

// Drawn once the outline inverts exactly what the in-memory screen inverts;
// drawn again it leaves the screen as it was.
TEST(X11Screen, OutlineInvertsItsPixelsAndTwiceRestores)
{
    X11Screen screen;
    const QImage pattern = TestPattern(QSize(80, 60));
    PictureWindow window(pattern, kAt);
    window.show();
    ASSERT_TRUE(Shows(screen, pattern, kAt));

    const QRect area(kAt - QPoint(20, 20), QSize(120, 100));  // the window and the desktop round it
    struct Case {
        QRect outline;
        int width;
    } cases[] = {{QRect(10, 10, 60, 40), 1}, {QRect(-10, 5, 50, 70), 3}, {QRect(30, 30, 4, 5), 3}};
    // The second outline starts left of the window and runs past it. The third is only 4x5 with a
    // width of 3, so its sides overlap.
    for (const Case& c : cases) {
        const QImage before = screen.Grab(area);
        FakeScreen model(area.size());
        // The model starts from what the screen shows now, so both begin with the same pixels
        // before inverting.
        model.picture() = before;
        // The area begins 20 pixels left of and above kAt, so adding (20, 20) puts the outline at
        // the same place in the model as kAt does on screen.
        model.InvertOutline(c.outline.translated(20, 20), c.width);

        screen.InvertOutline(c.outline.translated(kAt), c.width);
        // Flushes before grabbing so the grab reads the screen after the inversion.
        screen.Flush();
        EXPECT_EQ(screen.Grab(area), model.picture()) << c.width;
        screen.InvertOutline(c.outline.translated(kAt), c.width);
        screen.Flush();
        // Inverting the same pixels a second time must give back the grab taken before the first.
        EXPECT_EQ(screen.Grab(area), before) << c.width;
    }
}

TEST(X11Screen, PauseBlocksAndScreenIsReplaceable)
{
    auto fake = std::make_unique<FakeScreen>(QSize(8, 8), qRgb(9, 8, 7));
    // InstallScreen returns the screen it replaces. Putting that screen back at the end leaves the
    // real screen for the checks that follow.
    auto previous = InstallScreen(std::move(fake));
    EXPECT_EQ(Screen().Pixel(1, 1), MakeColor(9, 8, 7));
    QElapsedTimer clock;
    clock.start();
    // Pause must block for at least the 30 milliseconds asked for.
    Pause(30);
    EXPECT_GE(clock.elapsed(), 30);
    InstallScreen(std::move(previous));
    EXPECT_EQ(Screen().Size(), QGuiApplication::primaryScreen()->geometry().size());
}
