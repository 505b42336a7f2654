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
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("settings_tests")));
}

// Run from an installed layout by the install test (a copy of this program
// in <prefix>/bin); skipped from the build tree.
TEST(DataDirectory, InstalledProgramKeepsItsDataInTheUsersConfiguration)
{
    const QString& dir = GetModuleDirectory();
    if (!QFileInfo::exists(dir + QStringLiteral("../share/doc/huelet/README.md")))
        GTEST_SKIP() << "not in an installed layout";
    ASSERT_TRUE(QFileInfo(dir).isWritable()) << "the point is a folder it could write";
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(config.startsWith(QLatin1Char('/')));
    EXPECT_EQ(GetDataDirectory(), config + QStringLiteral("/huelet/"));
    EXPECT_EQ(SettingsFilePath(), config + QStringLiteral("/huelet/Huelet.ini"));
}

TEST(DataDirectory, WritableProgramDirectoryIsTheDataDirectory)
{
    if (QFileInfo::exists(GetModuleDirectory() + QStringLiteral("../share/doc/huelet/README.md")))
        GTEST_SKIP() << "installed layout";
    // The test runs from the build tree, which it can write.
    EXPECT_EQ(GetDataDirectory(), GetModuleDirectory());
    EXPECT_EQ(SettingsFilePath(), GetModuleDirectory() + QStringLiteral("Huelet.ini"));
}

}  // namespace
