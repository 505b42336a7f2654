#include "platform/portal/PortalScreen.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(screen.Pixel(50, 0), 0u);
    const QImage grab = screen.Grab(QRect(45, 35, 10, 10));
    ASSERT_EQ(grab.size(), QSize(10, 10));
    EXPECT_EQ(grab.pixel(0, 0), qRgb(10, 20, 30));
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
    EXPECT_TRUE(screen.Size().isEmpty());
    EXPECT_EQ(screen.Problem(), "the screenshot was not allowed");
    EXPECT_EQ(screen.Pixel(0, 0), 0u);
    EXPECT_EQ(shots, 1) << "a refusal is not asked again at once: each may have waited for the user";
    allow = true;
    EXPECT_TRUE(screen.Refresh());
    EXPECT_EQ(screen.Problem(), "");
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(9, 9, 9));
}

TEST(PortalScreen, AReadWhileThePortalIsAskedGetsThePictureThereIs)
{
    int shots = 0;
    PortalScreen* self = nullptr;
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
    EXPECT_EQ(during, MakeColor(5, 5, 5));
    EXPECT_EQ(shots, 2) << "no second request from inside the first";
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(7, 7, 7));
}
