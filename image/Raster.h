#pragma once
// A picture's pixels as the readers make them and the writers take them:
// rows of one of a few pixel formats, a colour table for the indexed ones,
// the resolution and the colour profile the file gave. A Raster is a handle:
// copies share the pixels. It owns them when it made them, and is a view of
// pixels someone else holds when made by View() (that owner is kept alive
// by every copy).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A colour with alpha as a 32-bit word: 0xAARRGGBB.
using Argb = std::uint32_t;

constexpr int ArgbAlpha(Argb c) { return int(c >> 24); }
constexpr int ArgbRed(Argb c) { return int(c >> 16 & 0xFFu); }
constexpr int ArgbGreen(Argb c) { return int(c >> 8 & 0xFFu); }
constexpr int ArgbBlue(Argb c) { return int(c & 0xFFu); }
constexpr Argb MakeArgb(int r, int g, int b, int a = 255)
{
    return Argb(a & 0xFF) << 24 | Argb(r & 0xFF) << 16 | Argb(g & 0xFF) << 8 | Argb(b & 0xFF);
}
// Red, green and blue alike (whatever the alpha).
constexpr bool ArgbIsGrey(Argb c)
{
    return ArgbRed(c) == ArgbBlue(c) && ArgbGreen(c) == ArgbBlue(c);
}

enum class PixelFormat : std::uint8_t {
    Invalid,
    Mono,      // 1 bit a pixel, the leftmost in the top bit; two-entry colour table
    Indexed8,  // one byte a pixel, an index into the colour table
    Grey8,     // one byte a pixel, its grey level
    Rgb24,     // red, green and blue bytes
    Rgb32,     // 32-bit words 0xFFRRGGBB (in memory blue, green, red, 0xFF)
    Argb32,    // 32-bit words 0xAARRGGBB, colours not premultiplied
};

int BitsPerPixel(PixelFormat format);

// What a picture's resolution is when its file says nothing: 100 dots per inch.
inline constexpr int kDefaultDotsPerMeter = 3937;

class Raster {
public:
    Raster() = default;
    // Fresh pixels, zeroed, each row padded to 4 bytes; pictures of several
    // megabytes take memory that may be backed by large pages (LargeBuffer).
    // Null when the size is not valid or the memory cannot be had.
    Raster(int width, int height, PixelFormat format);
    // Pixels held elsewhere, read only through this raster; `owner` lives as
    // long as any copy does (null when the caller keeps the pixels alive).
    static Raster View(const std::uint8_t* bits, int width, int height, std::size_t stride,
                       PixelFormat format, std::shared_ptr<const void> owner = nullptr);

    bool IsNull() const { return m_bits == nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PixelFormat Format() const { return m_format; }
    int Depth() const { return BitsPerPixel(m_format); }
    std::size_t BytesPerLine() const { return m_stride; }
    const std::uint8_t* ConstLine(int y) const { return m_bits + std::size_t(y) * m_stride; }
    // Only for rasters made by the constructor: a view is read only.
    std::uint8_t* Line(int y) const { return m_bits + std::size_t(y) * m_stride; }

    const std::vector<Argb>& ColorTable() const { return m_colors; }
    int ColorCount() const { return int(m_colors.size()); }
    void SetColorTable(std::vector<Argb> colors) { m_colors = std::move(colors); }
    // Argb32, or an indexed picture with a colour that is not opaque.
    bool HasAlphaChannel() const;

    int DotsPerMeterX() const { return m_dpmX; }
    int DotsPerMeterY() const { return m_dpmY; }
    void SetDotsPerMeter(int x, int y)
    {
        m_dpmX = x;
        m_dpmY = y;
    }
    // The ICC profile the picture came with, as its file held it; empty for none.
    const std::vector<std::uint8_t>& IccProfile() const { return m_icc; }
    void SetIccProfile(std::vector<std::uint8_t> icc) { m_icc = std::move(icc); }

    // The same picture in another format, resolution and profile kept:
    // Rgb32 and Argb32 from any format (an index past the table is black,
    // transparent in Argb32; without a table indexes are grey levels), Grey8
    // from any whose colours are grey, Indexed8 from Grey8 (a table of the
    // 256 levels). Null when the memory cannot be had or the
    // conversion is not one of these.
    Raster ConvertTo(PixelFormat format) const;

private:
    std::shared_ptr<const void> m_owner;
    std::uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;
    PixelFormat m_format = PixelFormat::Invalid;
    std::vector<Argb> m_colors;
    int m_dpmX = kDefaultDotsPerMeter;
    int m_dpmY = kDefaultDotsPerMeter;
    std::vector<std::uint8_t> m_icc;
};
