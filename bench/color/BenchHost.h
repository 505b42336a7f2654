#pragma once
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"

#include <QWidget>

// The main window's part in a move, for the pick benchmarks: its colour-code
// line at its place, following the panel, and a window to dock to.
class BenchHost {
public:
    BenchHost() { window.resize(235, 290); }
    ColorPickPanel* MakePanel()
    {
        auto* panel = new ColorPickPanel(&window);
        line.Follow(panel);
        panel->SetUpControls();
        return panel;
    }

    QWidget window;
    ColorCodeLine line{&window};
};
