#pragma once
#include <QPoint>

#include <functional>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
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

// A submenu of `level` (a QMenu or a QMenuBar) titled `title`, owned by it:
// the new level. Its items' tips show (an item's tip says what its text cannot).
QWidget* AddSubmenu(QWidget* level, const char* title);
// A line between the items of `level`; none on a menu bar.
void AddSeparator(QWidget* level);

// Builds the levels a menu table describes into `root` (a QMenu or a
// QMenuBar): a Submenu row opens a level of its own up to the matching
// EndSubmenu, a Separator row draws a line, and `addItem(level, row)` adds
// each Item row to the level it stands in. Rows have a `kind` and a `text`.
template <typename Row, typename AddItem>
void BuildMenuLevels(QWidget* root, std::span<const Row> rows, AddItem addItem)
{
    std::vector<QWidget*> levels{root};
    for (const Row& row : rows) {
        switch (row.kind) {
        case MenuEntryKind::Item: addItem(levels.back(), row); break;
        case MenuEntryKind::Separator: AddSeparator(levels.back()); break;
        case MenuEntryKind::Submenu: levels.push_back(AddSubmenu(levels.back(), row.text)); break;
        case MenuEntryKind::EndSubmenu:
            if (levels.size() > 1)
                levels.pop_back();
            break;
        }
    }
}

// A window's own menu bar (never the desktop's global one); empty and shown.
QMenuBar* NewMenuBar(QWidget* window);

// Adds the menu the table describes to `root` (a QMenu or a QMenuBar); each
// item's QAction carries its id as data().
void AddMenuItems(QWidget* root, std::span<const MenuEntry> entries, const MenuState& state = {});
// The same in a menu of its own. The caller owns the result (or `parent` does).
QMenu* BuildPopupMenu(std::span<const MenuEntry> entries, const MenuState& state = {},
                      QWidget* parent = nullptr);
// Id stored in an action built above, 0 for none.
int MenuActionId(const QAction* action);
// Shows the menu at `globalPos` and waits; returns the chosen item's id, or 0
// when the menu was dismissed.
int TrackPopupMenu(std::span<const MenuEntry> entries, QPoint globalPos,
                   const MenuState& state = {}, QWidget* parent = nullptr);
