/*
 * Tests a screen whose picture comes from a function that asks the portal for a screenshot, with
 * optional sources of live frames and of outputs. The screenshot is taken at the first read and
 * reused for every read until Refresh asks for another. A refusal gives a screen of no size whose
 * Problem holds the reason. While the live view is wanted, the newest frame covering the whole
 * desktop replaces the screenshot, unless Hold keeps the current picture. With outputs of
 * different scales, the picture is read back in device pixels, output by output.
 */
#include "platform/portal/PortalScreen.h"

#include <gtest/gtest.h>

namespace {

// A uniform picture with its bottom-right pixel marked, so a shifted or scaled read shows in that
// pixel.
QImage Picture(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(size.width() - 1, size.height() - 1, qRgb(1, 2, 3));
    return image;
}

}  // namespace

TEST(PortalScreen, OneScreenshotServesTheReadsOfOneUse)
{
    int shots = 0;
    PortalScreen screen([&] {
        ++shots;
        return PortalShot{Picture(QSize(50, 40), qRgb(10, 20, 30)), {}};
    });
    EXPECT_EQ(shots, 0) << "nothing is asked of the portal before the first read";
    EXPECT_EQ(screen.Size(), QSize(50, 40));
    EXPECT_EQ(screen.Pixel(5, 5), MakeColor(10, 20, 30));
    EXPECT_EQ(screen.Pixel(49, 39), MakeColor(1, 2, 3));
    // x 50 is one past the last column, 49, so the read is off the screen and gives 0.
    EXPECT_EQ(screen.Pixel(50, 0), 0u);
    const QImage grab = screen.Grab(QRect(45, 35, 10, 10));
    ASSERT_EQ(grab.size(), QSize(10, 10));
    EXPECT_EQ(grab.pixel(0, 0), qRgb(10, 20, 30));
    // The grab starts at 45, 35, so its pixel 4, 4 is the marked 49, 39, and its pixel 5, 5 is 50,
    // 40, off the picture.
    EXPECT_EQ(grab.pixel(4, 4), qRgb(1, 2, 3));
    EXPECT_EQ(grab.pixel(5, 5), qRgb(0, 0, 0)) << "outside the desktop is black";
    EXPECT_EQ(shots, 1);
    ASSERT_EQ(screen.Monitors().size(), 1u);
    EXPECT_EQ(screen.Monitors()[0].device, QRect(0, 0, 50, 40));
    EXPECT_TRUE(screen.Refresh());
    EXPECT_EQ(shots, 2) << "a pick asks for a picture of its own";
}

TEST(PortalScreen, ARefusedScreenshotIsAScreenOfNoSizeThatSaysWhy)
{
    int shots = 0;
    bool allow = false;
    PortalScreen screen([&] {
        ++shots;
        return allow ? PortalShot{Picture(QSize(8, 8), qRgb(9, 9, 9)), {}}
                     : PortalShot{QImage(), "the screenshot was not allowed"};
    });
    // The refused shot is a null image, so the screen has no size and reads 0.
    EXPECT_TRUE(screen.Size().isEmpty());
    EXPECT_EQ(screen.Problem(), "the screenshot was not allowed");
    EXPECT_EQ(screen.Pixel(0, 0), 0u);
    EXPECT_EQ(shots, 1)
        << "a refusal is not asked again at once: each may have waited for the user";
    allow = true;
    // Refresh asks again, returns true once a picture comes, and clears the problem.
    EXPECT_TRUE(screen.Refresh());
    EXPECT_EQ(screen.Problem(), "");
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(9, 9, 9));
}

TEST(PortalScreen, AReadWhileThePortalIsAskedGetsThePictureThereIs)
{
    int shots = 0;
    // self lets the shot function call back into the screen while the screen is still waiting on
    // it.
    PortalScreen* self = nullptr;
    // Starts at 1, so a read from inside the wait that never happened shows.
    Color during = 1;
    PortalScreen screen([&] {
        ++shots;
        if (shots == 2 && self->Refresh())  // as a pick starting in the wait would
            during = self->Pixel(0, 0);
        return PortalShot{Picture(QSize(4, 4), shots == 1 ? qRgb(5, 5, 5) : qRgb(7, 7, 7)), {}};
    });
    self = &screen;
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(5, 5, 5));
    EXPECT_TRUE(screen.Refresh());
    // The nested Refresh returned true without asking again, and its read still saw the first
    // picture, 5, 5, 5.
    EXPECT_EQ(during, MakeColor(5, 5, 5));
    EXPECT_EQ(shots, 2) << "no second request from inside the first";
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(7, 7, 7));
}

namespace {

// A live view of a test: the frame it holds, and whether it still exists.
class TestLiveView : public LiveView {
public:
    // The flag is set on construction and cleared on destruction, so the test sees when the screen
    // drops its view.
    TestLiveView(QImage& frame, bool& alive) : m_frame(frame), m_alive(alive) { m_alive = true; }
    ~TestLiveView() override { m_alive = false; }
    QImage Newest() const override { return m_frame; }
    std::string Problem() const override { return {}; }

private:
    QImage& m_frame;
    bool& m_alive;
};

}  // namespace

TEST(PortalScreen, LiveFramesServeTheReadsWhileWanted)
{
    int shots = 0;
    QImage frame;
    bool alive = false;
    PortalScreen screen(
        [&] {
            ++shots;
            return PortalShot{Picture(QSize(50, 40), qRgb(10, 20, 30)), {}};
        },
        [&] { return std::make_unique<TestLiveView>(frame, alive); });
    // The note with no live frame, kept to compare against later notes.
    const std::string still = screen.StillPictureNote();
    screen.WantLiveView(true);
    EXPECT_TRUE(alive);
    EXPECT_EQ(screen.Pixel(1, 1), MakeColor(10, 20, 30)) << "no frame yet: the screenshot";
    EXPECT_EQ(screen.StillPictureNote(), still);

    frame = Picture(QSize(50, 40), qRgb(40, 50, 60));
    EXPECT_EQ(screen.Pixel(1, 1), MakeColor(40, 50, 60));
    EXPECT_EQ(screen.StillPictureNote(), "the view is live, from the desktop's screen cast");
    frame = Picture(QSize(50, 40), qRgb(70, 80, 90));
    EXPECT_EQ(screen.Grab(QRect(0, 0, 2, 2)).pixel(1, 1), qRgb(70, 80, 90))
        << "each read the newest frame";
    EXPECT_EQ(shots, 1);

    // A 25x40 frame is half the 50-pixel width, so its pixels are not used.
    frame = Picture(QSize(25, 40), qRgb(1, 1, 1));
    EXPECT_EQ(screen.StillPictureNote(), still)
        << "a frame of part of the desktop is not the desktop";
    EXPECT_NE(screen.Pixel(1, 1), MakeColor(1, 1, 1));

    frame = Picture(QSize(50, 40), qRgb(40, 50, 60));
    // Hold keeps the frame read last, 70, 80, 90, although a newer frame is waiting.
    screen.Hold(true);
    EXPECT_EQ(screen.Pixel(1, 1), MakeColor(70, 80, 90)) << "a pick keeps its picture";
    screen.Hold(false);
    screen.WantLiveView(false);
    EXPECT_FALSE(alive) << "the screen cast ends with the zoomer";
    EXPECT_EQ(screen.StillPictureNote(), still);
}

TEST(PortalScreen, ThePictureOfOutputsOfTwoScalesIsReadInDevicePixels)
{
    // A scale-1 output beside a scale-2 one; the portal's picture is the
    // layout at scale 2, the first output enlarged twice.
    const std::vector<MonitorInfo> outputs = {
        {"ONE", QRect(0, 0, 100, 80), 1.0, true, QPoint(0, 0)},
        {"TWO", QRect(100, 0, 100, 80), 2.0, false, QPoint(100, 0)}};
    // The scale-2 picture is 300x160: the first output's 100x80 doubled to 200x160, then the
    // second's 100x80 device pixels.
    QImage picture(300, 160, QImage::Format_RGB32);
    picture.fill(qRgb(10, 10, 10));
    for (const QPoint p : {QPoint(198, 158), QPoint(199, 158), QPoint(198, 159), QPoint(199, 159)})
        picture.setPixel(p, qRgb(1, 1, 1));         // the first output's last pixel, enlarged
    picture.setPixel(200 + 37, 41, qRgb(2, 2, 2));  // the second's device pixel 37, 41
    PortalScreen screen([&] { return PortalShot{picture, {}}; }, nullptr, [&] { return outputs; });
    // Size is in device pixels, 100 + 100 by 80, not the picture's 300x160.
    EXPECT_EQ(screen.Size(), QSize(200, 80));
    // Device pixel 99, 79 of the first output is the enlarged block at picture 198..199, 158..159.
    EXPECT_EQ(screen.Pixel(99, 79), MakeColor(1, 1, 1));
    // Device x 137 is the second output's column 37, found at picture x 200 + 37.
    EXPECT_EQ(screen.Pixel(137, 41), MakeColor(2, 2, 2));
    const std::vector<MonitorInfo> monitors = screen.Monitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[1].name, "TWO");
    EXPECT_EQ(monitors[1].device, QRect(100, 0, 100, 80));
    EXPECT_EQ(monitors[1].LogicalCorner(), QPoint(100, 0));
}
