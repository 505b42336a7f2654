// The main window with the keyboard alone, keys from xdotool: Tab and
// Shift+Tab go through every control in reading order, the focus mark round
// each; Space or Return gives the focused control's command.
#include "app/MainDialog.h"
#include "app/MainCommands.h"
#include "app/MainToolBar.h"
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"
#include "color/ui/ColorWell.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/UserColorCell.h"
#include "controls/ui/ColorCodeLabel.h"
#include "controls/ui/FocusMark.h"
#include "controls/ui/ImageButton.h"
#include "controls/ui/NumericEdit.h"
#include "platform/WindowSystem.h"
#include "support/GlobalState.h"
#include "support/OtherProcess.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Names a widget for failure messages: its accessible name, else a button's text, else its class
// name, and "nothing" for null.
QString Describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w);
        button && !button->text().isEmpty())
        return button->text();
    return QString::fromLatin1(w->metaObject()->className());
}

class KeyboardTest : public testing::Test {
protected:
    // The window must be active before any xdotool key is sent, or the keys would go to whichever
    // window holds the focus.
    void SetUp() override
    {
        dialog.show();
        Windowing().Activate(dialog);
        ASSERT_TRUE(WaitUntil([this] { return dialog.isActiveWindow(); }));
        // The colour panel is shown at start, and its controls make up most of the reading order.
        panel = qobject_cast<ColorPickPanel*>(dialog.Panel(PanelColorPick));
        ASSERT_TRUE(panel);
    }
    // Returns the first descendant whose accessible name matches exactly, or null; a null entry in
    // ReadingOrder is caught by the first test's asserts.
    QWidget* Named(const QString& name) const
    {
        for (QWidget* w : dialog.findChildren<QWidget*>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    }
    // Every control in reading order, from the toolbar to the code line.
    std::vector<QWidget*> ReadingOrder() const
    {
        // Toolbar buttons first, then the well, each of the three edits followed by its swatch,
        // the pick and zoom buttons, the ten cells and the code line's three controls:
        // 4+1+6+3+10+3 = 27 widgets.
        auto* toolBar = dialog.findChild<MainToolBar*>();
        std::vector<QWidget*> order;
        for (MainCommand command : {MainCommand::ShowColorPick, MainCommand::ShowCapture,
                                    MainCommand::ShowFontView, MainCommand::MiniToTray})
            order.push_back(toolBar->Button(command));
        order.push_back(panel->Well());
        const char* swatches[] = {"Swatch Adobe", "Swatch Web", "Swatch Mac"};
        for (int c = 0; c < 3; ++c) {
            order.push_back(panel->Edit(c));
            order.push_back(Named(QLatin1String(swatches[c])));
        }
        order.push_back(panel->PickButton());
        order.push_back(Named(QStringLiteral("Zoom in")));
        order.push_back(Named(QStringLiteral("Zoom out")));
        for (int i = 0; i < 10; ++i)
            order.push_back(panel->Cell(i));
        order.push_back(dialog.CodeLine()->ConvertButton());
        order.push_back(dialog.CodeLine()->HexLabel());
        order.push_back(dialog.CodeLine()->CodeStyleLabel());
        return order;
    }
    // Both Qt's focus and the FocusMark must reach the widget within two seconds, so a focus
    // change without its drawn mark still fails.
    bool FocusedAndMarked(QWidget* w) const
    {
        return WaitUntil(
            [w] { return QApplication::focusWidget() == w && FocusMark::MarkedWidget() == w; },
            2000);
    }
    // Tab until `w` has the focus; false when a round of the window did not reach it.
    bool TabTo(QWidget* w)
    {
        // 40 presses is more than a full round of the 27 controls, so an unreachable widget ends
        // the loop instead of tabbing forever.
        for (int k = 0; k < 40 && QApplication::focusWidget() != w; ++k)
            Xdotool({"key", "Tab"});
        return QApplication::focusWidget() == w;
    }
    // Declared before the dialog, so it is built before the dialog and destroyed after it.
    ScopedDataDirectory settings;
    MainDialog dialog;
    ColorPickPanel* panel = nullptr;
};

TEST_F(KeyboardTest, TabAndShiftTabGoThroughEveryControlInReadingOrder)
{
    const std::vector<QWidget*> order = ReadingOrder();
    for (QWidget* w : order)
        ASSERT_TRUE(w);
    // Typing goes to the red edit at start.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == panel->Edit(0); }))
        << Describe(QApplication::focusWidget()).toStdString();
    // Starting from the red edit, Tab has to wrap round the window to reach the first toolbar
    // button.
    ASSERT_TRUE(TabTo(order.front())) << "Tab never reached the toolbar";
    ASSERT_TRUE(FocusedAndMarked(order.front()));
    // Each single Tab must move exactly one step; a failure names the widget before, the one
    // reached and the one expected.
    for (std::size_t k = 1; k < order.size(); ++k) {
        Xdotool({"key", "Tab"});
        EXPECT_TRUE(FocusedAndMarked(order[k]))
            << "after " << Describe(order[k - 1]).toStdString() << " came "
            << Describe(QApplication::focusWidget()).toStdString() << ", not "
            << Describe(order[k]).toStdString();
    }
    // The test k-- > 0 checks before it decrements, so the loop runs from index 25 down to 0
    // without the unsigned index wrapping; Shift+Tab thus retraces from the last widget, where the
    // forward pass ended.
    for (std::size_t k = order.size() - 1; k-- > 0;) {
        Xdotool({"key", "shift+Tab"});
        EXPECT_TRUE(FocusedAndMarked(order[k]))
            << "Shift+Tab before " << Describe(order[k + 1]).toStdString() << " came "
            << Describe(QApplication::focusWidget()).toStdString();
    }
}

TEST_F(KeyboardTest, SpaceAndReturnDoWhatAClickDoes)
{
    // A slot: selected, and it takes the colour as a click does.
    ASSERT_TRUE(TabTo(panel->Cell(2)));
    // Space on slot 2 selects it; Return on slot 4 then moves the selection there.
    Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return panel->SelectedSlot() == 2; }));
    ASSERT_TRUE(TabTo(panel->Cell(4)));
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return panel->SelectedSlot() == 4; }));
    // A code label copies its code.
    ColorCodeLabel* code = dialog.CodeLine()->CodeStyleLabel();
    ASSERT_TRUE(TabTo(code));
    Xdotool({"key", "Return"});
    // The clipboard is read through another process, so the check sees what other programs would
    // paste.
    EXPECT_TRUE(WaitUntil([&] { return ClipboardFromOtherProcess() == code->CodeText().toUtf8(); }))
        << ClipboardFromOtherProcess().constData();
    ColorCodeLabel* hex = dialog.CodeLine()->HexLabel();
    ASSERT_TRUE(TabTo(hex));
    Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return ClipboardFromOtherProcess() == hex->CodeText().toUtf8(); }));
    // A toolbar button shows its panel; a picture button gives its command.
    auto* toolBar = dialog.findChild<MainToolBar*>();
    ASSERT_TRUE(TabTo(Named(QStringLiteral("Zoom in"))));
    Xdotool({"key", "Return"});
    // One Return on Zoom in must have changed the factor to 4 by the time the key command returns;
    // nothing waits here.
    EXPECT_EQ(panel->Magnifier()->Factor(), 4);
    ASSERT_TRUE(TabTo(toolBar->Button(MainCommand::ShowCapture)));
    // Return and Space on a toolbar button both switch the panel.
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return dialog.CurrentPanel() == PanelCapture; }));
    ASSERT_TRUE(TabTo(toolBar->Button(MainCommand::ShowColorPick)));
    Xdotool({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return dialog.CurrentPanel() == PanelColorPick; }));
}

// F10 opens the menu bar's first menu; the arrows and Return then work it.
TEST_F(KeyboardTest, F10OpensTheMenuBar)
{
    // Always on Top starts checked; choosing it through the menu twice must turn it off and then
    // on again.
    ASSERT_TRUE(dialog.IsAlwaysOnTop());
    Xdotool({"key", "F10"});
    ASSERT_TRUE(WaitUntil(
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget())->title().toStdString(),
              "File");
    // Right moves to the Font menu; Left returns to File, which holds Always on Top.
    Xdotool({"key", "Right"});
    EXPECT_TRUE(WaitUntil([] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->title() == QStringLiteral("Font");
    })) << "Right goes to the next menu";
    Xdotool({"key", "Left"});
    // Down to Always on Top, and Return.
    const auto chooseAlwaysOnTop = [] {
        // Presses Down until the highlighted item is Always on Top, at most six times, then Return
        // chooses whatever is highlighted.
        for (int k = 0; k < 6; ++k) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu && menu->activeAction() &&
                menu->activeAction()->text() == QStringLiteral("Always on Top"))
                break;
            Xdotool({"key", "Down"});
        }
        Xdotool({"key", "Return"});
    };
    chooseAlwaysOnTop();
    EXPECT_TRUE(WaitUntil([&] { return !dialog.IsAlwaysOnTop(); }));
    // Choosing an item closes the menu, so F10 has to open it again.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Xdotool({"key", "F10"});
    ASSERT_TRUE(WaitUntil(
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
    chooseAlwaysOnTop();
    EXPECT_TRUE(WaitUntil([&] { return dialog.IsAlwaysOnTop(); }));
}

}  // namespace
