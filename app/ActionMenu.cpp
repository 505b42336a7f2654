#include "app/ActionMenu.h"

#include <QMenu>
#include <QMenuBar>

#include <vector>

void AddActionMenu(QWidget* root, std::span<const ActionMenuEntry> entries,
                   const MainActionSet& actions)
{
    std::vector<QWidget*> levels{root};
    for (const ActionMenuEntry& entry : entries) {
        QWidget* level = levels.back();
        switch (entry.kind) {
        case MenuEntryKind::Item: level->addAction(ActionOf(actions, entry.command)); break;
        case MenuEntryKind::Separator:
            if (auto* menu = qobject_cast<QMenu*>(level))
                menu->addSeparator();
            break;
        case MenuEntryKind::Submenu: {
            const QString title = QString::fromUtf8(entry.title);
            QMenu* menu = nullptr;
            if (auto* bar = qobject_cast<QMenuBar*>(level))
                menu = bar->addMenu(title);
            else
                menu = static_cast<QMenu*>(level)->addMenu(title);
            // An item's tip says what its text cannot (why it is disabled).
            menu->setToolTipsVisible(true);
            levels.push_back(menu);
            break;
        }
        case MenuEntryKind::EndSubmenu:
            if (levels.size() > 1)
                levels.pop_back();
            break;
        }
    }
}
