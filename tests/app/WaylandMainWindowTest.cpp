// The main window on Wayland, run by tests/platform/wayland_keys.sh inside a
// headless sway (QT_QPA_PLATFORM=wayland): what the compositor decides is
// shown as such.
#include "app/MainCommands.h"
#include "app/MainDialog.h"
#include "support/GlobalState.h"
#include "support/Waiting.h"

#include <QAction>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(MainWindowOnWayland, AlwaysOnTopIsShownUncheckedAndDisabledWithTheReason)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << QGuiApplication::platformName().toStdString();
    ScopedDataDirectory settings;
    MainDialog dialog;
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    const QAction* onTop = dialog.Action(MainCommand::AlwaysOnTop);
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(onTop->isEnabled());
    EXPECT_EQ(onTop->toolTip().toStdString(),
              "On Wayland the desktop decides which window is on top");
}

}  // namespace
