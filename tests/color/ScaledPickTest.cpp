// The pick's mean at scale 2: the square is counted in the screen's device
// pixels, not in Qt's logical ones. Its own process: Qt takes the scale once,
// when the application starts.
#include "PickPanelFixture.h"

#include "color/ui/MagnifierView.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

namespace {

// Before main() makes the application.
const bool kScaled = [] { return setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

Color Grey(int v) { return MakeColor(v, v, v); }

TEST_F(PickPanelTest, MeanCountsDevicePixelsAtScaleTwo)
{
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    // A checkerboard of logical pixels as the screen holds it at scale 2:
    // squares of 2 x 2 device pixels.
    QImage& picture = screen->picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 2 + y / 2) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
    const QPoint device = DevicePoint(QPointF(300, 250));
    ASSERT_EQ(device, QPoint(600, 500));
    panel->SetPicking(true);
    struct Case {
        int size;
        Color mean;
    } cases[] = {
        {1, Grey(255)},
        {3, Grey(142)},  // device columns 599..601: one of the square to the left, two of this one
        {5, Grey(133)},  // 13 white of 25
    };
    for (const Case& c : cases) {
        panel->SetSampleSize(c.size);
        panel->OnPickPoint(device);
        EXPECT_EQ(panel->CurrentColor(), c.mean) << c.size;
    }
}

}  // namespace
