/*
 * Checks ImageButton and ColorCodeLabel under real pointer input that xdotool sends from another
 * process, and reads the clipboard back through xclip. SetUp places a frameless window at screen
 * 200,200 and waits until it is exposed and really there. It then parks the pointer far outside,
 * so each test starts with the button unhovered. Tests move with At, which turns window offsets
 * into screen points, and check with EXPECT_SOON because the other process's input arrives late.
 * TearDown releases button 1, so a test that stops mid-press leaves nothing held.
 */
#include "controls/ui/ColorCodeLabel.h"
#include "controls/ui/ImageButton.h"
#include "support/OtherProcess.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window at a fixed place with one image button and one label in it.
class ControlsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(200, 200, 200, 100);
        button = new ImageButton(&window);
        // A 54 by 20 strip cut into 18 by 20 images gives three frames; the tests expect index 0
        // at rest, 1 when hovered and 2 when pressed.
        QImage strip(54, 20, QImage::Format_RGB32);
        strip.fill(Qt::darkGray);
        ASSERT_TRUE(button->SetImageStrip(strip, QSize(18, 20), 0x0000FFFF));
        button->setGeometry(10, 10, 18, 20);
        label = new ColorCodeLabel(QStringLiteral("#FFFFFF"), &window);
        label->setGeometry(50, 10, 120, 20);
        QObject::connect(button, &ImageButton::clicked, [this] { ++clicks; });
        QObject::connect(button, &ImageButton::hovered, [this] { ++hovers; });
        QObject::connect(button, &ImageButton::left, [this] { ++leaves; });
        window.show();
        // Input sent before the window is really on the screen at its place
        // goes to whatever was there; wait for that, not for a guessed time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Exposure alone does not prove the window sits where it was put, and At assumes its top
        // left is exactly 200,200.
        ASSERT_TRUE(WaitUntil([this] { return window.geometry().topLeft() == QPoint(200, 200); }));
        ASSERT_TRUE(ServeXEventsSoFar());
        // The window covers 200..399 by 200..299, so 600,600 lies outside it and the first move
        // onto the button counts as entering.
        Xdotool({"mousemove", "600", "600"});
    }
    void TearDown() override { Xdotool({"mouseup", "1"}); }

    // At(15, 20) gives "mousemove 215 220", inside the button, which spans 10..27 by 10..29 of the
    // window.
    QStringList At(int x, int y) const
    {
        return {"mousemove", QString::number(200 + x), QString::number(200 + y)};
    }

    QWidget window;
    ImageButton* button = nullptr;
    ColorCodeLabel* label = nullptr;
    int clicks = 0;
    int hovers = 0;
    int leaves = 0;
};

TEST_F(ControlsWindow, ClickOnTheButtonGivesOneCommand)
{
    Xdotool(At(15, 20));
    EXPECT_SOON(hovers == 1);
    EXPECT_SOON(button->ImageIndex() == 1);
    Xdotool({"mousedown", "1"});
    EXPECT_SOON(button->ImageIndex() == 2);
    Xdotool({"mouseup", "1"});
    EXPECT_SOON(clicks == 1);
    Xdotool({"mousemove", "600", "600"});
    EXPECT_SOON(leaves == 1);
    EXPECT_SOON(button->ImageIndex() == 0);
}

TEST_F(ControlsWindow, ReleaseAwayFromTheButtonGivesNoCommand)
{
    Xdotool(At(15, 20));
    Xdotool({"mousedown", "1"});
    // Window point 100,80 is inside the window but off the button, so the drag leaves the button
    // with button 1 still down.
    Xdotool(At(100, 80));
    EXPECT_SOON(!button->IsHovered());
    Xdotool({"mouseup", "1"});
    // A plain check rather than EXPECT_SOON: there is nothing to wait for, and the 80 ms that
    // Xdotool serves afterwards lets a wrong click arrive first.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsWindow, DoubleClickDrawsPressedAndEachReleaseGivesOneCommand)
{
    Xdotool(At(15, 20));
    // A full click followed at once by another press on the same spot makes a double click; that
    // second press must still draw the pressed image, and its release must give a second command.
    Xdotool({"click", "1"});
    EXPECT_SOON(clicks == 1);
    // The second press of a double click.
    Xdotool({"mousedown", "1"});
    EXPECT_SOON(button->ImageIndex() == 2);
    Xdotool({"mouseup", "1"});
    EXPECT_SOON(clicks == 2);
}

TEST_F(ControlsWindow, LabelClickPutsExactlyItsTextOnTheClipboard)
{
    // The empty text and the leading blanks check that the clipboard gets the label's text
    // unchanged, with nothing trimmed or added.
    for (const char* text : {" 0x123456", "#12AB56", " $00FF00", ""}) {
        label->SetCodeText(QString::fromLatin1(text));
        // Window point 60,20 lies inside the label, which spans 50..169 by 10..29.
        Xdotool(At(60, 20));
        Xdotool({"click", "1"});
        EXPECT_EQ(ClipboardFromOtherProcess(), QByteArray(text)) << '"' << text << '"';
    }
}

}  // namespace
