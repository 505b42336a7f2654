#pragma once

class CColorCodeLabel;
class QWidget;

// What the colour pick panel needs of the main window; CMainDialog provides it.
class ColorPickHost {
public:
    virtual ~ColorPickHost() = default;
    virtual void ShowColorCodeLine(bool show) = 0;
    // Code-style label (control 1001) and hex label (control 1000).
    virtual CColorCodeLabel* CodeStyleLabel() = 0;
    virtual CColorCodeLabel* HexLabel() = 0;
    // The main window itself (swatch windows dock along its right edge).
    virtual QWidget* HostWindow() = 0;
};
