#include "image/PaletteDither.h"

#include "base/FreeCores.h"
#include "image/DiffusionFront.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <climits>
#include <cstdlib>
#include <cstring>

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
//
// The pair follows the lower row of the pair above (`front`, pair
// `pair` - 1) when another thread walks that one, a stretch of columns at
// a time, and tells the pair below how far its own lower row has got.
// False when the walk was abandoned.
bool DiffuseRows(RowWalk& upper, RowWalk* lower, int width, NearestPaletteIndex& nearest,
                 const Lanes* palette, DiffusionFront* front, int walk, int pair)
{
    constexpr int kBehind = 2, kStretch = 64;
    for (int x = 0; x < width;) {
        const int end = std::min(width, x + kStretch);
        // Column c of this row needs column c + 1 of the row above: step
        // c + 2 of it (its last step finishes its last column).
        if (front && pair > 0 && !front->WaitFor(walk, pair - 1, end + 1))
            return false;
        for (; x < end; ++x) {
            upper.Step(x, nearest, palette);
            if (lower && x >= kBehind)
                lower->Step(x - kBehind, nearest, palette);
        }
        if (front && lower)
            front->Publish(pair, std::max(0, x - kBehind));
    }
    upper.Finish(width);
    if (!lower)
        return true;
    for (int x = std::max(0, width - kBehind); x < width; ++x)
        lower->Step(x, nearest, palette);
    lower->Finish(width);
    if (front)
        front->Publish(pair, width + 1);
    return true;
}

// What every walk over the picture shares: the input, the palette, the
// output, and the error rows that pass from one pair of rows to the next.
struct Diffusion {
    const Raster& image;
    const RgbQuad* palette;
    unsigned count;
    const std::vector<Lanes>& entries;
    Raster& out;
    RowGate* rows;
    int pairs;
    // Errors for the rows below, from column -1, in a ring: pair p reads
    // ring p - 1's and leaves ring p's. A pair finishes only after the one
    // above it, and each walk holds one pair at a time, so with a ring one
    // longer than the walks a pair never writes what another still reads.
    std::vector<std::vector<Lanes>>& ring;
    DiffusionFront* front;  // none for one walk alone
};

// One walk (numbered `walk`): the pairs it claims, one after the other,
// with a nearest-entry search of its own (its cells filled as it meets
// them). False when abandoned.
bool WalkPairs(const Diffusion& d, int walk)
{
    const int width = d.image.Width(), height = d.image.Height();
    NearestPaletteIndex nearest(d.palette, d.count);
    std::vector<Lanes> middle(std::size_t(width) + 1);
    // Three-byte rows are widened as they are reached, into one of two places.
    const bool narrow = d.image.Format() == PixelFormat::Rgb24;
    std::vector<Argb> wide(narrow ? std::size_t(width) * 2 : 0);
    auto row = [&](int y) {
        const Argb* in = reinterpret_cast<const Argb*>(d.image.ConstLine(y));
        if (narrow) {
            const std::uint8_t* bytes = d.image.ConstLine(y);
            Argb* widened = wide.data() + std::size_t(y & 1) * std::size_t(width);
            for (int x = 0; x < width; ++x, bytes += 3)
                widened[x] = MakeArgb(bytes[0], bytes[1], bytes[2]);
            in = widened;
        }
        return in;
    };
    const std::size_t rings = d.ring.size();
    const auto next = [&](int pair) { return d.front ? d.front->Claim(walk) : pair + 1; };
    for (int pair = next(-1); pair >= 0 && pair < d.pairs; pair = next(pair)) {
        const int y = 2 * pair;
        const Lanes* above = d.ring[(std::size_t(pair) + rings - 1) % rings].data();
        Lanes* below = d.ring[std::size_t(pair) % rings].data();
        RowWalk upper(row(y), d.out.Line(y), above, middle.data());
        const bool twoRows = y + 1 < height;
        std::optional<RowWalk> lower;
        if (twoRows)
            lower.emplace(row(y + 1), d.out.Line(y + 1), middle.data(), below);
        if (!DiffuseRows(upper, twoRows ? &*lower : nullptr, width, nearest, d.entries.data(),
                         d.front, walk, pair))
            return false;
        if (d.rows)
            d.rows->Publish(std::min(height, y + 2));
    }
    return true;
}

// As many walks as asked for, but no more than there are pairs of rows.
int DiffusionWalks(int width, int height, int wanted)
{
    return std::clamp(wanted > 0 ? wanted : DiffusionThreads(width, height), 1,
                      std::max(1, (height + 1) / 2));
}

void Diffuse(const Raster& image, const RgbQuad* palette, unsigned count,
             const std::vector<Lanes>& entries, Raster& out, RowGate* rows, int threads)
{
    const int width = image.Width(), height = image.Height();
    const int pairs = (height + 1) / 2, walks = DiffusionWalks(width, height, threads);
    std::vector<std::vector<Lanes>> ring(std::size_t(walks) + 1,
                                         std::vector<Lanes>(std::size_t(width) + 1));
    if (walks == 1) {
        ring.resize(2);
        const Diffusion d{image, palette, count, entries, out, rows, pairs, ring, nullptr};
        WalkPairs(d, 0);
        return;
    }
    DiffusionFront front(pairs);
    const Diffusion d{image, palette, count, entries, out, rows, pairs, ring, &front};
    std::atomic<bool> failed{false};
    auto walk = [&](int number) {
        try {
            if (!WalkPairs(d, number))
                failed = true;
        } catch (const std::bad_alloc&) {
            failed = true;
            front.Abandon();
        }
    };
    // The walks claim their pairs as they go: fewer threads than planned
    // (none to be had) only share the picture among fewer.
    std::vector<std::thread> others;
    try {
        for (int w = 1; w < walks; ++w)
            others.emplace_back(walk, w);
    } catch (const std::system_error&) {
    }
    walk(0);
    for (std::thread& t : others)
        t.join();
    if (failed)
        throw std::bad_alloc();
}

}  // namespace

int DiffusionThreads(int width, int height)
{
    constexpr long long kPixelsPerWalk = 1 << 17;
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels < 2 * kPixelsPerWalk)
        return 1;
    return int(std::clamp<long long>(pixels / kPixelsPerWalk, 1,
                                     std::min({FreeCores(), 4, std::max(1, (height + 1) / 2)})));
}

std::vector<Argb> PaletteTable(const RgbQuad* palette, unsigned count)
{
    std::vector<Argb> table;
    for (unsigned i = 0; i < count; ++i)
        table.push_back(MakeArgb(palette[i].red, palette[i].green, palette[i].blue));
    return table;
}

void MapToPalette(const Raster& image, const RgbQuad* palette, unsigned count, bool errorDiffusion,
                  Raster& out, RowGate* rows, int threads)
{
    std::vector<Lanes> entries(count);
    for (unsigned i = 0; i < count; ++i)
        entries[i] = LanesOf(std::uint32_t(palette[i].red) << 16 |
                             std::uint32_t(palette[i].green) << 8 | palette[i].blue);
    if (errorDiffusion) {
        Diffuse(image, palette, count, entries, out, rows, threads);
        return;
    }
    NearestPaletteIndex nearest(palette, count);
    const bool narrow = image.Format() == PixelFormat::Rgb24;
    for (int y = 0; y < image.Height(); ++y) {
        const std::uint8_t* in = image.ConstLine(y);
        std::uint8_t* dst = out.Line(y);
        for (int x = 0; x < image.Width(); ++x, in += narrow ? 3 : 4) {
            const Argb pixel =
                narrow ? MakeArgb(in[0], in[1], in[2]) : *reinterpret_cast<const Argb*>(in);
            dst[x] = nearest.Find(ArgbRed(pixel), ArgbGreen(pixel), ArgbBlue(pixel));
        }
        if (rows)
            rows->Publish(y + 1);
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
