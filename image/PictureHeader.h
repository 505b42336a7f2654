#pragma once
// What a picture file says about itself before anything is decoded: its
// kind by the first bytes, its size from the header, and whether the file
// holds all of it. Decoders fill missing pixels with black and call that a
// success, and they size their memory from the header; both are checked
// here first.
#include <cstdint>
#include <optional>
#include <span>

struct PictureHeader {
    const char* format = nullptr;  // "bmp", "png", "jpeg", "gif" or "ppm"
    std::int64_t width = 0;
    std::int64_t height = 0;  // the largest frame or canvas the file asks for
    bool complete = false;    // every block the header promises is in the bytes
    bool compressed = false;  // a run-length coded BMP
};

// nullopt when the bytes start like none of the kinds above.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);
