#include "image/PaletteDither.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

NearestPaletteIndex::Cells::Cells(int dropped)
    : shift(dropped),
      start(std::size_t(1) << (3 * (8 - dropped)), -1),
      count(std::size_t(1) << (3 * (8 - dropped)), 0)
{}

NearestPaletteIndex::NearestPaletteIndex(const RgbQuad* palette, unsigned count)
    : m_coarse(4), m_fine(2)  // 16- and 4-wide
{
    m_entries.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_entries.push_back(
            {palette[i].red, palette[i].green, palette[i].blue, static_cast<std::uint8_t>(i)});
}

std::uint8_t NearestPaletteIndex::Search(int r, int g, int b)
{
    const int fine = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    if (m_fine.start[std::size_t(fine)] < 0) {
        const int coarse = (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
        if (m_coarse.start[std::size_t(coarse)] < 0)
            FillCell(m_coarse, coarse, m_entries.data(), m_entries.size());
        // An entry that cannot be nearest anywhere in the coarse cell cannot
        // be in any part of it either.
        FillCell(m_fine, fine, m_coarse.candidates.data() + m_coarse.start[std::size_t(coarse)],
                 m_coarse.count[std::size_t(coarse)]);
    }
    const Candidate* candidate = m_fine.candidates.data() + m_fine.start[std::size_t(fine)];
    const Candidate* const end = candidate + m_fine.count[std::size_t(fine)];
    // Distance above the index: the smallest key is the nearest entry, the
    // lowest index among equals, without a branch on the distances.
    int best = INT_MAX;
    for (; candidate != end; ++candidate) {
        const int dr = candidate->r - r, dg = candidate->g - g, db = candidate->b - b;
        best = std::min(best, (dr * dr + dg * dg + db * db) << 8 | candidate->index);
    }
    return static_cast<std::uint8_t>(best & 0xFF);
}

// An entry can be nearest to some colour of the cell only if its distance
// to the cell's box is within the smallest farthest-corner distance.
void NearestPaletteIndex::FillCell(Cells& cells, int cell, const Candidate* from, std::size_t count)
{
    const int bits = 8 - cells.shift, mask = (1 << bits) - 1, size = 1 << cells.shift;
    const int lo[3] = {(cell >> (2 * bits)) << cells.shift, ((cell >> bits) & mask) << cells.shift,
                       (cell & mask) << cells.shift};
    // Per channel, how far the entry lies outside the cell (0 inside) and
    // from the cell's farther face, without branches so that the compiler
    // works several entries at a time.
    auto axis = [size](int v, int low, int& nearSq, int& farSq) {
        const int below = low - v, above = v - (low + size - 1);
        const int nearD = std::max(std::max(below, above), 0), farD = std::max(-below, -above);
        nearSq += nearD * nearD;
        farSq += farD * farD;
    };
    m_nearest.resize(count);
    int* const nearest = m_nearest.data();
    int bound = INT_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        int nearSq = 0, farSq = 0;
        axis(from[i].r, lo[0], nearSq, farSq);
        axis(from[i].g, lo[1], nearSq, farSq);
        axis(from[i].b, lo[2], nearSq, farSq);
        nearest[i] = nearSq;
        bound = std::min(bound, farSq);
    }
    const std::size_t first = cells.candidates.size();
    for (std::size_t i = 0; i < count; ++i)
        if (nearest[i] <= bound)
            cells.candidates.push_back(from[i]);
    cells.start[std::size_t(cell)] = static_cast<std::int32_t>(first);
    cells.count[std::size_t(cell)] = static_cast<std::uint16_t>(cells.candidates.size() - first);
}

namespace {

// The three channels of a pixel or of its errors (blue, green, red, in
// lanes 0 to 2; the rest stay 0), in 16 bits: errors in sixteenths never
// pass 16 x 255. The compiler works all three channels at once.
using Lanes = std::int16_t __attribute__((vector_size(16)));

using Bytes = std::uint8_t __attribute__((vector_size(8)));

// 0x00RRGGBB (what lies above is dropped) to lanes.
Lanes LanesOf(std::uint32_t rgb)
{
    rgb &= 0xFFFFFFu;
    Bytes bytes{};
    std::memcpy(&bytes, &rgb, sizeof rgb);
    return __builtin_convertvector(bytes, Lanes);
}

// Lanes of 0 to 255 back to 0x00RRGGBB.
std::uint32_t ColorOf(Lanes lanes)
{
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::uint32_t rgb;
    std::memcpy(&rgb, &bytes, sizeof rgb);
    return rgb;
}

// The error diffusion along one row. `above` holds, a column from column
// -1, the errors in sixteenths the row above left for this one; `below`
// gets what this row leaves for the next. Along the row the errors are
// kept in registers: what goes right (7/16 of the previous pixel's error),
// and the two columns below that still wait for more.
class RowWalk {
public:
    RowWalk(const Argb* in, std::uint8_t* dst, const Lanes* above, Lanes* below)
        : m_in(in), m_dst(dst), m_above(above), m_below(below)
    {}
    // Column x; column x - 1 below is complete after it.
    void Step(int x, NearestPaletteIndex& nearest, const Lanes* palette)
    {
        const Lanes zero{}, top = zero + 255, half = zero + 8;
        // The carried errors, summed, are added rounded half up.
        Lanes value = LanesOf(m_in[x]) + ((m_above[x + 1] + m_right + half) >> 4);
        value = value < zero ? zero : value;
        value = value > top ? top : value;
        const std::uint8_t index = nearest.FindColor(ColorOf(value), m_recent);
        m_dst[x] = index;
        const Lanes error = value - palette[index];
        // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right.
        m_below[x] = m_belowPrevious + error * 3;
        m_belowPrevious = m_belowHere + error * 5;
        m_belowHere = error;
        m_right = error * 7;
    }
    void Finish(int width) { m_below[width] = m_belowPrevious; }

private:
    const Argb* m_in;
    std::uint8_t* m_dst;
    const Lanes* m_above;
    Lanes* m_below;
    Lanes m_right{}, m_belowPrevious{}, m_belowHere{};
    NearestPaletteIndex::Recent m_recent;
};

// Two rows at once, the lower two columns behind: a pixel needs the error
// of the one above right, and each pixel waits on the one before it (its
// error goes right, through the nearest entry), so one row alone keeps the
// processor waiting; two such chains side by side overlap. The same
// arithmetic in the same order as one row after the other.
void DiffuseRows(RowWalk& upper, RowWalk* lower, int width, NearestPaletteIndex& nearest,
                 const Lanes* palette)
{
    constexpr int kBehind = 2;
    if (!lower) {
        for (int x = 0; x < width; ++x)
            upper.Step(x, nearest, palette);
        upper.Finish(width);
        return;
    }
    int x = 0;
    for (; x < std::min(width, kBehind); ++x)
        upper.Step(x, nearest, palette);
    for (; x < width; ++x) {
        upper.Step(x, nearest, palette);
        lower->Step(x - kBehind, nearest, palette);
    }
    upper.Finish(width);
    for (x = std::max(0, width - kBehind); x < width; ++x)
        lower->Step(x, nearest, palette);
    lower->Finish(width);
}

}  // namespace

std::vector<Argb> PaletteTable(const RgbQuad* palette, unsigned count)
{
    std::vector<Argb> table;
    for (unsigned i = 0; i < count; ++i)
        table.push_back(MakeArgb(palette[i].red, palette[i].green, palette[i].blue));
    return table;
}

void MapToPalette(const Raster& image, const RgbQuad* palette, unsigned count, bool errorDiffusion,
                  Raster& out, RowGate* rows)
{
    const int width = image.Width(), height = image.Height();
    NearestPaletteIndex nearest(palette, count);
    std::vector<Lanes> entries(count);
    for (unsigned i = 0; i < count; ++i)
        entries[i] = LanesOf(std::uint32_t(palette[i].red) << 16 |
                             std::uint32_t(palette[i].green) << 8 | palette[i].blue);
    // Errors for the rows below, from column -1: the upper of two rows
    // reads `above` and leaves `middle`, which the lower reads.
    std::vector<Lanes> above(std::size_t(width) + 1), middle(above.size()), below(above.size());
    // Three-byte rows are widened as they are reached, into one of two places.
    const bool narrow = image.Format() == PixelFormat::Rgb24;
    std::vector<Argb> wide(narrow ? std::size_t(width) * 2 : 0);
    auto row = [&](int y) {
        const Argb* in = reinterpret_cast<const Argb*>(image.ConstLine(y));
        if (narrow) {
            const std::uint8_t* bytes = image.ConstLine(y);
            Argb* widened = wide.data() + std::size_t(y & 1) * std::size_t(width);
            for (int x = 0; x < width; ++x, bytes += 3)
                widened[x] = MakeArgb(bytes[0], bytes[1], bytes[2]);
            in = widened;
        }
        return in;
    };
    const int step = errorDiffusion ? 2 : 1;
    for (int y = 0; y < height; y += step) {
        if (errorDiffusion) {
            RowWalk upper(row(y), out.Line(y), above.data(), middle.data());
            if (y + 1 < height) {
                RowWalk lower(row(y + 1), out.Line(y + 1), middle.data(), below.data());
                DiffuseRows(upper, &lower, width, nearest, entries.data());
                above.swap(below);
            } else {
                DiffuseRows(upper, nullptr, width, nearest, entries.data());
            }
        } else {
            const Argb* in = row(y);
            std::uint8_t* dst = out.Line(y);
            for (int x = 0; x < width; ++x)
                dst[x] = nearest.Find(ArgbRed(in[x]), ArgbGreen(in[x]), ArgbBlue(in[x]));
        }
        if (rows)
            rows->Publish(std::min(height, y + step));
    }
}

Raster ReduceToPalette(const Raster& source, const RgbQuad* palette, unsigned count,
                       bool errorDiffusion)
{
    const Raster image =
        source.Format() == PixelFormat::Rgb32 || source.Format() == PixelFormat::Argb32
            ? source
            : source.ConvertTo(PixelFormat::Rgb32);
    Raster out(image.Width(), image.Height(), PixelFormat::Indexed8);
    if (out.IsNull() || count == 0 || count > 256)
        return {};
    out.SetColorTable(PaletteTable(palette, count));
    MapToPalette(image, palette, count, errorDiffusion, out);
    return out;
}
