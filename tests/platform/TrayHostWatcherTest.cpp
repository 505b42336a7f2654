#include "DisplayTestSupport.h"
#include "SelectionOwner.h"
#include "platform/TrayHostWatcher.h"

#include <gtest/gtest.h>

// The session's tray host stays untouched: a private selection stands in for
// the tray's, owned by one stand-in host after another.
TEST(TrayHostWatcher, SignalsEachNewOwnerOnly)
{
    const char* selection = "_HUELET_TEST_TRAY_S0";
    TrayHostWatcher watcher(selection, nullptr);
    ASSERT_TRUE(watcher.IsWatching());
    int appeared = 0;
    QObject::connect(&watcher, &TrayHostWatcher::trayHostAppeared, [&] { ++appeared; });
    EXPECT_FALSE(watcher.HostPresent());

    auto first = std::make_unique<SelectionOwner>(selection);
    ASSERT_TRUE(first->Owns());
    EXPECT_TRUE(WaitUntil([&] { return appeared == 1; })) << appeared;
    EXPECT_TRUE(watcher.HostPresent());

    first.reset();  // the host quits: no signal
    // The watcher reads its own X connection: nothing here can tell when it
    // has read the notice of the host going, so a wrong signal gets a while.
    Serve(300);
    EXPECT_EQ(appeared, 1);
    EXPECT_FALSE(watcher.HostPresent());

    SelectionOwner second(selection);
    EXPECT_TRUE(WaitUntil([&] { return appeared == 2; })) << appeared;
    Serve(100);  // a wrong second signal would come from a later read there: a while for it too
    EXPECT_EQ(appeared, 2);
}

TEST(TrayHostWatcher, WatchesTheSessionsTray)
{
    TrayHostWatcher watcher;
    ASSERT_TRUE(watcher.IsWatching());
    EXPECT_TRUE(watcher.HostPresent()) << "the test session runs trayer";
}
