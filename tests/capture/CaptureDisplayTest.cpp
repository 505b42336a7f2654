// The capture windows on the real display, driven with xdotool and read back
// through the X server and xclip.
#include "CaptureDisplayFixture.h"
#include "capture/core/CaptureCounters.h"
#include "capture/ui/CaptureAreaDialog.h"
#include "capture/ui/CaptureImageDialog.h"
#include "capture/ui/CaptureImageView.h"
#include "capture/ui/CaptureMessage.h"
#include "capture/ui/CapturePanel.h"
#include "capture/ui/GuideLine.h"
#include "capture/ui/AreaHandle.h"
#include "capture/ui/WindowCaptureButton.h"
#include "controls/ui/ImageButton.h"
#include "platform/DisplayTestSupport.h"
#include "support/KeysSeen.h"
#include "support/Waiting.h"
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The full-screen capture must hold the picture window's pattern at its place, and once our
// windows close the live screen must match the capture pixel for pixel.
TEST_F(CaptureDisplay, FullScreenCaptureEqualsTheScreen)
{
    const QImage pattern = TestPattern({400, 300});
    PictureWindow picture(pattern, {700, 500});
    picture.show();
    PanelHost host({40, 40});
    ASSERT_TRUE(WaitUntil([&] { return picture.isVisible() && host.main.isVisible(); }));
    // Windows of earlier tests may still be going away: start from a screen
    // that has stood still for a moment, or the comparison below would see
    // them leave after the capture.
    const QRect whole(QPoint(0, 0), Screen().Size());
    ASSERT_TRUE(WaitUntilOnScreen(pattern, {700, 500}));
    ASSERT_TRUE(WaitUntilStill(whole));
    CaptureImageDialog* opened = nullptr;
    QObject::connect(host.panel, &CapturePanel::imageWindowOpened,
                     [&](CaptureImageDialog* w) { opened = w; });

    // The image window is reported during this call: the pointer is checked straight after it,
    // with no wait.
    host.panel->OnFullScreenCapture();
    ASSERT_NE(opened, nullptr);
    const QImage image = Rgb(opened->View()->Image());
    ASSERT_EQ(image.size(), Screen().Size());
    EXPECT_EQ(image.copy(700, 500, 400, 300), pattern);
    ASSERT_TRUE(WaitUntil([&] { return opened->isVisible() && host.main.isVisible(); }));
    if (!qEnvironmentVariable("HUELET_SHOT_DIR").isEmpty() && WaitUntilExposed(*opened))
        Shot("capture-full-screen-window.png");

    // With our windows gone again the screen is the picture, pixel for pixel.
    // The X server takes its time to repaint what the windows covered.
    delete opened;
    host.main.hide();
    QImage now;
    // Keeps the last grab in `now` so that a mismatch can be located below.
    const bool same = WaitUntil([&] { return (now = Rgb(Screen().Grab(whole))) == image; }, 3000);
    QRect differs;
    // Runs only when the screens differed. It unites each differing pixel into one bounding
    // rectangle for the message; pixels (5,7) and (9,8) give 5,7 5x2.
    for (int y = 0; !same && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (now.pixel(x, y) != image.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    EXPECT_TRUE(same) << "the screen differs from the capture in " << differs.x() << ","
                      << differs.y() << " " << differs.width() << "x" << differs.height();
}

TEST_F(CaptureDisplay, RegionDoubleClickTakesExactly300x300)
{
    const QImage pattern = TestPattern({600, 500});
    PictureWindow picture(pattern, {340, 262});
    picture.show();
    ASSERT_TRUE(WaitUntilOnScreen(pattern, {340, 262}));
    QImage captured;
    CaptureAreaDialog area;
    area.SetDestination(&captured);
    area.open();
    // The keys below must reach the area, or they would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return area.isActiveWindow(); }));
    // The starting region is 300x300 centred on (640, 512), where the double-click below lands.
    // Over the pattern at (340, 262) it covers pattern pixels from (150, 100), as checked at the
    // end.
    EXPECT_EQ(area.Region(), QRect(490, 362, 300, 300));
    // Enter and Esc leave the area open.
    KeysSeen keys(area);
    // The pointer goes to (200, 200), outside the region, before the keys; the double-click that
    // follows at that spot must also leave the area open.
    Xdo({"mousemove", "200", "200", "key", "Escape", "key", "Return"});
    EXPECT_EQ(keys.Count(), 2) << "both keys reached the area";
    EXPECT_TRUE(area.isVisible());
    // A double-click outside the region does nothing.
    Xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(area.isVisible());
    Xdo({"mousemove", "640", "512", "click", "--repeat", "2", "--delay", "60", "1"});
    // A double-click inside the region accepts and closes the area and writes the capture into the
    // destination.
    ASSERT_TRUE(WaitUntil([&] { return !area.isVisible(); }));
    EXPECT_EQ(area.result(), QDialog::Accepted);
    ASSERT_EQ(captured.size(), QSize(300, 300));
    EXPECT_EQ(Rgb(captured), pattern.copy(150, 100, 300, 300));
}

TEST_F(CaptureDisplay, CrossedHandlesGiveTheRectangleBetweenAndThePictureStaysFrozen)
{
    const QImage pattern = TestPattern({700, 600});
    PictureWindow picture(pattern, {300, 250});
    picture.show();
    ASSERT_TRUE(WaitUntilOnScreen(pattern, {300, 250}));
    QImage captured;
    CaptureAreaDialog area;
    area.SetDestination(&captured);
    area.open();
    ASSERT_TRUE(WaitUntil([&] { return area.isVisible(); }));
    ASSERT_TRUE(WaitUntilExposed(area));

    // The live screen changes after the area opened: a red window on top.
    QImage red(QSize(200, 200), QImage::Format_RGB32);
    red.fill(Qt::red);
    PictureWindow cover(red, {500, 400});
    cover.show();
    ASSERT_TRUE(WaitUntil([&] { return cover.isVisible(); }));

    // Drag the top-left handle below and right of the bottom-right one.
    Xdo({"mousemove", "490", "362"});
    EXPECT_SOON(area.LeftTop()->IsHovering());
    EXPECT_EQ(area.LeftTop()->size(), QSize(64, 64)) << "hovered: the magnifier";
    // The drag moves in steps, so the top-left handle's centre ends at (900, 760), past the
    // bottom-right handle at (790, 662).
    Xdo({"mousedown", "1", "mousemove", "600", "500", "mousemove", "800", "700", "mousemove", "900",
         "760"});
    ASSERT_TRUE(WaitUntil([&] { return area.LeftTop()->Centre() == QPoint(900, 760); }));
    EXPECT_EQ(area.Line(0)->geometry(), QRect(0, 760, Screen().Size().width(), 1))
        << "L line through the centre";
    EXPECT_EQ(area.Line(1)->geometry(), QRect(900, 0, 1, Screen().Size().height()))
        << "T line through the centre";
    Shot("capture-region-magnifier.png");
    Xdo({"mouseup", "1"});
    // The region is the rectangle between the crossed corners: x 790 to 900 and y 662 to 760 give
    // 110x98.
    EXPECT_EQ(area.Region(), QRect(790, 662, 110, 98));

    area.OnCommand(CaptureAreaDialog::ID_REGION_CAPTURE);
    EXPECT_FALSE(area.isVisible());
    ASSERT_EQ(captured.size(), QSize(110, 98));
    // Screen point (790, 662) lies at (490, 412) in the pattern placed at (300, 250).
    EXPECT_EQ(Rgb(captured), pattern.copy(790 - 300, 662 - 250, 110, 98))
        << "frozen: no red, no handles";
}

TEST_F(CaptureDisplay, EmptyRegionCapturesNothing)
{
    // Starts as a non-null image so that a null one afterwards shows the capture overwrote it.
    QImage captured(QSize(1, 1), QImage::Format_RGB32);
    CaptureAreaDialog area;
    area.SetDestination(&captured);
    area.open();
    ASSERT_TRUE(WaitUntil([&] { return area.isVisible(); }));
    // Putting the bottom-right handle at the top-left handle's x gives a region of zero width.
    area.RightBottom()->PlaceAt(QPoint(area.LeftTop()->Centre().x(), 700));
    area.OnCommand(CaptureAreaDialog::ID_REGION_CAPTURE);
    EXPECT_TRUE(captured.isNull());
    EXPECT_EQ(area.result(), QDialog::Accepted);
}

TEST_F(CaptureDisplay, WindowCaptureTakesTheFrameAndNeverTheInvertedOutline)
{
    const QImage pattern = TestPattern({300, 200});
    QWidget target;
    target.setWindowTitle(QStringLiteral("capture target"));
    target.setGeometry(650, 450, 300, 200);
    // The child paints the pattern as its background, so the client area shows known pixels.
    auto* inner = new QWidget(&target);
    inner->setGeometry(0, 0, 300, 200);
    inner->setAutoFillBackground(true);
    QPalette palette;
    palette.setBrush(QPalette::Window, QBrush(pattern));
    inner->setPalette(palette);
    target.show();
    PanelHost host({40, 40});
    ASSERT_TRUE(WaitUntil([&] { return target.isVisible() && host.main.isVisible(); }));
    // Active from the start, so its title bar looks the same when the main window goes.
    Windowing().Activate(target);
    ASSERT_TRUE(WaitUntil([&] { return target.isActiveWindow(); }));
    std::optional<TopLevelWindow> framed;
    ASSERT_TRUE(WaitUntil([&] {
        // WindowAt must find a rectangle that holds the client area and is larger than it, that
        // is, the window together with its manager's frame. The capture must equal this rectangle.
        framed = Screen().WindowAt({800, 550}, {});
        return framed && framed->rect.contains(target.geometry()) &&
               framed->rect != target.geometry();
    })) << "the frame surrounds the window";
    // The window manager repaints the frame as active.
    ASSERT_TRUE(WaitUntilStill(framed->rect));
    const QImage before = Rgb(Screen().Grab(framed->rect));

    CaptureImageDialog* opened = nullptr;
    QObject::connect(host.panel, &CapturePanel::imageWindowOpened,
                     [&](CaptureImageDialog* w) { opened = w; });
    // The drag starts on the panel's window-capture button, moves away to (400, 400) and then onto
    // the target at (800, 550), inside its client area.
    const QPoint button = host.panel->DragButton()->mapToGlobal(QPoint(26, 26));
    Xdo({"mousemove", N(button.x()), N(button.y()), "mousedown", "1"});
    ASSERT_TRUE(WaitUntil([&] { return host.panel->DragButton()->IsDragging(); }));
    Xdo({"mousemove", "400", "400"});
    Xdo({"mousemove", "800", "550"});
    ASSERT_TRUE(WaitUntil([&] { return host.panel->DragButton()->TargetRect() == framed->rect; }));
    // The outline shows the frame pixel with red, green and blue complemented and alpha kept
    // opaque: 0xFF102030 becomes 0xFFEFDFCF.
    const QRgb inverted = (~before.pixel(2, 30) & 0xFFFFFFu) | 0xFF000000u;
    EXPECT_TRUE(WaitUntil([&] {
        return Rgb(Screen().Grab(framed->rect)).pixel(2, 30) == inverted;
    })) << "the frame inverts";
    Xdo({"mouseup", "1"});
    ASSERT_TRUE(WaitUntil([&] { return opened != nullptr; }));
    const QImage taken = Rgb(opened->View()->Image());
    // Both images are saved for inspection only when they differ and a shot folder is set.
    if (taken != before && !qEnvironmentVariable("HUELET_SHOT_DIR").isEmpty()) {
        taken.save(qEnvironmentVariable("HUELET_SHOT_DIR") + QStringLiteral("/window-taken.png"));
        before.save(qEnvironmentVariable("HUELET_SHOT_DIR") + QStringLiteral("/window-before.png"));
    }
    EXPECT_EQ(taken, before) << "with its frame, without the outline";
    // After the capture the host window must be shown again and not be minimized.
    EXPECT_TRUE(WaitUntil([&] { return host.main.isVisible() && !host.main.isMinimized(); }));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CaptureDisplay, WindowCaptureWithoutLeavingTellsTheError)
{
    PanelHost host({40, 40});
    ASSERT_TRUE(WaitUntil([&] { return host.main.isVisible(); }));
    ASSERT_TRUE(WaitUntilExposed(host.main));
    int opened = 0;
    QObject::connect(host.panel, &CapturePanel::imageWindowOpened, [&] { ++opened; });
    const QPoint button = host.panel->DragButton()->mapToGlobal(QPoint(26, 26));
    Xdo({"mousemove", N(button.x()), N(button.y()), "mousedown", "1"});
    ASSERT_TRUE(WaitUntil([&] { return host.panel->DragButton()->IsDragging(); }));
    // The release is 30 and 20 pixels from the button, still over the host window, so no other
    // window is selected. The fixture's sink records the message as caption|text.
    Xdo({"mousemove", N(button.x() + 30), N(button.y() + 20), "mouseup", "1"});
    ASSERT_TRUE(WaitUntil([&] { return !host.panel->DragButton()->IsDragging(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Windows Capture Tool|Error selected window.")});
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(host.main.isVisible());
}

TEST_F(CaptureDisplay, PanelTextsAndToolButtons)
{
    PanelHost host({40, 40});
    ASSERT_TRUE(WaitUntil([&] { return host.main.isVisible(); }));
    CapturePanel* panel = host.panel;
    EXPECT_EQ(panel->StatusText(), QStringLiteral("  Start Capture Icons"));
    // The button's hovered and left signals are emitted directly, which sets and restores the
    // status text without moving the pointer.
    emit panel->Button(CapturePanel::ID_FULL_SCREEN)->hovered();
    EXPECT_EQ(panel->StatusText(), QStringLiteral("  Full Screen Capture"));
    emit panel->Button(CapturePanel::ID_FULL_SCREEN)->left();
    EXPECT_EQ(panel->StatusText(), QStringLiteral("  Start Capture Icons"));
    QRect zoomer, deskIcon;
    QObject::connect(panel, &CapturePanel::zoomerRequested, [&](QRect r) { zoomer = r; });
    QObject::connect(panel, &CapturePanel::deskIconRequested, [&](QRect r) { deskIcon = r; });
    // OnCommand is invoked by name through the meta-object. The test expects 1060 to request the
    // zoomer and 1070 the desk icon, each as a 52x52 rectangle in global coordinates.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(panel, "OnCommand", Qt::DirectConnection, Q_ARG(int, 1060)));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(panel, "OnCommand", Qt::DirectConnection, Q_ARG(int, 1070)));
    EXPECT_EQ(zoomer, QRect(panel->mapToGlobal(QPoint(10, 104)), QSize(52, 52)));
    EXPECT_EQ(deskIcon, QRect(panel->mapToGlobal(QPoint(69, 104)), QSize(52, 52)));
    if (!qEnvironmentVariable("HUELET_SHOT_DIR").isEmpty())
        panel->grab().save(qEnvironmentVariable("HUELET_SHOT_DIR") +
                           QStringLiteral("/capture-panel.png"));
}

TEST_F(CaptureDisplay, CaptureCommandWritesEachMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = QStringLiteral(HUELET_BINARY);

    // A still screen, so that the captures below see the same pixels.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // Grabs taken 300 ms apart are compared until two of them match, which leaves `shown` holding
    // the still screen.
    QImage shown = Screen().Grab(primary);
    ASSERT_TRUE(WaitUntil(
        [&] {
            Serve(300);
            QImage now = Screen().Grab(primary);
            const bool still = now == shown;
            shown = std::move(now);
            return still;
        },
        8000));
    const RunResult full = RunServing(program, {"capture", "full", "-o", dir.filePath("full.png")});
    ASSERT_EQ(full.status, 0) << full.err.constData();
    EXPECT_EQ(QImage(dir.filePath("full.png")).size(), primary.size());
    // The command reads the screen its own way on X11 (Xlib alone): the
    // same pixels as the program's read.
    EXPECT_EQ(Rgb(QImage(dir.filePath("full.png"))), Rgb(shown));

    // Standard output gets the file's very bytes.
    const RunResult stdoutPng = RunServing(program, {"capture", "full", "-o", "-"});
    ASSERT_EQ(stdoutPng.status, 0);
    // "\x89PNG" is the start of the PNG signature.
    EXPECT_TRUE(stdoutPng.out.startsWith("\x89PNG"));
    QFile written(dir.filePath("full.png"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(stdoutPng.out, written.readAll());

    const QImage pattern = TestPattern({600, 500});
    PictureWindow picture(pattern, {340, 262});
    picture.show();
    ASSERT_TRUE(WaitUntilOnScreen(pattern, {340, 262}));
    const RunResult region =
        RunServing(program, {"capture", "region", "-o", dir.filePath("r.bmp")}, [] {
            static int tick = 0;
            if (++tick % 40 == 0)
                Xdo({"mousemove", "640", "512", "click", "--repeat", "2", "--delay", "60", "1"});
        });
    ASSERT_EQ(region.status, 0) << region.err.constData();
    // The same offset as the dialog test: region (490, 362) minus the picture's place (340, 262)
    // gives (150, 100).
    EXPECT_EQ(Rgb(QImage(dir.filePath("r.bmp"))), pattern.copy(150, 100, 300, 300));

    // The picture (above every managed window) would be what a click takes.
    picture.hide();
    QWidget target;
    target.setWindowTitle(QStringLiteral("command target"));
    target.setGeometry(700, 200, 250, 150);
    target.show();
    std::optional<TopLevelWindow> framed;
    ASSERT_TRUE(WaitUntil([&] {
        framed = Screen().WindowAt(target.geometry().center(), {});
        return framed && framed->rect.contains(target.geometry()) &&
               framed->rect != target.geometry();
    })) << "the target, framed, under its centre";
    const RunResult window =
        RunServing(program, {"capture", "window", "-o", dir.filePath("w.png")}, [&] {
            static int tick = 0;
            if (++tick % 40 == 0)
                Xdo({"mousemove", N(target.geometry().center().x()),
                     N(target.geometry().center().y()), "click", "1"});
        });
    ASSERT_EQ(window.status, 0) << window.err.constData();
    // The file must be the size of the frame found above, decorations included.
    EXPECT_EQ(QImage(dir.filePath("w.png")).size(), framed->rect.size()) << "with its frame";

    const RunResult cancelled =
        RunServing(program, {"capture", "window", "-o", dir.filePath("c.png")}, [] {
            static int tick = 0;
            if (++tick % 40 == 0)
                Xdo({"key", "Escape"});
        });
    // Escape ends the window selection with status 1 and leaves no file.
    EXPECT_EQ(cancelled.status, 1) << "Esc cancels";
    EXPECT_FALSE(QFile::exists(dir.filePath("c.png")));

    // An unknown mode and a .tif output both give status 2. A path under the existing file
    // full.png cannot be written and gives 1, with a reason on standard error.
    EXPECT_EQ(RunServing(program, {"capture", "sideways"}).status, 2);
    EXPECT_EQ(RunServing(program, {"capture", "full", "-o", dir.filePath("x.tif")}).status, 2);
    const RunResult failed =
        RunServing(program, {"capture", "full", "-o", dir.filePath("full.png/x.png")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(failed.err.isEmpty());
}
