#pragma once

class QWidget;

// What the main window asks of every tool panel, checked by the compiler.
// What only one panel offers (the font panel's print quality, the colour
// panel's slots) its factory wires up, knowing the panel's type.
class ToolPanel {
public:
    virtual ~ToolPanel() = default;
    // The panel itself, to place, show and hide.
    virtual QWidget* Widget() = 0;
    // A menu or tray command forwarded by its button id; true when taken.
    virtual bool OnCommand(int buttonId)
    {
        (void)buttonId;
        return false;
    }
};
