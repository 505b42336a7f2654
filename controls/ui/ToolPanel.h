#pragma once

// What the main window asks of its tool panels, checked by the compiler. Each
// panel overrides what applies to it; the rest does nothing.
class ToolPanel {
public:
    virtual ~ToolPanel() = default;
    // A menu or tray command forwarded by its button id; true when taken.
    virtual bool OnCommand(int buttonId)
    {
        (void)buttonId;
        return false;
    }
    // Font panel: the main window's Print Option, 0 Clear Natural, 1 Clear Type,
    // 2 Antialiased, 3 Default; then the preview is drawn again.
    virtual void SetPrintQuality(int index) { (void)index; }
    virtual void UpdatePreviewFont() {}
    // Colour pick panel: writes the user colour slots (at session end).
    virtual void SaveUserColors() {}
};
