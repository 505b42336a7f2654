/*
 * Checks where the program finds its files: the module directory is non-empty, ends with a slash
 * and holds the test binary, and from the writable build tree the data directory and Huelet.ini
 * settings file sit beside it.
 */
#include "settings/DataDirectory.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(DataDirectory, ModuleDirectoryKeepsItsTrailingSlash)
{
    const QString& dir = GetModuleDirectory();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(dir.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("app_core_tests")));
}

TEST(DataDirectory, WritableProgramDirectoryIsTheDataDirectory)
{
    // The test runs from the build tree, which it can write.
    EXPECT_EQ(GetDataDirectory(), GetModuleDirectory());
    EXPECT_EQ(SettingsFilePath(), GetModuleDirectory() + QStringLiteral("Huelet.ini"));
}

}  // namespace
