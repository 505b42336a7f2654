#pragma once
// One frame of a screen cast as it arrives from the stream, checked against
// its buffer before anything is read: the sizes come from another process.
#include <QImage>

#include <cstddef>
#include <cstdint>

// The 32-bit layouts a screen cast may deliver, named by their bytes in memory.
enum class StreamPixels { BGRx, BGRA, RGBx, RGBA };

struct StreamChunk {
    const std::uint8_t* data = nullptr;  // the buffer's memory
    std::size_t bufferSize = 0;          // how much of it may be read
    std::uint32_t offset = 0;            // where the frame starts in it
    std::uint32_t size = 0;              // how many bytes of the frame are valid
    std::int32_t stride = 0;             // bytes from one row to the next
    bool corrupted = false;
};

// The frame as Format_RGB32 (alpha ignored), `width` x `height` pixels; a
// null image when the chunk is empty, corrupted, or its rows do not lie
// wholly inside both the chunk and the buffer.
QImage CopyStreamFrame(const StreamChunk& chunk, int width, int height, StreamPixels pixels);
