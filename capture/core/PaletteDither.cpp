#include "capture/core/PaletteDither.h"

#include "capture/core/LargeImage.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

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

// The three channels of a pixel or of its errors (blue, green, red, in
// lanes 0 to 2; the rest stay 0), in 16 bits: errors in sixteenths never
// pass 16 x 255. The compiler works all three channels at once.
using Lanes = std::int16_t __attribute__((vector_size(16)));

constexpr qint64 kSecondThreadPixels = qint64(1) << 16;

Lanes LanesOf(std::uint32_t bgr)
{
    return Lanes{std::int16_t(bgr & 0xFF), std::int16_t(bgr >> 8 & 0xFF), std::int16_t(bgr >> 16 & 0xFF), 0, 0, 0, 0, 0};
}

// Error diffusion along one row, a stretch of columns at a time. `above`
// holds, a column from column -1, the errors in sixteenths the row above
// left for this one; `below` gets what this row leaves for the next. Along
// the row the errors stay in registers: what goes right (7/16 of the
// previous pixel's error), and the two columns below that still wait.
struct RowDiffusion {
    const QRgb* in;
    std::uint8_t* dst;
    const Lanes* above;
    Lanes* below;
    Lanes right{}, belowPrevious{}, belowHere{};

    void Columns(int from, int to, NearestPaletteIndex& nearest, const Lanes* palette)
    {
        const Lanes zero{}, top = zero + 255, half = zero + 8;
        for (int x = from; x < to; ++x) {
            // The carried errors, summed, are added rounded half up.
            Lanes value = LanesOf(in[x]) + ((above[x + 1] + right + half) >> 4);
            value = value < zero ? zero : value;
            value = value > top ? top : value;
            const std::uint8_t index = nearest.Find(value[2], value[1], value[0]);
            dst[x] = index;
            const Lanes error = value - palette[index];
            // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right; the
            // column below left is complete after this pixel.
            below[x] = belowPrevious + error * 3;
            belowPrevious = belowHere + error * 5;
            belowHere = error;
            right = error * 7;
        }
    }
    void End(int width) { below[width] = belowPrevious; }
};

// Two threads diffuse alternate rows, each a little behind the one above:
// a pixel needs the row above finished two columns further on (the last
// pixel needs all of it). Each thread publishes how far it has got as
// row * (width + 2) + columns done, width + 1 once the row is complete.
// The errors go round three row buffers: row y reads buffer y % 3 and
// writes buffer (y + 1) % 3, which row y - 2 read and is past by then.
class Wavefront {
public:
    Wavefront(const QImage& image, QImage& out, const RgbQuad* palette, unsigned count, const Lanes* entries)
        : m_image(image), m_out(out), m_palette(palette), m_count(count), m_entries(entries),
          m_width(image.width()), m_height(image.height())
    {
        for (auto& errors : m_errors)
            errors.assign(std::size_t(m_width) + 1, Lanes{});
    }

    // Rows first, first + step, ...: every row on one thread (step 1), or
    // one of the two threads' rows (step 2). False if it ran out of memory
    // (the other thread then goes on without waiting for it).
    bool Rows(int first, int step)
    {
        std::atomic<long long>& mine = m_progress[first % 2];
        std::atomic<long long>& above = m_progress[1 - first % 2];
        try {
            NearestPaletteIndex nearest(m_palette, m_count);
            const long long stride = m_width + 2;
            for (int y = first; y < m_height; y += step) {
                RowDiffusion row{reinterpret_cast<const QRgb*>(m_image.constScanLine(y)), m_out.scanLine(y),
                                 m_errors[std::size_t(y % 3)].data(), m_errors[std::size_t((y + 1) % 3)].data()};
                for (int from = 0; from < m_width; from += kStretch) {
                    const int to = std::min(from + kStretch, m_width);
                    if (step == 2 && y > 0)
                        WaitFor(above, (y - 1) * stride + std::min(to + 1, m_width + 1));
                    row.Columns(from, to, nearest, m_entries);
                    if (to < m_width)
                        Publish(mine, y * stride + to);
                }
                row.End(m_width);
                Publish(mine, y * stride + m_width + 1);
            }
            return true;
        } catch (const std::bad_alloc&) {
            Publish(mine, LLONG_MAX);
            return false;
        }
    }

private:
    static constexpr int kStretch = 64;

    static void WaitFor(std::atomic<long long>& progress, long long needed)
    {
        long long seen = progress.load(std::memory_order_acquire);
        while (seen < needed) {
            progress.wait(seen, std::memory_order_acquire);
            seen = progress.load(std::memory_order_acquire);
        }
    }
    static void Publish(std::atomic<long long>& progress, long long value)
    {
        progress.store(value, std::memory_order_release);
        progress.notify_one();
    }

    const QImage& m_image;
    QImage& m_out;
    const RgbQuad* m_palette;
    unsigned m_count;
    const Lanes* m_entries;
    int m_width, m_height;
    std::vector<Lanes> m_errors[3];
    std::atomic<long long> m_progress[2] = {-1, -1};
};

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
    std::vector<Lanes> entries(count);
    for (unsigned i = 0; i < count; ++i)
        entries[i] = LanesOf(std::uint32_t(palette[i].red) << 16 | std::uint32_t(palette[i].green) << 8 | palette[i].blue);
    if (errorDiffusion) {
        Wavefront wavefront(image, out, palette, count, entries.data());
        // A second thread pays off on pictures of some size only.
        std::thread second;
        bool secondDone = true;
        if (height > 1 && qint64(width) * height >= kSecondThreadPixels && std::thread::hardware_concurrency() > 1) {
            try {
                second = std::thread([&] { secondDone = wavefront.Rows(1, 2); });
            } catch (const std::system_error&) {
            }
        }
        const bool done = wavefront.Rows(0, second.joinable() ? 2 : 1);
        if (second.joinable())
            second.join();
        return done && secondDone ? out : QImage();
    }
    NearestPaletteIndex nearest(palette, count);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* dst = out.scanLine(y);
        for (int x = 0; x < width; ++x)
            dst[x] = nearest.Find(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
    }
    return out;
}
