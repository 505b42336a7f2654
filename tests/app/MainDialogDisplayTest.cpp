/*
 * Exercises the main window on a live display: its start layout and placement, panel switching,
 * the actions shared by the menu bar, tray menu and toolbar, the code style and print quality
 * commands, the tray's Zoomer item and the dialog status bar. The fixture waits until the window
 * manager has framed the dialog at its set place, because pointer clicks go to screen positions.
 * Child and ClientRect find controls by their "controlId" property wherever they sit under the
 * client area. Most tests trigger QActions and read the state back, and open menus are read by
 * polling for the active popup.
 */
#include "controls/ui/DialogStatusBar.h"
#include "app/MainDialog.h"
#include "app/MainCommands.h"
#include "app/MainToolBar.h"
#include "app/PanelFactory.h"
#include "capture/ui/CapturePanel.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"
#include "color/ui/HistoryDialog.h"
#include "color/ui/ZoomerDialog.h"
#include "controls/ui/ColorCodeLabel.h"
#include "platform/DesktopServices.h"
#include "support/GlobalState.h"
#include "support/KeysSeen.h"
#include "support/OtherProcess.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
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
    // A frame taller than the dialog means decorations were added; its corner must then be 380
    // pixels in from the work area's right edge and centred upright, e.g. a work area ending at y
    // 1079 and a 330-high frame give y = (1080 - 330) / 2 = 375.
    bool Placed() const
    {
        const QRect work = GetWorkArea();
        const QRect frame = dialog.frameGeometry();
        return frame.height() > dialog.height() &&
               frame.topLeft() ==
                   QPoint(work.right() + 1 - 380, (work.bottom() + 1 - frame.height()) / 2);
    }
    // Searches every descendant of the client area, not just its direct children, and returns the
    // first with the id, or null when none has it.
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
        // mapTo the client area gives the position relative to it even when the control sits
        // inside another widget.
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
    // Control 1057 shares the bottom row's space but starts hidden.
    EXPECT_FALSE(Child(1057)->isVisible());
    const struct {
        int id;
        QRect rect;
    } layout[] = {{1068, {2, 268, 18, 20}},   {1000, {28, 268, 60, 20}},
                  {1001, {90, 268, 137, 20}}, {1057, {2, 268, 150, 20}},
                  {1054, {163, 268, 20, 20}}, {1055, {185, 268, 20, 20}},
                  {1056, {207, 268, 20, 20}}, {0xE800, {2, 3, 225, 55}}};
    // ASSERT stops at a missing id, because ClientRect would otherwise use a null widget; the id
    // 0xE800 is the toolbar, as a later cast shows.
    for (const auto& c : layout) {
        ASSERT_TRUE(Child(c.id)) << c.id;
        EXPECT_EQ(ClientRect(c.id), c.rect) << c.id;
    }
}

using C = MainCommand;

TEST_F(MainDialogTest, PanelsSwitchAndTheBottomRowFollows)
{
    dialog.Action(C::ShowCapture)->trigger();
    EXPECT_EQ(dialog.CurrentPanel(), PanelCapture);
    EXPECT_FALSE(dialog.Panel(PanelColorPick)->isVisible());
    EXPECT_FALSE(dialog.CodeLine()->CodeStyleLabel()->isVisible());
    EXPECT_FALSE(Child(1057)->isVisible());
    // A panel is null until it is first shown.
    EXPECT_FALSE(dialog.Panel(PanelFontView)) << "panels are made on first use";
    dialog.Action(C::ShowColorPick)->trigger();
    EXPECT_TRUE(dialog.CodeLine()->CodeStyleLabel()->isVisible());
}

// States are pushed to the actions as they change: nothing waits for the
// event loop to go idle.
TEST_F(MainDialogTest, MenuStatesFollowTheDialog)
{
    auto action = [this](MainCommand command) { return dialog.Action(command); };
    EXPECT_TRUE(action(C::AlwaysOnTop)->isChecked());
    action(C::AlwaysOnTop)->trigger();
    EXPECT_FALSE(action(C::AlwaysOnTop)->isChecked());
    EXPECT_FALSE(dialog.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // Print items need the font panel only to exist, while Text Dialogue also needs it shown, as
    // the checks after the switch to capture show.
    EXPECT_FALSE(action(C::PrintClearNatural)->isEnabled()) << "no font panel yet";
    EXPECT_FALSE(action(C::TextDialogue)->isEnabled());
    action(C::ShowFontView)->trigger();
    EXPECT_TRUE(action(C::PrintClearNatural)->isEnabled());
    EXPECT_TRUE(action(C::PrintClearNatural)->isChecked());
    EXPECT_TRUE(action(C::TextDialogue)->isEnabled());
    EXPECT_TRUE(action(C::TrayViewFont)->isChecked()) << "the tray shows the panel";
    action(C::ShowCapture)->trigger();
    EXPECT_FALSE(action(C::TextDialogue)->isEnabled()) << "font panel hidden";
    EXPECT_TRUE(action(C::PrintAntialiased)->isEnabled()) << "font panel exists";
    EXPECT_TRUE(action(C::TrayCapture)->isChecked());
    EXPECT_FALSE(action(C::TrayViewFont)->isChecked());
    // Choosing the checked item again keeps it checked.
    action(C::PrintClearNatural)->trigger();
    action(C::PrintClearNatural)->trigger();
    EXPECT_TRUE(action(C::PrintClearNatural)->isChecked());
    EXPECT_EQ(dialog.PrintQualityIndex(), 0);
}

// The menu bar, the tray menu and the toolbar hold the same actions.
TEST_F(MainDialogTest, OneActionServesEveryPlace)
{
    QAction* onTop = dialog.Action(C::AlwaysOnTop);
    int menus = 0;
    // associatedObjects lists every widget the action was added to; counting the QMenus among them
    // shows it sits in exactly two menus.
    for (QObject* holder : onTop->associatedObjects())
        menus += qobject_cast<QMenu*>(holder) != nullptr;
    EXPECT_EQ(menus, 2) << "File menu and tray menu";
    auto* toolbar = qobject_cast<MainToolBar*>(Child(0xE800));
    ASSERT_TRUE(toolbar);
    QToolButton* trayButton = toolbar->Button(C::MiniToTray);
    ASSERT_TRUE(trayButton);
    // The toolbar button and the action serve the same command but show different texts.
    EXPECT_EQ(trayButton->text(), QStringLiteral("Trayicon"));
    EXPECT_EQ(dialog.Action(C::MiniToTray)->text(), QStringLiteral("Mini to Tray"));
    toolbar->Button(C::ShowCapture)->click();
    EXPECT_EQ(dialog.CurrentPanel(), PanelCapture);
}

// "Colour History..." in the File menu and the tray menu is one action; it
// opens the colour panel's history window, whatever panel was shown.
TEST_F(MainDialogTest, ColourHistoryFromTheFileAndTrayMenus)
{
    QAction* history = dialog.Action(C::ColorHistory);
    EXPECT_EQ(history->text(), QStringLiteral("Colour History..."));
    int menus = 0;
    for (QObject* holder : history->associatedObjects())
        menus += qobject_cast<QMenu*>(holder) != nullptr;
    EXPECT_EQ(menus, 2) << "File menu and tray menu";
    // Starts on the capture panel, so the history command has to switch back to the colour panel
    // itself.
    dialog.ShowPanel(PanelCapture);
    history->trigger();
    EXPECT_EQ(dialog.CurrentPanel(), PanelColorPick);
    auto* panel = qobject_cast<ColorPickPanel*>(dialog.Panel(PanelColorPick));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->History(), nullptr);
    // Waits until the history window is on screen before reading its title, and closes it so it
    // does not outlast the test.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel->History()));
    EXPECT_EQ(panel->History()->windowTitle(), QStringLiteral("Colour History"));
    panel->History()->close();
}

TEST_F(MainDialogTest, MenuBarShowsTheTexts)
{
    QStringList texts;
    // Walks two levels, each top menu's items and any submenu's items; separators appear as empty
    // strings.
    for (QAction* top : dialog.MenuBar()->actions()) {
        texts << top->text();
        for (QAction* item : top->menu()->actions()) {
            texts << item->text();
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    texts << sub->text();
        }
    }
    const QStringList expected = {"File",
                                  "Mini to Tray",
                                  "Always on Top",
                                  "Startup with Windows",
                                  "",
                                  "Colour History...",
                                  "",
                                  "Exit",
                                  "Font",
                                  "Text Dialogue",
                                  "Add User Font",
                                  "",
                                  "Print Option",
                                  "Clear Natural",
                                  "Clear Type",
                                  "Antialixs",
                                  "",
                                  "Default Quantity",
                                  "Help",
                                  "About Huelet..."};
    EXPECT_EQ(texts, expected);
}

TEST_F(MainDialogTest, EnterAndEscNeverCloseIt)
{
    dialog.activateWindow();
    // The keys must reach this window, or the test would prove nothing.
    ASSERT_TRUE(WaitUntil([this] { return dialog.isActiveWindow(); }));
    KeysSeen keys(dialog);
    for (const char* key : {"Return", "Escape", "KP_Enter"}) {
        const int before = keys.Count();
        Xdotool({"key", key});
        EXPECT_EQ(keys.Count(), before + 1) << key << " reached the window";
        EXPECT_TRUE(dialog.isVisible()) << key;
        // A result of 0 means no accept or reject ended the dialog.
        EXPECT_EQ(dialog.result(), 0) << key;
    }
}

TEST_F(MainDialogTest, CodeStyleCommandsRestyleTheLabel)
{
    // 18, 52 and 86 are 0x12, 0x34 and 0x56, so the C style reads " 0x123456".
    dialog.CodeLine()->CodeStyleLabel()->FormatColor(MakeColor(18, 52, 86));
    dialog.StyleAction(CodeStyleC)->trigger();
    EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText(), QStringLiteral(" 0x123456"));
    EXPECT_EQ(dialog.CurrentCodeStyle(), CodeStyleC);
    EXPECT_TRUE(dialog.StyleAction(CodeStyleC)->isChecked());
    dialog.StyleAction(CodeStyleRgb)->trigger();
    // Style actions are exclusive: choosing RGB unchecks C.
    EXPECT_FALSE(dialog.StyleAction(CodeStyleC)->isChecked());
    EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText(), QStringLiteral("RGB (18,52,86)"));
}

// The CSS styles from the "More Styles" submenu show their codes in the
// label; the design's items still bring the design's texts back.
TEST_F(MainDialogTest, MoreStylesShowTheCssCodes)
{
    dialog.CodeLine()->CodeStyleLabel()->FormatColor(MakeColor(18, 52, 86));
    // The same colour in each style; the last case checks that the design's RGB item still works
    // after the CSS ones.
    const struct {
        CodeStyle style;
        const char* text;
    } cases[] = {{CodeStyleOklch, "oklch(0.3192 0.0725 251.17)"},
                 {CodeStyleCss, "rgb(18 52 86)"},
                 {CodeStyleLab, "lab(20.68 -2.28 -24.59)"},
                 {CodeStyleHsl, "hsl(210.0 65.4% 20.4%)"},
                 {CodeStyleRgb, "RGB (18,52,86)"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(dialog.StyleAction(c.style)) << c.style;
        dialog.StyleAction(c.style)->trigger();
        EXPECT_EQ(dialog.CodeLine()->CodeStyleLabel()->CodeText().toStdString(), c.text);
        EXPECT_EQ(dialog.CurrentCodeStyle(), c.style);
    }
}

// The Convert button's menu: the design's five with their separator, then
// "More Styles" with the seven, the chosen one checked.
TEST_F(MainDialogTest, ConvertMenuEndsWithMoreStyles)
{
    // OKLab is chosen first so its submenu item shows as checked.
    dialog.StyleAction(CodeStyleOklab)->trigger();
    QStringList seen;
    QTimer poll;
    // Every 20 ms, once a popup is open, records its items ("-" for separators, "> " before
    // submenu items, " *" after a checked one), then closes the menu so the emit below can return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            seen << (item->isSeparator() ? QStringLiteral("-") : item->text());
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    seen << QStringLiteral("> ") + sub->text() +
                                (sub->isChecked() ? QStringLiteral(" *") : QString());
        }
        poll.stop();
        menu->close();
    });
    poll.start(20);
    emit dialog.CodeLine()->convertClicked();
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "RGB|C/C++|Delphi|-|HSI|CMY|-|More Styles|> CSS RGB|> HSL|> HWB|> Lab|> LCH|> OKLab "
              "*|> OKLCH");
}

// Print Option's items set the font panel's quality index and leave the
// code style alone.
TEST_F(MainDialogTest, PrintOptionItemsSetTheQualityIndex)
{
    // The font panel comes first, since the print items are disabled without it.
    dialog.Action(C::ShowFontView)->trigger();
    const struct {
        MainCommand command;
        int index;
    } cases[] = {{C::PrintClearType, 1},
                 {C::PrintDefault, 3},
                 {C::PrintClearNatural, 0},
                 {C::PrintAntialiased, 2}};
    for (const auto& c : cases) {
        dialog.Action(c.command)->trigger();
        EXPECT_EQ(dialog.PrintQualityIndex(), c.index);
        // After each choice, exactly one print quality command is checked, the chosen one.
        for (MainCommand other : kPrintQualityCommands)
            EXPECT_EQ(dialog.Action(other)->isChecked(), other == c.command) << c.index;
    }
    // The print items leave the code style at its RGB start.
    EXPECT_EQ(dialog.CurrentCodeStyle(), CodeStyleRgb);
}

// Each row of the panel table: its command and its tray item bring the same
// panel up, alone.
TEST_F(MainDialogTest, EachPanelComesUpByItsCommandAndItsTrayItem)
{
    // Both a row's main command and its tray command must show that row's panel alone; panels not
    // made yet return null and are skipped.
    for (const PanelRow& row : kPanels)
        for (MainCommand command : {row.command, row.trayCommand}) {
            const int n = static_cast<int>(command);
            dialog.Action(command)->trigger();
            EXPECT_EQ(dialog.CurrentPanel(), row.bit) << n;
            for (const PanelRow& other : kPanels) {
                if (QWidget* panel = dialog.Panel(other.bit)) {
                    EXPECT_EQ(panel->isVisible(), other.bit == row.bit) << n << " " << other.bit;
                }
            }
        }
}

// The tray menu's Zoomer item as the menu shows it: text and check. A
// window the window manager focuses late closes the menu before it was
// read; it is opened again then (a few times at most).
std::pair<QString, bool> TrayZoomerItem(MainDialog& dialog)
{
    // Starts as "(no menu)", so a menu that never appeared shows up in the failure.
    std::pair<QString, bool> seen{"(no menu)", false};
    bool read = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Looks one level into submenus for the TrayZoomer action and records its text and check.
        for (QAction* item : menu->actions())
            if (item->menu())
                for (QAction* sub : item->menu()->actions())
                    if (sub == dialog.Action(MainCommand::TrayZoomer))
                        seen = {sub->text(), sub->isChecked()};
        // read is set even when the action was not found, which stops the retries.
        read = true;
        poll.stop();
        menu->close();
    });
    // Up to five tries; each starts the poll and emits the tray's right-click, and if the menu
    // closed before the poll read it, read stays false and the menu is opened again.
    for (int opened = 0; !read && opened < 5; ++opened) {
        poll.start(20);
        emit dialog.Tray().rightClicked();
        poll.stop();
    }
    return seen;
}

TEST_F(MainDialogTest, TrayZoomerItemSaysExitZoomerWhileTheZoomerIsOpen)
{
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Zoomer"), false));
    // The tray item goes through the capture panel's Zoomer button, making the panel first.
    dialog.Action(C::TrayZoomer)->trigger();
    ASSERT_TRUE(dialog.Panel(PanelCapture));
    ASSERT_TRUE(dialog.Zoomer().IsOpen());
    ASSERT_TRUE(dialog.Zoomer().Window());
    EXPECT_EQ(dialog.Zoomer().Window()->parentWidget(), dialog.Panel(PanelCapture));
    EXPECT_TRUE(dialog.Zoomer().Window()->isVisible());
    // The window manager focuses the new window a moment later, and that
    // focus closes a popup opened before it: the menu waits for it.
    QWidget* zoomer = dialog.Zoomer().Window();
    // The wait's result is ignored; it only gives the window manager up to a second to focus the
    // Zoomer window.
    WaitUntil([zoomer] { return zoomer->isActiveWindow(); }, 1000);
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Exit Zoomer"), true));
    dialog.Action(C::TrayZoomer)->trigger();
    // Closing also clears the window, so both IsOpen and Window must go false and null.
    EXPECT_TRUE(
        WaitUntil([this] { return !dialog.Zoomer().IsOpen() && !dialog.Zoomer().Window(); }));
    WaitUntil([this] { return dialog.isActiveWindow(); }, 1000);
    EXPECT_EQ(TrayZoomerItem(dialog), std::make_pair(QString("Zoomer"), false));

    // The button itself: a click opens, the next closes.
    dialog.Action(C::ShowCapture)->trigger();
    QWidget* button = Child(CapturePanel::ID_ZOOMER);
    ASSERT_TRUE(button);
    for (bool open : {true, false}) {
        // (26, 26) inside the button is mapped to screen coordinates for xdotool; the first click
        // must open the Zoomer and the second close it.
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
    // The bar is 20 pixels high across the full width at the bottom: at (0, 280) for a 300 by 300
    // parent, and at (0, 230) after resizing to 400 by 250.
    EXPECT_EQ(bar.geometry(), QRect(0, 280, 300, 20));
    parent.resize(400, 250);
    // The resize reaches the bar through events, hence the wait before the check.
    WaitUntil([&] { return bar.geometry() == QRect(0, 230, 400, 20); });
    EXPECT_EQ(bar.geometry(), QRect(0, 230, 400, 20));
    // With ids 0 and 102, the panes read "Ready" and "Image: "; selecting menu id 103 puts its
    // text in pane 0, and id 1 brings "Ready" back.
    bar.SetIndicators({0, 102});
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Ready"));
    EXPECT_EQ(bar.PaneText(1), QStringLiteral("Image: "));
    bar.OnMenuSelect(103);
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Size :"));
    bar.OnMenuSelect(1);
    EXPECT_EQ(bar.PaneText(0), QStringLiteral("Ready"));
}

}  // namespace
