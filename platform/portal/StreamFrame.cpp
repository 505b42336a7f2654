#include "platform/portal/StreamFrame.h"

#include <cstring>

namespace {

// Whether `height` rows of `rowBytes`, `stride` apart from `offset`, fit in
// `limit` bytes; computed in 64 bits so no product or sum can overflow.
bool RowsFit(std::uint64_t offset, std::uint64_t stride, std::uint64_t rowBytes, std::uint64_t height,
             std::uint64_t limit)
{
    if (offset > limit)
        return false;
    const std::uint64_t needed = (height - 1) * stride + rowBytes;
    return needed <= limit - offset;
}

}  // namespace

QImage CopyStreamFrame(const StreamChunk& chunk, int width, int height, StreamPixels pixels)
{
    if (!chunk.data || chunk.corrupted || chunk.size == 0 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384)
        return {};
    const std::uint64_t rowBytes = std::uint64_t(width) * 4;
    if (chunk.stride <= 0 || std::uint64_t(chunk.stride) < rowBytes)
        return {};
    // The rows must lie inside the valid part of the chunk, which must lie
    // inside the buffer.
    if (!RowsFit(chunk.offset, std::uint64_t(chunk.stride), rowBytes, std::uint64_t(height), chunk.bufferSize))
        return {};
    if (!RowsFit(0, std::uint64_t(chunk.stride), rowBytes, std::uint64_t(height), chunk.size))
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const bool swap = pixels == StreamPixels::RGBx || pixels == StreamPixels::RGBA;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = chunk.data + chunk.offset + std::size_t(y) * std::size_t(chunk.stride);
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x, from += 4) {
            const std::uint8_t first = from[0], second = from[1], third = from[2];
            to[x] = swap ? qRgb(first, second, third) : qRgb(third, second, first);
        }
    }
    return out;
}
