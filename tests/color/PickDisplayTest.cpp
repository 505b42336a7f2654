// Picking on the real display: pointer grab, real mouse input from xdotool.
#include "PickPanelFixture.h"
#include "support/OtherProcess.h"

#include "color/core/PickPanelText.h"
#include "color/ui/ColorWell.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/PickTarget.h"
#include "color/ui/UserColorCell.h"
#include "controls/ui/NumericEdit.h"
#include "platform/ScreenAccess.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

// A solid window that a pick reads from; its centre must give exactly this colour.
struct Swatch {
    QRect rect;
    QColor color;
};
// Three separate windows on one row: red covers x 300..419, green 500..619, blue 700..819.
const Swatch kWindows[] = {
    {{300, 300, 120, 120}, QColor(200, 30, 40)},
    {{500, 300, 120, 120}, QColor(20, 180, 60)},
    {{700, 300, 120, 120}, QColor(51, 102, 204)},
};

class PickDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const Swatch& s : kWindows) {
            // Bypassing the window manager keeps each window frameless at its exact geometry, so
            // known screen points give known colours.
            auto* w =
                new QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
            w->setGeometry(s.rect);
            w->setAutoFillBackground(true);
            QPalette pal;
            pal.setColor(QPalette::Window, s.color);
            w->setPalette(pal);
            w->show();
            // The pixels must be on screen before any pick reads them.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            windows.emplace_back(w);
        }
        host = std::make_unique<FakeHost>();
        host->window.move(20, 20);
        panel = host->MakePanel();
        host->window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window));
        QTest::qWait(100);
    }
    void TearDown() override
    {
        // The panel was made with the host window as its parent, so it is deleted before the host,
        // which would otherwise leave this pointer dangling.
        delete panel;
        host.reset();
        windows.clear();
    }
    ScopedDataDirectory settings;
    void StartPick()
    {
        panel->OnPick();
        // A pick is under way only once some widget holds the mouse grab.
        ASSERT_TRUE(WaitUntil([] { return QWidget::mouseGrabber() != nullptr; }));
    }
    std::vector<std::unique_ptr<QWidget>> windows;
    std::unique_ptr<FakeHost> host;
    ColorPickPanel* panel = nullptr;
};

Color ToColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }

TEST_F(PickDisplayTest, EveryMoveUpdatesEverythingAndAClickKeepsTheColour)
{
    // Selecting slot 0 makes each pick land in that user colour cell as well, which is checked
    // below.
    panel->OnSelectSlot(0);
    StartPick();
    for (const Swatch& s : kWindows) {
        const QPoint c = s.rect.center();
        Xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
        const Color want = ToColor(s.color);
        // Pointer moves arrive asynchronously, so the colour is polled. Once it has arrived, every
        // other view must already agree with it.
        EXPECT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == want; }))
            << s.color.name().toStdString();
        EXPECT_EQ(host->hex.text().toStdString(), FormatHexText(want));
        EXPECT_EQ(host->code.text().toStdString(), FormatCodeText(want, CodeStyleRgb));
        // Edit 2 holds the blue channel.
        EXPECT_EQ(panel->Edit(2)->Value(), s.color.blue());
        EXPECT_EQ(panel->Slot(0).GetColor(), want);
        EXPECT_EQ(panel->CoordinatesLabel()->text(), CoordinatesText(c.x(), c.y()));
    }
    PickTarget* target = panel->PickWindow();
    Xdotool({"click", "1"});
    // A left click hides the pick window but leaves the panel in picking mode. The move after it
    // changes nothing, so the colour stays the blue of the last window.
    EXPECT_TRUE(WaitUntil([&] { return !target->isVisible(); }));
    Xdotool({"mousemove", "310", "310"});
    QTest::qWait(100);
    EXPECT_EQ(panel->Well()->GetColor(), ToColor(kWindows[2].color));
    EXPECT_TRUE(panel->IsPicking());

    StartPick();
    // The second pick reuses the same PickTarget.
    EXPECT_EQ(panel->PickWindow(), target);  // created once, shown again
    Xdotool({"mousemove", "320", "320"});
    EXPECT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == ToColor(kWindows[0].color); }));
    // Unlike a click, Escape also ends picking mode.
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !target->isVisible(); }));
    EXPECT_FALSE(panel->IsPicking());
}

TEST_F(PickDisplayTest, ContextMenuContinuesOrStops)
{
    StartPick();
    Xdotool({"mousemove", "560", "360"});
    ASSERT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == ToColor(kWindows[1].color); }));
    // Continue Pick comes first so the pick is still live for the second round, which chooses Stop
    // Pick.
    for (int item : {1, 0}) {  // Continue Pick, then Stop Pick
        Xdotool({"click", "3"});
        ASSERT_TRUE(WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The design's two items, then the sample sizes, the kept one checked.
        ASSERT_EQ(menu->actions().size(), 9);
        EXPECT_EQ(menu->actions()[0]->text(), "Stop Pick");
        EXPECT_EQ(menu->actions()[1]->text(), "Continue Pick");
        EXPECT_TRUE(menu->actions()[2]->isSeparator());
        EXPECT_EQ(menu->actions()[3]->text(), "1 x 1 Pixel");
        EXPECT_TRUE(menu->actions()[3]->isChecked());
        EXPECT_EQ(menu->actions()[8]->text(), "11 x 11 Average");
        // Targets the centre of the chosen item's geometry, in global coordinates, as a user's
        // click would.
        const QPoint at = menu->mapToGlobal(menu->actionGeometry(menu->actions()[item]).center());
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        // The right click picked nothing.
        EXPECT_EQ(panel->Well()->GetColor(), ToColor(kWindows[1].color));
    }
    // Only Stop Pick hides the pick window and ends picking.
    EXPECT_TRUE(WaitUntil([&] { return !panel->PickWindow()->isVisible(); }));
    EXPECT_FALSE(panel->IsPicking());
}

TEST_F(PickDisplayTest, ContinuePickKeepsPicking)
{
    StartPick();
    Xdotool({"click", "3"});
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(menu->actions()[1]).center());
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(panel->PickWindow()->isVisible());
    // After Continue Pick the pick window takes the grab back from the closed menu, so moves are
    // read again.
    ASSERT_TRUE(WaitUntil([&] { return QWidget::mouseGrabber() == panel->PickWindow(); }));
    Xdotool({"mousemove", "760", "360"});
    EXPECT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == ToColor(kWindows[2].color); }));
    Xdotool({"click", "1"});
    EXPECT_TRUE(WaitUntil([&] { return !panel->PickWindow()->isVisible(); }));
}

TEST_F(PickDisplayTest, TheApplicationCanEndDuringAPick)
{
    // Ending the program (the main window's loop, the session) closes every
    // window; the pick window must not veto that and keep the program alive.
    StartPick();
    // If quitting is blocked, the watchdog leaves the loop with 1 after three seconds and records
    // the veto.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool vetoed = false;
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [&vetoed] {
        vetoed = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(3000);
    // Queued with delay 0, so quit runs only once exec has started its loop.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(vetoed);
    // Ending the loop also hid the pick window and released the grab.
    EXPECT_FALSE(panel->PickWindow()->isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace

// The keys alone: arrows move the point and the pointer a device pixel (ten
// with Shift), everything follows as for a mouse move, Return picks.
TEST_F(PickDisplayTest, ArrowKeysMoveThePointAndReturnPicksIt)
{
    // The pointer is placed before the pick starts, so the pick begins at a known point.
    Xdotool({"mousemove", "415", "360"});
    StartPick();
    PickTarget* target = panel->PickWindow();
    ASSERT_TRUE(WaitUntil([&] { return target->PickPoint() == QPoint(415, 360); }));
    const struct Step {
        const char* key;
        QPoint to;
    } steps[] = {{"Right", {416, 360}},
                 {"Left", {415, 360}},
                 {"shift+Right", {425, 360}},
                 {"Down", {425, 361}},
                 {"shift+Up", {425, 351}}};
    // A plain arrow moves one device pixel and Shift moves ten: 415 to 416, back to 415, on to
    // 425, then down to 361 and up ten to 351.
    for (const Step& step : steps) {
        Xdotool({"key", step.key});
        EXPECT_TRUE(WaitUntil([&] { return target->PickPoint() == step.to; })) << step.key;
        EXPECT_TRUE(WaitUntil([&] {
            return panel->CoordinatesLabel()->text() == CoordinatesText(step.to.x(), step.to.y());
        })) << step.key;
        EXPECT_EQ(Screen().PointerPosition(), step.to) << step.key << ": the pointer goes along";
        EXPECT_EQ(panel->Magnifier()->PickPoint(), step.to) << step.key;
    }
    // 425 lies past the red window's right edge (300 + 120): the desktop's colour.
    const Color desktop = Screen().Pixel(425, 351);
    EXPECT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == desktop; }));
    // Six steps left from 425 reach 419, the red window's last column.
    for (int k = 0; k < 6; ++k)
        Xdotool({"key", "Left"});
    EXPECT_TRUE(WaitUntil([&] { return panel->Well()->GetColor() == ToColor(kWindows[0].color); }));
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return !target->isVisible(); }));
    // Return picked the point the arrows left behind, not some later pointer position.
    EXPECT_EQ(target->PickPoint(), QPoint(419, 351));
    Xdotool({"mousemove", "560", "360"});
    QTest::qWait(100);
    EXPECT_EQ(panel->Well()->GetColor(), ToColor(kWindows[0].color))
        << "Return picked; the moves after it do not count";

    StartPick();
    // After the earlier mousemove the pointer stands at 560,360, inside the green window.
    Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return !target->isVisible(); }))
        << "Space picks too, where the pointer stands";
    EXPECT_EQ(panel->Well()->GetColor(), ToColor(kWindows[1].color));
}
