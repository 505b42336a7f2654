/*
 * Builds Qt menus from MenuEntry lists. BuildMenuLevels walks the entries and hands each one, with
 * its level, to AddItem, which makes a QAction holding the id, enabled and checked state from the
 * MenuState callbacks, radio grouping and a bold default. TrackPopupMenu shows such a menu modally
 * and answers the chosen id, or 0 when nothing was chosen.
 */
#include "platform/PopupMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <vector>

namespace {

// Adjacent radio items of one level form one group.
QActionGroup* RadioGroupBefore(QWidget* level)
{
    // A radio item joins the group of the action just before it, so any action without a group,
    // such as a separator or a plain item, starts a new group.
    const QList<QAction*> actions = level->actions();
    return actions.isEmpty() ? nullptr : actions.constLast()->actionGroup();
}

void AddItem(QWidget* level, const MenuEntry& entry, const MenuState& state)
{
    QActionGroup* radioGroup = entry.check == MenuCheck::Radio ? RadioGroupBefore(level) : nullptr;
    auto* action = new QAction(QString::fromUtf8(entry.text), level);
    action->setData(entry.id);
    if (state.enabled)
        action->setEnabled(state.enabled(entry.id));
    if (entry.check != MenuCheck::None) {
        action->setCheckable(true);
        // Without a checked callback, checkable items start unchecked.
        action->setChecked(state.checked && state.checked(entry.id));
    }
    if (entry.check == MenuCheck::Radio) {
        if (!radioGroup)
            radioGroup = new QActionGroup(level);
        radioGroup->addAction(action);
    }
    // Id 0 is never shown as the default.
    if (entry.id != 0 && entry.id == state.defaultId) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    }
    level->addAction(action);
}

}  // namespace

QWidget* AddSubmenu(QWidget* level, const char* title)
{
    const QString text = QString::fromUtf8(title);
    QMenu* menu = nullptr;
    // Any level that is not a menu bar is taken to be a QMenu.
    if (auto* bar = qobject_cast<QMenuBar*>(level))
        menu = bar->addMenu(text);
    else
        menu = static_cast<QMenu*>(level)->addMenu(text);
    menu->setToolTipsVisible(true);
    return menu;
}

void AddSeparator(QWidget* level)
{
    // Separators are added only to menus; on a menu bar the call does nothing.
    if (auto* menu = qobject_cast<QMenu*>(level))
        menu->addSeparator();
}

QMenuBar* NewMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    // A non-native bar stays inside the window.
    bar->setNativeMenuBar(false);
    return bar;
}

void AddMenuItems(QWidget* root, std::span<const MenuEntry> entries, const MenuState& state)
{
    BuildMenuLevels(root, entries, [&state](QWidget* level, const MenuEntry& entry) {
        AddItem(level, entry, state);
    });
}

QMenu* BuildPopupMenu(std::span<const MenuEntry> entries, const MenuState& state, QWidget* parent)
{
    auto* root = new QMenu(parent);
    AddMenuItems(root, entries, state);
    return root;
}

// Reads the id AddItem stored; a null action, as from a dismissed menu, gives 0.
int MenuActionId(const QAction* action) { return action ? action->data().toInt() : 0; }

int TrackPopupMenu(std::span<const MenuEntry> entries, QPoint globalPos, const MenuState& state,
                   QWidget* parent)
{
    // The menu and its actions, parented under it, are deleted when the call returns.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(entries, state, parent));
    return MenuActionId(menu->exec(globalPos));
}
