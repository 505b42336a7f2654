#include "base/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set in a test's child process: the rename that puts a finished file in
// place is preceded by SIGTERM, as if the process were ended just then.
std::atomic<bool> g_terminateBeforeRename{false};

}  // namespace

// Every rename of this program goes through here; renameat is the C
// library's own, which this does not replace.
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (g_terminateBeforeRename)
        ::raise(SIGTERM);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/huelet-safe-XXXXXX";
        m_path = ::mkdtemp(name);
    }
    ~Folder() { fs::remove_all(m_path); }
    std::string operator/(const char* name) const { return m_path + "/" + name; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

std::string Contents(const std::string& path)
{
    std::ostringstream all;
    all << std::ifstream(path).rdbuf();
    return all.str();
}

struct KillCase {
    bool namedOnly;
    int signal;
};

// A save ended by a signal in the middle leaves the old file and nothing
// else: an unnamed temporary file goes with the process even on SIGKILL,
// a named one is removed by the handler of SIGINT, SIGTERM and SIGHUP.
TEST(SafeFileWriter, SaveEndedBySignalLeavesOnlyTheOldFile)
{
    for (const KillCase c :
         {KillCase{false, SIGKILL}, KillCase{false, SIGTERM}, KillCase{true, SIGTERM},
          KillCase{true, SIGHUP}, KillCase{true, SIGINT}}) {
        SCOPED_TRACE(std::string(c.namedOnly ? "named, signal " : "unnamed, signal ") +
                     std::to_string(c.signal));
        Folder folder;
        const std::string target = folder / "t.bmp";
        std::ofstream(target) << "old";
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeFileWriter::UseNamedTemporariesOnly(c.namedOnly);
            SafeFileWriter file(target);
            const std::string block(1 << 20, 'x');
            const bool written = file.Open() && file.Write(block.data(), block.size());
            [[maybe_unused]] const ssize_t told = ::write(ready[1], written ? "y" : "n", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y');
        EXPECT_EQ(folder.Names().size(), c.namedOnly ? 2u : 1u)
            << "the temporary file while writing";
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << "the signal still ends the process";
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"t.bmp"});
        EXPECT_EQ(Contents(target), "old");
    }
}

// Ended after the finished file got its name beside the target and before
// the rename: that name goes with the process too.
TEST(SafeFileWriter, SaveEndedJustBeforeTheRenameLeavesOnlyTheOldFile)
{
    for (const bool namedOnly : {false, true}) {
        SCOPED_TRACE(namedOnly ? "named" : "unnamed");
        Folder folder;
        const std::string target = folder / "t.bmp";
        std::ofstream(target) << "old";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeFileWriter::UseNamedTemporariesOnly(namedOnly);
            SafeFileWriter file(target);
            const bool written = file.Open() && file.Write("new", 3);
            g_terminateBeforeRename = written;
            file.Commit();
            ::_exit(written ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"t.bmp"});
        EXPECT_EQ(Contents(target), "old");
    }
}

// In a sticky folder anyone may write to (as /tmp), a link another user put
// at the name is not followed, or whoever planted it would choose which file
// is replaced; the user's own link or the folder owner's is.
TEST(SafeFileWriter, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's link takes root";
    Folder folder;
    const std::string shared = folder / "shared", link = folder / "shared/out.bmp",
                      target = folder / "target";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(WriteFileSafely(link, "new", &error, SafeFileWriter::Links::Follow));
    EXPECT_EQ(error, "Cannot write " + link + ": it is another user's link in a shared folder");
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"shared", "target"}));
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);  // now the folder owner's link
    EXPECT_TRUE(WriteFileSafely(link, "new", &error, SafeFileWriter::Links::Follow)) << error;
    EXPECT_EQ(Contents(target), "new");
}

// Follow writes the file a link leads to (settings kept in a dotfiles
// folder); Replace puts a file where the link was. Either way the write
// is whole or not at all, and no temporary file stays.
TEST(SafeFileWriter, LinkAtTheTargetIsFollowedOrReplacedAsAsked)
{
    for (const auto links : {SafeFileWriter::Links::Follow, SafeFileWriter::Links::Replace}) {
        const bool follow = links == SafeFileWriter::Links::Follow;
        SCOPED_TRACE(follow ? "follow" : "replace");
        Folder folder;
        fs::create_directory(folder / "dotfiles");
        std::ofstream(folder / "dotfiles/Huelet.ini") << "old";
        fs::create_symlink("dotfiles/Huelet.ini", folder / "Huelet.ini");
        std::string error;
        ASSERT_TRUE(WriteFileSafely(folder / "Huelet.ini", "new", &error, links)) << error;
        EXPECT_EQ(fs::is_symlink(folder / "Huelet.ini"), follow);
        EXPECT_EQ(Contents(folder / "Huelet.ini"), "new");
        EXPECT_EQ(Contents(folder / "dotfiles/Huelet.ini"), follow ? "new" : "old");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Huelet.ini", "dotfiles"}));
        EXPECT_EQ(fs::directory_iterator(folder / "dotfiles")->path().filename(), "Huelet.ini");
    }
}

TEST(SafeFileWriter, RefusesFoldersAndSpecialFiles)
{
    Folder folder;
    fs::create_directory(folder / "dir");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    for (const char* name : {"dir", "fifo"}) {
        std::string error;
        EXPECT_FALSE(WriteFileSafely(folder / name, "x", &error)) << name;
        EXPECT_NE(error.find(folder / name), std::string::npos) << error;
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir", "fifo"}));
}

}  // namespace
