#include "controls/ui/DialogStatusBar.h"
#include "app/MainDialog.h"
#include "app/MainMenus.h"
#include "app/MainToolBar.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/ColorCodeLabel.h"
#include "platform/DesktopServices.h"
#include "support/GlobalState.h"
#include "support/OtherProcess.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class MainDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(WaitUntil([this] { return dialog.isVisible(); }));
        // Clicks at the dialog's controls need it where it goes once the
        // window manager framed it: at the work area's right, centred upright.
        ASSERT_TRUE(WaitUntil([this] { return Placed(); }));
    }
    bool Placed() const
    {
        const QRect work = GetWorkArea();
        const QRect frame = dialog.frameGeometry();
        return frame.height() > dialog.height() &&
               frame.topLeft() == QPoint(work.right() + 1 - 380, (work.bottom() + 1 - frame.height()) / 2);
    }
    QWidget* Child(int controlId) const
    {
        for (QWidget* w : dialog.ClientArea()->findChildren<QWidget*>())
            if (w->property("controlId").toInt() == controlId)
                return w;
        return nullptr;
    }
    // Where a control lies in the client area, whatever holds it.
    QRect ClientRect(int controlId) const
    {
        QWidget* w = Child(controlId);
        return QRect(w->mapTo(dialog.ClientArea(), QPoint(0, 0)), w->size());
    }
    MainDialog dialog;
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
    EXPECT_TRUE(dialog.CodeLine()->CodeStyleLabel()->isVisible());
    EXPECT_FALSE(Child(1057)->isVisible());
    const struct {
        int id;
        QRect rect;
    } layout[] = {{1068, {2, 268, 18, 20}}, {1000, {28, 268, 60, 20}}, {1001, {90, 268, 137, 20}},
                  {1057, {2, 268, 150, 20}}, {1054, {163, 268, 20, 20}}, {1055, {185, 268, 20, 20}},
                  {1056, {207, 268, 20, 20}}, {0xE800, {2, 3, 225, 55}}};
    for (const auto& c : layout) {
        ASSERT_TRUE(Child(c.id)) << c.id;
        EXPECT_EQ(ClientRect(c.id), c.rect) << c.id;
    }
}

TEST_F(MainDialogTest, PanelsSwitchAndTheBottomRowFollows)
{
    dialog.SendCommand(ID_CAPTURE);
    EXPECT_EQ(dialog.CurrentPanel(), PanelCapture);
    EXPECT_FALSE(dialog.Panel(PanelColorPick)->isVisible());
    EXPECT_FALSE(dialog.CodeLine()->CodeStyleLabel()->isVisible());
    EXPECT_FALSE(Child(1057)->isVisible());
    EXPECT_FALSE(dialog.Panel(PanelFontView)) << "panels are made on first use";
    dialog.SendCommand(ID_COLORPICK);
    EXPECT_TRUE(dialog.CodeLine()->CodeStyleLabel()->isVisible());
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
    WaitUntil([this] { return dialog.isActiveWindow(); });
    for (const char* key : {"Return", "Escape", "KP_Enter"}) {
        Xdotool({"key", key});
        EXPECT_TRUE(dialog.isVisible()) << key;
        EXPECT_EQ(dialog.result(), 0) << key;
    }
}

TEST_F(MainDialogTest, CodeStyleCommandsRestyleTheLabel)
{
    dialog.CodeLine()->CodeStyleLabel()->FormatColor(MakeColor(18, 52, 86));
    dialog.SendCommand(32776);
    EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText(), QStringLiteral(" 0x123456"));
    EXPECT_EQ(dialog.CodeStyleCommand(), 32776u);
    dialog.SendCommand(ID_STYLE_RGB);
    EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText(), QStringLiteral("RGB (18,52,86)"));
}

// The CSS styles from the "More Styles" submenu show their codes in the
// label; the design's items still bring the design's texts back.
TEST_F(MainDialogTest, MoreStylesShowTheCssCodes)
{
    dialog.CodeLine()->CodeStyleLabel()->FormatColor(MakeColor(18, 52, 86));
    const struct {
        int id;
        const char* text;
    } cases[] = {{32836, "oklch(0.3192 0.0725 251.17)"}, {32830, "rgb(18 52 86)"},
                 {32833, "lab(20.68 -2.28 -24.59)"},     {32831, "hsl(210.0 65.4% 20.4%)"},
                 {ID_STYLE_RGB, "RGB (18,52,86)"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(dialog.SendCommand(c.id)) << c.id;
        EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText().toStdString(), c.text);
        EXPECT_EQ(dialog.CodeStyleCommand(), static_cast<unsigned>(c.id));
    }
}

// The Convert button's menu: the design's five with their separator, then
// "More Styles" with the seven, the chosen one checked.
TEST_F(MainDialogTest, ConvertMenuEndsWithMoreStyles)
{
    dialog.SendCommand(32835);
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            seen << (item->isSeparator() ? QStringLiteral("-") : item->text());
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    seen << QStringLiteral("> ") + sub->text() + (sub->isChecked() ? QStringLiteral(" *") : QString());
        }
        poll.stop();
        menu->close();
    });
    poll.start(20);
    dialog.SendCommand(ColorCodeLine::ID_CONVERT);
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "RGB|C/C++|Delphi|-|HSI|CMY|-|More Styles|> CSS RGB|> HSL|> HWB|> Lab|> LCH|> OKLab *|> OKLCH");
}

// The style commands lie around the Font menu's ids; each style has a command
// of its own, so the Font menu's commands still reach their handlers.
TEST_F(MainDialogTest, FontMenuCommandsAreNotTakenByTheCodeStyles)
{
    for (int id : {ID_PRINT_CLEAR_TYPE, ID_PRINT_DEFAULT, ID_PRINT_CLEAR_NATURAL}) {
        EXPECT_TRUE(dialog.SendCommand(id)) << id;
        EXPECT_EQ(dialog.PrintQualityCommand(), static_cast<unsigned>(id));
    }
    EXPECT_EQ(dialog.CodeStyleCommand(), static_cast<unsigned>(ID_STYLE_RGB));
}

// Each row of the panel table: its command and its tray item bring the same
// panel up, alone.
TEST_F(MainDialogTest, EachPanelComesUpByItsCommandAndItsTrayItem)
{
    for (const PanelRow& row : kPanels)
        for (int command : {row.command, row.trayCommand}) {
            EXPECT_TRUE(dialog.SendCommand(command)) << command;
            EXPECT_EQ(dialog.CurrentPanel(), row.bit) << command;
            for (const PanelRow& other : kPanels) {
                if (QWidget* panel = dialog.Panel(other.bit)) {
                    EXPECT_EQ(panel->isVisible(), other.bit == row.bit) << command << " " << other.command;
                }
            }
        }
}

// The tray menu's Zoomer item as the menu shows it: text and check.
std::pair<QString, bool> TrayZoomerItem(MainDialog& dialog)
{
    std::pair<QString, bool> seen{"(no menu)", false};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    if (sub->data().toInt() == ID_TRAY_ZOOMER)
                        seen = {sub->text(), sub->isChecked()};
        poll.stop();
        menu->close();
    });
    poll.start(20);
    emit dialog.Tray().rightClicked();
    return seen;
}

TEST_F(MainDialogTest, TrayZoomerItemSaysExitZoomerWhileTheZoomerIsOpen)
{
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Zoomer"), false));
    // The tray item goes through the capture panel's Zoomer button, making the panel first.
    dialog.SendCommand(ID_TRAY_ZOOMER);
    ASSERT_TRUE(dialog.Panel(PanelCapture));
    ASSERT_TRUE(dialog.Zoomer().IsOpen());
    ASSERT_TRUE(dialog.Zoomer().Window());
    EXPECT_EQ(dialog.Zoomer().Window()->parentWidget(), dialog.Panel(PanelCapture));
    EXPECT_TRUE(dialog.Zoomer().Window()->isVisible());
    // The window manager focuses the new window a moment later, and that
    // focus closes a popup opened before it: the menu waits for it.
    QWidget* zoomer = dialog.Zoomer().Window();
    WaitUntil([zoomer] { return zoomer->isActiveWindow(); }, 1000);
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Exit Zoomer"), true));
    dialog.SendCommand(ID_TRAY_ZOOMER);
    EXPECT_TRUE(WaitUntil([this] { return !dialog.Zoomer().IsOpen() && !dialog.Zoomer().Window(); }));
    WaitUntil([this] { return dialog.isActiveWindow(); }, 1000);
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Zoomer"), false));

    // The button itself: a click opens, the next closes.
    dialog.SendCommand(ID_CAPTURE);
    QWidget* button = Child(CapturePanel::ID_ZOOMER);
    ASSERT_TRUE(button);
    for (bool open : {true, false}) {
        Xdotool({"mousemove", QString::number(button->mapToGlobal(QPoint(26, 26)).x()),
                 QString::number(button->mapToGlobal(QPoint(26, 26)).y()), "click", "1"});
        EXPECT_TRUE(WaitUntil([this, open] { return dialog.Zoomer().IsOpen() == open; })) << open;
    }
}

TEST(DialogStatusBar, KeepsToTheBottomOfItsDialog)
{
    QWidget parent;
    parent.resize(300, 300);
    parent.show();
    DialogStatusBar bar(&parent);
    EXPECT_EQ(bar.geometry(), QRect(0, 280, 300, 20));
    parent.resize(400, 250);
    WaitUntil([&] { return bar.geometry() == QRect(0, 230, 400, 20); });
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
