/*
 * Tests the mapping between a window's layout coordinates and device pixels across outputs of
 * different scale. Also tests turning a portal screenshot into device pixels. Both use the two
 * outputs from MixedOutputs.
 */
#include "platform/DesktopWindowMap.h"
#include "platform/portal/PortalPicture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A scale-1 output at the layout's origin and a scale-2 one right of it:
// layout x 1280 is device x 1280, and the second output's 640 x 512 layout
// pixels hold 1280 x 1024 device pixels.
std::vector<MonitorInfo> MixedOutputs()
{
    return {{"HEADLESS-1", QRect(0, 0, 1280, 1024), 1.0, true, QPoint(0, 0)},
            {"HEADLESS-2", QRect(1280, 0, 1280, 1024), 2.0, false, QPoint(1280, 0)}};
}

// Every pixel names its device coordinates.
QRgb Named(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)); }

}  // namespace

TEST(DesktopWindowMap, AWindowInLayoutPixelsMapsEachOutputAtItsOwnScale)
{
    const DesktopWindowMap map(ScreenLayout(MixedOutputs(), QRect(0, 0, 2560, 1024)), QPoint(0, 0));
    const struct Case {
        QPointF local;
        QPoint device;
    } cases[] = {
        {{100, 200}, {100, 200}},      {{1279.5, 1023.5}, {1279, 1023}},
        {{1280, 0}, {1280, 0}},        {{1280.5, 0.5}, {1281, 1}},
        {{1600.25, 300}, {1920, 600}}, {{1919.75, 511.75}, {2559, 1023}},
    };
    // On the second output a local point maps to 1280 + (x - 1280) * 2 and is then truncated. For
    // example, 1600.25 gives 1920.5, so 1920, and 1919.75 gives 2559.5, so 2559. ToLocal maps back
    // and truncates too, so 1920 returns 1600.
    for (const Case& c : cases) {
        EXPECT_EQ(map.ToDevice(c.local), c.device) << c.local.x() << "," << c.local.y();
        EXPECT_EQ(map.ToLocal(c.device), QPoint(int(c.local.x()), int(c.local.y())))
            << c.device.x();
    }
    EXPECT_EQ(map.ScaleAt(QPoint(2000, 10)), 2.0);
    EXPECT_EQ(map.ScaleAt(QPoint(10, 10)), 1.0);
    // The device rectangle is split into one piece per output, each with its local and device
    // extent.
    const auto pieces = map.Pieces(QRect(0, 0, 2560, 1024));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].local, QRectF(0, 0, 1280, 1024));
    EXPECT_EQ(pieces[0].device, QRect(0, 0, 1280, 1024));
    EXPECT_EQ(pieces[1].local, QRectF(1280, 0, 640, 512));
    EXPECT_EQ(pieces[1].device, QRect(1280, 0, 1280, 1024));
}

TEST(DesktopWindowMap, AWindowFullScreenOnTheSecondOutputStartsAtItsCorner)
{
    const DesktopWindowMap map(ScreenLayout(MixedOutputs(), QRect(0, 0, 2560, 1024)),
                               QPoint(1280, 0));
    // The window's origin is the second output's corner, so (10.5,20) at scale 2 gives 1280 + 21
    // and 40. Device (1301,41) maps back to (10.5,20.5), truncated to (10,20).
    EXPECT_EQ(map.ToDevice(QPointF(0, 0)), QPoint(1280, 0));
    EXPECT_EQ(map.ToDevice(QPointF(10.5, 20)), QPoint(1301, 40));
    EXPECT_EQ(map.ToLocal(QPoint(1301, 41)), QPoint(10, 20));
}

TEST(DesktopWindowMap, OneSurfaceAtOneScaleMapsEverywhereAlike)
{
    // With one scale and no outputs every point is doubled, and a 200x100 device rectangle is a
    // single 100x50 local piece.
    const DesktopWindowMap map(2.0);
    EXPECT_EQ(map.ToDevice(QPointF(10.5, 3)), QPoint(21, 6));
    EXPECT_EQ(map.ToLocal(QPoint(21, 7)), QPoint(10, 3));
    const auto pieces = map.Pieces(QRect(0, 0, 200, 100));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].local, QRectF(0, 0, 100, 50));
}

TEST(PortalPicture, TheLayoutAtTheLargestScaleIsLaidOutOnDevicePixels)
{
    // grim's and KWin's picture of the mixed outputs: the layout (1920 x
    // 1024) at scale 2, the scale-1 output enlarged twice.
    const std::vector<MonitorInfo> outputs = MixedOutputs();
    // Width 3840 is the scale-1 output's 1280 doubled to 2560, plus 1280 for the scale-2 output.
    // Each pixel carries Named of the device point it shows, so the sampled points check that
    // every part came back to its place.
    QImage picture(3840, 2048, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 2560 ? Named(x / 2, y / 2) : Named(1280 + (x - 2560), y));
    const QImage device = PictureInDevicePixels(picture, outputs);
    ASSERT_EQ(device.size(), QSize(2560, 1024));
    for (const QPoint p : {QPoint(0, 0), QPoint(601, 401), QPoint(1279, 1023), QPoint(1280, 0),
                           QPoint(1281, 1), QPoint(2001, 777), QPoint(2559, 1023)})
        EXPECT_EQ(device.pixel(p), Named(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST(PortalPicture, APictureOfTheDevicePixelsIsTakenAsItIsAndAStrangerNot)
{
    const std::vector<MonitorInfo> outputs = MixedOutputs();
    QImage picture(2560, 1024, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    EXPECT_EQ(PictureInDevicePixels(picture, outputs).size(), QSize(2560, 1024));
    // A picture matching neither the device size nor the doubled layout gives a null image, and so
    // does an empty output list.
    EXPECT_TRUE(PictureInDevicePixels(QImage(1000, 1000, QImage::Format_RGB32), outputs).isNull());
    EXPECT_TRUE(PictureInDevicePixels(picture, {}).isNull());
}
