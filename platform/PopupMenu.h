#pragma once
#include <QPoint>

#include <functional>
#include <span>

class QAction;
class QMenu;
class QWidget;

enum class MenuEntryKind { Item, Separator, Submenu, EndSubmenu };
// How an item shows its checked state: not at all, a check mark, or a radio
// mark (adjacent radio items of one level form one exclusive group).
enum class MenuCheck { None, Check, Radio };

// One row of a menu table. A Submenu row opens a nested level with its text;
// the rows up to the matching EndSubmenu are its items.
struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    int id = 0;
    const char* text = "";
    MenuCheck check = MenuCheck::None;
};

// The state that changes between showings, asked per item id.
struct MenuState {
    std::function<bool(int id)> checked;  // null: nothing checked
    std::function<bool(int id)> enabled;  // null: everything enabled
    int defaultId = 0;                    // shown bold; 0: none
};

// Builds the menu the table describes; each item's QAction carries its id as
// data(). The caller owns the result (or `parent` does).
QMenu* BuildPopupMenu(std::span<const MenuEntry> entries, const MenuState& state = {},
                      QWidget* parent = nullptr);
// Id stored in an action built above, 0 for none.
int MenuActionId(const QAction* action);
// Shows the menu at `globalPos` and waits; returns the chosen item's id, or 0
// when the menu was dismissed.
int TrackPopupMenu(std::span<const MenuEntry> entries, QPoint globalPos,
                   const MenuState& state = {}, QWidget* parent = nullptr);
