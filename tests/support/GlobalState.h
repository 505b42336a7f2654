#pragma once
#include "platform/FakeScreen.h"
#include "platform/ScreenAccess.h"
#include "settings/DataDirectory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Process-wide state a test changes, put back when the holder goes, whatever
// the test's outcome.

// An in-memory screen of `size` as the process-wide screen.
class ScopedFakeScreen {
public:
    explicit ScopedFakeScreen(QSize size, std::vector<MonitorInfo> monitors = {})
    {
        auto fake = std::make_unique<FakeScreen>(size);
        fake->SetMonitors(std::move(monitors));
        m_screen = fake.get();
        m_previous = InstallScreen(std::move(fake));
    }
    ~ScopedFakeScreen() { InstallScreen(std::move(m_previous)); }
    ScopedFakeScreen(const ScopedFakeScreen&) = delete;
    ScopedFakeScreen& operator=(const ScopedFakeScreen&) = delete;
    FakeScreen* operator->() const { return m_screen; }
    FakeScreen* get() const { return m_screen; }

private:
    FakeScreen* m_screen = nullptr;
    std::unique_ptr<ScreenAccess> m_previous;
};

// A settings folder of this test's own (tests run side by side).
class ScopedDataDirectory {
public:
    ScopedDataDirectory()
    {
        EXPECT_TRUE(m_dir.isValid());
        OverrideDataDirectory(m_dir.path() + QLatin1Char('/'));
    }
    ~ScopedDataDirectory() { OverrideDataDirectory(QString()); }
    ScopedDataDirectory(const ScopedDataDirectory&) = delete;
    ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
