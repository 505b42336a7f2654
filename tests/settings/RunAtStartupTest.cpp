/*
 * Tests the autostart entry that makes the program start with the desktop session.
 * QuoteExecProgram turns a program path into a quoted Exec= value and UnquoteExecProgram reverses
 * it only for a single quoted program. SetRunAtStartup writes or deletes the entry at a given path
 * and answers the resulting on/off state. SyncRunAtStartup compares an existing entry with the
 * current program path, rewrites it when the path differs and sets the caller's flag from what it
 * finds. AutostartEntryPath derives the default entry path from the environment.
 */
#include "settings/RunAtStartup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct QuoteCase {
    const char* program;
    const char* exec;  // the Exec= value as written in the file
};

// Quoting follows the desktop entry rules in two steps: inside the quotes a backslash goes before
// " ` $ and \, then the string escape doubles every backslash. So a"b becomes a\"b and then a\\"b
// in the file; a single backslash ends up as four. % is doubled to %% and a line break is written
// as \n.
const QuoteCase kQuoteCases[] = {
    {"/usr/bin/huelet", "\"/usr/bin/huelet\""},
    {"/opt/my tools/huelet", "\"/opt/my tools/huelet\""},
    {"/opt/a\"b/huelet", "\"/opt/a\\\\\"b/huelet\""},
    {"/opt/$HOME/`id`/huelet", "\"/opt/\\\\$HOME/\\\\`id\\\\`/huelet\""},
    {"/opt/back\\slash/huelet", "\"/opt/back\\\\\\\\slash/huelet\""},
    {"/opt/100%/huelet %f", "\"/opt/100%%/huelet %%f\""},
    {"/opt/line\nbreak/huelet", "\"/opt/line\\nbreak/huelet\""},
};

TEST(RunAtStartup, ExecQuotingFollowsTheDesktopEntryRules)
{
    for (const QuoteCase& c : kQuoteCases) {
        const QString program = QString::fromUtf8(c.program);
        EXPECT_EQ(QuoteExecProgram(program).toStdString(), c.exec) << c.program;
        EXPECT_EQ(UnquoteExecProgram(QuoteExecProgram(program)), program) << c.program;
    }
}

TEST(RunAtStartup, UnquoteRefusesMoreThanOneProgram)
{
    // Refused shapes: an unquoted path, two quoted words, a quoted program followed by an
    // argument, and a lone % inside the quotes.
    for (const char* exec : {"/usr/bin/huelet", "\"/a\" \"/b\"", "\"/a\" --x", "\"/a%f\""})
        EXPECT_TRUE(UnquoteExecProgram(QString::fromUtf8(exec)).isEmpty()) << exec;
}

class RunAtStartupFile : public testing::Test {
protected:
    QTemporaryDir dir;
    // The autostart folder does not exist yet, so enabling must create it before writing the
    // entry.
    QString entry = dir.filePath(QStringLiteral("autostart/huelet.desktop"));
};

TEST_F(RunAtStartupFile, EnableWritesAnEntryNamingTheProgram)
{
    EXPECT_EQ(SetRunAtStartup("/opt/my tools/huelet", 1, entry), 1);
    EXPECT_EQ(ReadAutostartProgram(entry), QStringLiteral("/opt/my tools/huelet"));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/my tools/huelet\"\n"));
}

TEST_F(RunAtStartupFile, DisableDeletesTheEntryAndAnswersZero)
{
    SetRunAtStartup("/usr/bin/huelet", 1, entry);
    EXPECT_EQ(SetRunAtStartup("/usr/bin/huelet", 0, entry), 0);
    EXPECT_FALSE(QFile::exists(entry));
    // Disabling when no entry exists still answers 0.
    EXPECT_EQ(SetRunAtStartup("/usr/bin/huelet", 0, entry), 0);  // nothing to delete
}

// A pipe at the entry's name is read without waiting and never replaced.
TEST_F(RunAtStartupFile, PipeAtTheEntryIsNeitherWaitedOnNorReplaced)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
    // A pipe with no writer put where the entry goes; opening it for reading in the usual way
    // would block.
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    EXPECT_TRUE(ReadAutostartProgram(entry).isEmpty());
    int flag = 1;
    SyncRunAtStartup("/usr/bin/huelet", flag, entry);
    // A path that is not a regular file counts as no entry, so the flag turns off.
    EXPECT_EQ(flag, 0);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(entry).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(RunAtStartupFile, SyncFollowsTheProgram)
{
    // With no entry the flag keeps its value and no entry is created; with an entry the flag is
    // set to 1 whatever it held.
    int flag = 0;
    SyncRunAtStartup("/usr/bin/huelet", flag, entry);
    EXPECT_EQ(flag, 0) << "no entry leaves the flag";
    EXPECT_FALSE(QFile::exists(entry));

    SetRunAtStartup("/usr/bin/huelet", 1, entry);
    SyncRunAtStartup("/usr/bin/huelet", flag, entry);
    EXPECT_EQ(flag, 1) << "entry naming this program";

    flag = 0;
    // The entry names /usr/bin/huelet but the program now runs from elsewhere, so the entry is
    // rewritten with the new path and the flag stays on.
    SyncRunAtStartup("/home/me/moved here/huelet", flag, entry);
    EXPECT_EQ(flag, 1) << "moved program: rewritten, still on";
    EXPECT_EQ(ReadAutostartProgram(entry), QStringLiteral("/home/me/moved here/huelet"));
}

TEST_F(RunAtStartupFile, SyncIsCaseSensitive)
{
    // Paths differing only in case count as different programs, so the entry is rewritten with the
    // lower-case path.
    SetRunAtStartup("/usr/bin/Huelet", 1, entry);
    int flag = 0;
    SyncRunAtStartup("/usr/bin/huelet", flag, entry);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ReadAutostartProgram(entry), QStringLiteral("/usr/bin/huelet"));
}

TEST(RunAtStartup, EntryPathFollowsAnAbsoluteConfigHome)
{
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(AutostartEntryPath(), QStringLiteral("/tmp/cfg/autostart/huelet.desktop"));
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and the path
    // falls back to $HOME/.config.
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    qputenv("HOME", "/home/someone");
    EXPECT_EQ(AutostartEntryPath(),
              QStringLiteral("/home/someone/.config/autostart/huelet.desktop"));
}

}  // namespace
