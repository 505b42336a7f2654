/*
 * Tests CopyStreamFrame on a padded buffer. It must copy rows by stride in either byte order, and
 * it must return a null image for any chunk that cannot hold the whole frame.
 */
#include "platform/portal/StreamFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3x2 frame, 16 bytes a row (4 of padding), from byte 8 of a 48-byte buffer;
// the pixel (x, y) holds the bytes 10x+y+1, 10x+y+2, 10x+y+3, 0xEE.
std::vector<std::uint8_t> Buffer()
{
    std::vector<std::uint8_t> bytes(48, 0x55);
    // Pixel (2, 1) starts at byte 8 + 16 + 8 = 32 and holds 22, 23, 24. The fourth byte of each
    // pixel, the row padding and the bytes outside the frame keep the fill value 0x55.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int i = 0; i < 3; ++i)
                bytes[8 + y * 16 + x * 4 + i] = std::uint8_t(10 * x + y + 1 + i);
    return bytes;
}

TEST(StreamFrame, CopiesRowsByStrideInEitherByteOrder)
{
    const std::vector<std::uint8_t> bytes = Buffer();
    const StreamChunk chunk{bytes.data(), bytes.size(), 8, 32, 16, false};
    const QImage bgr = CopyStreamFrame(chunk, 3, 2, StreamPixels::BGRx);
    ASSERT_EQ(bgr.size(), QSize(3, 2));
    EXPECT_EQ(bgr.format(), QImage::Format_RGB32);
    // In BGRx the bytes are read as blue, green, red, so the bytes 1, 2, 3 of pixel (0, 0) give
    // red 3, green 2 and blue 1.
    EXPECT_EQ(bgr.pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(bgr.pixel(2, 1), qRgb(24, 23, 22));
    const QImage rgb = CopyStreamFrame(chunk, 3, 2, StreamPixels::RGBA);
    // RGBA reads the same bytes in the other order, so the same pixel is (1, 2, 3).
    EXPECT_EQ(rgb.pixel(0, 0), qRgb(1, 2, 3)) << "alpha is ignored";
    EXPECT_EQ(rgb.pixel(1, 1), qRgb(12, 13, 14));
}

TEST(StreamFrame, RefusesChunksThatDoNotHoldTheFrame)
{
    const std::vector<std::uint8_t> bytes = Buffer();
    const std::uint8_t* data = bytes.data();
    const struct {
        const char* what;
        StreamChunk chunk;
        int width, height;
    } cases[] = {
        {"fits exactly", {data, 48, 8, 28, 16, false}, 3, 2},
        {"no memory", {nullptr, 48, 8, 32, 16, false}, 3, 2},
        {"empty chunk", {data, 48, 8, 0, 16, false}, 3, 2},
        {"corrupted", {data, 48, 8, 32, 16, true}, 3, 2},
        {"stride shorter than a row", {data, 48, 8, 32, 8, false}, 3, 2},
        {"negative stride", {data, 48, 8, 32, -16, false}, 3, 2},
        {"offset past the buffer", {data, 48, 49, 32, 16, false}, 3, 2},
        {"last row past the buffer", {data, 48, 24, 32, 16, false}, 3, 2},
        {"last row past the chunk", {data, 48, 8, 27, 16, false}, 3, 2},
        {"huge offset", {data, 48, 0xFFFFFFF0u, 32, 16, false}, 3, 2},
        {"huge stride", {data, 48, 8, 0xFFFFFFFFu, 0x7FFFFFFF, false}, 3, 2},
        {"no pixels", {data, 48, 8, 32, 16, false}, 0, 2},
        {"too tall", {data, 48, 8, 32, 16, false}, 3, 3},
        {"absurd size", {data, 48, 8, 32, 16, false}, 100000, 1},
    };
    // The frame needs one full 16-byte stride plus a 12-byte last row, 28 bytes from the offset.
    // So 27 is one byte short, and an offset of 24 gives 24 + 28 = 52, past the 48-byte buffer.
    for (const auto& c : cases) {
        const QImage frame = CopyStreamFrame(c.chunk, c.width, c.height, StreamPixels::BGRx);
        // Only the case named "fits exactly" may give an image; each other case is expected to
        // give a null one.
        EXPECT_EQ(frame.isNull(), std::string(c.what) != "fits exactly") << c.what;
    }
}

}  // namespace
