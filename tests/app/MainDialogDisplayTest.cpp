#include "controls/ui/DialogStatusBar.h"
#include "app/MainDialog.h"
#include "app/MainMenus.h"
#include "app/MainToolBar.h"
#include "controls/ui/ColorCodeLabel.h"
#include "controls/TestInput.h"

#include <QMenuBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class MainDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(ServeUntil([this] { return dialog.isVisible(); }));
        Serve(300);
    }
    QWidget* Child(int controlId) const
    {
        for (QWidget* w : dialog.ClientArea()->findChildren<QWidget*>())
            if (w->property("controlId").toInt() == controlId)
                return w;
        return nullptr;
    }
    CMainDialog dialog;
};

TEST_F(MainDialogTest, StartsWithTheColourPanelTopmostAndTheCodeLine)
{
    EXPECT_EQ(dialog.ClientArea()->size(), QSize(235, 290));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Huelet"));
    EXPECT_EQ(dialog.CurrentPanel(), PanelColorPick);
    ASSERT_TRUE(dialog.Panel(PanelColorPick));
    EXPECT_EQ(dialog.Panel(PanelColorPick)->geometry(), QRect(2, 65, 225, 200));
    EXPECT_TRUE(dialog.IsAlwaysOnTop());
    EXPECT_TRUE(dialog.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.CodeStyleLabel()->isVisible());
    EXPECT_FALSE(Child(1057)->isVisible());
    const struct {
        int id;
        QRect rect;
    } layout[] = {{1068, {2, 268, 18, 20}}, {1000, {28, 268, 60, 20}}, {1001, {90, 268, 137, 20}},
                  {1057, {2, 268, 150, 20}}, {1054, {163, 268, 20, 20}}, {1055, {185, 268, 20, 20}},
                  {1056, {207, 268, 20, 20}}, {0xE800, {2, 3, 225, 55}}};
    for (const auto& c : layout) {
        ASSERT_TRUE(Child(c.id)) << c.id;
        EXPECT_EQ(Child(c.id)->geometry(), c.rect) << c.id;
    }
}

TEST_F(MainDialogTest, PanelsSwitchAndTheBottomRowFollows)
{
    dialog.SendCommand(ID_CAPTURE);
    EXPECT_EQ(dialog.CurrentPanel(), PanelCapture);
    EXPECT_FALSE(dialog.Panel(PanelColorPick)->isVisible());
    EXPECT_FALSE(dialog.CodeStyleLabel()->isVisible());
    EXPECT_FALSE(Child(1057)->isVisible());
    EXPECT_FALSE(dialog.Panel(PanelFontView)) << "panels are made on first use";
    dialog.SendCommand(ID_COLORPICK);
    EXPECT_TRUE(dialog.CodeStyleLabel()->isVisible());
}

TEST_F(MainDialogTest, MenuStatesFollowTheDialog)
{
    auto state = [this](int id) { return dialog.QueryCommandUI(id, true); };
    EXPECT_TRUE(state(ID_ALWAYS_ON_TOP).checked.value_or(false));
    dialog.SendCommand(ID_ALWAYS_ON_TOP);
    EXPECT_FALSE(state(ID_ALWAYS_ON_TOP).checked.value_or(true));
    EXPECT_FALSE(dialog.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(state(ID_PRINT_CLEAR_NATURAL).enabled) << "no font panel yet";
    EXPECT_FALSE(state(ID_TEXT_DIALOGUE).enabled);
    dialog.SendCommand(ID_FONTVIEW);
    EXPECT_TRUE(state(ID_PRINT_CLEAR_NATURAL).enabled);
    EXPECT_TRUE(state(ID_PRINT_CLEAR_NATURAL).checked.value_or(false));
    EXPECT_TRUE(state(ID_TEXT_DIALOGUE).enabled);
    dialog.SendCommand(ID_CAPTURE);
    EXPECT_FALSE(state(ID_TEXT_DIALOGUE).enabled) << "font panel hidden";
    EXPECT_TRUE(state(ID_PRINT_ANTIALIASED).enabled) << "font panel exists";
    EXPECT_FALSE(state(12345).enabled) << "no handler";
}

TEST_F(MainDialogTest, MenuBarShowsTheTexts)
{
    QStringList texts;
    for (QAction* top : dialog.MenuBar()->actions()) {
        texts << top->text();
        for (QAction* item : top->menu()->actions()) {
            texts << item->text();
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    texts << sub->text();
        }
    }
    const QStringList expected = {"File", "Mini to Tray", "Always on Top", "Startup with Windows", "",
                                  "Exit", "Font", "Text Dialogue", "Add User Font", "",
                                  "Print Option", "Clear Natural", "Clear Type", "Antialixs", "",
                                  "Default Quantity", "Help", "About Huelet..."};
    EXPECT_EQ(texts, expected);
}

TEST_F(MainDialogTest, EnterAndEscNeverCloseIt)
{
    dialog.activateWindow();
    ServeUntil([this] { return dialog.isActiveWindow(); });
    for (const char* key : {"Return", "Escape", "KP_Enter"}) {
        Xdotool({"key", key});
        EXPECT_TRUE(dialog.isVisible()) << key;
        EXPECT_EQ(dialog.result(), 0) << key;
    }
}

TEST_F(MainDialogTest, CodeStyleCommandsRestyleTheLabel)
{
    dialog.CodeStyleLabel()->FormatColor(MakeColor(18, 52, 86));
    dialog.SendCommand(32776);
    EXPECT_EQ(dialog.CodeStyleLabel()->CodeText(), QStringLiteral(" 0x123456"));
    EXPECT_EQ(dialog.CodeStyleCommand(), 32776u);
    dialog.SendCommand(ID_STYLE_RGB);
    EXPECT_EQ(dialog.CodeStyleLabel()->CodeText(), QStringLiteral("RGB (18,52,86)"));
}

TEST(DialogStatusBar, KeepsToTheBottomOfItsDialog)
{
    QWidget parent;
    parent.resize(300, 300);
    parent.show();
    CDialogStatusBar bar(&parent);
    EXPECT_EQ(bar.geometry(), QRect(0, 280, 300, 20));
    parent.resize(400, 250);
    Serve(50);
    EXPECT_EQ(bar.geometry(), QRect(0, 230, 400, 20));
    bar.SetIndicators({0, 102});
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Ready"));
    EXPECT_EQ(bar.PaneText(1), QStringLiteral("Image: "));
    bar.OnMenuSelect(103);
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Size :"));
    bar.OnMenuSelect(1);
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Ready"));
}

}  // namespace
