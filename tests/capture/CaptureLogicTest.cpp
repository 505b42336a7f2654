// Window-free rules of the capture windows: the cascade, panning limits, the
// region between two handles, and the hover texts.
#include "capture/core/CaptureCounters.h"
#include "capture/core/CapturePanelText.h"
#include "capture/core/CaptureRegion.h"
#include "capture/core/ImagePanning.h"

#include <gtest/gtest.h>

#include <vector>

using namespace capture_region;

namespace {

// Opens `count` windows in a row on `screen` and returns each one's offset.
std::vector<int> OpenWindows(CaptureWindowCounters& c, int count, QSize screen)
{
    // OnConstruct runs before PlaceOffset for each window, so offsets[i] is the offset of the
    // (i+1)th window opened.
    std::vector<int> offsets;
    for (int i = 0; i < count; ++i) {
        c.OnConstruct();
        offsets.push_back(c.PlaceOffset(screen));
    }
    return offsets;
}

}  // namespace

// On 1280 x 1024 the nth of the first twenty windows sits at 16 * n, up to 320. The 21st starts
// over at 16, while CaptureNumber keeps counting to 22.
TEST(CaptureCounters, CascadeRunsTo320AndWrapsAt21)
{
    CaptureWindowCounters c;
    const auto offsets = OpenWindows(c, 22, {1280, 1024});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(offsets[static_cast<std::size_t>(i)], 16 * (i + 1)) << "window " << i + 1;
    EXPECT_EQ(offsets[20], 16) << "21st";
    EXPECT_EQ(offsets[21], 32) << "22nd";
    EXPECT_EQ(c.CaptureNumber(), 22);
}

// Each case uses fresh counters and checks only the last offset. On 480 rows the 17th window still
// sits at 272, but the 18th, which would be at 288, restarts at 16. On 400 columns the 13th
// restarts after 192.
TEST(CaptureCounters, SmallScreenRestartsEarly)
{
    struct Case {
        QSize screen;
        int window;  // 1-based
        int offset;
    } cases[] = {
        {{1280, 480}, 17, 272}, {{1280, 480}, 18, 16}, {{1280, 480}, 19, 32},
        {{400, 1024}, 12, 192}, {{400, 1024}, 13, 16},
    };
    for (const Case& k : cases) {
        CaptureWindowCounters c;
        const auto offsets = OpenWindows(c, k.window, k.screen);
        EXPECT_EQ(offsets.back(), k.offset)
            << k.screen.width() << "x" << k.screen.height() << " window " << k.window;
    }
}

// With one window still open the numbering goes on, so the next window is number 4 at 16 * 4 = 64.
// CaptureNumber resets only when OpenCount reaches 0, and the next window then sits at 32, not 16.
TEST(CaptureCounters, RestartOnlyWhenTheLastWindowCloses)
{
    CaptureWindowCounters c;
    OpenWindows(c, 3, {1280, 1024});
    c.OnDestroy();
    c.OnConstruct();
    EXPECT_EQ(c.CaptureNumber(), 4) << "one still open: numbers go on";
    EXPECT_EQ(c.PlaceOffset({1280, 1024}), 64);
    for (int i = 0; i < 3; ++i)
        c.OnDestroy();
    EXPECT_EQ(c.OpenCount(), 0);
    EXPECT_EQ(c.CaptureNumber(), 0);
    c.OnConstruct();
    EXPECT_EQ(c.CaptureNumber(), 1);
    EXPECT_EQ(c.PlaceOffset({1280, 1024}), 32) << "first after all closed sits at (32, 32)";
}

// Icons are checked for open counts 1 to 4. Opening 36 more makes 40, which does not warn; the
// 41st does.
TEST(CaptureCounters, IconAndWarningByOpenCount)
{
    CaptureWindowCounters c;
    const int icons[] = {209, 207, 208, 209};
    for (int expected : icons) {
        c.OnConstruct();
        EXPECT_EQ(c.SmallIconId(), expected) << "open " << c.OpenCount();
    }
    OpenWindows(c, 36, {1280, 1024});
    EXPECT_EQ(c.OpenCount(), 40);
    EXPECT_FALSE(c.TooManyOpen());
    c.OnConstruct();
    EXPECT_TRUE(c.TooManyOpen()) << "the 41st warns";
}

TEST(ImagePanning, NeverPastTheEdgesNorBeyondHome)
{
    // Picture 1000 x 800 in a pane of 406 x 306 client: visible 400 x 300,
    // so scroll runs 0..600 across and 0..500 down.
    const QSize picture(1000, 800), pane(406, 306);
    struct Case {
        const char* name;
        QPoint from, to;
        QPoint scroll;
    } cases[] = {
        {"drag left pans right", {300, 200}, {200, 150}, {100, 50}},
        {"drag right at home stays", {100, 100}, {300, 300}, {0, 0}},
        {"far drag stops at the edge", {1000, 1000}, {-2000, -2000}, {600, 500}},
    };
    // A fresh pan starts at zero scroll, so the scroll is the drag's start minus its end, clamped
    // to the range. For example, (300,200) to (200,150) gives (100,50).
    for (const Case& k : cases) {
        ImagePanning pan;
        pan.Begin(k.from);
        pan.Step(k.to, picture, pane);
        EXPECT_EQ(pan.Scroll(), k.scroll) << k.name;
    }
    // Step returns how far the scroll really moved, and it measures each drag from the previous
    // step's point. Going to (0,0) scrolls to (500,500). Going on to (-500,-500) asks for
    // (1000,1000), is clamped to (600,500) and reports (100,0). Going back to (0,0) moves by
    // (-500,-500).
    ImagePanning pan;
    pan.Begin({500, 500});
    EXPECT_EQ(pan.Step({0, 0}, picture, pane), QPoint(500, 500));
    EXPECT_EQ(pan.Step({-500, -500}, picture, pane), QPoint(100, 0)) << "only up to the edges";
    EXPECT_EQ(pan.Step({0, 0}, picture, pane), QPoint(-500, -500));
    EXPECT_EQ(pan.Scroll(), QPoint(100, 0));
}

TEST(ImagePanning, SmallPictureDoesNotPan)
{
    ImagePanning pan;
    pan.Begin({50, 50});
    // A 100 x 100 picture fits inside the 400 x 300 view, leaving no range to scroll.
    EXPECT_EQ(pan.Step({0, 0}, {100, 100}, {406, 306}), QPoint(0, 0));
}

TEST(ImagePanning, GrowingPastThePictureSnapsBack)
{
    struct Case {
        int cx, paneHeight;
        bool x, y;
    } cases[] = {{1001, 500, true, false},
                 {900, 801, false, true},
                 {1200, 900, true, true},
                 {1000, 800, false, false}};
    // After panning to (500,500), an axis snaps back to 0 only when the new size exceeds the 1000
    // x 800 picture on that axis: 1001 snaps, while 1000 does not.
    for (const Case& k : cases) {
        ImagePanning pan;
        pan.Begin({500, 500});
        pan.Step({0, 0}, {1000, 800}, {406, 306});
        const auto snap = pan.OnParentSize(k.cx, k.paneHeight, {1000, 800});
        EXPECT_EQ(snap.x, k.x) << k.cx;
        EXPECT_EQ(snap.y, k.y) << k.paneHeight;
        EXPECT_EQ(pan.Scroll().x(), k.x ? 0 : 500);
        EXPECT_EQ(pan.Scroll().y(), k.y ? 0 : 500);
    }
}

TEST(CaptureRegion, RegionBetweenHandlesWhicheverWayRound)
{
    struct Case {
        QPoint a, b;
        QRect region;
    } cases[] = {
        {{490, 362}, {790, 662}, {490, 362, 300, 300}},
        {{790, 662}, {490, 362}, {490, 362, 300, 300}},
        {{790, 362}, {490, 662}, {490, 362, 300, 300}},
        {{10, 10}, {10, 50}, {10, 10, 0, 40}},
    };
    // The region is the same whichever corners the handles hold. Its size is the plain difference
    // of coordinates, so (10,10) and (10,50) give 0 x 40.
    for (const Case& k : cases)
        EXPECT_EQ(RegionBetween(k.a, k.b), k.region) << k.a.x() << "," << k.a.y();
}

TEST(CaptureRegion, ContainsLeftTopButNotRightBottom)
{
    const QRect r(100, 100, 300, 300);
    struct Case {
        QPoint p;
        bool inside;
    } cases[] = {{{100, 100}, true},
                 {{399, 399}, true},
                 {{400, 200}, false},
                 {{200, 400}, false},
                 {{99, 200}, false}};
    // Left and top edges are inside and right and bottom are not: for a region spanning 100..400,
    // 399 is in and 400 is out.
    for (const Case& k : cases)
        EXPECT_EQ(RegionContains(r, k.p), k.inside) << k.p.x() << "," << k.p.y();
    EXPECT_FALSE(RegionContains(QRect(10, 10, 0, 40), {10, 20})) << "an empty region holds nothing";
}

TEST(CaptureRegion, HandlesAndFirstRegion)
{
    // The default square is 300 wide, around the monitor's centre. For 1280 x 1024 the centre is
    // (640,512), and minus and plus 150 gives (490,362) and (790,662).
    const auto first = FirstRegionCentres({0, 0, 1280, 1024});
    EXPECT_EQ(first.leftTop, QPoint(490, 362));
    EXPECT_EQ(first.rightBottom, QPoint(790, 662));
    const auto second = FirstRegionCentres({1280, 0, 1024, 768});
    EXPECT_EQ(second.leftTop, QPoint(1642, 234)) << "middle of a monitor right of the first";
    // At large scales the square keeps inside its monitor, handles and all.
    const struct Case {
        QRect monitor;
        int half, margin;
        QPoint leftTop, rightBottom;
    } cases[] = {
        {{0, 0, 1280, 1024}, 300, 12, {340, 212}, {940, 812}},  // 2x: fits
        {{0, 0, 1280, 1024},
         600,
         24,
         {152, 24},
         {1128, 1000}},  // 4x: 512 rows of room less the handle
        {{0, 0, 1280, 1024}, 450, 0, {190, 62}, {1090, 962}},  // 3x
        {{0, 0, 1280, 1024}, 600, 0, {128, 0}, {1152, 1024}},  // the region's edge is exclusive
        {{1280, 100, 800, 600}, 600, 24, {1404, 124}, {1956, 676}},  // a small monitor elsewhere
        {{0, 0, 20, 20}, 150, 12, {10, 10}, {10, 10}},               // no room: an empty region
    };
    // By these cases the half-size is cut to the monitor's smaller half-extent less the margin.
    // Half 600 with margin 24 on 1280 x 1024 gives 512 - 24 = 488, so the corners are (152,24) and
    // (1128,1000). On 20 x 20 the room is 10 - 12, below zero, and both corners collapse to the
    // centre.
    for (const Case& c : cases) {
        const auto got = FirstRegionCentres(c.monitor, c.half, c.margin);
        EXPECT_EQ(got.leftTop, c.leftTop)
            << c.half << " on " << c.monitor.width() << "x" << c.monitor.height();
        EXPECT_EQ(got.rightBottom, c.rightBottom)
            << c.half << " on " << c.monitor.width() << "x" << c.monitor.height();
    }
    for (int size : {kHandleSize, kMagnifierSize}) {
        const QPoint centre(300, 200);
        const QRect handle(HandleTopLeft(centre, size), QSize(size, size));
        EXPECT_EQ(HandleCentre(handle), centre) << size;
    }
    // The magnifier samples a 16 x 16 square centred on the point, a quarter of the 64-pixel view,
    // so the left edge is 300 - 8 = 292.
    EXPECT_EQ(MagnifierSource({300, 200}, {64, 64}), QRect(292, 192, 16, 16));
}

TEST(CapturePanelText, HoverTexts)
{
    struct Case {
        int id;
        const char* text;
    } cases[] = {{1017, "  Region Capture Area"},
                 {1025, "  Full Screen Capture"},
                 {1060, "  Open Zoomer Window"},
                 {1070, "  Snagshot Desktop Icons"},
                 {1033, ""}};
    // Texts keep their two leading spaces, and an id with no hover text, such as 1033, gives an
    // empty string.
    for (const Case& k : cases)
        EXPECT_EQ(CaptureHoverTextFor(k.id), k.text) << k.id;
    EXPECT_EQ(kCaptureIdleText, "  Start Capture Icons");
}
