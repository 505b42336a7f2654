// The zoomer window on Qt's offscreen platform over an in-memory screen:
// what a tick reads and draws, grabs counted by the fake, the menu table,
// the settings that outlive one window.
#include "color/core/ZoomerRules.h"
#include "color/ui/ZoomerDialog.h"
#include "platform/FakeScreen.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Gives each pixel of the 1280 by 1024 screen its own colour. Red and green are x and y modulo
// 256, and blue counts the 256-pixel blocks, so 300, 700 becomes 44, 188, 18. A wrong source
// offset then shows as a mismatch.
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
    return image;
}

// Reading its size runs `whileReading` once first, as a desktop of still
// pictures runs the event loop while it takes a new one.
class AskingScreen : public FakeScreen {
public:
    using FakeScreen::FakeScreen;
    // std::exchange empties whileReading before running it, so a size read made during the
    // callback does not run it again. An empty member afterwards shows the callback ran.
    QSize Size() override
    {
        if (whileReading)
            std::exchange(whileReading, {})();
        return FakeScreen::Size();
    }
    std::function<void()> whileReading;
};

// Polls done every 5 ms with QTest::qWait, which keeps processing events, for up to ms
// milliseconds. It then returns done's final answer, so a success that comes late still counts.
template <typename F>
bool WaitFor(F done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

class ZoomerDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer stays valid while the fake is installed; InstallScreen hands back the
        // screen it replaces, which TearDown puts back.
        auto fake = std::make_unique<AskingScreen>(QSize(1280, 1024));
        screen = fake.get();
        screen->picture() = Pattern(QSize(1280, 1024));
        previous = InstallScreen(std::move(fake));
    }
    // The window is closed before the previous screen goes back in. The fake that InstallScreen
    // then returns is dropped and destroyed, so the window's screen reads have ended first.
    void TearDown() override
    {
        CloseAndWait();
        InstallScreen(std::move(previous));
    }
    ZoomerDialog* Open()
    {
        // Toggle opens a window when none is open and closes it otherwise; CloseAndWait uses the
        // same call to close.
        toggle.Toggle(&owner, QRect(10, 10, 52, 52));
        return toggle.Window();
    }
    void CloseAndWait()
    {
        // A QPointer turns null once the window is deleted, which happens after the toggle
        // returns, so the wait covers that deletion.
        QPointer<ZoomerDialog> zoomer = toggle.Window();
        if (zoomer)
            toggle.Toggle(&owner, QRect(10, 10, 52, 52));
        EXPECT_TRUE(WaitFor([&] { return zoomer.isNull(); }));
    }
    QRgb ScreenAt(int x, int y) const { return screen->picture().pixel(x, y); }

    ZoomerToggle toggle;  // outlives the windows it opens
    QWidget owner;
    // Owned by the installed screen access, not by the fixture.
    AskingScreen* screen = nullptr;
    std::unique_ptr<ScreenAccess> previous;
};

// The menu bar holds Zoom and Speed. Each item's data is its command id, and its text must match
// the table entry that FindZoomItem or FindSpeedItem returns for that id. Separators are listed as
// a dash.
TEST_F(ZoomerDialogTest, MenuBarIsMenu185)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_EQ(zoomer->windowTitle(), "Zoomer");
    EXPECT_FALSE(zoomer->windowIcon().isNull());
    const QList<QAction*> tops = zoomer->MenuBar()->actions();
    ASSERT_EQ(tops.size(), 2);
    EXPECT_EQ(tops[0]->text(), "Zoom");
    EXPECT_EQ(tops[1]->text(), "Speed");
    QStringList zoom, speed;
    for (QAction* a : tops[0]->menu()->actions()) {
        zoom << a->text();
        EXPECT_EQ(FindZoomItem(a->data().toInt())->text, a->text());
    }
    for (QAction* a : tops[1]->menu()->actions()) {
        speed << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (!a->isSeparator()) {
            EXPECT_EQ(FindSpeedItem(a->data().toInt())->text, a->text());
        }
    }
    EXPECT_EQ(zoom, QStringList({"2x", "3x", "4x", "5x", "8x", "12x", "16x"}));
    EXPECT_EQ(speed, QStringList({"Fast", "Normal", "Slow", "-", "Live"}));
}

TEST_F(ZoomerDialogTest, StillPointerGrabsNothingExceptInLive)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_EQ(zoomer->TimerPeriod(), 30);
    // The pointer never moves here: the first tick draws, Normal ticks after it do not.
    ASSERT_TRUE(WaitFor([&] { return zoomer->TickCount() >= 6; }));
    EXPECT_EQ(screen->grabCount(), 1);
    zoomer->OnCommand(ID_SPEED_LIVE);
    // Live is the 10 ms period. There every tick grabs, so the grab count and the tick count rise
    // together.
    EXPECT_EQ(zoomer->TimerPeriod(), 10);
    const int ticks = zoomer->TickCount(), grabs = screen->grabCount();
    ASSERT_TRUE(WaitFor([&] { return zoomer->TickCount() >= ticks + 10; }));
    EXPECT_EQ(screen->grabCount() - grabs, zoomer->TickCount() - ticks);
    // Fast at 15 ms and Slow at 60 ms behave like Normal: no grabs while the pointer stays still.
    for (int id : {ID_SPEED_FAST, ID_SPEED_SLOW}) {
        zoomer->OnCommand(id);
        const int t = zoomer->TickCount(), g = screen->grabCount();
        ASSERT_TRUE(WaitFor([&] { return zoomer->TickCount() >= t + 3; }));
        EXPECT_EQ(screen->grabCount(), g) << id;
    }
}

TEST_F(ZoomerDialogTest, TickMagnifiesTheSourceBlockForBlock)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    // The source is the client size divided by the factor, centred on the cursor and clamped to
    // the 1280 by 1024 screen. At 3x, a 200 by 150 client reads 66 by 50 starting at 400 - 33 and
    // 300 - 25. At 2x near the bottom-right corner, the 100 by 75 source is pushed back to 1180,
    // 949.
    const struct Case {
        int command;
        QSize client;
        QPoint cursor;
        QRect source;
    } cases[] = {
        {ID_ZOOM_3X, {200, 150}, {400, 300}, {367, 275, 66, 50}},
        {ID_ZOOM_3X, {198, 150}, {700, 600}, {667, 575, 66, 50}},
        {ID_ZOOM_16X, {192, 144}, {900, 100}, {894, 96, 12, 9}},
        {ID_ZOOM_4X, {200, 150}, {2, 1}, {0, 0, 50, 37}},
        {ID_ZOOM_2X, {200, 150}, {1279, 1023}, {1180, 949, 100, 75}},
    };
    for (const Case& c : cases) {
        zoomer->OnCommand(c.command);
        zoomer->resize(c.client);
        zoomer->OnTick(c.cursor);
        ASSERT_EQ(zoomer->ClientRect().size(), c.client);
        EXPECT_EQ(zoomer->LastSource(), c.source) << c.command;
        const QImage& picture = zoomer->Picture();
        ASSERT_EQ(picture.size(), c.client);
        // The factor is read from the toggle, which holds the settings the window's commands
        // change.
        const int factor = toggle.Settings().factor;
        // Clients divisible by the factor, as 198 and 192 are, give solid blocks of factor by
        // factor pixels. Other clients scale the source proportionally: at 3x, x 199 of a 200-wide
        // client reads source column 199 * 66 / 200 = 65.
        const bool exact = c.client.width() % factor == 0 && c.client.height() % factor == 0;
        for (int y = 0; y < c.client.height(); ++y)
            for (int x = 0; x < c.client.width(); ++x) {
                const QPoint from = exact ? QPoint(x / factor, y / factor)
                                          : QPoint(x * c.source.width() / c.client.width(),
                                                   y * c.source.height() / c.client.height());
                ASSERT_EQ(picture.pixel(x, y),
                          ScreenAt(c.source.x() + from.x(), c.source.y() + from.y()))
                    << c.command << " at " << x << "," << y;
            }
    }
}

// Zoom, speed and the frame are kept by the toggle, so a new window opens with them.
TEST_F(ZoomerDialogTest, FactorSpeedAndPlaceOutliveTheWindow)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    EXPECT_TRUE(toggle.IsOpen());
    zoomer->OnCommand(ID_ZOOM_16X);
    zoomer->OnCommand(ID_SPEED_SLOW);
    zoomer->setGeometry(120, 140, 260, 190);
    const QRect frame = zoomer->frameGeometry();
    CloseAndWait();
    EXPECT_FALSE(toggle.IsOpen());
    // Closing stores the frame geometry, which includes the window frame, not the client
    // rectangle.
    EXPECT_EQ(toggle.Settings().savedRect, frame);

    zoomer = Open();
    ASSERT_TRUE(zoomer);
    // Slow's 60 ms period comes back with the new window.
    EXPECT_EQ(zoomer->TimerPeriod(), 60);
    EXPECT_EQ(zoomer->frameGeometry(), frame);
    // A tick with the pointer on the window shows the menu bar, with the stored 16x and Slow
    // checked.
    zoomer->OnTick(zoomer->frameGeometry().center());
    ASSERT_TRUE(zoomer->IsMenuShown());
    for (QAction* top : zoomer->MenuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator()) {
                EXPECT_EQ(item->isChecked(), item->text() == "16x" || item->text() == "Slow")
                    << item->text().toStdString();
            }
        }
    }
    // Off the window the bar goes and the client grows back by its height.
    const int withBar = zoomer->ClientRect().height();
    zoomer->OnTick(zoomer->frameGeometry().bottomRight() + QPoint(30, 30));
    EXPECT_FALSE(zoomer->IsMenuShown());
    EXPECT_EQ(zoomer->ClientRect().height(), withBar + zoomer->MenuBar()->height());
}

TEST_F(ZoomerDialogTest, EnterAndEscNeverCloseIt)
{
    ZoomerDialog* zoomer = Open();
    ASSERT_TRUE(zoomer);
    // These are keys a dialog would take as a close; the toggle must still hold the same visible
    // window.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(zoomer, key);
        QTest::qWait(10);
        ASSERT_EQ(toggle.Window(), zoomer);
        EXPECT_TRUE(zoomer->isVisible());
    }
}

TEST_F(ZoomerDialogTest, SystemCloseEndsTheWindowAndClearsTheFlag)
{
    QPointer<ZoomerDialog> zoomer = Open();
    ASSERT_TRUE(zoomer);
    zoomer->close();
    // The toggle's flag clears at close(), before the window is deleted. Opening again after the
    // deletion gives a new window.
    EXPECT_FALSE(toggle.IsOpen());
    EXPECT_TRUE(WaitFor([&] { return zoomer.isNull(); }));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(toggle.IsOpen());
}

// A close clicked while the screen is read deletes the window in the middle
// of its tick: the tick ends there.
TEST_F(ZoomerDialogTest, ClosedWhileTheScreenIsReadEndsTheTick)
{
    QPointer<ZoomerDialog> zoomer = Open();
    ASSERT_TRUE(zoomer);
    // Runs a nested event loop inside Size(). A zero-delay timer closes the zoomer while the tick
    // is still reading, and the loop quits 50 ms later to return into that tick.
    screen->whileReading = [this] {
        QEventLoop answer;
        QTimer::singleShot(0, &answer, [this] { toggle.Toggle(&owner, QRect(10, 10, 52, 52)); });
        QTimer::singleShot(50, &answer, &QEventLoop::quit);
        answer.exec();
    };
    EXPECT_TRUE(WaitFor([&] { return zoomer.isNull(); }));
    // The member is empty only after Size() ran the callback, so the close really came in the
    // middle of a read.
    EXPECT_FALSE(screen->whileReading);
    EXPECT_FALSE(toggle.IsOpen());
}

}  // namespace
