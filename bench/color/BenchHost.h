#pragma once
#include "color/ui/ColorPickHost.h"
#include "controls/ui/ColorCodeLabel.h"

#include <QWidget>

// The main window's part in a move, for the pick benchmarks: the two labels
// of the colour-code line at their places, and a window to dock to.
class BenchHost : public ColorPickHost {
public:
    BenchHost() : hex(QStringLiteral("#FFFFFF"), &window), code(QStringLiteral("RGB (255,255,255)"), &window)
    {
        window.resize(235, 290);
        hex.setGeometry(28, 268, 60, 20);
        code.setGeometry(90, 268, 137, 20);
    }
    void ShowColorCodeLine(bool) override {}
    CColorCodeLabel* CodeStyleLabel() override { return &code; }
    CColorCodeLabel* HexLabel() override { return &hex; }
    QWidget* HostWindow() override { return &window; }

    QWidget window;
    CColorCodeLabel hex;
    CColorCodeLabel code;
};
