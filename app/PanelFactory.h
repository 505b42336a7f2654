#pragma once
#include "app/MainDialog.h"
#include "app/MainCommands.h"

#include <iterator>

class ToolPanel;

// The three tool panels are built by their own subsystems; the main window
// only asks for one, with itself as parent, the first time it is shown. Each
// factory lives in its own file and wires up what only its panel offers.
ToolPanel* CreateColorPickPanel(MainDialog& main);
ToolPanel* CreateCapturePanel(MainDialog& main);
ToolPanel* CreateFontViewPanel(MainDialog& main);

// Everything the main window knows of one panel.
struct PanelRow {
    PanelBit bit;
    MainCommand command;      // the toolbar's command that shows it
    MainCommand trayCommand;  // its item under the tray menu's "Tools Section"
    ToolPanel* (*create)(MainDialog& main);
};

inline constexpr PanelRow kPanels[] = {
    {PanelColorPick, MainCommand::ShowColorPick, MainCommand::TrayColorPick, CreateColorPickPanel},
    {PanelCapture, MainCommand::ShowCapture, MainCommand::TrayCapture, CreateCapturePanel},
    {PanelFontView, MainCommand::ShowFontView, MainCommand::TrayViewFont, CreateFontViewPanel},
};
static_assert(std::size(kPanels) == kPanelCount);

// The row of `bit` (every bit has one).
inline constexpr const PanelRow& PanelRowOf(PanelBit bit)
{
    for (const PanelRow& row : kPanels)
        if (row.bit == bit)
            return row;
    return kPanels[0];
}
