/*
 * Tests window handling on the live display with its window manager. It checks that a point finds
 * the framed top-level window under it, that activation brings a window back from being minimised,
 * hidden or covered, and that the pointer grab names the widget holding it. Each test shows real
 * widgets and polls with WaitUntil, because the window manager maps, frames and focuses windows in
 * its own time.
 */
#include "DisplayTestSupport.h"
#include "platform/FakeScreen.h"
#include "platform/WindowSystem.h"
#include "platform/X11Screen.h"
#include "support/XEventMark.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
// A managed (framed) window at a known place.
std::unique_ptr<QWidget> FramedWindow(const QString& title, QRect geometry)
{
    // No parent is set, so the widget is a top-level window that the window manager frames.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->setGeometry(geometry);
    return window;
}
}  // namespace

TEST(TopLevelWindow, IsTheFrameUnderThePoint)
{
    auto window = FramedWindow("under the point", QRect(300, 300, 200, 150));
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    // The frame the window manager put round it, as this process knows it.
    ASSERT_TRUE(WaitUntil([&] { return window->frameGeometry() != window->geometry(); }));
    // Lets this process handle the X events received so far before the screen is asked about the
    // window.
    ASSERT_TRUE(ServeXEventsSoFar());
    const QPoint centre = window->geometry().center();

    X11Screen screen;
    // The empty list skips no window. The hit is expected to be the frame, so its rectangle equals
    // frameGeometry and not the client geometry.
    const auto found = screen.WindowAt(centre, {});
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->rect.contains(window->geometry()))
        << found->rect.x() << "," << found->rect.y();
    EXPECT_EQ(found->rect, window->frameGeometry());

    // The window's own id is skipped here, so any window found below the point must be a different
    // one. Finding nothing also passes.
    const auto beneath = screen.WindowAt(centre, {window->winId()});
    EXPECT_TRUE(!beneath || beneath->id != found->id);

    // An in-memory desktop has no windows, whatever the display shows.
    FakeScreen fake(QSize(1280, 1024));
    // The fake screen answers from memory alone, so a point over a real window still finds
    // nothing.
    EXPECT_FALSE(fake.WindowAt(centre, {}).has_value());
}

TEST(WindowActivation, BringsBackMinimisedAndHiddenWindows)
{
    auto window = FramedWindow("to activate", QRect(100, 100, 200, 150));
    auto other = FramedWindow("other", QRect(400, 200, 200, 150));
    window->show();
    other->show();
    ASSERT_TRUE(WaitUntil([&] { return other->isVisible() && window->isVisible(); }));

    // offScreen: gone from the screen once away (the window manager
    // iconifies in its own time; activating first would be undone by it).
    struct Case {
        const char* name;
        void (*away)(QWidget*);
        bool offScreen;
    } cases[] = {
        {"minimised", [](QWidget* w) { w->showMinimized(); }, true},
        {"hidden", [](QWidget* w) { w->hide(); }, true},
        {"behind another", [](QWidget*) {}, false},
    };
    for (const Case& c : cases) {
        // Each case starts with the other window active, so activating the first one afterwards is
        // a real change of focus.
        Windowing().Activate(*other);
        ASSERT_TRUE(WaitUntil([&] { return other->isActiveWindow(); })) << c.name;
        c.away(window.get());
        // For the minimised and hidden cases this waits until the window is no longer exposed. The
        // covered case does not wait, because its window stays on screen.
        ASSERT_TRUE(WaitUntil([&] { return !c.offScreen || !window->windowHandle()->isExposed(); }))
            << c.name;
        Windowing().Activate(*window);
        // Activation must undo every kind of absence: the window is visible, not minimised and
        // active.
        EXPECT_TRUE(WaitUntil([&] {
            return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
        })) << c.name;
    }
}

TEST(PointerGrab, NamesTheWidgetHoldingIt)
{
    auto window = FramedWindow("capture", QRect(100, 100, 100, 100));
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->isActiveWindow(); }));
    // The grab lasts until ReleasePointer. A null grabber afterwards shows that the release ended
    // it.
    Windowing().GrabPointer(*window, QCursor(Qt::CrossCursor));
    EXPECT_EQ(Windowing().PointerGrabber(), window.get());
    Windowing().ReleasePointer();
    EXPECT_EQ(Windowing().PointerGrabber(), nullptr);
}
