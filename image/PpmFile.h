#pragma once
// Binary 8-bit PPM ("P6", maxval 255) read straight into a 24-bit picture:
// the file's bytes are already its rows, so there is nothing to convert and
// the pixels go from the input into the picture without a copy in between.
#include "image/Raster.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// Reads up to `size` more bytes of the input into `out`: how many it read,
// 0 at the end, -1 when reading failed.
using ReadMore = std::function<std::ptrdiff_t(std::uint8_t* out, std::size_t size)>;

// The header as far as this reader needs it: is `head` (the file's first
// bytes) the start of a binary 8-bit PPM?
bool IsRawPpm(std::span<const std::uint8_t> head);

// A binary 8-bit PPM's size and where its pixels start.
struct RawPpmLayout {
    int width = 0;
    int height = 0;
    std::size_t headerBytes = 0;
};
std::optional<RawPpmLayout> RawPpmHeader(std::span<const std::uint8_t> head);

// The picture whose first bytes are `head` (at least its header; comments
// longer than 256 bytes go to DecodePnm) and whose other bytes `rest`
// reads. nullopt when it is not that kind of PPM; otherwise the picture,
// or a null one with the reason when it is cut short or has more than
// `maxPixels` pixels (checked before any pixel memory is taken).
std::optional<Raster> ReadRawPpm(std::span<const std::uint8_t> head, const ReadMore& rest,
                                 std::string* reason, std::int64_t maxPixels);
