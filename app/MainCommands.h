#pragma once
#include "platform/PopupMenu.h"

#include <cstddef>

// Every command of the main window: the items of its menu bar and of the tray
// menu, the toolbar's buttons and F1. Each has one row in the action table
// (MainDialogActions.cpp), and one QAction made from that row serves every
// place the command appears. A new command goes before Count.
enum class MainCommand {
    ShowColorPick,
    ShowCapture,
    ShowFontView,
    MiniToTray,
    AlwaysOnTop,
    RunAtStartup,
    Exit,
    TextDialogue,
    AddUserFont,
    PrintClearNatural,
    PrintClearType,
    PrintAntialiased,
    PrintDefault,
    About,
    HelpPage,
    TrayOpen,
    TrayColorPick,
    TrayCapture,
    TrayViewFont,
    TrayZoomer,
    SnapDesktop,
    TrayExit,
    ColorHistory,
    Count
};
inline constexpr std::size_t kMainCommandCount = static_cast<std::size_t>(MainCommand::Count);

// Print Option's items in the order of the font panel's quality index.
inline constexpr MainCommand kPrintQualityCommands[] = {
    MainCommand::PrintClearNatural, MainCommand::PrintClearType, MainCommand::PrintAntialiased,
    MainCommand::PrintDefault};

// One row of a menu made of the table's actions: an item names its command,
// a submenu its title (up to the matching EndSubmenu).
struct ActionMenuEntry {
    MenuEntryKind kind = MenuEntryKind::Item;
    MainCommand command = MainCommand::Count;
    const char* text = "";  // a submenu's title
};

namespace main_menu {
using K = MenuEntryKind;
using C = MainCommand;

inline constexpr ActionMenuEntry Item(C command) { return {K::Item, command}; }
inline constexpr ActionMenuEntry Submenu(const char* title)
{
    return {K::Submenu, C::Count, title};
}
inline constexpr ActionMenuEntry kSeparator{K::Separator};
inline constexpr ActionMenuEntry kEnd{K::EndSubmenu};

// The menu bar.
inline constexpr ActionMenuEntry kMenuBar[] = {
    Submenu("File"),
    Item(C::MiniToTray),
    Item(C::AlwaysOnTop),
    Item(C::RunAtStartup),
    kSeparator,
    Item(C::ColorHistory),
    kSeparator,
    Item(C::Exit),
    kEnd,
    Submenu("Font"),
    Item(C::TextDialogue),
    Item(C::AddUserFont),
    kSeparator,
    Submenu("Print Option"),
    Item(C::PrintClearNatural),
    Item(C::PrintClearType),
    Item(C::PrintAntialiased),
    kSeparator,
    Item(C::PrintDefault),
    kEnd,
    kEnd,
    Submenu("Help"),
    Item(C::About),
    kEnd,
};

// The tray icon's menu; its first item is the default (shown bold).
inline constexpr ActionMenuEntry kTray[] = {
    Item(C::TrayOpen),
    Item(C::AlwaysOnTop),
    Submenu("Tools Section"),
    Item(C::TrayColorPick),
    Item(C::TrayCapture),
    Item(C::TrayViewFont),
    kSeparator,
    Item(C::TrayZoomer),
    Item(C::SnapDesktop),
    kEnd,
    Item(C::ColorHistory),
    kSeparator,
    Item(C::TrayExit),
};
}  // namespace main_menu

class MainDialog;

// One row of the action table: the command, its text, how it shows its
// state, what it does, and a key that runs it anywhere in the window (a
// Qt::Key; 0 for none). Adjacent Radio rows form one exclusive group.
struct MainActionRow {
    MainCommand command;
    const char* text;
    MenuCheck check;
    void (*run)(MainDialog& dialog);
    int key = 0;
};
