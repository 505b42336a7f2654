#pragma once
// A PNG's image data coded in horizontal bands that can each run on their
// own core. Every band is a stretch of one raw deflate stream, itself made
// of the streams its runs of stretches were coded into, each (but the
// picture's last) ending on a byte boundary without a final block, so the
// bands put one after another are the stream; their Adler-32 sums combine
// into the stream's check value. Matches do not reach across the seams: a
// few hundred bytes a seam on a screen, nothing on grain.
#include "image/LargeImage.h"
#include "image/PngColors.h"
#include "image/Raster.h"
#include "image/SaveOptions.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How a row of the picture becomes a row of the PNG.
enum class PngPacking : std::uint8_t {
    Bgrx,  // 32-bit pixels to red, green, blue
    Bgra,  // 32-bit unpremultiplied pixels to red, green, blue, alpha
    Copy,  // the bytes as they are (grey, palette indexes, packed bits, three-byte pixels)
    // One sample a pixel, packed to the bit depth:
    Indexes,     // 32-bit or three-byte pixels to their index in `colors`
    Greys,       // 32-bit or three-byte opaque grey pixels to their level
    GreyBytes,   // one-byte palette indexes to their (opaque grey) colour's level
    IndexBytes,  // one-byte palette indexes as they are
};

// Rows read as they are wanted instead of held: a raw PPM's, whose rows
// are a PNG's three-byte ones. `read` puts rows [first, first + count) back
// to back into `out`, false when they cannot be had (then `failed` is set
// and the save fails).
struct PngRowFile {
    std::function<bool(int first, int count, std::uint8_t* out)> read;
    mutable std::atomic<bool> failed{false};
};

struct PngRows {
    Raster image;            // with `file`, the picture's size and format only (three-byte rows)
    std::uint8_t colorType;  // as in IHDR
    std::uint8_t bitDepth;
    PngPacking packing;
    std::shared_ptr<const PngColorIndex> colors = nullptr;  // for Indexes: the palette
    PngEffort effort = PngEffort::Small;
    std::shared_ptr<const PngRowFile> file = nullptr;

    std::size_t RowBytes() const;  // without the filter type byte
    // How far left the filters look: one whole pixel, at least one byte.
    unsigned BytesPerPixel() const;
    // Palette and packed-bit rows go unfiltered, as libpng leaves them:
    // differences of indexes mean nothing.
    bool Filtered() const;
    // Packs a line of the picture.
    void Pack(const std::uint8_t* line, std::uint8_t* out) const;

private:
    void PackSampleRow(const std::uint8_t* line, std::uint8_t* out) const;
};

// A picture's rows packed for the filters, one after another. Rows the
// picture holds as the PNG does (PngPacking::Copy) are read where they lie;
// others are packed into two buffers in turn, so that a row stays as it is
// while the next is asked for. A file's rows are read a block at a time
// into two blocks in turn, the older one holding the row above.
class PngRowSource {
public:
    // Rows of a file are read about `readBytes` at a time.
    explicit PngRowSource(const PngRows& rows, std::size_t readBytes = std::size_t(128) << 10);
    // Row `y` packed; above the top row (y < 0), zeros.
    const std::uint8_t* Row(int y);

private:
    struct Block {
        int first = 0, count = 0;
        std::vector<std::uint8_t> lines;
    };
    const std::uint8_t* Line(int y);

    const PngRows& m_rows;
    std::vector<std::uint8_t> m_zeros;
    std::array<std::vector<std::uint8_t>, 2> m_packed;
    bool m_second = false;
    std::array<Block, 2> m_blocks;
    int m_older = 0, m_readRows = 0;
};

// Image data is cut into IDAT chunks of this size at most.
inline constexpr std::size_t kPngIdatBytes = std::size_t(256) << 10;

// A byte buffer whose room is paged in as it is written, in large pages
// where the system gives them: the pages of a generous guess that zlib
// never reaches cost nothing.
class PngBytes {
public:
    const std::uint8_t* data() const { return m_bytes ? m_bytes->data() : nullptr; }
    std::uint8_t* data() { return m_bytes ? m_bytes->data() : nullptr; }
    std::size_t size() const { return m_size; }
    std::size_t Room() const { return (m_bytes ? m_bytes->size() : 0) - m_size; }
    void Reserve(std::size_t capacity);                // keeps the bytes so far
    void SetSize(std::size_t size) { m_size = size; }  // at most the capacity

private:
    std::unique_ptr<LargeBuffer> m_bytes;
    std::size_t m_size = 0;
};

// Takes a band's whole IDAT chunks as they are made, so that the band
// keeps only the chunk it is making, in the same few pages; false stops the
// band.
using PngChunkSink =
    std::function<bool(const std::uint8_t* data, std::size_t length, std::uint32_t crc)>;

struct PngBand {
    PngBytes data;      // deflate; band 0 begins with the zlib header
    PngChunkSink sink;  // when set, gets the chunks but the last, which stay out of `data`
    std::vector<std::uint32_t> crcs;  // of each IDAT chunk the data is cut into
    unsigned long adler = 1;          // Adler-32 of this band's filtered rows
    std::size_t filteredBytes = 0;
    std::string error;  // set when the band could not be coded
};

// Rows are planned in stretches of this many, counted from the top row: a
// band cut at a multiple of it plans no stretch twice.
int PngStretchRows(const PngRows& rows);

// Codes rows [firstRow, endRow); `last` ends the deflate stream.
void CompressBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band);
