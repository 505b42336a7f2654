#include "image/DeflateSeam.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Bytes of several kinds: noise (stored blocks), sparse values (dynamic
// codes), a few symbols (fixed or dynamic), one byte again and again.
std::vector<std::uint8_t> Bytes(int kind, std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(length);
    for (std::uint8_t& byte : bytes) {
        const unsigned value = random();
        byte = kind == 0   ? std::uint8_t(value)
               : kind == 1 ? std::uint8_t(value % 16 == 0 ? value >> 8 : 0)
               : kind == 2 ? std::uint8_t(value % 3)
                           : std::uint8_t(7);
    }
    return bytes;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t expected)
{
    std::vector<std::uint8_t> out(expected + 1);
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the final block";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

}  // namespace

// Streams coded whole by libdeflate at its quickest, middle and smallest
// levels, each but the last reopened, put one after another inflate as
// one stream to all their bytes; whatever the spare bits of the last byte.
TEST(DeflateSeam, ReopenedStreamsJoinIntoOne)
{
    std::vector<unsigned> spares;
    for (const int level : {1, 6, 12}) {
        libdeflate_compressor* coder = libdeflate_alloc_compressor(level);
        ASSERT_NE(coder, nullptr);
        for (unsigned seed = 0; seed < 24; ++seed) {
            std::vector<std::uint8_t> stream, whole;
            for (int part = 0; part < 3; ++part) {
                const std::vector<std::uint8_t> bytes =
                    Bytes((int(seed) + part) % 4,
                          1 + (seed * 7919 + unsigned(part) * 104729) % 300000, seed);
                std::vector<std::uint8_t> coded(
                    libdeflate_deflate_compress_bound(coder, bytes.size()) + kDeflateSeamBytes);
                std::size_t size = libdeflate_deflate_compress(coder, bytes.data(), bytes.size(),
                                                               coded.data(), coded.size());
                ASSERT_NE(size, 0u);
                if (part < 2) {
                    const std::size_t reopened = ReopenDeflateStream(coded.data(), size);
                    ASSERT_GE(reopened, size + 4) << "level " << level << " seed " << seed;
                    ASSERT_LE(reopened, size + kDeflateSeamBytes);
                    spares.push_back(unsigned(reopened - size));
                    size = reopened;
                }
                stream.insert(stream.end(), coded.begin(), coded.begin() + std::ptrdiff_t(size));
                whole.insert(whole.end(), bytes.begin(), bytes.end());
            }
            EXPECT_EQ(Inflate(stream, whole.size()), whole)
                << "level " << level << " seed " << seed;
        }
        libdeflate_free_compressor(coder);
    }
    // Both ways of placing the stored block's header were taken.
    EXPECT_NE(std::count(spares.begin(), spares.end(), 4u), 0);
    EXPECT_NE(std::count(spares.begin(), spares.end(), 5u), 0);
}

// What is not one whole stream is refused, and left as it was.
TEST(DeflateSeam, RefusesWhatIsNotOneWholeStream)
{
    libdeflate_compressor* coder = libdeflate_alloc_compressor(6);
    const std::vector<std::uint8_t> bytes = Bytes(1, 5000, 1);
    std::vector<std::uint8_t> coded(libdeflate_deflate_compress_bound(coder, bytes.size()) + 64);
    const std::size_t size =
        libdeflate_deflate_compress(coder, bytes.data(), bytes.size(), coded.data(), coded.size());
    libdeflate_free_compressor(coder);
    ASSERT_NE(size, 0u);
    std::vector<std::uint8_t> cut(coded.begin(), coded.begin() + std::ptrdiff_t(size / 2));
    cut.resize(cut.size() + kDeflateSeamBytes);
    EXPECT_EQ(ReopenDeflateStream(cut.data(), size / 2), 0u) << "cut short";
    std::vector<std::uint8_t> longer(coded.begin(), coded.begin() + std::ptrdiff_t(size));
    longer.push_back(0x55);
    longer.resize(longer.size() + kDeflateSeamBytes);
    EXPECT_EQ(ReopenDeflateStream(longer.data(), size + 1), 0u) << "bytes after the end";
    std::vector<std::uint8_t> zeros(16, 0);
    EXPECT_EQ(ReopenDeflateStream(zeros.data(), 8), 0u) << "stored block whose length is wrong";
}
