#include "image/PngPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Stretches of the kinds the coders meet, of uneven lengths: noise, grain
// (small residuals), long runs, rows that repeat, so that every kind of
// block and many moves of the window fall at odd places.
std::vector<std::uint8_t> Residuals(std::size_t length)
{
    std::mt19937 random(5);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length);
    for (unsigned kind = 0; bytes.size() < length; kind = (kind + 1) % 4) {
        const std::size_t stretch =
            std::min<std::size_t>(length - bytes.size(), 7000 + random() % 90000);
        for (std::size_t i = 0; i < stretch; ++i) {
            const unsigned value = random();
            bytes.push_back(kind == 0   ? std::uint8_t(value)
                            : kind == 1 ? std::uint8_t(value % 5 - 2)
                            : kind == 2 ? std::uint8_t(i / 300 % 3)
                                        : bytes[bytes.size() - 1500]);
        }
    }
    return bytes;
}

// `bytes` coded as `coder` does, given to zlib in pieces of these lengths
// (each with no flush) and then the rest with `flush`.
std::vector<std::uint8_t> Code(StretchCoder coder, const std::vector<std::uint8_t>& bytes,
                               const std::vector<std::size_t>& pieces, int flush,
                               const std::vector<std::uint8_t>& dictionary)
{
    z_stream z{};
    EXPECT_TRUE(InitPngZlib(z, coder));
    if (!dictionary.empty()) {
        EXPECT_EQ(deflateSetDictionary(&z, dictionary.data(), uInt(dictionary.size())), Z_OK);
    }
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(bytes.size())) + 4096);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t length = std::min(pieces[i % pieces.size()], bytes.size() - at);
        const bool rest = at + length == bytes.size();
        z.next_in = bytes.data() + at;
        z.avail_in = uInt(length);
        const int status = deflate(&z, rest ? flush : Z_NO_FLUSH);
        EXPECT_TRUE(status == Z_OK || status == Z_STREAM_END);
        EXPECT_EQ(z.avail_in, 0u);
        at += length;
    }
    const auto coded = std::ptrdiff_t(z.total_out);
    deflateEnd(&z);
    return {out.begin(), out.begin() + coded};
}

// Every coder's stream is the same given at once or in pieces of whole
// units (a run is filtered and coded a piece at a time, and must come out
// as the picture's file always had it), with a dictionary or without, at
// the end of a band or of the picture.
TEST(PngPieces, WholeUnitsCodeAsOnePiece)
{
    const std::vector<std::uint8_t> bytes = Residuals(std::size_t(3) << 20);
    const std::vector<std::uint8_t> dictionary(bytes.end() - 32768, bytes.end());
    for (const StretchCoder coder :
         {StretchCoder::Matches, StretchCoder::Runs, StretchCoder::Stored}) {
        const std::size_t unit = ZlibPieceUnit(coder);
        for (const int flush : {Z_SYNC_FLUSH, Z_FINISH}) {
            const std::vector<std::uint8_t> whole =
                Code(coder, bytes, {bytes.size()}, flush, dictionary);
            for (const std::vector<std::size_t>& pieces :
                 {std::vector<std::size_t>{8 * unit}, {unit, 3 * unit, 2 * unit, 9 * unit}})
                EXPECT_EQ(Code(coder, bytes, pieces, flush, dictionary), whole)
                    << "coder " << int(coder) << " flush " << flush << " pieces of "
                    << pieces.size() << " lengths";
            if (coder == StretchCoder::Matches) {
                EXPECT_EQ(Code(coder, bytes, {5 * unit, unit}, flush, {}),
                          Code(coder, bytes, {bytes.size()}, flush, {}))
                    << "no dictionary, flush " << flush;
            }
        }
    }
}

}  // namespace
