// The pick's sample size and the colour history, on the in-memory screen.
#include "PickPanelFixture.h"

#include "color/core/PickSettings.h"
#include "color/core/SampleArea.h"
#include "color/ui/ColorWell.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/PickTarget.h"

#include <QMenu>
#include <QTest>

namespace {

Color Grey(int v) { return MakeColor(v, v, v); }

// Black and white squares of one device pixel, white where x + y is even.
void PaintCheckerboard(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u);
}

class PickSampleTest : public PickPanelTest {
protected:
    void SetUp() override
    {
        PickPanelTest::SetUp();
        PaintCheckerboard(screen->picture());
        panel->SetPicking(true);
    }
};

TEST_F(PickSampleTest, MeanOfTheSquareFromOneReadAtEveryZoom)
{
    struct Case {
        int size;
        QPoint point;
        Color mean;
    } cases[] = {
        {1, {100, 100}, Grey(255)},
        {1, {101, 100}, Grey(0)},
        {3, {100, 100}, Grey(142)},
        {3, {101, 100}, Grey(113)},
        {11, {501, 300}, Grey(126)},
        {11, {500, 300}, Grey(129)},
        // The desktop's corners: only what lies on it counts.
        {3, {0, 0}, Grey(128)},
        {5, {1279, 1023}, Grey(142)},
    };
    for (const Case& c : cases) {
        panel->SetSampleSize(c.size);
        for (int zoom = 0; zoom < 14; ++zoom) {
            const int factor = panel->Magnifier()->Factor();
            const int grabs = screen->grabCount();
            panel->OnPickPoint(c.point);
            panel->Magnifier()->repaint();
            EXPECT_EQ(screen->grabCount(), grabs + 1) << "factor " << factor;
            EXPECT_EQ(panel->CurrentColor(), c.mean)
                << c.size << " at " << c.point.x() << "," << c.point.y();
            // The magnifier shows the same view as for one pixel, framed.
            const QImage shown =
                panel->Magnifier()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage want =
                DrawMagnifiedPicture(screen->Grab(MagnifierSourceRect(c.point, factor)), factor,
                                     panel->Magnifier()->Marker(), c.size);
            EXPECT_EQ(shown.copy(1, 1, 75, 75), want) << "factor " << factor;
            panel->OnZoomIn();
        }
        for (int zoom = 0; zoom < 14; ++zoom)
            panel->OnZoomOut();
    }
}

TEST_F(PickSampleTest, CoordinatesStayTheCentre)
{
    panel->SetSampleSize(9);
    panel->OnPickPoint({640, 480});
    EXPECT_EQ(panel->CoordinatesLabel()->text(), CoordinatesText(640, 480));
    EXPECT_EQ(panel->Magnifier()->PickPoint(), QPoint(640, 480));
}

// Two monitors of different heights: below the shorter one no monitor shows
// anything, and what a read holds there counts for nothing.
class TwoMonitorTest : public PickPanelTest {
protected:
    TwoMonitorTest()
    {
        twoMonitors = std::make_unique<ScopedFakeScreen>(
            QSize(1280, 1024), std::vector<MonitorInfo>{{"LEFT", QRect(0, 0, 640, 1024), 1.0, true},
                                                        {"RIGHT", QRect(640, 0, 640, 600)}});
    }
    std::unique_ptr<ScopedFakeScreen> twoMonitors;
};

TEST_F(TwoMonitorTest, PixelsOffEveryMonitorCountForNothing)
{
    QImage& picture = (*twoMonitors)->picture();
    picture.fill(Qt::white);
    for (int y = 600; y < 1024; ++y)
        for (int x = 640; x < 1280; ++x)
            picture.setPixel(x, y, 0xFF402010u);
    panel->SetPicking(true);
    panel->SetSampleSize(11);
    for (const QPoint p : {QPoint(645, 595), QPoint(635, 605), QPoint(639, 599)}) {
        panel->OnPickPoint(p);
        EXPECT_EQ(panel->CurrentColor(), Grey(255)) << p.x() << "," << p.y();
    }
    // Off both: the pixel as the screen gives it.
    panel->OnPickPoint({900, 900});
    EXPECT_EQ(panel->CurrentColor(), MakeColor(0x40, 0x20, 0x10));
}

TEST_F(PickSampleTest, MenuChoiceIsKeptInItsOwnSection)
{
    EXPECT_EQ(panel->SampleSize(), 1);
    panel->OnPick();
    PickTarget* target = panel->PickWindow();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->SampleSize(), 1);
    emit target->sampleSizeChosen(7);
    EXPECT_EQ(panel->SampleSize(), 7);
    EXPECT_EQ(panel->Magnifier()->SampleSize(), 7);
    EXPECT_EQ(LoadSampleSize(SettingsFilePath()), 7);
    target->hide();

    // A new panel (the next start) picks with the kept size.
    auto other = std::make_unique<FakeHost>();
    ColorPickPanel* next = other->MakePanel();
    EXPECT_EQ(next->SampleSize(), 7);
    delete next;
}

TEST_F(PickSampleTest, PicksAndCopiedCodesEnterTheHistory)
{
    panel->OnPickPoint({100, 100});
    panel->OnPick();
    emit panel->PickWindow()->picked(QPoint(100, 100));
    panel->SetEditsFromColor(MakeColor(1, 2, 3));
    QTest::mouseClick(&host->hex, Qt::LeftButton);
    panel->SetEditsFromColor(MakeColor(4, 5, 6));
    QTest::mouseClick(&host->code, Qt::LeftButton);
    panel->SetEditsFromColor(MakeColor(7, 8, 9));  // shown, neither picked nor copied
    panel->SetEditsFromColor(Grey(255));
    QTest::mouseClick(&host->hex, Qt::LeftButton);  // the picked white again: moves to the front
    EXPECT_EQ(LoadColorHistory(SettingsFilePath()).Colors(),
              (std::vector<Color>{Grey(255), MakeColor(4, 5, 6), MakeColor(1, 2, 3)}));
}

}  // namespace
