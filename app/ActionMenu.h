#pragma once
#include "app/MainCommands.h"

#include <array>
#include <span>

class QAction;
class QWidget;

// The main window's actions, one per command, indexed by MainCommand.
using MainActionSet = std::array<QAction*, kMainCommandCount>;

inline QAction* ActionOf(const MainActionSet& actions, MainCommand command)
{
    return actions[static_cast<std::size_t>(command)];
}

// Adds the menu `entries` describes to `root` (a QMenu or a QMenuBar): items
// are the commands' own actions, submenus are made and owned by their level.
void AddActionMenu(QWidget* root, std::span<const ActionMenuEntry> entries,
                   const MainActionSet& actions);
