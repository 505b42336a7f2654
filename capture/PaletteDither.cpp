/*
 * Maps every pixel of an image to an entry of a fixed palette, optionally spreading each pixel's
 * error onto neighbours not yet visited. ReduceToPalette walks the rows top to bottom and asks one
 * NearestPaletteIndex for each pixel. That object answers repeated colours from a hash cache, and
 * otherwise searches only the candidates stored for the colour's cell.
 */
#include "capture/PaletteDither.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
// 32 cells per axis, each 8 values wide; a cell index packs the three 5-bit cell coordinates.
constexpr std::size_t kCells = 32 * 32 * 32;
}  // namespace

// Each cell starts unfilled (start -1, count 0); only the palette's RGB is kept, so indices into
// m_entries equal palette indices.
NearestPaletteIndex::NearestPaletteIndex(const RgbQuad* palette, unsigned count)
    : m_cellStart(kCells, -1), m_cellCount(kCells, 0)
{
    m_entries.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_entries.push_back({palette[i].red, palette[i].green, palette[i].blue});
}

std::uint8_t NearestPaletteIndex::Find(int r, int g, int b)
{
    const std::uint32_t color = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    // Packs the colour into 24 bits and hashes it multiplicatively; shifting the 32-bit product
    // right by 20 leaves 12 bits, one of the 4096 cache slots, and a colliding colour simply
    // replaces the older answer.
    CacheEntry& slot = m_cache[(color * 2654435761u) >> 20];
    if (slot.color != color)
        slot = {color, Search(r, g, b)};
    return slot.index;
}

std::uint8_t NearestPaletteIndex::Search(int r, int g, int b)
{
    // The top five bits of each channel; e.g. (200, 100, 37) gives 25 << 10 | 12 << 5 | 4 = 25988.
    const int cell = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    if (m_cellStart[std::size_t(cell)] < 0)
        FillCell(cell);
    const std::uint8_t* candidate = m_candidates.data() + m_cellStart[std::size_t(cell)];
    const std::uint8_t* const end = candidate + m_cellCount[std::size_t(cell)];
    int best = INT_MAX;
    std::uint8_t bestIndex = 0;
    for (; candidate != end; ++candidate) {  // ascending index: a tie keeps the first
        const Entry& e = m_entries[*candidate];
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = *candidate;
        }
    }
    return bestIndex;
}

// An entry can be nearest to some colour of the cell only if its distance
// to the cell's box is within the smallest farthest-corner distance.
void NearestPaletteIndex::FillCell(int cell)
{
    const int lo[3] = {(cell >> 10) << 3, ((cell >> 5) & 31) << 3, (cell & 31) << 3};
    // Adds this axis's share of the squared distance from the entry to the nearest and to the
    // farthest point of the box; e.g. v = 20 against 0..7 adds 13 squared to near and 20 squared
    // to far.
    auto axis = [](int v, int low, int& nearSq, int& farSq) {
        const int high = low + 7;
        const int nearD = v < low ? low - v : (v > high ? v - high : 0);
        const int farD = std::max(std::abs(v - low), std::abs(v - high));
        nearSq += nearD * nearD;
        farSq += farD * farD;
    };
    std::vector<int> nearest(m_entries.size());
    // Every colour in the box lies within this distance of the entry giving the minimum, so an
    // entry whose nearest point is farther can never win there.
    int bound = INT_MAX;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        int nearSq = 0, farSq = 0;
        axis(m_entries[i].r, lo[0], nearSq, farSq);
        axis(m_entries[i].g, lo[1], nearSq, farSq);
        axis(m_entries[i].b, lo[2], nearSq, farSq);
        nearest[i] = nearSq;
        bound = std::min(bound, farSq);
    }
    // A cell's candidates are appended as one contiguous run in ascending index, which the tie
    // rule in Search relies on; at most 256 of them fit the 16-bit count.
    m_cellStart[std::size_t(cell)] = static_cast<std::int32_t>(m_candidates.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (nearest[i] <= bound)
            m_candidates.push_back(static_cast<std::uint8_t>(i));
    m_cellCount[std::size_t(cell)] = static_cast<std::uint16_t>(m_candidates.size() - std::size_t(m_cellStart[std::size_t(cell)]));
}

namespace {

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Carried error in sixteenths, rounded half up to a whole value.
int Carried(int sixteenths)
{
    return (sixteenths + 8) >> 4;
}

}  // namespace

QImage ReduceToPalette(const QImage& source, const RgbQuad* palette, unsigned count, bool errorDiffusion)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    QImage out(width, height, QImage::Format_Indexed8);
    // A zero-sized or unallocatable output, or a palette of 0 or more than 256 entries, yields a
    // null image.
    if (out.isNull() || count == 0 || count > 256)
        return {};
    QList<QRgb> table;
    for (unsigned i = 0; i < count; ++i)
        table.push_back(qRgb(palette[i].red, palette[i].green, palette[i].blue));
    out.setColorTable(table);
    NearestPaletteIndex nearest(palette, count);
    // Three channels of errors for this row and the next, one spare column each side.
    std::vector<int> thisRow(3 * std::size_t(width + 2)), nextRow(thisRow.size());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out.scanLine(y);
        std::fill(nextRow.begin(), nextRow.end(), 0);
        for (int x = 0; x < width; ++x) {
            // Column x lives at slot x + 1, so the spare slots absorb the below-left error at x =
            // 0 and the right error at the last column; nothing reads them back.
            int* e = &thisRow[3 * std::size_t(x + 1)];
            int v[3] = {qRed(in[x]), qGreen(in[x]), qBlue(in[x])};
            if (errorDiffusion)
                for (int c = 0; c < 3; ++c)
                    v[c] = Clamp255(v[c] + Carried(e[c]));
            const std::uint8_t index = nearest.Find(v[0], v[1], v[2]);
            dst[x] = index;
            if (!errorDiffusion)
                continue;
            const int err[3] = {v[0] - palette[index].red, v[1] - palette[index].green,
                                v[2] - palette[index].blue};
            int* below = &nextRow[3 * std::size_t(x + 1)];
            for (int c = 0; c < 3; ++c) {
                // The weights sum to 16; errors are kept in sixteenths and divided only when
                // Carried reads them.
                e[3 + c] += 7 * err[c];
                below[c - 3] += 3 * err[c];
                below[c] += 5 * err[c];
                below[3 + c] += err[c];
            }
        }
        thisRow.swap(nextRow);
    }
    return out;
}
