// Run by scaling_monitors.sh on a display of its own: 2560 x 1024 split into
// the monitors LEFT (primary) and RIGHT, whose root picture names every
// pixel's place (R = x & 255, G = y & 255, B = (x >> 8) << 4 | y >> 8). The
// scale comes from the environment (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS
// or Xft.dpi); HUELET_EXPECT_SCALES ("LEFT=2;RIGHT=1") says what Qt must use,
// so a run that silently fell back to 1 fails.
#include "../color/PickPanelFixture.h"
#include "support/OtherProcess.h"

#include "capture/ui/AreaHandle.h"
#include "capture/ui/CaptureAreaDialog.h"
#include "color/core/MagnifierPicture.h"
#include "color/core/PickPanelText.h"
#include "color/core/ZoomerRules.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/NumericEdit.h"
#include "platform/ScreenAccess.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QRgb CodeOf(QPoint p)
{
    return qRgb(p.x() & 255, p.y() & 255, ((p.x() >> 8) << 4 | p.y() >> 8) & 255);
}

QPoint PlaceOf(QRgb c)
{
    return {(qBlue(c) >> 4) << 8 | qRed(c), (qBlue(c) & 15) << 8 | qGreen(c)};
}

// The first pixel of `image` whose code is not its place offset by `origin`,
// as text; empty when the picture is the desktop's block at `origin` pixel for pixel.
std::string BlockMismatch(const QImage& image, QPoint origin)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint want = origin + QPoint(x, y);
            const QRgb got = image.pixel(x, y) | 0xFF000000u;
            if (got != CodeOf(want)) {
                const QPoint at = PlaceOf(got);
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " +
                       std::to_string(at.x()) + "," + std::to_string(at.y()) + " instead of " +
                       std::to_string(want.x()) + "," + std::to_string(want.y());
            }
        }
    return {};
}

void MoveTo(QPoint device)
{
    Xdotool({"mousemove", QString::number(device.x()), QString::number(device.y())});
}

const QPoint kPoints[] = {{201, 300},  {0, 0},       {1279, 1023}, {1280, 0},
                          {1501, 301}, {2559, 1023}, {777, 513}};

}  // namespace

TEST(Scaling, QtUsesTheExpectedScaleOnEachMonitor)
{
    const ScreenLayout layout = CurrentScreenLayout();
    ASSERT_EQ(layout.Monitors().size(), 2u);
    EXPECT_EQ(layout.Primary(), QRect(0, 0, 1280, 1024));
    ASSERT_TRUE(layout.Find("LEFT"));
    ASSERT_TRUE(layout.Find("RIGHT"));
    EXPECT_EQ(layout.Find("RIGHT")->device, QRect(1280, 0, 1280, 1024));
    const QStringList expected =
        qEnvironmentVariable("HUELET_EXPECT_SCALES").split(';', Qt::SkipEmptyParts);
    ASSERT_FALSE(expected.isEmpty()) << "HUELET_EXPECT_SCALES not set";
    for (const QString& entry : expected) {
        const QStringList pair = entry.split('=');
        ASSERT_EQ(pair.size(), 2);
        const MonitorInfo* m = layout.Find(pair[0].toStdString());
        ASSERT_TRUE(m) << pair[0].toStdString();
        EXPECT_DOUBLE_EQ(m->scale, pair[1].toDouble()) << pair[0].toStdString();
    }
}

TEST(Scaling, PickPanelReadsTheExactPixelAndTheMagnifierIsCentredOnIt)
{
    ScopedDataDirectory settings;
    FakeHost host;
    ColorPickPanel* panel = host.MakePanel();
    host.window.move(330, 560);  // clear of every point picked below
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    panel->OnPick();
    ASSERT_TRUE(WaitUntil([] { return QWidget::mouseGrabber() != nullptr; }));
    const int factor = panel->Magnifier()->Factor();
    const int half = kMagnifierCentre.x() / factor;  // source pixels left of the centre one
    for (const QPoint p : kPoints) {
        MoveTo(p);
        const QString want = CoordinatesText(p.x(), p.y());
        EXPECT_TRUE(WaitUntil([&] { return panel->CoordinatesLabel()->text() == want; }))
            << p.x() << "," << p.y() << ": " << panel->CoordinatesLabel()->text().toStdString();
        const QRgb code = CodeOf(p);
        EXPECT_EQ(panel->Edit(0)->Value(), qRed(code)) << p.x() << "," << p.y();
        EXPECT_EQ(panel->Edit(1)->Value(), qGreen(code)) << p.x() << "," << p.y();
        EXPECT_EQ(panel->Edit(2)->Value(), qBlue(code)) << p.x() << "," << p.y();
        // What the magnifier shows, read from its own rendering at its own
        // scale: each cell's middle names the source pixel.
        const QImage shown = panel->Magnifier()->grab().toImage();
        const double dpr = shown.devicePixelRatio();
        for (const int cell : {0, half, 2 * half}) {
            const QPoint logical(1 + cell * factor + factor / 2, 1 + cell * factor + factor / 2);
            const QPoint source = p - QPoint(half, half) + QPoint(cell, cell);
            if (!QRect(0, 0, 2560, 1024).contains(source))
                continue;  // black outside the desktop
            const QRgb got =
                shown.pixel(qFloor(logical.x() * dpr), qFloor(logical.y() * dpr)) | 0xFF000000u;
            if (cell == half)
                continue;  // the marker covers the centre
            EXPECT_EQ(got, CodeOf(source))
                << "magnifier at " << p.x() << "," << p.y() << " cell " << cell << " shows "
                << PlaceOf(got).x() << "," << PlaceOf(got).y();
        }
    }
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([] { return QWidget::mouseGrabber() == nullptr; }));
    delete panel;
}

TEST(Scaling, MagnifierAtTheEdgeBetweenMonitorsShowsBoth)
{
    ScopedDataDirectory settings;
    FakeHost host;
    ColorPickPanel* panel = host.MakePanel();
    host.window.move(330, 560);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    panel->OnPick();
    ASSERT_TRUE(WaitUntil([] { return QWidget::mouseGrabber() != nullptr; }));
    for (const QPoint p : {QPoint(1279, 600), QPoint(1280, 600)}) {
        MoveTo(p);
        ASSERT_TRUE(WaitUntil(
            [&] { return panel->CoordinatesLabel()->text() == CoordinatesText(p.x(), p.y()); }));
        const int factor = panel->Magnifier()->Factor();
        const QRect source = MagnifierSourceRect(p, factor);
        ASSERT_LT(source.left(), 1280);
        ASSERT_GE(source.right(), 1280);
        // Every cell of the rendering but the marker's row and column.
        const QImage shown = panel->Magnifier()->grab().toImage();
        const double dpr = shown.devicePixelRatio();
        int checked = 0;
        for (int cy = 0; cy < source.height(); ++cy)
            for (int cx = 0; cx < source.width(); ++cx) {
                const QPoint at = source.topLeft() + QPoint(cx, cy);
                if (at.x() == p.x() || at.y() == p.y())
                    continue;
                const QPoint logical(1 + cx * factor + factor / 2, 1 + cy * factor + factor / 2);
                if (logical.x() >= 76 || logical.y() >= 76)
                    continue;
                const QRgb got =
                    shown.pixel(qFloor(logical.x() * dpr), qFloor(logical.y() * dpr)) | 0xFF000000u;
                EXPECT_EQ(got, CodeOf(at)) << "edge " << p.x() << ": cell " << cx << "," << cy;
                ++checked;
            }
        EXPECT_GT(checked, 40);
    }
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([] { return QWidget::mouseGrabber() == nullptr; }));
    delete panel;
}

TEST(Scaling, ZoomerShowsThePixelUnderThePointerOnEitherMonitor)
{
    ZoomerToggle toggle;  // outlives the windows it opens
    QWidget owner;
    toggle.Toggle(&owner, QRect(10, 10, 52, 52));
    QPointer<ZoomerDialog> zoomer = toggle.Window();
    ASSERT_TRUE(zoomer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zoomer));
    zoomer->move(330, 560);  // clear of the points below
    const int factor = toggle.Settings().factor;
    for (const QPoint p : {QPoint(201, 300), QPoint(1501, 301), QPoint(1279, 700)}) {
        MoveTo(p);
        EXPECT_TRUE(WaitUntil([&] { return zoomer->LastSource().contains(p); }))
            << p.x() << "," << p.y();
        const QRect source = zoomer->LastSource();
        // The client area's device pixels, `factor` of them to a screen pixel.
        const QImage picture = zoomer->Picture();
        EXPECT_EQ(source.size(), ZoomerSourceSize(picture.size(), factor));
        const QPoint at = (p - source.topLeft()) * factor + QPoint(factor / 2, factor / 2);
        ASSERT_TRUE(picture.rect().contains(at));
        const QRgb got = picture.pixel(at) | 0xFF000000u;
        EXPECT_EQ(got, CodeOf(p)) << "zoomer at " << p.x() << "," << p.y() << " shows "
                                  << PlaceOf(got).x() << "," << PlaceOf(got).y();
    }
    toggle.Toggle(&owner, QRect(10, 10, 52, 52));
    EXPECT_TRUE(WaitUntil([&] { return zoomer.isNull(); }));
}

TEST(Scaling, RegionAreaFreezesTheDesktopPixelForPixelAndCapturesAnUnscaledBlock)
{
    QImage captured;
    CaptureAreaDialog area;
    area.SetDestination(&captured);
    ASSERT_EQ(area.Snapshot().size(), QSize(2560, 1024));
    EXPECT_EQ(BlockMismatch(area.Snapshot(), {0, 0}), "");
    // The first region: 300 x 300 as it looks at scale 1, round the middle of the primary monitor.
    const int half = qRound(150 * area.Scale());
    EXPECT_EQ(area.LeftTop()->Centre(), QPoint(640 - half, 512 - half));
    EXPECT_EQ(area.RightBottom()->Centre(), QPoint(640 + half, 512 + half));
    area.open();
    ASSERT_TRUE(WaitUntil([&] { return area.isVisible(); }));
    QTest::qWait(300);
    // On the screen the frozen picture stands pixel for pixel (the live root is the same picture).
    const QRect probe(1500, 0, 200, 50);  // clear of the guide lines at every scale
    EXPECT_EQ(BlockMismatch(Screen().Grab(probe), probe.topLeft()), "")
        << "area window on the right monitor";

    // Drag the bottom-right handle to odd device pixels, which a logical
    // position at scale 2 cannot name.
    const QPoint from = area.RightBottom()->Centre();
    const QPoint to(1001, 851);
    MoveTo(from);
    QTest::qWait(100);
    Xdotool({"mousedown", "1"});
    MoveTo(from + QPoint(20, 20));
    MoveTo(to);
    EXPECT_TRUE(WaitUntil([&] { return area.RightBottom()->Centre() == to; }))
        << area.RightBottom()->Centre().x() << "," << area.RightBottom()->Centre().y();
    Xdotool({"mouseup", "1"});
    const QRect region = area.Region();
    EXPECT_EQ(region.bottomRight() + QPoint(1, 1), to);
    area.OnCommand(CaptureAreaDialog::ID_REGION_CAPTURE);
    ASSERT_EQ(captured.size(), region.size());
    EXPECT_EQ(BlockMismatch(captured, region.topLeft()), "");
}

TEST(Scaling, FullCaptureIsThePrimaryMonitorOrTheNamedOneUnscaled)
{
    QTemporaryDir dir;
    const struct Case {
        QStringList args;
        QRect rect;
    } cases[] = {
        {{}, QRect(0, 0, 1280, 1024)},
        {{"--monitor", "RIGHT"}, QRect(1280, 0, 1280, 1024)},
        {{"--monitor", "all"}, QRect(0, 0, 2560, 1024)},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("full%1.png").arg(n++));
        QStringList args{"capture", "full"};
        args << c.args << "-o" << file;
        EXPECT_EQ(QProcess::execute(QStringLiteral(HUELET_BINARY), args), 0)
            << args.join(' ').toStdString();
        const QImage image(file);
        ASSERT_EQ(image.size(), c.rect.size()) << args.join(' ').toStdString();
        EXPECT_EQ(BlockMismatch(image, c.rect.topLeft()), "") << args.join(' ').toStdString();
    }
    EXPECT_EQ(
        QProcess::execute(QStringLiteral(HUELET_BINARY),
                          {"capture", "full", "--monitor", "NOWHERE", "-o", dir.filePath("x.png")}),
        2);
}
