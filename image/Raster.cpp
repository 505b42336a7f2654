/*
 * Implements Raster's allocation, views and format conversion. The constructor pads each row to 4
 * bytes and keeps the pixels in a LargeBuffer whose shared owner every copy holds. View wraps
 * pixels held elsewhere, kept alive by an owner the caller gives. ConvertTo checks the target,
 * makes a fresh raster and fills it row by row through ConvertRow, which reads each source pixel
 * as an Argb word with PixelAt; it then carries the resolution and ICC profile over.
 */
#include "image/Raster.h"

#include "image/LargeImage.h"

#include <cstring>
#include <limits>

namespace {

// Pixel x of a row as 0xAARRGGBB. An indexed picture without a table is
// grey levels; an index past its table is nothing (0: black once opaque).
Argb PixelAt(const Raster& raster, const std::uint8_t* line, int x)
{
    const std::vector<Argb>& table = raster.ColorTable();
    // For Mono without a table, bit 0 is black and bit 1 white.
    const auto fromTable = [&table](unsigned index) {
        if (table.empty())
            return MakeArgb(int(index * 255), int(index * 255), int(index * 255));
        return index < table.size() ? table[index] : Argb(0);
    };
    switch (raster.Format()) {
    // x = 10 reads byte 1, shifted right by 7 - 2 = 5.
    case PixelFormat::Mono: return fromTable(line[x >> 3] >> (7 - (x & 7)) & 1u);
    case PixelFormat::Indexed8: return fromTable(line[x]);
    case PixelFormat::Grey8: return MakeArgb(line[x], line[x], line[x]);
    case PixelFormat::Rgb24: return MakeArgb(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32: {
        Argb word;
        // memcpy reads the word whatever the row's alignment.
        std::memcpy(&word, line + 4 * std::size_t(x), 4);
        return word;
    }
    case PixelFormat::Invalid: break;
    }
    return 0;
}

void ConvertRow(const Raster& from, int y, PixelFormat to, std::uint8_t* out)
{
    const std::uint8_t* line = from.ConstLine(y);
    const int width = from.Width();
    if (from.Format() == PixelFormat::Rgb24 &&
        to == PixelFormat::Rgb32) {  // PPM's pixels: the common case
        auto* words = reinterpret_cast<Argb*>(out);
        for (int x = 0; x < width; ++x, line += 3)
            words[x] = 0xFF000000u | Argb(line[0]) << 16 | Argb(line[1]) << 8 | line[2];
        return;
    }
    if (to == PixelFormat::Grey8) {
        // Grey8 keeps only the blue byte, which equals the level for grey colours.
        for (int x = 0; x < width; ++x)
            out[x] = std::uint8_t(ArgbBlue(PixelAt(from, line, x)));
        return;
    }
    // Rgb32 forces alpha to 0xFF, while Argb32 keeps what PixelAt gave, so an index past the table
    // stays transparent black.
    const Argb opaque = to == PixelFormat::Rgb32 ? 0xFF000000u : 0;
    for (int x = 0; x < width; ++x) {
        const Argb word = PixelAt(from, line, x) | opaque;
        std::memcpy(out + 4 * std::size_t(x), &word, 4);
    }
}

}  // namespace

int BitsPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Mono: return 1;
    case PixelFormat::Indexed8:
    case PixelFormat::Grey8: return 8;
    case PixelFormat::Rgb24: return 24;
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32: return 32;
    case PixelFormat::Invalid: break;
    }
    // 0 marks a format with no pixels, which the constructor and View refuse.
    return 0;
}

Raster::Raster(int width, int height, PixelFormat format)
{
    const int depth = BitsPerPixel(format);
    if (width <= 0 || height <= 0 || depth == 0)
        return;
    // Bits are rounded up to 32: width 5 in Rgb24 is 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes; width 10 in Mono is one word, 4 bytes.
    const std::size_t stride = ((std::size_t(width) * std::size_t(depth) + 31) / 32) * 4;
    // The stride must fit an int and stride times height must fit size_t; otherwise the raster
    // stays null.
    if (stride > std::size_t(std::numeric_limits<int>::max()) ||
        stride > std::numeric_limits<std::size_t>::max() / std::size_t(height))
        return;
    auto buffer = std::make_shared<LargeBuffer>(stride * std::size_t(height));
    // An empty buffer means the memory could not be had; nothing has been set yet, so the raster
    // stays null.
    if (buffer->empty())
        return;
    // The pointer is taken before the buffer is moved into m_owner, which leaves `buffer` empty.
    m_bits = buffer->data();
    m_owner = std::move(buffer);
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_format = format;
}

Raster Raster::View(const std::uint8_t* bits, int width, int height, std::size_t stride,
                    PixelFormat format, std::shared_ptr<const void> owner)
{
    Raster view;
    if (!bits || width <= 0 || height <= 0 || BitsPerPixel(format) == 0)
        return view;
    // The owner keeps the pixels alive for as long as any copy of the view exists.
    view.m_owner = std::move(owner);
    view.m_bits = const_cast<std::uint8_t*>(bits);  // Line() is for rasters made here only
    view.m_width = width;
    view.m_height = height;
    view.m_stride = stride;
    view.m_format = format;
    return view;
}

bool Raster::HasAlphaChannel() const
{
    if (m_format == PixelFormat::Argb32)
        return true;
    // Only the indexed formats can carry alpha in their table; an empty table has none.
    if (m_format != PixelFormat::Mono && m_format != PixelFormat::Indexed8)
        return false;
    for (const Argb c : m_colors)
        if (ArgbAlpha(c) != 255)
            return true;
    return false;
}

Raster Raster::ConvertTo(PixelFormat format) const
{
    if (IsNull())
        return {};
    // Same format: a copy that shares the pixels.
    if (format == m_format)
        return *this;
    // Indexed8 can be reached only from Grey8.
    const bool toIndexed = format == PixelFormat::Indexed8 && m_format == PixelFormat::Grey8;
    if (format != PixelFormat::Rgb32 && format != PixelFormat::Argb32 &&
        format != PixelFormat::Grey8 && !toIndexed)
        return {};
    Raster out(m_width, m_height, format);
    if (out.IsNull())
        return out;
    for (int y = 0; y < m_height; ++y) {
        // Grey bytes are copied unchanged as indexes, since table entry i is grey level i.
        if (toIndexed)
            std::memcpy(out.Line(y), ConstLine(y), std::size_t(m_width));
        else
            ConvertRow(*this, y, format, out.Line(y));
    }
    if (toIndexed) {
        std::vector<Argb> levels(256);
        for (int i = 0; i < 256; ++i)
            levels[std::size_t(i)] = MakeArgb(i, i, i);
        out.SetColorTable(std::move(levels));
    }
    // Resolution and profile carry over; the colour table does not, apart from the grey table set
    // above.
    out.SetDotsPerMeter(m_dpmX, m_dpmY);
    out.SetIccProfile(m_icc);
    return out;
}
