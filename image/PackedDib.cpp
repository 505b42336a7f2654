/*
 * Reads and builds packed DIBs: a header of kInfoHeaderSize bytes, then a colour table of 4-byte
 * entries for 8 bits or fewer, then rows padded to DibStride, with every field little-endian.
 * ReadDibLayout checks a header against the buffer's length and returns where the table and pixels
 * lie. MakePackedDib turns a Raster into a format whose rows can be written directly, sizes the
 * result with PackedDibSize, and fills it with WritePackedDib. WritePackedDib writes the header,
 * then the table, then the rows.
 */
#include "image/PackedDib.h"

#include <cstring>
#include <limits>

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    // Builds the value from the lowest byte up, so it reads little-endian on any host and needs no
    // alignment.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void WriteLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void WriteLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::optional<DibLayout> ReadDibLayout(const std::uint8_t* dib, std::size_t size,
                                       std::string* reason)
{
    auto fail = [reason](const char* why) -> std::optional<DibLayout> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (size < kInfoHeaderSize)
        return fail("bitmap header is cut short");
    DibLayout d;
    const std::uint32_t headerSize = ReadLe32(dib);
    d.width = static_cast<std::int32_t>(ReadLe32(dib + 4));
    d.height = static_cast<std::int32_t>(ReadLe32(dib + 8));
    d.bitCount = ReadLe16(dib + 14);
    d.compression = ReadLe32(dib + 16);
    const std::uint32_t colorsUsed = ReadLe32(dib + 32);
    // The header may be longer than kInfoHeaderSize, but it must fit in the buffer, because the
    // colour table starts right after it.
    if (headerSize < kInfoHeaderSize || headerSize > size)
        return fail("bitmap header has a bad size");
    // A width of 0 has rows of no bytes, so the pixels could never be cut
    // short and two billion empty rows would still be walked one by one.
    if (d.width <= 0 || d.height == 0 || d.height == std::numeric_limits<std::int32_t>::min())
        return fail("bitmap has a bad width or height");
    // Any count from 1 to 32 passes here; DibStride turns it into the row length.
    if (d.bitCount == 0 || d.bitCount > 32)
        return fail("bitmap has a bad bit count");
    // These four compression values are refused; any other value passes.
    if (d.compression == 1 || d.compression == 2 || d.compression == 4 || d.compression == 5)
        return fail("compressed pictures are not supported");
    // A table of 0 "colours used" below 16 bits means the full 2^bits table.
    std::uint64_t entries = colorsUsed;
    // For example, 8 bits with 0 colours used gives 256 entries, or 1024 bytes of table; at 16
    // bits and above, 0 leaves no table at all.
    if (entries == 0 && d.bitCount <= 8)
        entries = std::uint64_t(1) << d.bitCount;
    d.tableOffset = headerSize;
    // rows is the height's magnitude; the sign stays in d.height for the caller to read.
    d.rows = static_cast<std::size_t>(d.height < 0 ? -std::int64_t(d.height) : d.height);
    // Every step checked: a header's sizes can make the end wrap round to a
    // small number that passes for a buffer's length.
    const std::uint64_t stride = DibStride(d.bitCount, std::uint64_t(d.width));
    std::uint64_t pixelOffset = 0, pixelBytes = 0, end = 0;
    // pixelOffset is headerSize plus 4 bytes an entry, so 256 entries place the pixels 1024 bytes
    // after the header; an overflow at any step, or an end past size, fails.
    if (__builtin_mul_overflow(entries, std::uint64_t(4), &pixelOffset) ||
        __builtin_add_overflow(pixelOffset, std::uint64_t(headerSize), &pixelOffset) ||
        __builtin_mul_overflow(stride, std::uint64_t(d.rows), &pixelBytes) ||
        __builtin_add_overflow(pixelOffset, pixelBytes, &end) || end > size)
        return fail("bitmap pixels are cut short");
    d.tableEntries = static_cast<std::size_t>(entries);
    d.pixelOffset = static_cast<std::size_t>(pixelOffset);
    d.stride = static_cast<std::size_t>(stride);
    return d;
}

Raster NormalizeForDib(const Raster& image)
{
    switch (image.Format()) {
    case PixelFormat::Mono:
    case PixelFormat::Indexed8:
    // Mono, Indexed8 and Rgb32 are written as they are; grey becomes indexed so that it gets a
    // table, and every other format becomes Rgb32.
    case PixelFormat::Rgb32: return image;
    case PixelFormat::Grey8: return image.ConvertTo(PixelFormat::Indexed8);
    default: return image.ConvertTo(PixelFormat::Rgb32);
    }
}

int DibBitCountFor(const Raster& image)
{
    const int depth = image.Depth();
    // Any depth above 8 is written as 24 bits a pixel, which drops the fourth byte.
    return depth > 8 ? 24 : depth;
}

std::size_t WriteDibColorTable(const Raster& image, int bitCount, std::uint8_t* out)
{
    if (bitCount > 8)
        return 0;
    const std::size_t entries = std::size_t(1) << bitCount;
    // Entries past the image's own table stay zero, as does each entry's fourth byte; entries are
    // stored blue, green, red, and all 2^bitCount of them are counted.
    std::memset(out, 0, entries * 4);
    const std::vector<Argb>& table = image.ColorTable();
    for (std::size_t i = 0; i < entries && i < table.size(); ++i) {
        const Argb c = table[i];
        out[4 * i] = static_cast<std::uint8_t>(ArgbBlue(c));
        out[4 * i + 1] = static_cast<std::uint8_t>(ArgbGreen(c));
        out[4 * i + 2] = static_cast<std::uint8_t>(ArgbRed(c));
    }
    return entries;
}

void WriteDibRow(const Raster& image, int bitCount, int y, std::uint8_t* out, std::size_t stride)
{
    // Zeroing first leaves the row's padding bytes at 0.
    std::memset(out, 0, stride);
    const int width = image.Width();
    if (bitCount == 24) {
        const auto* in = reinterpret_cast<const Argb*>(image.ConstLine(y));
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(ArgbBlue(in[x]));
            out[1] = static_cast<std::uint8_t>(ArgbGreen(in[x]));
            out[2] = static_cast<std::uint8_t>(ArgbRed(in[x]));
        }
        return;
    }
    // Width 10 at 1 bit gives 10 bits, so 2 bytes are copied, and the last byte is masked with
    // 0xC0, keeping its two high bits.
    const std::size_t bits = std::size_t(width) * std::size_t(bitCount);
    std::memcpy(out, image.ConstLine(y), (bits + 7) / 8);
    if (bits % 8 != 0)  // bits of the last byte past the right edge
        out[bits / 8] &= static_cast<std::uint8_t>(0xFF << (8 - bits % 8));
}

std::size_t PackedDibSize(const Raster& image)
{
    const int bitCount = DibBitCountFor(image);
    const std::uint64_t stride = DibStride(std::uint64_t(bitCount), std::uint64_t(image.Width()));
    // Each table entry takes 4 bytes, so 8 bits give 1024 bytes and 1 bit gives 8.
    const std::uint64_t tableSize = bitCount > 8 ? 0 : (std::uint64_t(4) << bitCount);
    const std::uint64_t total =
        kInfoHeaderSize + tableSize + stride * std::uint64_t(image.Height());
    // Returns 0 for a null image, or for one whose size plus kFileHeaderSize would not fit in 32
    // bits; MakePackedDib treats 0 as failure.
    if (image.IsNull() || total + kFileHeaderSize > std::numeric_limits<std::uint32_t>::max())
        return 0;
    return static_cast<std::size_t>(total);
}

void WritePackedDib(const Raster& image, std::uint8_t* p)
{
    const int bitCount = DibBitCountFor(image);
    const std::uint64_t stride = DibStride(std::uint64_t(bitCount), std::uint64_t(image.Width()));
    const std::uint64_t imageSize = stride * std::uint64_t(image.Height());
    const std::uint64_t tableSize = bitCount > 8 ? 0 : (std::uint64_t(4) << bitCount);
    // Fields left unwritten stay 0, so compression at offset 16 and colours used at offset 32 read
    // back as 0, which ReadDibLayout takes as a full table of 2^bitCount entries.
    std::memset(p, 0, kInfoHeaderSize);
    WriteLe32(p, kInfoHeaderSize);
    WriteLe32(p + 4, static_cast<std::uint32_t>(image.Width()));
    WriteLe32(p + 8, static_cast<std::uint32_t>(image.Height()));
    WriteLe16(p + 12, 1);
    WriteLe16(p + 14, static_cast<std::uint16_t>(bitCount));
    WriteLe32(p + 20, static_cast<std::uint32_t>(imageSize));
    WriteDibColorTable(image, bitCount, p + kInfoHeaderSize);
    std::uint8_t* pixels = p + kInfoHeaderSize + tableSize;
    // The height is written as a positive number, so the image's last line goes into the first row
    // of the pixel data.
    for (int row = 0; row < image.Height(); ++row)  // bottom row first
        WriteDibRow(image, bitCount, image.Height() - 1 - row, pixels + std::size_t(row) * stride,
                    static_cast<std::size_t>(stride));
}

std::vector<std::uint8_t> MakePackedDib(const Raster& source)
{
    const Raster image = NormalizeForDib(source);
    const std::size_t size = PackedDibSize(image);
    if (size == 0)
        return {};
    // WritePackedDib writes over every byte from the header to the last row.
    std::vector<std::uint8_t> dib(size);
    WritePackedDib(image, dib.data());
    return dib;
}
