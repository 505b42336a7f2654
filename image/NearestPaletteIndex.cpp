#include "image/NearestPaletteIndex.h"

#include <algorithm>
#include <climits>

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
