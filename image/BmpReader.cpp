// BMP files of every depth the format has (1, 4, 8, 16, 24 and 32 bits),
// uncompressed, run-length coded (4 and 8 bits) or with bit-field masks
// (16 and 32 bits), under the old 12-byte header or a 40-byte or longer one.
#include "image/PackedDib.h"
#include "image/PictureReaders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Bit masks of the four channels of a 16- or 32-bit pixel; a zero alpha mask means the pixel has
// no alpha.
struct Masks {
    std::uint32_t red, green, blue, alpha;
};

struct BmpInfo {
    std::int64_t width = 0;
    std::int64_t height = 0;  // as stored: negative for top-down rows
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    // Byte offsets in the file of the colour table and the first pixel row, with the table's entry
    // count and entry size (3 bytes under the 12-byte header, else 4).
    std::size_t tableAt = 0;
    std::size_t tableEntries = 0;
    std::size_t entryBytes = 4;
    std::size_t pixelsAt = 0;
    Masks masks{};
    std::int32_t dpmX = 0, dpmY = 0;
};

// One channel of a bit-field pixel as 0 to 255, as the mask's width allows.
class Channel {
public:
    // The shift is the mask's lowest set bit; a mask wider than 8 bits drops its low extra bits
    // and a narrower one is scaled up: 0x7C00 gives shift 10, top 31 and scale 8, so 31 reads as
    // 248, and 0x07E0 gives scale 4. A zero mask always reads 0.
    explicit Channel(std::uint32_t mask) : m_mask(mask), m_shift(mask ? std::countr_zero(mask) : 0)
    {
        const std::uint32_t top = mask >> m_shift;
        const int width = std::bit_width(top);
        m_drop = width > 8 ? width - 8 : 0;
        m_scale = width > 8 ? 1 : int(256 / (std::uint64_t(top) + 1));
    }
    int Of(std::uint32_t pixel) const
    {
        return int(((pixel & m_mask) >> m_shift >> m_drop) * unsigned(m_scale));
    }

private:
    std::uint32_t m_mask;
    int m_shift;
    int m_drop = 0;
    int m_scale = 1;
};

bool ReadInfo(PictureBytes b, BmpInfo& info, std::string* reason)
{
    const std::uint8_t* p = b.data();
    // Enough bytes for the file header and the info header's size field.
    if (b.size() < kFileHeaderSize + 4) {
        *reason = "the picture is cut short";
        return false;
    }
    const std::uint32_t headerSize = ReadLe32(p + kFileHeaderSize);
    const bool core = headerSize == 12;
    // Only the 12-byte core header or one of 40 bytes or more is taken, and it must fit in the
    // file; the size check above keeps the subtraction from wrapping.
    if ((!core && headerSize < kInfoHeaderSize) || headerSize > b.size() - kFileHeaderSize) {
        *reason = "the BMP header is damaged";
        return false;
    }
    const std::uint8_t* h = p + kFileHeaderSize;
    std::uint32_t colorsUsed = 0;
    // The core header stores 16-bit width and height and has no compression, resolution or colour
    // count, and its table entries are 3 bytes.
    if (core) {
        info.width = ReadLe16(h + 4);
        info.height = ReadLe16(h + 6);
        info.bitCount = ReadLe16(h + 10);
        info.entryBytes = 3;
    } else {
        info.width = std::int32_t(ReadLe32(h + 4));
        info.height = std::int32_t(ReadLe32(h + 8));
        info.bitCount = ReadLe16(h + 14);
        info.compression = ReadLe32(h + 16);
        info.dpmX = std::int32_t(ReadLe32(h + 24));
        info.dpmY = std::int32_t(ReadLe32(h + 28));
        colorsUsed = ReadLe32(h + 32);
    }
    const unsigned bits = info.bitCount;
    const std::uint32_t c = info.compression;
    // Run-length coding is taken only as code 1 at 8 bits or code 2 at 4 bits, bit fields only at
    // 16 or 32 bits.
    const bool supported =
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
        (c == 0 || (c == 1 && bits == 8) || (c == 2 && bits == 4) ||
         (c == 3 && (bits == 16 || bits == 32)));
    if (!supported) {
        *reason = "this kind of BMP is not supported (" + std::to_string(bits) +
                  " bits, compression " + std::to_string(c) + ")";
        return false;
    }
    std::size_t tableAt = kFileHeaderSize + headerSize;
    if (c == 3) {  // masks inside a longer header, else right after the 40 bytes
        if (b.size() < kFileHeaderSize + kInfoHeaderSize + 12) {
            *reason = "the picture is cut short";
            return false;
        }
        const std::uint8_t* m = h + kInfoHeaderSize;
        info.masks = {ReadLe32(m), ReadLe32(m + 4), ReadLe32(m + 8),
                      headerSize >= 56 ? ReadLe32(m + 12) : 0};
        // Under a bare 40-byte header the three masks sit between header and table, so the table
        // starts 12 bytes later; longer headers hold the masks themselves, and an alpha mask only
        // from 56 bytes up.
        if (headerSize == kInfoHeaderSize)
            tableAt += 12;
    } else if (bits == 16) {
        // Without bit fields 16 bits mean 5 bits per channel and 32 bits mean 8 bits, with no
        // alpha.
        info.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else {
        info.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    if (bits <= 8) {
        const std::size_t most = std::size_t(1) << bits;
        // A colour count of 0 or above 2^bits means the full table: at 8 bits, 300 gives 256 and
        // 16 gives 16.
        info.tableEntries = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    }
    info.tableAt = tableAt;
    // The pixel offset comes from the file header, not from the end of the table.
    info.pixelsAt = ReadLe32(p + 10);
    // Both the table's end and the pixel offset must lie inside the file; the row data itself is
    // checked in DecodeBmp.
    if (tableAt + info.tableEntries * info.entryBytes > b.size() || info.pixelsAt > b.size()) {
        *reason = "the picture is cut short";
        return false;
    }
    return true;
}

void ReadRow(const BmpInfo& info, const std::uint8_t* in, int width, std::uint8_t* out)
{
    switch (info.bitCount) {
    // 1-bit rows are copied packed, 8 pixels per byte, as the Mono raster keeps them.
    case 1: std::memcpy(out, in, (std::size_t(width) + 7) / 8); return;
    case 4:
        // 4-bit rows are widened to one index byte per pixel, high nibble first.
        for (int x = 0; x < width; ++x)
            out[x] = std::uint8_t(x & 1 ? in[x / 2] & 0x0F : in[x / 2] >> 4);
        return;
    case 8: std::memcpy(out, in, std::size_t(width)); return;
    default: break;
    }
    auto* words = reinterpret_cast<Argb*>(out);
    if (info.bitCount == 24) {
        // 24-bit pixels are stored blue, green, red.
        for (int x = 0; x < width; ++x, in += 3)
            words[x] = MakeArgb(in[2], in[1], in[0]);
        return;
    }
    const Masks& m = info.masks;
    const Channel red(m.red), green(m.green), blue(m.blue), alpha(m.alpha);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = info.bitCount == 16 ? ReadLe16(in + 2 * x) : ReadLe32(in + 4 * x);
        // Without an alpha mask every pixel is opaque; with the default 5-5-5 masks 0x7FFF reads
        // as (248, 248, 248).
        words[x] = MakeArgb(red.Of(v), green.Of(v), blue.Of(v), m.alpha ? alpha.Of(v) : 255);
    }
}

// Run-length coded indexes, bottom row first; what the runs leave out stays 0.
bool ReadRuns(const BmpInfo& info, PictureBytes b, Raster& image)
{
    const bool four = info.bitCount == 4;
    std::size_t at = info.pixelsAt;
    int x = 0, row = 0;  // row 0 is the bottom one
    const int width = image.Width(), height = image.Height();
    // Past the right edge runs are dropped (x stops there, so no count can
    // make it wrap).
    const auto put = [&](std::uint8_t index) {
        if (x < width)
            image.Line(height - 1 - row)[x++] = index;
    };
    while (at + 2 <= b.size()) {
        const std::uint8_t count = b[at], value = b[at + 1];
        at += 2;
        // A count above 0 repeats `value`; at 4 bits its two nibbles alternate, high first.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? std::uint8_t(i & 1 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // move right and up
            if (at + 2 > b.size())
                return false;
            // A move right stops at the edge; a move up may pass the top, which ends decoding just
            // below.
            x = std::min(x + b[at], width);
            row += b[at + 1];
            at += 2;
        } else {  // `value` indexes as they are, padded to 16 bits
            // Absolute runs take whole bytes and are padded to an even length: 5 nibble indexes
            // use 3 bytes plus 1 pad, 3 byte indexes 3 plus 1.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (at + bytes > b.size())
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? std::uint8_t(i & 1 ? b[at + i / 2] & 0x0F : b[at + i / 2] >> 4)
                         : b[at + i]);
            at += bytes + (bytes & 1);
        }
        if (row >= height)
            return true;
    }
    // The data ended before an end-of-bitmap code or the top row.
    return false;
}

}  // namespace

Raster DecodeBmp(PictureBytes b, std::int64_t maxPixels, std::string* reason)
{
    BmpInfo info;
    if (!ReadInfo(b, info, reason))
        return {};
    // A stored height of -2^31 gives a row count above the int32 range and is refused.
    const std::int64_t rows = info.height < 0 ? -info.height : info.height;
    if (info.width <= 0 || rows == 0 || rows > std::numeric_limits<std::int32_t>::max()) {
        *reason = "the BMP has a bad width or height";
        return {};
    }
    // Dividing avoids overflow in width * rows: with maxPixels 100000000 and 10000 rows, at most
    // 10000 columns pass.
    if (info.width > maxPixels / rows) {
        *reason = TooLargeText(info.width, rows);
        return {};
    }
    const bool runs = info.compression == 1 || info.compression == 2;
    const std::uint64_t stride = DibStride(info.bitCount, std::uint64_t(info.width));
    // Coded rows must be bottom-up; uncoded data must hold every padded row after the pixel
    // offset, which ReadInfo kept inside the file so the subtraction cannot wrap.
    if (runs ? info.height < 0 : (b.size() - info.pixelsAt) / stride < std::uint64_t(rows)) {
        *reason = runs ? "the BMP has top-down coded rows" : "the picture is cut short";
        return {};
    }
    // 4- and 8-bit images become one byte per pixel and deeper ones 32-bit words, with alpha only
    // when an alpha mask exists, so 24 bits always give Rgb32.
    const PixelFormat format = info.bitCount == 1   ? PixelFormat::Mono
                               : info.bitCount <= 8 ? PixelFormat::Indexed8
                               : info.masks.alpha   ? PixelFormat::Argb32
                                                    : PixelFormat::Rgb32;
    Raster image(int(info.width), int(rows), format);
    if (image.IsNull()) {
        *reason = TooLargeText(info.width, rows);
        return {};
    }
    if (runs) {
        if (!ReadRuns(info, b, image)) {
            *reason = "the picture is cut short";
            return {};
        }
    } else {
        for (std::int64_t r = 0; r < rows; ++r) {
            const int y = int(info.height < 0 ? r : rows - 1 - r);
            ReadRow(info, b.data() + info.pixelsAt + std::size_t(r) * stride, image.Width(),
                    image.Line(y));
        }
    }
    std::vector<Argb> table(info.tableEntries);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::uint8_t* e = b.data() + info.tableAt + i * info.entryBytes;
        // Table entries are blue, green, red, and a 4-byte entry's fourth byte is ignored; images
        // above 8 bits get an empty table.
        table[i] = MakeArgb(e[2], e[1], e[0]);
    }
    image.SetColorTable(std::move(table));
    // A resolution of 0 in the file, as under the core header, gets the default.
    image.SetDotsPerMeter(info.dpmX != 0 ? info.dpmX : kDefaultDotsPerMeter,
                          info.dpmY != 0 ? info.dpmY : kDefaultDotsPerMeter);
    return image;
}
