/*
 * Builds a menu from a flat entry table: BuildMenuLevels walks its levels, and each item row adds
 * its command's shared action.
 */
#include "app/ActionMenu.h"

#include "platform/PopupMenu.h"

#include <QWidget>

void AddActionMenu(QWidget* root, std::span<const ActionMenuEntry> entries,
                   const MainActionSet& actions)
{
    BuildMenuLevels(root, entries, [&actions](QWidget* level, const ActionMenuEntry& entry) {
        level->addAction(ActionOf(actions, entry.command));
    });
}
