/*
 * Tests how the file named by a screenshot portal is read and whether it is removed afterwards,
 * and how a failed portal answer is put into words. TakePortalFile gets the path and the time of
 * the request and returns the bytes, a problem text and whether it removed the file. The cases
 * expect removal just for a new file with one name, owned by the caller and reached directly, not
 * through a link. Each case builds its file in a fresh temporary directory. DescribePortalFailure
 * is checked by substring, so each expected phrase may sit inside a longer message.
 */
#include "platform/portal/PortalAnswer.h"
#include "platform/portal/PortalFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kPicture("picture bytes");

// Writes kPicture to the named file in the directory and returns its full path; a failed open is
// reported, but the path is still returned.
std::string Write(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kPicture);
    return path.toStdString();
}

// lstat rather than stat, so for a link it is the link itself that must exist, whatever its
// target.
bool Exists(const std::string& path)
{
    struct stat s {};
    return lstat(path.c_str(), &s) == 0;
}

// One scenario: read expects the picture and no problem, removed expects the path gone, and keeps
// names another file in the directory that must still hold the picture.
struct FileCase {
    const char* what;
    // Makes the file the portal names; returns its path.
    std::function<std::string(const QTemporaryDir&)> make;
    bool read;
    bool removed;
    // An empty keeps means there is no other file to check.
    const char* keeps = "";
};

}  // namespace

TEST(PortalFile, OnlyTheFileMadeForTheRequestIsRemoved)
{
    // Taken before any file is written, so a freshly written file is not older than the request.
    const std::time_t requested = std::time(nullptr);
    const FileCase cases[] = {
        {"a new file of ours", [](const QTemporaryDir& d) { return Write(d, "Screenshot.png"); },
         true, true},
        {"a file older than the request",
         [&](const QTemporaryDir& d) {
             const std::string path = Write(d, "Screenshot.png");
             // Both access and modification times are set to a minute before the request; flags 0
             // follows a link.
             const timespec old[2] = {{requested - 60, 0}, {requested - 60, 0}};
             utimensat(AT_FDCWD, path.c_str(), old, 0);
             return path;
         },
         true, false},
        {"a link to a new file",
         [](const QTemporaryDir& d) {
             const std::string target = Write(d, "target.png");
             const std::string link = d.filePath(QStringLiteral("link.png")).toStdString();
             EXPECT_EQ(symlink(target.c_str(), link.c_str()), 0);
             return link;
         },
         true, false, "target.png"},
        {"a file with a second name",
         [](const QTemporaryDir& d) {
             const std::string path = Write(d, "Screenshot.png");
             // A hard link gives the same file a second name in the directory.
             EXPECT_EQ(
                 link(path.c_str(), d.filePath(QStringLiteral("other.png")).toStdString().c_str()),
                 0);
             return path;
         },
         true, false, "other.png"},
        {"a folder", [](const QTemporaryDir& d) { return d.path().toStdString(); }, false, false},
        {"no file",
         [](const QTemporaryDir& d) {
             return d.filePath(QStringLiteral("none.png")).toStdString();
         },
         false, false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string path = c.make(dir);
        const PortalFile file = TakePortalFile(path, requested);
        // A folder or a missing path gives no bytes and a non-empty problem.
        EXPECT_EQ(file.bytes, c.read ? kPicture : QByteArray());
        EXPECT_EQ(file.problem.empty(), c.read) << file.problem;
        EXPECT_EQ(file.removed, c.removed);
        // The missing path never existed, so it is expected absent even though nothing removed it.
        EXPECT_EQ(Exists(path), !c.removed && c.what != std::string("no file"));
        // Nothing else is touched: the link's target, the second name.
        if (*c.keeps) {
            EXPECT_EQ(QFile(dir.filePath(QString::fromLatin1(c.keeps))).size(), kPicture.size());
        }
    }
}

TEST(PortalFile, AnotherUsersFileIsLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    QTemporaryDir dir;
    const std::string path = Write(dir, "out.png");
    // Uid and gid 65534 make the file another user's while root can still read it.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    const PortalFile file = TakePortalFile(path, std::time(nullptr));
    EXPECT_EQ(file.bytes, kPicture);
    EXPECT_FALSE(file.removed);
    EXPECT_TRUE(Exists(path));
}

// Each failure holds a response code, the milliseconds waited, the desktop list and a path; e.g.
// 25010 ms is reported as 25 s, and an unknown response 7 is quoted as is.
TEST(PortalAnswer, SaysWhatThePortalAnsweredAndTheLikelyCauses)
{
    struct Case {
        PortalFailure failure;
        const char* says;
    } cases[] = {
        {{-1, 30000, "GNOME", ""}, "did not answer the screenshot request in 30 s"},
        {{1, 300, "KDE", ""},
         "answered \"cancelled\" to the screenshot: KDE's portal answers so for every failure: "
         "~/Pictures is missing"},
        {{1, 300, "ubuntu:GNOME", ""},
         "\"cancelled\" to the screenshot: the desktop refused screenshots to Huelet"},
        {{2, 25010, "GNOME", ""},
         "failed after 25 s: the desktop asked whether Huelet may take screenshots and had no "
         "answer in time"},
        {{2, 200, "sway", "/tmp/out.png"},
         "saves every screenshot as /tmp/out.png, which belongs to another user"},
        {{2, 200, "sway", ""},
         "xdg-desktop-portal-wlr could not run grim or save its picture in /tmp"},
        {{2, 200, "", ""}, "the portal's backend for this desktop failed, or none is installed"},
        {{1, 200, "XFCE", ""},
         "answered \"cancelled\" to the screenshot: the screenshot was not allowed"},
        {{7, 200, "KDE", ""}, "failed (response 7)"},
    };
    for (const Case& c : cases) {
        const std::string said = DescribePortalFailure(c.failure);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

// Desktop names form a colon-separated list matched entry by entry without regard to case, so
// ubuntu:GNOME is gnome, GNOME-Flashback is not GNOME, and an empty list matches nothing.
TEST(PortalAnswer, DesktopNamesAreEntriesOfTheList)
{
    EXPECT_TRUE(DesktopIs("KDE", "KDE"));
    EXPECT_TRUE(DesktopIs("ubuntu:GNOME", "gnome"));
    EXPECT_FALSE(DesktopIs("GNOME-Flashback", "GNOME"));
    EXPECT_FALSE(DesktopIs("", "KDE"));
}
