#pragma once
#include "color/core/CodeStyle.h"
#include "color/ui/ColorPickPanel.h"
#include "controls/ui/ColorCodeLabel.h"

#include <QWidget>

// The main window's part in a move, for the pick benchmarks: the two labels
// of the colour-code line at their places, formatted from the panel's
// publications, and a window to dock to.
class BenchHost {
public:
    BenchHost() : hex(QStringLiteral("#FFFFFF"), &window), code(QStringLiteral("RGB (255,255,255)"), &window)
    {
        window.resize(235, 290);
        hex.setGeometry(28, 268, 60, 20);
        code.setGeometry(90, 268, 137, 20);
        code.SetFormatter([](Color c) { return QString::fromStdString(FormatCodeText(c, GetCodeStyle())); });
    }
    CColorPickPanel* MakePanel()
    {
        auto* panel = new CColorPickPanel(&window);
        QObject::connect(panel, &CColorPickPanel::colorChanged, &window, [this](Color c) {
            code.FormatColor(c);
            hex.SetCodeText(QString::fromStdString(FormatHexText(c)));
        });
        panel->OnInitDialog();
        return panel;
    }

    QWidget window;
    CColorCodeLabel hex;
    CColorCodeLabel code;
};
