#pragma once
#include "color/core/CodeStyle.h"
#include "color/ui/ColorPickPanel.h"
#include "controls/ui/ColorCodeLabel.h"
#include "support/GlobalState.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window as the panel sees it: the colour-code line it formats from
// the panel's publications, and a window to dock to. Each publication is
// recorded as the hex label's text just before it, so the text at each entry
// is the previous publication.
class FakeHost {
public:
    FakeHost() : hex("#FFFFFF", &window), code(" RGB (255,255,255)", &window)
    {
        window.resize(235, 290);
        code.SetFormatter([](Color c) { return QString::fromStdString(FormatCodeText(c, GetCodeStyle())); });
    }
    // A panel in the window, connected as the main window connects it.
    CColorPickPanel* MakePanel()
    {
        auto* panel = new CColorPickPanel(&window);
        QObject::connect(panel, &CColorPickPanel::colorChanged, &window, [this](Color c) {
            hexRequests.push_back(hex.text());
            code.FormatColor(c);
            hex.SetCodeText(QString::fromStdString(FormatHexText(c)));
        });
        QObject::connect(panel, &CColorPickPanel::codeLineShown, &window, [this](bool shown) { lineShown = shown; });
        panel->OnInitDialog();
        return panel;
    }

    QWidget window;
    CColorCodeLabel hex;
    CColorCodeLabel code;
    bool lineShown = false;
    std::vector<QString> hexRequests;
};

class PickPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<FakeHost>();
        panel = host->MakePanel();
    }
    void TearDown() override
    {
        delete panel;
        host.reset();
    }
    ScopedDataDirectory settings;
    ScopedFakeScreen screen{QSize(1280, 1024)};
    std::unique_ptr<FakeHost> host;
    CColorPickPanel* panel = nullptr;
};
