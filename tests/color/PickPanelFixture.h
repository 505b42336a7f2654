#pragma once
#include "color/ui/ColorCodeLine.h"
#include "color/ui/ColorPickPanel.h"
#include "controls/ui/ColorCodeLabel.h"
#include "support/GlobalState.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window as the panel sees it: its colour-code line, following the
// panel as the main window has it follow, and a window to dock to. Each
// publication is recorded as the hex label's text just before it, so the
// text at each entry is the previous publication.
class FakeHost {
public:
    FakeHost() { window.resize(235, 290); }
    ColorPickPanel* MakePanel()
    {
        auto* panel = new ColorPickPanel(&window);
        QObject::connect(panel, &ColorPickPanel::colorChanged, &window,
                         [this](Color) { hexRequests.push_back(hex.text()); });
        line.Follow(panel);
        panel->SetUpControls();
        return panel;
    }
    bool LineShown() const { return !line.isHidden(); }

    QWidget window;
    ColorCodeLine line{&window};
    ColorCodeLabel& hex = *line.HexLabel();
    ColorCodeLabel& code = *line.CodeStyleLabel();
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
    ColorPickPanel* panel = nullptr;
};
