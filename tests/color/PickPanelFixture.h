#pragma once
#include "color/ui/ColorPickHost.h"
#include "color/ui/ColorPickPanel.h"
#include "controls/ui/ColorCodeLabel.h"
#include "platform/FakeScreen.h"

#include "settings/DataDirectory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window as the panel sees it: two labels and a window to dock to.
// Every publication asks for the hex label once, so the label's text at each
// request is the previous publication.
class FakeHost : public ColorPickHost {
public:
    FakeHost() : hex("#FFFFFF", &window), code(" RGB (255,255,255)", &window) { window.resize(235, 290); }
    void ShowColorCodeLine(bool show) override { lineShown = show; }
    CColorCodeLabel* CodeStyleLabel() override { return &code; }
    CColorCodeLabel* HexLabel() override
    {
        hexRequests.push_back(hex.text());
        return &hex;
    }
    QWidget* HostWindow() override { return &window; }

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
        // A settings folder of this test's own: tests run side by side.
        ASSERT_TRUE(settingsDir.isValid());
        OverrideDataDirectory(settingsDir.path() + QLatin1Char('/'));
        auto fake = std::make_unique<FakeScreen>(QSize(1280, 1024));
        screen = fake.get();
        old = InstallScreen(std::move(fake));
        host = std::make_unique<FakeHost>();
        panel = new CColorPickPanel(host.get(), &host->window);
    }
    void TearDown() override
    {
        delete panel;
        host.reset();
        InstallScreen(std::move(old));
        OverrideDataDirectory(QString());
    }
    QTemporaryDir settingsDir;
    std::unique_ptr<ScreenAccess> old;
    FakeScreen* screen = nullptr;
    std::unique_ptr<FakeHost> host;
    CColorPickPanel* panel = nullptr;
};
