#include "image/JpegStripWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What libjpeg writes for a strip `height` rows tall: SOI, a baseline frame
// header, a scan header, the scan's data, EOI.
Bytes StripFile(int height, const Bytes& data)
{
    const auto high = std::uint8_t(height >> 8), low = std::uint8_t(height);
    // clang-format off
    Bytes bytes = {0xFF, 0xD8,
                   0xFF, 0xC0, 0, 11, 8, high, low, 0, 16, 1, 1, 0x11, 0,  // 8 bits, 16 wide, one component
                   0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
    // clang-format on
    bytes.reserve(bytes.size() + data.size() + 2);
    for (const std::uint8_t byte : data)
        bytes.push_back(byte);
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

std::unique_ptr<JpegBytes> Holding(std::unique_ptr<JpegBytes> into, const Bytes& bytes)
{
    EXPECT_TRUE(into->Reserve(bytes.size()));
    std::memcpy(into->data(), bytes.data(), bytes.size());
    into->SetSize(bytes.size());
    return into;
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Strips finished in any order go into the file in order: the first with
// the whole height, the others' data each after a restart marker, then the
// end; a strip waits only for those before it, and its memory is taken
// again once it is written.
TEST(JpegStripWriter, StripsFinishedInAnyOrderGoInInOrder)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.jpg").toStdString();
    const std::vector<Bytes> data = {{1, 2, 3}, {4, 0xFF, 0}, {5}, {6, 7}, {8, 9, 10, 11}};
    const int strips = int(data.size());
    Bytes expected = StripFile(16 * strips, data[0]);
    expected.resize(expected.size() - 2);
    for (int i = 1; i < strips; ++i) {
        expected.insert(expected.end(), {0xFF, std::uint8_t(0xD0 + i - 1)});
        expected.insert(expected.end(), data[std::size_t(i)].begin(), data[std::size_t(i)].end());
    }
    expected.insert(expected.end(), {0xFF, 0xD9});
    struct Case {
        const char* name;
        std::vector<int> order;
        std::size_t buffers;  // the most strips held at once
    } cases[] = {
        {"in order", {0, 1, 2, 3, 4}, 1},
        {"backwards", {4, 3, 2, 1, 0}, 5},
        {"first strip last", {1, 2, 3, 4, 0}, 5},
        {"pairs swapped", {1, 0, 3, 2, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile file(path);
        ASSERT_TRUE(file.Open());
        JpegStripWriter writer(file, strips, 16 * strips);
        std::set<JpegBytes*> taken;
        for (const int i : c.order) {
            std::unique_ptr<JpegBytes> bytes = writer.Take();
            taken.insert(bytes.get());
            const Bytes strip = StripFile(16, data[std::size_t(i)]);
            ASSERT_TRUE(writer.Finish(i, Holding(std::move(bytes), strip)));
        }
        EXPECT_FALSE(writer.Failure());
        EXPECT_EQ(taken.size(), c.buffers);
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadBytes(path), expected);
    }
}

// Bytes that are not a strip as libjpeg writes one fail the file, and every
// strip after that is refused.
TEST(JpegStripWriter, BytesThatAreNoStripFailTheFile)
{
    QTemporaryDir dir;
    const Bytes good = StripFile(16, {1, 2});
    Bytes noFrame = good;
    noFrame[3] = 0xC4;  // a table in its place
    struct Case {
        const char* name;
        Bytes first, second;
        const char* reason;
    } cases[] = {
        {"no scan", {0xFF, 0xD8, 0xFF, 0xD9}, good, "libjpeg wrote a strip without a scan"},
        {"no end", good, Bytes(good.begin(), good.end() - 1),
         "libjpeg wrote a strip without a scan"},
        {"no frame header", noFrame, good, "libjpeg wrote no frame header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile file(dir.filePath("out.jpg").toStdString());
        ASSERT_TRUE(file.Open());
        JpegStripWriter writer(file, 3, 48);
        const bool firstGoes = writer.Finish(0, Holding(writer.Take(), c.first));
        const bool secondGoes = writer.Finish(1, Holding(writer.Take(), c.second));
        EXPECT_FALSE(firstGoes && secondGoes);
        EXPECT_FALSE(writer.Finish(2, Holding(writer.Take(), good)));
        EXPECT_EQ(writer.Failure(), c.reason);
    }
}

}  // namespace
