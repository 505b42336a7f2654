#pragma once
#include "color/core/CodeStyle.h"
#include "platform/PopupMenu.h"

#include <algorithm>
#include <array>
#include <iterator>

// Command ids of the main window, its toolbar and its menus (the Convert
// menu's are named beside the code-style table).
enum MainCommand : int {
    ID_EXIT = 1,
    ID_COLORPICK = 32771,
    ID_CAPTURE = 32772,
    ID_FONTVIEW = 32773,
    ID_MINI_TO_TRAY = 32774,
    ID_TEXT_DIALOGUE = 32783,
    ID_ADD_USER_FONT = 32784,
    ID_PRINT_CLEAR_NATURAL = 32785,
    ID_PRINT_CLEAR_TYPE = 32786,
    ID_PRINT_ANTIALIASED = 32787,
    ID_PRINT_DEFAULT = 32791,
    ID_TRAY_OPEN = 32805,
    ID_TRAY_EXIT = 32806,
    ID_TRAY_COLORPICK = 32807,
    ID_TRAY_CAPTURE = 32808,
    ID_TRAY_VIEWFONT = 32809,
    ID_TRAY_ZOOMER = 32810,
    ID_HELP_PAGE = 32811,
    ID_ABOUT = 32819,
    ID_ALWAYS_ON_TOP = 32820,
    ID_SNAP_DESKTOP = 32821,
    ID_STARTUP = 32822,
};

// Print Option's items in the order of the font panel's quality index.
inline constexpr int kPrintQualityCommands[] = {ID_PRINT_CLEAR_NATURAL, ID_PRINT_CLEAR_TYPE, ID_PRINT_ANTIALIASED,
                                                ID_PRINT_DEFAULT};

using K = MenuEntryKind;

// Menu 181, the menu bar.
inline constexpr MenuEntry kMainMenu[] = {
    {K::Submenu, 0, "File"},
    {K::Item, ID_MINI_TO_TRAY, "Mini to Tray"},
    {K::Item, ID_ALWAYS_ON_TOP, "Always on Top", MenuCheck::Check},
    {K::Item, ID_STARTUP, "Startup with Windows", MenuCheck::Check},
    {K::Separator},
    {K::Item, ID_EXIT, "Exit"},
    {K::EndSubmenu},
    {K::Submenu, 0, "Font"},
    {K::Item, ID_TEXT_DIALOGUE, "Text Dialogue"},
    {K::Item, ID_ADD_USER_FONT, "Add User Font"},
    {K::Separator},
    {K::Submenu, 0, "Print Option"},
    {K::Item, ID_PRINT_CLEAR_NATURAL, "Clear Natural", MenuCheck::Check},
    {K::Item, ID_PRINT_CLEAR_TYPE, "Clear Type", MenuCheck::Check},
    {K::Item, ID_PRINT_ANTIALIASED, "Antialixs", MenuCheck::Check},
    {K::Separator},
    {K::Item, ID_PRINT_DEFAULT, "Default Quantity", MenuCheck::Check},
    {K::EndSubmenu},
    {K::EndSubmenu},
    {K::Submenu, 0, "Help"},
    {K::Item, ID_ABOUT, "About Huelet..."},
    {K::EndSubmenu},
};

// Menu 137, the code styles behind the Convert button, from the style table,
// and after them the CSS styles in a submenu of their own.
inline constexpr std::size_t kCodeStyleMenuSize = std::size(kCodeStyles) + 1 + 2 + std::size(kMoreCodeStyles) + 1;
constexpr std::array<MenuEntry, kCodeStyleMenuSize> MakeCodeStyleMenu()
{
    std::array<MenuEntry, kCodeStyleMenuSize> menu{};
    std::size_t n = 0;
    for (const CodeStyleInfo& info : kCodeStyles) {
        menu[n++] = {K::Item, static_cast<int>(info.commandId), info.menuText, MenuCheck::Check};
        if (info.lineBelow)
            menu[n++] = {K::Separator};
    }
    menu[n++] = {K::Separator};
    menu[n++] = {K::Submenu, 0, "More Styles"};
    for (const MoreCodeStyleInfo& info : kMoreCodeStyles)
        menu[n++] = {K::Item, static_cast<int>(info.commandId), info.menuText, MenuCheck::Check};
    menu[n++] = {K::EndSubmenu};
    return menu;
}
inline constexpr auto kCodeStyleMenu = MakeCodeStyleMenu();
static_assert(std::count_if(std::begin(kCodeStyles), std::end(kCodeStyles),
                            [](const CodeStyleInfo& info) { return info.lineBelow; }) == 1,
              "the Convert menu has one separator");

// Menu 189, the tray icon's menu. The zoomer item changes its text
// while the zoomer is open.
inline constexpr std::array<MenuEntry, 12> kTrayMenu = {{
    {K::Item, ID_TRAY_OPEN, "Open Huelet"},
    {K::Item, ID_ALWAYS_ON_TOP, "Always on Top", MenuCheck::Check},
    {K::Submenu, 0, "Tools Section"},
    {K::Item, ID_TRAY_COLORPICK, "Colorpick", MenuCheck::Radio},
    {K::Item, ID_TRAY_CAPTURE, "Capture", MenuCheck::Radio},
    {K::Item, ID_TRAY_VIEWFONT, "Viewfont", MenuCheck::Radio},
    {K::Separator},
    {K::Item, ID_TRAY_ZOOMER, "Zoomer", MenuCheck::Check},
    {K::Item, ID_SNAP_DESKTOP, "Snap Desktop"},
    {K::EndSubmenu},
    {K::Separator},
    {K::Item, ID_TRAY_EXIT, "Exit"},
}};
inline constexpr std::size_t kTrayZoomerIndex = 7;
