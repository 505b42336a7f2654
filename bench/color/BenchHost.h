#pragma once
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"

#include <QWidget>

// The main window's part in a move, for the pick benchmarks: its colour-code
// line at its place, following the panel, and a window to dock to.
class BenchHost {
public:
    BenchHost() { window.resize(235, 290); }
    CColorPickPanel* MakePanel()
    {
        auto* panel = new CColorPickPanel(&window);
        line.Follow(panel);
        panel->OnInitDialog();
        return panel;
    }

    QWidget window;
    CColorCodeLine line{&window};
};
