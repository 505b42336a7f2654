/*
 * Tests the binary snapshot file of desktop icons: a 4-byte little-endian count followed by
 * fixed-size records, each a zero-terminated name field and two 32-bit coordinates.
 * ParseDeskIconData checks bytes in memory and ReadDeskIconFile does the same from a path, both
 * answering a status, the records and a problem text. WriteDeskIconFile and EncodeDeskIconRecords
 * produce the format, leaving out names that do not fit. The tests check that a damaged or huge
 * count is refused without trusting it, that pipes are not waited on, that a save does not follow
 * links at nearby names, and that the path fits its fixed buffer.
 */
#include "snapshot/core/DeskIconFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lowest byte first, from the two's-complement bits: 2 gives 02 00 00 00 and -1 gives FF FF FF FF.
std::string Le32(std::int32_t v)
{
    std::string s;
    for (int k = 0; k < 4; ++k)
        s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
    return s;
}

std::string Record(const std::string& name, std::int32_t x, std::int32_t y)
{
    // The name is padded with zeros to the full field, so any name shorter than the field carries
    // its terminating zero.
    std::string field(kDeskIconNameSize, '\0');
    field.replace(0, name.size(), name);
    return field + Le32(x) + Le32(y);
}

class TempFile {
public:
    // mkstemp creates an empty file under a unique name, which Write later overwrites and the
    // destructor removes.
    TempFile()
    {
        char name[] = "/tmp/huelet-deskicon-XXXXXX";
        const int fd = ::mkstemp(name);
        ::close(fd);
        m_path = name;
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }
    void Write(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }

private:
    std::string m_path;
};

struct DamagedCase {
    const char* what;
    std::string bytes;
};

TEST(DeskIconFile, RefusesDamagedFilesWithoutTrustingTheCount)
{
    const std::string one = Record("a", 1, 2);
    // A whole record with no zero anywhere, so its name has no end.
    std::string noEnd(kDeskIconRecordSize, 'x');
    const DamagedCase cases[] = {
        {"empty file", ""},
        {"3 bytes", "\x01\x00\x00"},
        {"count 2 with one record", Le32(2) + one},
        {"count 2^31-1", Le32(INT32_MAX) + one},
        {"short record", Le32(1) + one.substr(0, 100)},
        {"name without its zero", Le32(1) + noEnd},
    };
    for (const DamagedCase& c : cases) {
        // Each case is checked both from memory and from a file, and neither may return any
        // records.
        const auto parsed = ParseDeskIconData(
            reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(parsed.status, DeskIconReadStatus::Damaged) << c.what;
        EXPECT_TRUE(parsed.records.empty()) << c.what;
        EXPECT_FALSE(parsed.problem.empty()) << c.what;
        TempFile file;
        file.Write(c.bytes);
        EXPECT_EQ(ReadDeskIconFile(file.Path()).status, DeskIconReadStatus::Damaged)
            << c.what << " (file)";
    }
}

TEST(DeskIconFile, NegativeCountIsToldApartFromDamage)
{
    const std::string bytes = Le32(-1) + Record("a", 1, 2);
    const auto parsed =
        ParseDeskIconData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EXPECT_EQ(parsed.status, DeskIconReadStatus::NegativeCount);
    EXPECT_TRUE(parsed.records.empty());
    TempFile file;
    file.Write(bytes);
    EXPECT_EQ(ReadDeskIconFile(file.Path()).status, DeskIconReadStatus::NegativeCount);
}

TEST(DeskIconFile, ReadsRecordsInFileOrder)
{
    // A negative x, the largest int32 y and an empty name all read back unchanged; bytes after the
    // last counted record are ignored.
    const std::string bytes = Le32(3) + Record("file one.txt", 10, 5) +
                              Record("été ü.txt", 10, 70) + Record("", -4, 2147483647) +
                              "trailing bytes carry no meaning";
    TempFile file;
    file.Write(bytes);
    const auto snapshot = ReadDeskIconFile(file.Path());
    ASSERT_EQ(snapshot.status, DeskIconReadStatus::Ok);
    const std::vector<DeskIconRecord> want = {
        {"file one.txt", 10, 5}, {"été ü.txt", 10, 70}, {"", -4, 2147483647}};
    EXPECT_EQ(snapshot.records, want);
    // Count 0 with nothing after it is a valid, empty snapshot.
    EXPECT_EQ(ParseDeskIconData(reinterpret_cast<const unsigned char*>(Le32(0).data()), 4).status,
              DeskIconReadStatus::Ok);
}

TEST(DeskIconFile, MissingFileIsNotDamaged)
{
    EXPECT_EQ(ReadDeskIconFile("/nonexistent/Deskicon.hul").status, DeskIconReadStatus::Missing);
}

TEST(DeskIconFile, WritesWhatItReadsAndLeavesOutNamesThatDoNotFit)
{
    const std::string longest(kDeskIconNameSize - 1, 'n');
    // A name exactly as long as the field has no room for its zero and a name holding a NUL cannot
    // be stored, so 2 of the 4 are left out; a name one byte shorter than the field is kept.
    const std::vector<DeskIconRecord> icons = {{"a b", 1, 2},
                                               {std::string(kDeskIconNameSize, 'z'), 3, 4},
                                               {longest, -7, 8},
                                               {std::string("nul\0in", 6), 0, 0}};
    TempFile file;
    int leftOut = -1;
    std::string error;
    ASSERT_TRUE(WriteDeskIconFile(file.Path(), icons, &leftOut, &error)) << error;
    EXPECT_EQ(leftOut, 2);
    const auto snapshot = ReadDeskIconFile(file.Path());
    ASSERT_EQ(snapshot.status, DeskIconReadStatus::Ok);
    const std::vector<DeskIconRecord> want = {{"a b", 1, 2}, {longest, -7, 8}};
    EXPECT_EQ(snapshot.records, want);
    const std::string bytes = EncodeDeskIconRecords(want);
    EXPECT_EQ(bytes.size(), 4 + 2 * kDeskIconRecordSize);
    EXPECT_EQ(bytes.substr(0, 4), Le32(2));
    // Offset 260 is just past the first name field, where x=1 and y=2 of the first record begin.
    EXPECT_EQ(bytes.substr(4 + 256, 8), Le32(1) + Le32(2));
}

// A file that claims more records than were ever written: sparse (4 KB on
// disk) but as long as its count says, its records never written.
TEST(DeskIconFile, SparseFileIsDamagedAtItsFirstMissingRecord)
{
    for (const std::int32_t count : {INT32_MAX, 2'000'000}) {
        TempFile file;
        file.Write(Le32(count) + Record("kept", 1, 2));
        ASSERT_EQ(
            ::truncate(file.Path().c_str(), off_t(4) + off_t(count) * off_t(kDeskIconRecordSize)),
            0);
        const auto snapshot = ReadDeskIconFile(file.Path());
        EXPECT_EQ(snapshot.status, DeskIconReadStatus::Damaged) << count;
        EXPECT_TRUE(snapshot.records.empty()) << count;
    }
}

// Opening a pipe would wait for a writer for ever: refused at once.
TEST(DeskIconFile, FifoIsRefusedWithoutWaiting)
{
    TempFile file;
    // The temporary file is removed so a pipe can take its name.
    std::remove(file.Path().c_str());
    ASSERT_EQ(::mkfifo(file.Path().c_str(), 0600), 0);
    const auto snapshot = ReadDeskIconFile(file.Path());
    EXPECT_EQ(snapshot.status, DeskIconReadStatus::Damaged);
    EXPECT_EQ(snapshot.problem, "The snapshot file is not a regular file.");
}

// In a shared folder another user may plant links at names the save could
// use: neither the victim they lead to nor the link is touched.
TEST(DeskIconFile, SaveFollowsNoLinkPlantedBesideIt)
{
    char folder[] = "/tmp/huelet-deskshare-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string dir = folder, target = dir + "/snap.hul", victim = dir + "/victim";
    std::ofstream(victim) << "precious";
    // Links are planted at names a save might use for its temporary file, all leading to the same
    // file.
    for (const char* name : {"/snap.hul.tmp", "/.snap.hul.tmp", "/snap.hul.huelet-tmp"})
        ASSERT_EQ(::symlink(victim.c_str(), (dir + name).c_str()), 0);
    std::string error;
    ASSERT_TRUE(WriteDeskIconFile(target, {{"a", 1, 2}}, nullptr, &error)) << error;
    std::string kept;
    std::getline(std::ifstream(victim), kept);
    EXPECT_EQ(kept, "precious");
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadDeskIconFile(target).records.size(), 1u);
    std::filesystem::remove_all(dir);
}

TEST(DeskIconFile, PathMustFitTheBufferWithItsZero)
{
    const std::size_t name = std::string(kDeskIconFileName).size();
    EXPECT_EQ(SnapshotPathIn("/d/").value(), "/d/Deskicon.hul");
    // The path plus its zero must fit kSnapshotPathSize: a folder of size-1-name characters fits
    // exactly, one more does not. SnapshotPathIn appends the name directly, so a folder must end
    // with its slash.
    EXPECT_TRUE(SnapshotPathIn(std::string(kSnapshotPathSize - 1 - name, 'd')).has_value());
    EXPECT_FALSE(SnapshotPathIn(std::string(kSnapshotPathSize - name, 'd')).has_value());
}

}  // namespace
