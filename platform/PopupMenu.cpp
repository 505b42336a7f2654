#include "platform/PopupMenu.h"

#include <QActionGroup>
#include <QMenu>

#include <memory>
#include <vector>

namespace {
void AddItem(QMenu* menu, const MenuEntry& entry, const MenuState& state, QActionGroup*& radioGroup)
{
    QAction* action = menu->addAction(QString::fromUtf8(entry.text));
    action->setData(entry.id);
    if (state.enabled)
        action->setEnabled(state.enabled(entry.id));
    if (entry.check != MenuCheck::None) {
        action->setCheckable(true);
        action->setChecked(state.checked && state.checked(entry.id));
    }
    if (entry.check == MenuCheck::Radio) {
        if (!radioGroup)
            radioGroup = new QActionGroup(menu);
        radioGroup->addAction(action);
    } else {
        radioGroup = nullptr;
    }
    if (entry.id != 0 && entry.id == state.defaultId) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
    }
}
}  // namespace

QMenu* BuildPopupMenu(std::span<const MenuEntry> entries, const MenuState& state, QWidget* parent)
{
    auto* root = new QMenu(parent);
    std::vector<QMenu*> levels{root};
    QActionGroup* radioGroup = nullptr;
    for (const MenuEntry& entry : entries) {
        QMenu* menu = levels.back();
        switch (entry.kind) {
        case MenuEntryKind::Item: AddItem(menu, entry, state, radioGroup); continue;
        case MenuEntryKind::Separator: menu->addSeparator(); break;
        case MenuEntryKind::Submenu:
            levels.push_back(menu->addMenu(QString::fromUtf8(entry.text)));
            break;
        case MenuEntryKind::EndSubmenu:
            if (levels.size() > 1)
                levels.pop_back();
            break;
        }
        radioGroup = nullptr;
    }
    return root;
}

int MenuActionId(const QAction* action) { return action ? action->data().toInt() : 0; }

int TrackPopupMenu(std::span<const MenuEntry> entries, QPoint globalPos, const MenuState& state,
                   QWidget* parent)
{
    std::unique_ptr<QMenu> menu(BuildPopupMenu(entries, state, parent));
    return MenuActionId(menu->exec(globalPos));
}
