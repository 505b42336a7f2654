#pragma once
// Packed device-independent bitmaps: a 40-byte info header, a colour table
// and bottom-up pixel rows padded to 4 bytes, little-endian throughout.
#include "image/Raster.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kFileHeaderSize = 14;

// Where the parts of a packed DIB lie, checked against the buffer's length.
struct DibLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored; negative for top-down rows
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::size_t tableOffset = 0;   // the header's own size
    std::size_t tableEntries = 0;  // colours used, or 2^bits when that field is 0
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;  // bytes per row, padded to 4
    std::size_t rows = 0;    // |height|
};

// nullopt with a reason when the header is damaged or the pixels are cut short.
std::optional<DibLayout> ReadDibLayout(const std::uint8_t* dib, std::size_t size,
                                       std::string* reason);

// Row length in bytes of a DIB row: bits rounded up to a multiple of 32.
constexpr std::uint64_t DibStride(std::uint64_t bitCount, std::uint64_t width)
{
    return ((bitCount * width + 31) / 32) * 4;
}

// The depth a BMP keeps for an image: 1 and 8 bits with their table, any
// deeper image as 24 bits.
int DibBitCountFor(const Raster& image);

// The image as a packed DIB at DibBitCountFor's depth, colours used 0 and
// the full 2^bits table (none for 24 bits); empty when it would not fit the
// format's 32-bit sizes.
std::vector<std::uint8_t> MakePackedDib(const Raster& image);
// The same in two steps, for callers that hold the bytes elsewhere: the
// size (0 when it would not fit) of an image already through
// NormalizeForDib, and the DIB written to that many bytes.
std::size_t PackedDibSize(const Raster& image);
void WritePackedDib(const Raster& image, std::uint8_t* out);

// The colour table entries a DIB of this depth carries for the image
// (2^bits entries, unused ones zero); empty for 24 bits.
std::size_t WriteDibColorTable(const Raster& image, int bitCount, std::uint8_t* out);

// Picture row y (0 = top) as a DIB row of the given depth, padding zeroed.
void WriteDibRow(const Raster& image, int bitCount, int y, std::uint8_t* out, std::size_t stride);

// Brings any image to one of the forms the DIB code handles: Mono,
// Indexed8 (with a colour table) or Rgb32 (alpha dropped, as a
// screen bitmap has none).
Raster NormalizeForDib(const Raster& image);

std::uint32_t ReadLe32(const std::uint8_t* p);
std::uint16_t ReadLe16(const std::uint8_t* p);
void WriteLe32(std::uint8_t* p, std::uint32_t v);
void WriteLe16(std::uint8_t* p, std::uint16_t v);
