/*
 * Tests reading one unsigned number from an INI file and writing one string value into it, both
 * through a path given by the caller. Reads go through a table of file texts and expected numbers;
 * writes through a table of before and after texts compared byte for byte. The later tests turn
 * the file into something other than readable text: invalid bytes, a file the user cannot read, a
 * pipe, a link to a device, a folder, or a path that cannot be created. Reads must then give the
 * caller's default, writes must answer false, and what was at the path must stay as it was.
 */
#include "settings/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, so a comparison against the expected text
// fails instead of the test stopping.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so each call replaces the whole file. A failed ASSERT here ends only this
// helper, not the calling test.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    unsigned expected;
};

// Sentinel passed as the default; a case expecting it shows that nothing was read from the file.
constexpr unsigned kDefault = 0xFF000000u;

// Section and key names match without regard to case or surrounding blanks, and CRLF endings are
// accepted. Values must fit an unsigned 32-bit number, so 4294967295 is read but 4294967296, -5,
// text or an empty value give the default. When a section appears twice, the first one is used.
const ReadCase kReadCases[] = {
    {"plain", "[USERDEFCOLOR]\nCustom01=255\n", "USERDEFCOLOR", "Custom01", 255},
    {"names ignore case", "[userdefcolor]\ncustom01=7\n", "USERDEFCOLOR", "Custom01", 7},
    {"blanks round names", "[ USERDEFCOLOR ]\n Custom01 = 9 \n", "USERDEFCOLOR", "Custom01", 9},
    {"crlf", "[USERDEFCOLOR]\r\nCustom01=12\r\n", "USERDEFCOLOR", "Custom01", 12},
    {"no colour value", "[USERDEFCOLOR]\nCustom01=4278190080\n", "USERDEFCOLOR", "Custom01",
     4278190080u},
    {"largest", "[A]\nK=4294967295\n", "A", "K", 4294967295u},
    {"missing key", "[USERDEFCOLOR]\nCustom02=1\n", "USERDEFCOLOR", "Custom01", kDefault},
    {"key of another section", "[COMMONCOLORDLG]\nCustom01=1\n[USERDEFCOLOR]\n", "USERDEFCOLOR",
     "Custom01", kDefault},
    {"not a number", "[A]\nK=red\n", "A", "K", kDefault},
    {"negative", "[A]\nK=-5\n", "A", "K", kDefault},
    {"too large", "[A]\nK=4294967296\n", "A", "K", kDefault},
    {"empty value", "[A]\nK=\n", "A", "K", kDefault},
    {"first section wins", "[A]\nK=1\n[A]\nK=2\n", "A", "K", 1},
};

TEST(ProfileIni, ReadsOneKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huelet.ini"));
    // The same path is reused; WriteAll truncates, so no earlier case leaks into the next.
    for (const ReadCase& c : kReadCases) {
        WriteAll(path, c.file);
        EXPECT_EQ(
            ReadIniInt(QString::fromLatin1(c.section), QString::fromLatin1(c.key), kDefault, path),
            c.expected)
            << c.name;
    }
}

TEST(ProfileIni, MissingFileGivesDefault)
{
    QTemporaryDir dir;
    EXPECT_EQ(ReadIniInt("A", "K", 42, dir.filePath("none.ini")), 42u);
}

struct WriteCase {
    const char* name;
    const char* before;  // null: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// Every other line keeps its bytes. A replaced key takes the caller's spelling of the key but
// keeps the file's spelling of the section. A new key goes after the section's last non-blank
// line, so "[A]\nX=1\n\n[B]" gets "Z=5" before the blank line. A new line uses the ending of the
// file's first line, and a file without a final newline gets one before the new section.
const WriteCase kWriteCases[] = {
    {"creates the file", nullptr, "USERDEFCOLOR", "Custom01", "255",
     "[USERDEFCOLOR]\nCustom01=255\n"},
    {"replaces only its key", "; mine\n[USERDEFCOLOR]\nCustom01=1\nCustom02=2\n", "USERDEFCOLOR",
     "Custom01", "9", "; mine\n[USERDEFCOLOR]\nCustom01=9\nCustom02=2\n"},
    {"names ignore case", "[userdefcolor]\ncustom01=1\n", "USERDEFCOLOR", "Custom01", "3",
     "[userdefcolor]\nCustom01=3\n"},
    {"new key after the section's last line", "[A]\nX=1\n\n[B]\nY=2\n", "A", "Z", "5",
     "[A]\nX=1\nZ=5\n\n[B]\nY=2\n"},
    {"new section at the end", "[A]\nX=1", "B", "Y", "2", "[A]\nX=1\n[B]\nY=2\n"},
    {"keeps crlf", "[A]\r\nX=1\r\nother stuff\r\n", "A", "X", "2", "[A]\r\nX=2\r\nother stuff\r\n"},
    {"each line keeps its own ending", "[A]\r\nX=1\nY=2\r\n; note\n", "A", "Y", "3",
     "[A]\r\nX=1\nY=3\r\n; note\n"},
    {"a new line takes the first ending", "[A]\nX=1\r\n", "A", "Z", "3", "[A]\nX=1\r\nZ=3\n"},
    {"a last CR stays", "[A]\r\nX=1\r\nY=2\r", "A", "X", "5", "[A]\r\nX=5\r\nY=2\r"},
    {"a last CR stays on the line written", "[A]\nX=1\r", "A", "X", "5", "[A]\nX=5\r"},
    {"keeps other sections and unknown lines", "[Other]\nfoo bar\n[A]\nX=1\n", "A", "Y", "4",
     "[Other]\nfoo bar\n[A]\nX=1\nY=4\n"},
};

TEST(ProfileIni, WritesOneKeyAndKeepsTheRest)
{
    for (const WriteCase& c : kWriteCases) {
        // A fresh folder per case, so a case with a null before-text really starts without a file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Huelet.ini"));
        if (c.before)
            WriteAll(path, c.before);
        EXPECT_TRUE(WriteIniString(c.section, c.key, c.value, path)) << c.name;
        EXPECT_EQ(ReadAll(path), QByteArray(c.after)) << c.name;
    }
}

TEST(ProfileIni, CorruptFileIsNeverRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huelet.ini"));
    static const char kGarbage[] = "[A]\nX=1\n\0\xff\xfe binary";
    // The length comes from sizeof because the text holds a NUL byte; a length measured up to the
    // first zero would drop everything after it.
    const QByteArray garbage(kGarbage, sizeof kGarbage - 1);
    WriteAll(path, garbage);
    EXPECT_FALSE(WriteIniString("A", "X", "2", path));
    EXPECT_EQ(ReadAll(path), garbage);
    // Although "[A]\nX=1" comes before the bad bytes, the whole file counts as corrupt, so the
    // default 7 comes back.
    EXPECT_EQ(ReadIniInt("A", "X", 7, path), 7u);
}

TEST(ProfileIni, UnreadableFileGivesDefaultsAndIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Huelet.ini"));
    WriteAll(path, "[A]\nX=1\n");
    // Write-only permission: the file exists but cannot be read. A user who may read any file,
    // such as root, makes the test meaningless, hence the skip below.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as a user who reads any file";
    EXPECT_EQ(ReadIniInt("A", "X", 7, path), 7u);
    EXPECT_FALSE(WriteIniString("A", "Y", "2", path));
    // Read permission is restored first so the test itself can check that the refused write left
    // the text unchanged.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\nX=1\n"));
}

// A settings path that is not a regular file is corrupt: defaults at once
// (no waiting on a pipe, no reading a device without end) and never replaced.
TEST(ProfileIni, NonRegularPathsGiveDefaultsAndAreKept)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    // Three paths that are not regular files: a pipe with no writer, a link to a device that never
    // ends, and a folder. Each must give the default without blocking and refuse the write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {fifo, zero, folder}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_EQ(ReadIniInt("A", "X", 7, path), 7u);
        EXPECT_FALSE(WriteIniString("A", "X", "2", path));
    }
    // After the calls each path is still a pipe, a symbolic link and a folder, so nothing was put
    // in their place.
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo(zero).isSymLink() &&
                QFileInfo(folder).isDir());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(ProfileIni, UnwritablePlaceAnswersFalse)
{
    // /proc does not let the folder be made, so the write has nowhere to go and must answer false.
    EXPECT_FALSE(WriteIniString("A", "X", "1", "/proc/huelet-none/Huelet.ini"));
}

}  // namespace
