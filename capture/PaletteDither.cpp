#include "capture/PaletteDither.h"

#include <algorithm>
#include <climits>

NearestPaletteIndex::NearestPaletteIndex(const RgbQuad* palette, unsigned count)
    : m_cache(std::make_unique<std::array<CacheEntry, 1 << 15>>())
{
    m_byRed.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        m_byRed.push_back({palette[i].red, palette[i].green, palette[i].blue, static_cast<std::uint8_t>(i)});
    std::stable_sort(m_byRed.begin(), m_byRed.end(), [](const Entry& a, const Entry& b) { return a.r < b.r; });
}

std::uint8_t NearestPaletteIndex::Find(int r, int g, int b)
{
    const std::uint32_t color = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
    CacheEntry& slot = (*m_cache)[(color * 2654435761u) >> 17];
    if (slot.color != color)
        slot = {color, Search(r, g, b)};
    return slot.index;
}

std::uint8_t NearestPaletteIndex::Search(int r, int g, int b) const
{
    // Walk outwards from the first entry at or above this red; a side ends
    // once its red difference alone is worse than the best found.
    const auto start = std::lower_bound(m_byRed.begin(), m_byRed.end(), r,
                                        [](const Entry& e, int red) { return e.r < red; });
    int best = INT_MAX;
    std::uint8_t bestIndex = 0;
    auto consider = [&](const Entry& e) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    auto up = start, down = start;
    bool goUp = up != m_byRed.end(), goDown = down != m_byRed.begin();
    while (goUp || goDown) {
        if (goUp) {
            const int dr = up->r - r;
            if (dr * dr > best) {
                goUp = false;
            } else {
                consider(*up);
                goUp = ++up != m_byRed.end();
            }
        }
        if (goDown) {
            const int dr = (down - 1)->r - r;
            if (dr * dr > best) {
                goDown = false;
            } else {
                consider(*--down);
                goDown = down != m_byRed.begin();
            }
        }
    }
    return bestIndex;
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
