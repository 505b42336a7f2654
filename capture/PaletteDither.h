#pragma once
// Maps an image onto a fixed palette, with or without Floyd-Steinberg error
// diffusion (Qt's own conversion to a given colour table does not dither).
#include "capture/PackedDib.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The palette entry nearest to a colour (squared RGB distance; the lowest
// index wins a tie), found exactly but without trying all 256 entries: each
// 8 x 8 x 8 cell of the colour cube keeps the entries that can be nearest
// to some colour inside it, worked out on first use.
class NearestPaletteIndex {
public:
    NearestPaletteIndex(const RgbQuad* palette, unsigned count);
    std::uint8_t Find(int r, int g, int b);

private:
    std::uint8_t Search(int r, int g, int b);
    void FillCell(int cell);

    struct Entry {
        int r, g, b;
    };
    std::vector<Entry> m_entries;
    std::vector<std::int32_t> m_cellStart;  // into m_candidates; -1 until filled
    std::vector<std::uint16_t> m_cellCount;
    std::vector<std::uint8_t> m_candidates;  // ascending index within a cell
    // Flat areas repeat a colour exactly: remember the last answers.
    struct CacheEntry {
        std::uint32_t color = 0xFFFFFFFFu;  // never a 24-bit colour
        std::uint8_t index = 0;
    };
    std::vector<CacheEntry> m_cache = std::vector<CacheEntry>(1 << 12);
};

// An 8-bit image whose colour table is exactly the palette. With error
// diffusion, each pixel's error against its chosen entry goes 7/16 right,
// 3/16 below left, 5/16 below and 1/16 below right (left to right, top to
// bottom; carried errors are added rounded to the nearest whole value).
QImage ReduceToPalette(const QImage& image, const RgbQuad* palette, unsigned count, bool errorDiffusion);
