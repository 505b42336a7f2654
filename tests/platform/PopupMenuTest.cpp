/*
 * Builds a Qt popup menu from a flat table of entries and checks what comes out, then opens it and
 * checks the id it returns. Submenu and EndSubmenu bracket the entries of a nested menu. The Radio
 * entries of the Style submenu share one exclusive action group. MenuState answers per id whether
 * an entry is checked or enabled, and names a default id shown in bold. TrackPopupMenu runs while
 * the popup is open, so the keys come from a timer that fires inside it.
 */
#include "platform/PopupMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
using K = MenuEntryKind;
constexpr MenuEntry kTable[] = {
    {K::Item, 10, "&Open\tCtrl+O"},
    {K::Separator},
    {K::Submenu, 0, "&Style"},
    {K::Item, 20, "RGB", MenuCheck::Radio},
    {K::Item, 21, "HSI", MenuCheck::Radio},
    {K::EndSubmenu},
    {K::Item, 30, "On &Top", MenuCheck::Check},
    {K::Item, 40, "E&xit"},
};

// Separators show as "-", so a whole menu compares as one list of strings.
QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}
}  // namespace

TEST(PopupMenu, BuildsTheTableWithItsState)
{
    MenuState state;
    state.checked = [](int id) { return id == 21 || id == 30; };
    state.enabled = [](int id) { return id != 40; };
    state.defaultId = 10;
    std::unique_ptr<QMenu> menu(BuildPopupMenu(kTable, state));

    // The submenu's entries and the EndSubmenu marker add nothing to the top level beyond the
    // Style item that opens them.
    EXPECT_EQ(Texts(menu.get()), (QStringList{"&Open\tCtrl+O", "-", "&Style", "On &Top", "E&xit"}));
    const QList<QAction*> top = menu->actions();
    // MenuActionId gives back the table id of an action; 10 is also the default, hence bold.
    EXPECT_EQ(MenuActionId(top[0]), 10);
    EXPECT_TRUE(top[0]->font().bold());
    EXPECT_FALSE(top[3]->font().bold());
    EXPECT_TRUE(top[3]->isCheckable());
    EXPECT_TRUE(top[3]->isChecked());
    EXPECT_FALSE(top[4]->isEnabled());

    QMenu* style = top[2]->menu();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Texts(style), (QStringList{"RGB", "HSI"}));
    const QList<QAction*> radios = style->actions();
    ASSERT_NE(radios[0]->actionGroup(), nullptr);
    EXPECT_EQ(radios[0]->actionGroup(), radios[1]->actionGroup());
    EXPECT_TRUE(radios[0]->actionGroup()->isExclusive());
    // The checked callback answers for every id, so RGB, 20, is unchecked and HSI, 21, is checked.
    EXPECT_FALSE(radios[0]->isChecked());
    EXPECT_TRUE(radios[1]->isChecked());
}

TEST(PopupMenu, TrackReturnsTheChosenIdOrZero)
{
    struct Case {
        const char* name;
        QList<int> keys;
        int chosen;
    } cases[] = {
        {"first item", {Qt::Key_Down, Qt::Key_Return}, 10},
        {"dismissed", {Qt::Key_Escape}, 0},
    };
    for (const Case& c : cases) {
        // The 50 ms delay lets the popup open first; if no popup is active when the timer fires,
        // no keys are sent.
        QTimer::singleShot(50, [&c] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            for (int key : c.keys) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(popup, &press);
            }
        });
        // Down then Return chooses the first item, id 10; Escape closes the menu and gives 0.
        EXPECT_EQ(TrackPopupMenu(kTable, QPoint(10, 10)), c.chosen) << c.name;
    }
}
