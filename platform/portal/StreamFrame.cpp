#include "platform/portal/StreamFrame.h"

#include <bit>
#include <cstring>

namespace {

// Whether `height` rows of `rowBytes`, `stride` apart from `offset`, fit in
// `limit` bytes; computed in 64 bits so no product or sum can overflow.
bool RowsFit(std::uint64_t offset, std::uint64_t stride, std::uint64_t rowBytes,
             std::uint64_t height, std::uint64_t limit)
{
    if (offset > limit)
        return false;
    const std::uint64_t needed = (height - 1) * stride + rowBytes;
    return needed <= limit - offset;
}

}  // namespace

QImage CopyStreamFrame(const StreamChunk& chunk, int width, int height, StreamPixels pixels)
{
    if (!chunk.data || chunk.corrupted || chunk.size == 0 || width <= 0 || height <= 0 ||
        width > 16384 || height > 16384)
        return {};
    const std::uint64_t rowBytes = std::uint64_t(width) * 4;
    if (chunk.stride <= 0 || std::uint64_t(chunk.stride) < rowBytes)
        return {};
    // The rows must lie inside the valid part of the chunk, which must lie
    // inside the buffer.
    if (!RowsFit(chunk.offset, std::uint64_t(chunk.stride), rowBytes, std::uint64_t(height),
                 chunk.bufferSize))
        return {};
    if (!RowsFit(0, std::uint64_t(chunk.stride), rowBytes, std::uint64_t(height), chunk.size))
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool swap = pixels == StreamPixels::RGBx || pixels == StreamPixels::RGBA;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from =
            chunk.data + chunk.offset + std::size_t(y) * std::size_t(chunk.stride);
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        if constexpr (std::endian::native == std::endian::little) {
            // A whole pixel at a time: BGRx is already Format_RGB32 but for
            // its alpha; RGBx swaps its first and third bytes.
            for (int x = 0; x < width; ++x) {
                std::uint32_t v;
                std::memcpy(&v, from + std::size_t(x) * 4, 4);
                to[x] = 0xFF000000u |
                        (swap ? ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu) : v);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = from + std::size_t(x) * 4;
                to[x] = swap ? qRgb(p[0], p[1], p[2]) : qRgb(p[2], p[1], p[0]);
            }
        }
    }
    return out;
}
