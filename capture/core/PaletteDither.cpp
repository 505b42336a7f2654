#include "capture/core/PaletteDither.h"

#include "capture/core/LargeImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

NearestPaletteIndex::Cells::Cells(int dropped)
    : shift(dropped),
      start(std::size_t(1) << (3 * (8 - dropped)), -1),
      count(std::size_t(1) << (3 * (8 - dropped)), 0)
{
}

NearestPaletteIndex::NearestPaletteIndex(const RgbQuad* palette, unsigned count)
    : m_coarse(4), m_fine(2)  // 16- and 4-wide
{
    m_entries.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_entries.push_back({palette[i].red, palette[i].green, palette[i].blue, static_cast<std::uint8_t>(i)});
}

std::uint8_t NearestPaletteIndex::Find(int r, int g, int b)
{
    const std::uint32_t color = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    if (color != m_lastColor) {
        m_lastColor = color;
        m_lastIndex = Search(r, g, b);
    }
    return m_lastIndex;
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
    auto axis = [size](int v, int low, int& nearSq, int& farSq) {
        const int high = low + size - 1;
        const int nearD = v < low ? low - v : (v > high ? v - high : 0);
        const int farD = std::max(std::abs(v - low), std::abs(v - high));
        nearSq += nearD * nearD;
        farSq += farD * farD;
    };
    std::vector<int> nearest(count);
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

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One channel's errors in sixteenths as a row is walked: what goes to the
// next pixel, and the two columns below that still wait for more.
struct ChannelErrors {
    int right = 0;       // 7/16 of the previous pixel's error
    int belowLeft = 0;   // the column below the previous pixel
    int belowHere = 0;   // the column below this pixel
};

// The value to match, from the source value and the errors carried to it
// (summed, then rounded half up to a whole value).
int WithErrors(int value, const ChannelErrors& e, int fromAbove)
{
    return Clamp255(value + ((fromAbove + e.right + 8) >> 4));
}

// Spreads a pixel's error: 7/16 right, 3/16 below left, 5/16 below, 1/16
// below right. The column below left is complete after this pixel.
void Spread(ChannelErrors& e, int error, int* belowLeft)
{
    *belowLeft = e.belowLeft + 3 * error;
    e.belowLeft = e.belowHere + 5 * error;
    e.belowHere = error;
    e.right = 7 * error;
}

// `above` and `below` hold three channels a column from column -1.
void DiffuseRow(const QRgb* in, std::uint8_t* dst, int width, const int* above, int* below,
                NearestPaletteIndex& nearest, const RgbQuad* palette)
{
    ChannelErrors red, green, blue;
    for (int x = 0; x < width; ++x) {
        const int* fromAbove = above + 3 * (x + 1);
        const int r = WithErrors(qRed(in[x]), red, fromAbove[0]);
        const int g = WithErrors(qGreen(in[x]), green, fromAbove[1]);
        const int b = WithErrors(qBlue(in[x]), blue, fromAbove[2]);
        const std::uint8_t index = nearest.Find(r, g, b);
        dst[x] = index;
        int* belowLeft = below + 3 * x;
        Spread(red, r - palette[index].red, belowLeft);
        Spread(green, g - palette[index].green, belowLeft + 1);
        Spread(blue, b - palette[index].blue, belowLeft + 2);
    }
    int* last = below + 3 * width;
    last[0] = red.belowLeft;
    last[1] = green.belowLeft;
    last[2] = blue.belowLeft;
}

}  // namespace

QImage ReduceToPalette(const QImage& source, const RgbQuad* palette, unsigned count, bool errorDiffusion)
{
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    QImage out = NewLargeImage(width, height, QImage::Format_Indexed8);
    if (out.isNull() || count == 0 || count > 256)
        return {};
    QList<QRgb> table;
    for (unsigned i = 0; i < count; ++i)
        table.push_back(qRgb(palette[i].red, palette[i].green, palette[i].blue));
    out.setColorTable(table);
    NearestPaletteIndex nearest(palette, count);
    // Three channels of errors for this row and the next, from column -1.
    std::vector<int> thisRow(3 * std::size_t(width + 1)), nextRow(thisRow.size());
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out.scanLine(y);
        if (errorDiffusion) {
            DiffuseRow(in, dst, width, thisRow.data(), nextRow.data(), nearest, palette);
            thisRow.swap(nextRow);
        } else {
            for (int x = 0; x < width; ++x)
                dst[x] = nearest.Find(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
        }
    }
    return out;
}
