// The zoomer on the real display: screen reads through X, pointer moved by
// xdotool, window placement by the window manager.
#include "color/core/ZoomerRules.h"
#include "color/ui/ZoomerDialog.h"
#include "support/OtherProcess.h"
#include "support/Waiting.h"
#include "platform/DesktopServices.h"
#include "platform/ScreenAccess.h"
#include "platform/DisplayTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QPoint kPatternAt(300, 250);
const QSize kPatternSize(320, 240);

// The window the window manager holds active: it hears of the focus change
// after the window itself does, and until then takes a click as a request
// to focus.
WId WindowManagerActive()
{
    const QByteArray out = RunTool("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    return out.mid(out.lastIndexOf('#') + 1).trimmed().toULongLong(nullptr, 16);
}

void MovePointer(QPoint p)
{
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

class ZoomerDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        pattern = std::make_unique<PictureWindow>(TestPattern(kPatternSize), kPatternAt);
        pattern->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pattern.get()));
    }
    void TearDown() override
    {
        Close();
        pattern.reset();
    }
    ZoomerDialog* Open()
    {
        toggle.Toggle(&owner, QRect(10, 10, 52, 52));
        ZoomerDialog* zoomer = toggle.Window();
        if (zoomer && !QTest::qWaitForWindowExposed(zoomer))
            return nullptr;
        // Placed and framed by the window manager, and given the focus it
        // gives new windows: a popup opened before that focus arrives is
        // closed by it, and a pointer aimed before the last move misses.
        // The zoomer asks for its final place once it knows its frame; a busy
        // window manager moves it there later, and a click aimed from the
        // place asked for meanwhile lands on the old frame's title bar.
        if (!WaitUntil([zoomer] {
                return !zoomer->PlacementPending() &&
                       ServerPosition(*zoomer) == zoomer->geometry().topLeft();
            })) {
            ADD_FAILURE() << "the zoomer never took its place";
            return nullptr;
        }
        if (!WaitUntil([zoomer] {
                return zoomer->isActiveWindow() && WindowManagerActive() == zoomer->winId();
            })) {
            ADD_FAILURE() << "the zoomer never became the active window";
            return nullptr;
        }
        return zoomer;
    }
    void Close()
    {
        QPointer<ZoomerDialog> zoomer = toggle.Window();
        if (zoomer)
            toggle.Toggle(&owner, QRect(10, 10, 52, 52));
        EXPECT_TRUE(WaitUntil([&] { return zoomer.isNull(); }));
    }
    // Sets the client size and waits until the window has it.
    static void SetClientSize(ZoomerDialog* zoomer, QSize size)
    {
        zoomer->resize(size);
        WaitUntil([&] { return zoomer->ClientRect().size() == size; });
        ASSERT_EQ(zoomer->ClientRect().size(), size);
    }

    ZoomerToggle toggle;  // outlives the windows it opens
    QWidget owner;
    std::unique_ptr<PictureWindow> pattern;
};

TEST_F(ZoomerDisplayTest, PatternUnderThePointerShowsBlockForBlock)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    const QImage pat = TestPattern(kPatternSize);
    const struct Case {
        int command;
        int factor;
        QSize client;
    } cases[] = {{ID_ZOOM_3X, 3, {198, 150}}, {ID_ZOOM_16X, 16, {192, 144}}};
    QPoint pointer = kPatternAt + QPoint(120, 100);
    for (const Case& c : cases) {
        zoomer->OnCommand(c.command);
        SetClientSize(zoomer, c.client);
        pointer += QPoint(7, 3);  // a move, so Normal speed draws
        MovePointer(pointer);
        const QRect want = ZoomerSourceRect(pointer, c.client, c.factor, Screen().Size());
        ASSERT_TRUE(WaitUntil([&] { return zoomer->LastSource() == want; })) << c.factor;
        ASSERT_FALSE(zoomer->IsMenuShown());
        // What the zoomer put on the screen, read back from the screen.
        const QRect client(zoomer->mapToGlobal(zoomer->ClientRect().topLeft()), c.client);
        QImage shown;
        auto matches = [&] {
            shown = Screen().Grab(client);
            for (int y = 0; y < c.client.height(); ++y)
                for (int x = 0; x < c.client.width(); ++x) {
                    const QPoint from =
                        want.topLeft() - kPatternAt + QPoint(x / c.factor, y / c.factor);
                    if (shown.pixel(x, y) != pat.pixel(from))
                        return false;
                }
            return true;
        };
        EXPECT_TRUE(WaitUntil(matches))
            << "factor " << c.factor << " zoomer at " << client.x() << "," << client.y()
            << " source " << want.x() << "," << want.y();
    }
}

TEST_F(ZoomerDisplayTest, InTheTopLeftCornerTheViewStartsAtTheScreenOrigin)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    zoomer->OnCommand(ID_ZOOM_3X);
    SetClientSize(zoomer, {200, 150});
    MovePointer({2, 3});
    EXPECT_SOON(zoomer->LastSource() == QRect(0, 0, 66, 50));
    MovePointer({640, 512});
    EXPECT_SOON(zoomer->LastSource() == QRect(607, 487, 66, 50));
}

QStringList CheckedItems(ZoomerDialog* zoomer)
{
    QStringList checked;
    for (QAction* top : zoomer->MenuBar()->actions())
        for (QAction* item : top->menu()->actions())
            if (item->isChecked())
                checked << item->text();
    return checked;
}

TEST_F(ZoomerDisplayTest, MenuBarComesWithThePointerAndGoesWithIt)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    const QRect frame = zoomer->frameGeometry();
    MovePointer(frame.center());
    EXPECT_SOON(zoomer->MenuBar()->isVisible());
    EXPECT_EQ(CheckedItems(zoomer), QStringList({"4x", "Normal"}));
    const int clientWithBar = zoomer->ClientRect().height();
    EXPECT_EQ(clientWithBar, zoomer->height() - zoomer->MenuBar()->height());
    EXPECT_EQ(zoomer->frameGeometry(), frame) << "the window keeps its size";

    // Choose 12x and Live from the bar as a user would.
    const struct {
        int menu;
        const char* item;
    } picks[] = {{0, "12x"}, {1, "Live"}};
    for (const auto& pick : picks) {
        QAction* top = zoomer->MenuBar()->actions()[pick.menu];
        const QPoint at =
            zoomer->MenuBar()->mapToGlobal(zoomer->MenuBar()->actionGeometry(top).center());
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        ASSERT_TRUE(WaitUntil([&] { return top->menu()->isVisible(); })) << pick.item;
        QAction* item = nullptr;
        for (QAction* a : top->menu()->actions())
            if (a->text() == pick.item)
                item = a;
        ASSERT_TRUE(item);
        const QPoint to = top->menu()->mapToGlobal(top->menu()->actionGeometry(item).center());
        MovePointer(to);
        const int ticks = zoomer->TickCount();
        WaitUntil([&] { return zoomer->TickCount() >= ticks + 3; });
        EXPECT_TRUE(zoomer->MenuBar()->isVisible()) << "the bar stays while its popup is open";
        Xdotool({"click", "1"});
        ASSERT_TRUE(WaitUntil([&] { return !top->menu()->isVisible(); })) << pick.item;
        MovePointer(frame.center());
        ASSERT_TRUE(WaitUntil([&] { return zoomer->MenuBar()->isVisible(); })) << pick.item;
    }
    EXPECT_EQ(CheckedItems(zoomer), QStringList({"12x", "Live"}));
    EXPECT_EQ(toggle.Settings().factor, 12);
    EXPECT_EQ(zoomer->TimerPeriod(), 10);

    MovePointer(frame.topLeft() - QPoint(40, 40));
    EXPECT_SOON(!zoomer->MenuBar()->isVisible());
    EXPECT_EQ(zoomer->ClientRect().height(), zoomer->height());
    // The source follows the taller client at the next tick.
    EXPECT_SOON(zoomer->LastSource().height() == zoomer->height() / 12);
}

TEST_F(ZoomerDisplayTest, ReopensWhereItClosedOnlyInsideTheWorkArea)
{
    const QRect work = GetWorkArea();
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    zoomer->OnCommand(ID_ZOOM_8X);
    zoomer->OnCommand(ID_SPEED_FAST);
    const QSize frameSize = zoomer->frameGeometry().size();
    const QPoint defaultPlace(work.width() - frameSize.width() - 5,
                              work.height() - frameSize.height() - 5);
    EXPECT_EQ(zoomer->frameGeometry().topLeft(), defaultPlace)
        << "first window at the default place";

    // Frame's right edge exactly on the work area's right: reopens at the default place.
    const QPoint onEdge(work.x() + work.width() - frameSize.width(), 200);
    zoomer->move(onEdge);
    ASSERT_TRUE(WaitUntil([&] { return zoomer->frameGeometry().topLeft() == onEdge; }));
    Close();
    zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_SOON(zoomer->frameGeometry().topLeft() == defaultPlace);
    EXPECT_EQ(zoomer->TimerPeriod(), 15) << "speed kept between windows";
    EXPECT_EQ(toggle.Settings().factor, 8);

    // One pixel further in: it comes back where it was, at its size.
    const QPoint inside = onEdge - QPoint(1, 0);
    zoomer->move(inside);
    ASSERT_TRUE(WaitUntil([&] { return zoomer->frameGeometry().topLeft() == inside; }));
    const QRect before = zoomer->frameGeometry();
    Close();
    zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_SOON(zoomer->frameGeometry() == before);

    // Bottom edge on the work area's bottom: the default place again.
    const QPoint onBottom(100, work.y() + work.height() - frameSize.height());
    zoomer->move(onBottom);
    ASSERT_TRUE(WaitUntil([&] { return zoomer->frameGeometry().topLeft() == onBottom; }));
    Close();
    zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_SOON(zoomer->frameGeometry().topLeft() == defaultPlace);
}

}  // namespace
