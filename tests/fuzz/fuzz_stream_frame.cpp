// A screen cast frame as PipeWire hands it over from another process: its
// chunk's offset, size and stride against the buffer, copied to a picture.
// The first 16 bytes give offset, size, stride (32 bits each), width and
// height (8 bits each), the layout and the corrupted flag; the rest is the
// buffer, copied to memory of exactly its size so any read past it shows.
#include "platform/portal/StreamFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return 0;
    StreamChunk chunk;
    std::memcpy(&chunk.offset, data, 4);
    std::memcpy(&chunk.size, data + 4, 4);
    std::memcpy(&chunk.stride, data + 8, 4);
    const int width = data[12], height = data[13];
    const auto pixels = static_cast<StreamPixels>(data[14] % 4);
    chunk.corrupted = data[15] & 1;
    const std::vector<std::uint8_t> buffer(data + 16, data + size);
    chunk.data = buffer.data();
    chunk.bufferSize = buffer.size();
    const QImage frame = CopyStreamFrame(chunk, width, height, pixels);
    if (!frame.isNull() && frame.size() != QSize(width, height))
        __builtin_trap();
    return 0;
}
