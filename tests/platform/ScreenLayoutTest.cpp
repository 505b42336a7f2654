/*
 * Tests the mapping between logical coordinates, as Qt reports them, and device pixels on monitors
 * of mixed scales. A ScreenLayout is built from the desktop's device rectangle and a list of
 * monitors. Each monitor has a name, a device rectangle, a scale, a primary flag and, optionally,
 * its own logical corner. Points map through the corner of the monitor they fall on. Rectangles
 * are sized so that Qt keeps a window on the monitor of its centre, and gaps are the parts of a
 * rectangle that no monitor covers. DeviceCorners turns monitors placed in logical units into
 * device corners that do not overlap.
 */
#include "platform/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Qt's global position of device pixel `n`'s top-left on a monitor at `origin`
// with `scale`, as Qt computes it for a mouse event.
double QtLogical(int n, int origin, double scale) { return origin + (n - origin) / scale; }

// No logical corners are given, so logical positions on RIGHT are measured from its device corner,
// x 1280.
ScreenLayout TwoSideBySide(double left, double right)
{
    return ScreenLayout({{"LEFT", QRect(0, 0, 1280, 1024), left, true},
                         {"RIGHT", QRect(1280, 0, 1280, 1024), right, false}},
                        QRect(0, 0, 2560, 1024));
}

}  // namespace

TEST(ScreenLayout, EveryDevicePixelSurvivesTheRoundTripAtEveryScale)
{
    const struct Case {
        double left, right;
    } cases[] = {{1, 1}, {1.25, 1.25}, {1.5, 1.5}, {1.75, 1.75}, {2, 2},
                 {3, 3}, {1, 2},       {2, 1},     {1.5, 1}};
    // For every device column and a few rows, the point Qt reports for a pixel's top-left must map
    // back to that pixel, and ToLogical must give it again within 1e-9.
    for (const Case& c : cases) {
        const ScreenLayout layout = TwoSideBySide(c.left, c.right);
        for (int x = 0; x < 2560; x += 1)
            for (int y : {0, 1, 150, 301, 1023}) {
                const bool onLeft = x < 1280;
                const int origin = onLeft ? 0 : 1280;
                const double scale = onLeft ? c.left : c.right;
                const QPointF qt(QtLogical(x, origin, scale), QtLogical(y, 0, scale));
                ASSERT_EQ(layout.ToDevice(qt), QPoint(x, y))
                    << c.left << "/" << c.right << " at " << x << "," << y;
                const QPointF back = layout.ToLogical(QPoint(x, y));
                ASSERT_NEAR(back.x(), qt.x(), 1e-9);
                ASSERT_NEAR(back.y(), qt.y(), 1e-9);
            }
    }
}

TEST(ScreenLayout, AnywhereInsideADevicePixelNamesThatPixel)
{
    const ScreenLayout layout = TwoSideBySide(2, 2);
    const struct Case {
        QPointF logical;
        QPoint device;
    } cases[] = {
        {{100.5, 150.5}, {201, 301}},  // the example: pointer at 201,300 is not 100,150
        {{100.0, 150.0}, {200, 300}},       {{100.74, 150.26}, {201, 300}},
        {{1280 + 110.5, 151}, {1501, 302}},  // on the right monitor, through its own corner
        {{639.75, 511.75}, {1279, 1023}},    // the last pixel of the left monitor
    };
    // A device pixel is the floor of logical times scale from the monitor's corner: 100.74 x 2 =
    // 201.48 gives 201, 150.26 x 2 = 300.52 gives 300, and 1280 + 110.5 x 2 gives 1501.
    for (const Case& c : cases)
        EXPECT_EQ(layout.ToDevice(c.logical), c.device) << c.logical.x() << "," << c.logical.y();
}

TEST(ScreenLayout, MonitorsPrimaryAndGaps)
{
    // Stacked, different sizes, a gap, and a primary that is not the first.
    const ScreenLayout layout({{"TOP", QRect(0, 0, 1920, 1080), 1.5, false},
                               {"BOTTOM", QRect(200, 1200, 1280, 1024), 1, true}},
                              QRect(0, 0, 1920, 2224));
    // The flagged monitor is primary even though it is the second.
    EXPECT_EQ(layout.Primary(), QRect(200, 1200, 1280, 1024));
    EXPECT_EQ(layout.Find("TOP")->device, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(layout.Find("NONE"), nullptr);
    const struct Case {
        QPoint device;
        const char* monitor;  // null: a gap
        double scale;
    } cases[] = {
        {{0, 0}, "TOP", 1.5},      {{1919, 1079}, "TOP", 1.5}, {{500, 1100}, nullptr, 1.5},
        {{500, 1199}, nullptr, 1}, {{200, 1200}, "BOTTOM", 1}, {{100, 2000}, nullptr, 1},
    };
    // In a gap the expected scale is the nearer monitor's: 500, 1100 is 20 rows below TOP and 100
    // above BOTTOM, so 1.5; 500, 1199 is 1 row above BOTTOM, so 1.
    for (const Case& c : cases) {
        const MonitorInfo* m = layout.AtDevice(c.device);
        EXPECT_EQ(m ? m->name : std::string("gap"), c.monitor ? c.monitor : "gap")
            << c.device.x() << "," << c.device.y();
        EXPECT_EQ(layout.ScaleAt(c.device), c.scale) << c.device.x() << "," << c.device.y();
    }
    // Logical extents keep the corner and divide the size.
    const QRectF top = ScreenLayout::LogicalRect(*layout.Find("TOP"));
    // TOP's 1920x1080 at 1.5 is 1280x720 from its corner 0, 0.
    EXPECT_EQ(top, QRectF(0, 0, 1280, 720));
    // 300, 1300 lies on BOTTOM at scale 1, so device equals logical.
    EXPECT_EQ(layout.ToDevice(QPointF(300, 1300)), QPoint(300, 1300));
}

TEST(ScreenLayout, PrimaryFallsBackToTheFirstMonitorThenTheDesktop)
{
    // With no monitor flagged, the first is primary.
    EXPECT_EQ(ScreenLayout({{"A", QRect(10, 0, 100, 100), 1, false},
                            {"B", QRect(110, 0, 100, 100), 1, false}},
                           QRect(0, 0, 210, 100))
                  .Primary(),
              QRect(10, 0, 100, 100));
    // With no monitors the desktop is primary, the scale is 1, and ToDevice rounds: 3.4, 4.6 gives
    // 3, 5.
    const ScreenLayout none({}, QRect(0, 0, 640, 480));
    EXPECT_EQ(none.Primary(), QRect(0, 0, 640, 480));
    EXPECT_EQ(none.ToDevice(QPointF(3.4, 4.6)), QPoint(3, 5));
    EXPECT_EQ(none.ScaleAt(QPoint(1, 1)), 1.0);
}

TEST(ScreenLayout, AWindowOverADeviceRectangleCoversItAndStaysOnTheMonitorOfItsCentre)
{
    const struct Case {
        double scale;
        QRect device;
        QRect logical;
    } cases[] = {
        {1, QRect(0, 0, 2560, 1024), QRect(0, 0, 2560, 1024)},
        {2, QRect(0, 0, 2560, 1024), QRect(0, 0, 1280, 512)},
        {1.5, QRect(0, 0, 2560, 1024), QRect(0, 0, 1706, 683)},  // 1707 would centre it on RIGHT
        {1.25, QRect(0, 0, 2560, 1024), QRect(0, 0, 2048, 820)},
        {1.75, QRect(0, 0, 2560, 1024), QRect(0, 0, 1462, 586)},
        {3, QRect(0, 0, 2560, 1024), QRect(0, 0, 854, 342)},
        {3, QRect(300, 30, 100, 100), QRect(100, 10, 34, 34)},
        {2, QRect(1280, 0, 1280, 1024), QRect(1280, 0, 640, 512)},
    };
    // The expected sizes are the device size over the scale rounded up, e.g. 1024 / 1.25 = 819.2
    // gives 820, less one where the centre would leave the monitor. At 1.75, 1463 has its centre
    // at 731, past LEFT's 731 logical columns, so the width is 1462.
    for (const Case& c : cases) {
        const ScreenLayout layout = TwoSideBySide(c.scale, c.scale);
        const QRect got = layout.ToLogicalRect(c.device);
        EXPECT_EQ(got, c.logical) << c.scale;
        // Qt's own screen for the window: the one whose rounded rectangle holds its centre.
        const MonitorInfo* m = layout.AtDevice(c.device.center());
        ASSERT_TRUE(m);
        const QRect qtScreen(m->device.topLeft(), QSize(qRound(m->device.width() / c.scale),
                                                        qRound(m->device.height() / c.scale)));
        EXPECT_TRUE(qtScreen.contains(got.center())) << c.scale;
        // At most two device pixels of the far edge are left out.
        EXPECT_GE(got.width() * c.scale, c.device.width() - 4) << c.scale;
    }
}

TEST(ScreenLayout, AWindowGeometryCoversTheDevicePixelsQtGivesIt)
{
    // Corners and sizes are multiplied by the scale of the monitor the rectangle is on, and half
    // pixels go up: 235 x 1.5 = 352.5 gives 353.
    const struct Case {
        double left, right;
        QRect logical;
        QRect device;
    } cases[] = {
        {1, 1, QRect(10, 20, 235, 290), QRect(10, 20, 235, 290)},
        {2, 2, QRect(10, 20, 235, 290), QRect(20, 40, 470, 580)},
        {1.5, 1.5, QRect(10, 20, 235, 290), QRect(15, 30, 353, 435)},
        {1, 2, QRect(1290, 20, 235, 290),
         QRect(1300, 40, 470, 580)},  // through the right monitor's corner
        {3, 1, QRect(5, 5, 10, 10), QRect(15, 15, 30, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwoSideBySide(c.left, c.right).ToDeviceRect(c.logical), c.device)
            << c.left << "/" << c.right;
}

TEST(ScreenLayout, GapsAreWhatNoMonitorShows)
{
    const ScreenLayout gap(
        {{"A", QRect(0, 0, 100, 100), 1, true}, {"B", QRect(150, 0, 100, 50), 2, false}},
        QRect(0, 0, 250, 100));
    const struct Case {
        QRect rect;
        int gapArea;
    } cases[] = {
        {QRect(0, 0, 100, 100), 0},                   // one monitor
        {QRect(90, 10, 20, 10), 10 * 10},             // across the gap between them
        {QRect(140, 40, 20, 20), 10 * 20 + 10 * 10},  // gap and below B
        {QRect(300, 0, 10, 10), 100},                 // right of the desktop
    };
    // Pieces must lie inside the asked rectangle, miss both monitors, and add up to the expected
    // area, so overlapping pieces would be counted twice and fail. In the third case, x 140..149
    // is gap for all 20 rows, and x 150..159 only below B's row 49.
    for (const Case& c : cases) {
        int area = 0;
        for (const QRect& r : gap.GapsIn(c.rect)) {
            EXPECT_TRUE(c.rect.contains(r));
            EXPECT_FALSE(r.intersects(QRect(0, 0, 100, 100)) ||
                         r.intersects(QRect(150, 0, 100, 50)));
            area += r.width() * r.height();
        }
        EXPECT_EQ(area, c.gapArea) << c.rect.x() << "," << c.rect.y();
    }
    // With no monitors nothing counts as a gap, even outside the desktop.
    EXPECT_TRUE(ScreenLayout({}, QRect(0, 0, 10, 10)).GapsIn(QRect(0, 0, 20, 20)).empty());
}

TEST(ScreenLayout, NonsenseScalesCountAsOne)
{
    const ScreenLayout layout(
        {{"A", QRect(0, 0, 100, 100), 0.0, true}, {"B", QRect(100, 0, 100, 100), NAN, false}},
        QRect(0, 0, 200, 100));
    EXPECT_EQ(layout.ScaleAt(QPoint(5, 5)), 1.0);
    EXPECT_EQ(layout.ScaleAt(QPoint(105, 5)), 1.0);
}

TEST(ScreenLayout, LayoutPlacedMonitorsGetDeviceCornersApart)
{
    const struct Case {
        const char* name;
        std::vector<QRect> logical;
        std::vector<QSize> device;
        std::vector<QPoint> corners;
    } cases[] = {
        {"scale 1: where they are",
         {{0, 0, 1280, 1024}, {1280, 0, 640, 480}},
         {{1280, 1024}, {640, 480}},
         {{0, 0}, {1280, 0}}},
        {"scale 2 left of scale 1",
         {{0, 0, 640, 512}, {640, 0, 1920, 1080}},
         {{1280, 1024}, {1920, 1080}},
         {{0, 0}, {1280, 0}}},
        {"scale 1 left of scale 2",
         {{0, 0, 1280, 1024}, {1280, 0, 320, 240}},
         {{1280, 1024}, {640, 480}},
         {{0, 0}, {1280, 0}}},
        {"scale 2 above scale 1",
         {{0, 0, 640, 512}, {0, 512, 800, 600}},
         {{1280, 1024}, {800, 600}},
         {{0, 0}, {0, 1024}}},
        {"a row of three",
         {{0, 0, 640, 400}, {640, 0, 800, 600}, {1440, 0, 400, 300}},
         {{1280, 800}, {1600, 1200}, {400, 300}},
         {{0, 0}, {1280, 0}, {2880, 0}}},
        {"two stacked left of one: the taller growth counts",
         {{0, 0, 640, 400}, {0, 400, 1000, 500}, {1000, 0, 500, 500}},
         {{1280, 800}, {1000, 500}, {500, 500}},
         {{0, 0}, {0, 800}, {1640, 0}}},
        {"a gap stays",
         {{0, 0, 640, 400}, {700, 50, 100, 100}},
         {{1280, 800}, {200, 200}},
         {{0, 0}, {1340, 50}}},
    };
    // Each corner moves by how much the monitors left of or above it grew, the largest growth
    // where there are several. In the stacked case the third monitor moves right by the first's
    // 640, not the second's 0. In the last case the 60-pixel gap stays 60.
    for (const Case& c : cases) {
        const std::vector<QPoint> corners = DeviceCorners(c.logical, c.device);
        EXPECT_EQ(corners, c.corners) << c.name;
        // The placed monitors may not overlap, pair by pair.
        for (std::size_t i = 0; i < corners.size(); ++i)
            for (std::size_t j = i + 1; j < corners.size(); ++j)
                EXPECT_FALSE(
                    QRect(corners[i], c.device[i]).intersects(QRect(corners[j], c.device[j])))
                    << c.name;
    }
}

TEST(ScreenLayout, MonitorsWithTheirOwnLogicalCornersMapThroughThem)
{
    // A scale-2 monitor at the layout's origin, a scale-1 one right of it
    // at layout x 640 and device x 1280.
    MonitorInfo left{"LEFT", QRect(0, 0, 1280, 1024), 2.0, true, QPoint(0, 0)};
    MonitorInfo right{"RIGHT", QRect(1280, 0, 1920, 1080), 1.0, false, QPoint(640, 0)};
    const ScreenLayout layout({left, right}, QRect(0, 0, 3200, 1080));
    const struct Case {
        QPointF logical;
        QPoint device;
    } cases[] = {
        {{300.5, 200.5}, {601, 401}}, {{639.75, 511.75}, {1279, 1023}}, {{640, 0}, {1280, 0}},
        {{700.5, 10}, {1340, 10}},    {{2559, 1079}, {3199, 1079}},
    };
    // On RIGHT, logical x is measured from its corner 640 and device x from 1280 at scale 1, so
    // 700.5 becomes 1280 + 60.5, floored to 1340.
    for (const Case& c : cases) {
        EXPECT_EQ(layout.ToDevice(c.logical), c.device) << c.logical.x() << "," << c.logical.y();
        EXPECT_EQ(layout.ToDevice(layout.ToLogical(c.device)), c.device) << c.device.x();
    }
    // 650 is 10 past RIGHT's logical corner, giving 1290 at scale 1; on LEFT, 10, 20 and the size
    // double.
    EXPECT_EQ(layout.ToDeviceRect(QRect(650, 20, 100, 50)), QRect(1290, 20, 100, 50));
    EXPECT_EQ(layout.ToDeviceRect(QRect(10, 20, 100, 50)), QRect(20, 40, 200, 100));
    EXPECT_EQ(layout.ToLogicalRect(QRect(1290, 20, 100, 50)), QRect(650, 20, 100, 50));
    // LogicalRect starts at a monitor's own logical corner, not its device corner.
    EXPECT_EQ(ScreenLayout::LogicalRect(right), QRectF(640, 0, 1920, 1080));
}
