/*
 * Exercises OutputFile, whose use is always Open, then Write, then Commit. Pipes, and links to
 * pipes, get written into rather than replaced. Regular files keep their mode, owner and links.
 * Failures leave a lowercase reason in ErrorString and leave the old file untouched, and an
 * OutputFile destroyed without Commit changes nothing. The last test swaps in a counting fsync
 * through SafeFileWriter's global hooks and restores them afterwards.
 */
#include "image/OutputFile.h"

#include "base/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <future>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The && chain stops at the first failing step, while ErrorString is copied out whether or not a
// step failed.
bool Write(const QString& path, const QByteArray& bytes, QString* why = nullptr)
{
    OutputFile file(QFile::encodeName(path).toStdString());
    const bool ok =
        file.Open() && file.Write(bytes.constData(), std::size_t(bytes.size())) && file.Commit();
    if (why)
        *why = QString::fromStdString(file.ErrorString());
    return ok;
}

// lstat describes a link itself, not its target, and the struct stays zeroed if the call fails.
struct stat Stat(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A pipe, and a link to it, are written into; renaming over either would
// leave a regular file where the pipe was.
TEST(OutputFile, PipesAndLinksToThemAreWrittenIntoNotReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    const QString link = dir.filePath(QStringLiteral("link.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, link));
    const QByteArray bytes(100000, 'p');
    for (const QString& target : {fifo, link}) {
        SCOPED_TRACE(qPrintable(target));
        // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
        // thread first. It reads the pipe in both rounds, since the link leads there.
        auto reader = std::async(std::launch::async, [&] { return ReadAll(fifo); });
        EXPECT_TRUE(Write(target, bytes));
        EXPECT_EQ(reader.get(), bytes);
        EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
        EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));
    }
    // System is needed for the FIFO to be listed. Exactly two entries means no temporary was left
    // beside the pipe and the link.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                  .size(),
              2);
}

TEST(OutputFile, RegularFilesKeepTheirBitsOwnerAndLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(Write(path, "old"));
    ::chmod(QFile::encodeName(path).constData(), 0640);
    // Only root can give the file to another uid, so the owner check runs only then.
    const bool root = ::getuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    ASSERT_TRUE(Write(path, "new"));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(Stat(path).st_uid, 65534u);
    }
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_TRUE(Write(link, "through"));
    EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));
    EXPECT_EQ(ReadAll(path), QByteArray("through"));
}

TEST(OutputFile, FailuresSayWhyAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    QString why;
    // Writes to /dev/full fail for lack of space. Here that is 131072 bytes.
    EXPECT_FALSE(Write(QStringLiteral("/dev/full"), QByteArray(1 << 17, 'x'), &why));
    EXPECT_EQ(why, QStringLiteral("no space left on device"));
    EXPECT_TRUE(S_ISCHR(Stat(QStringLiteral("/dev/full")).st_mode));
    EXPECT_FALSE(Write(dir.path(), "x", &why));
    EXPECT_EQ(why, QStringLiteral("it is a folder"));
    EXPECT_FALSE(Write(dir.filePath(QStringLiteral("none/x.bmp")), "x", &why));
    EXPECT_EQ(why, QStringLiteral("no such file or directory"));
    const QString path = dir.filePath(QStringLiteral("old.bmp"));
    ASSERT_TRUE(Write(path, "old"));
    {
        // This OutputFile leaves scope without Commit. The old bytes must stay, with no temporary
        // left behind.
        OutputFile file(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(file.Open());
        file.Write("half", 4);
    }  // never committed
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
        1);
}

int g_syncs = 0;

// The hook counts each call and still performs the real fsync.
int CountSync(int fd)
{
    ++g_syncs;
    return ::fsync(fd);
}

// An old file is replaced only by bytes already on disk; a new name is taken
// without the wait, also where the file system has no unnamed files. A file
// that appears at the name while the picture is written is an old file too.
TEST(OutputFile, SyncsOnlyWhatReplacesAnOldFile)
{
    // existing means the file is there before Open, appears means one is written at the path after
    // Open, named forces named temporaries, and syncs is the count expected from Commit.
    struct Case {
        const char* name;
        bool existing, appears, named;
        int syncs;
    };
    const Case cases[] = {
        {"new name", false, false, false, 0},
        {"new name, named temporary", false, false, true, 0},
        {"old file", true, false, false, 1},
        {"old file, named temporary", true, false, true, 1},
        {"appears meanwhile", false, true, false, 1},
        {"appears meanwhile, named temporary", false, true, true, 1},
    };
    SafeFileWriter::UseSync(CountSync);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        if (c.existing) {
            ASSERT_TRUE(Write(path, "old"));
        }
        SafeFileWriter::UseNamedTemporariesOnly(c.named);
        // The counter is reset after the setup writes, so only the commit under test is counted.
        g_syncs = 0;
        OutputFile file(QFile::encodeName(path).toStdString());
        ASSERT_TRUE(file.Open());
        if (c.appears) {
            ASSERT_TRUE(Write(path, "someone else's"));
            // The counter is reset again so the intruding file's own write is not counted.
            g_syncs = 0;
        }
        EXPECT_TRUE(file.Write("new", 3));
        EXPECT_TRUE(file.Commit()) << file.ErrorString();
        SafeFileWriter::UseNamedTemporariesOnly(false);
        // A sync is expected exactly where a file was already at the name by Commit time,
        // including one that appeared after Open.
        EXPECT_EQ(g_syncs, c.syncs);
        EXPECT_EQ(ReadAll(path), QByteArray("new"));
        // A single entry shows the temporary was renamed into place or removed.
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                      .size(),
                  1);
    }
    // Clearing the hook restores the real sync for later tests.
    SafeFileWriter::UseSync(nullptr);
}

}  // namespace
