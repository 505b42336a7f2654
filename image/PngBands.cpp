#include "image/PngBands.h"

#include "image/PngFilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#define ZLIB_CONST  // next_in is read only
#include <zlib.h>

namespace {

// One above zlib's default, as ImageMagick writes PNG by default: on screen
// pictures it is often a tenth smaller for a fifth more time.
constexpr int kLevel = 7;
// ...but with the search for a match cut short: on a desktop with a soft
// wallpaper (small residuals everywhere, so long hash chains that end in
// short matches) level 7 follows 256 links a byte and spends 0.5 s of CPU
// at 1080p; 64 links, lazy matching up to 32 and any match up to 258
// accepted is 2.5 times quicker for 4 % more bytes, and as small as level
// 7 on text and windows.
constexpr int kGoodLength = 8, kMaxLazy = 32, kNiceLength = 258, kMaxChain = 64;
// Palette indexes and packed samples are a third of full colour's bytes or
// less and mostly long repeats: there the match search is cheap and cut
// short loses much (an angled gradient's palette rows: 62 KB instead of 46
// KB at 2560x1440), so level 7 searches as zlib has it, as ImageMagick does.
// Level 9 would be 33 KB there, but six times the time on a text page.
constexpr int kPackedLevel = 7;
constexpr std::size_t kWindowBytes = 32768;
// Rows are coded a stretch at a time (stretches counted from the top row,
// whatever the bands), and each stretch is coded the way a trial on a
// sample of its rows found smallest:
// - filtered as libpng chooses per row, and searched for matches (screens,
//   text, gradients);
// - the same filtered rows coded for runs and byte frequencies alone
//   (zlib's Z_RLE: photographs and soft wallpapers, where the match search
//   costs several times the time and finds only short matches that cost
//   more than the bytes; taken only when clearly smaller, as it is
//   hopeless on text);
// - unfiltered, searched for matches: flat screens, text on a flat ground,
//   and gradients whose rows repeat a pattern that the filters' residuals
//   break up (parts of a radial gradient).
// How many zero residuals a stretch has tells none of this: a photograph's
// sky and a text page both have 90 %.
constexpr std::size_t kStretchBytes = std::size_t(256) << 10;
// The sample: every eighth row of the stretch, an eighth of its bytes.
constexpr int kSampleEvery = 8;
// Where run-length coding leaves this share of the sample's bytes or more,
// the stretch is grain, coded so without further trials.
constexpr double kGrainShare = 0.45;
constexpr uInt kMaxPass = uInt(1) << 30;  // zlib counts in 32 bits

struct StretchPlan {
    bool unfiltered = false;
    int strategy = Z_DEFAULT_STRATEGY;
};

// A capture's PNG (PngEffort::Quick): zlib's quick matcher, as screenshot
// tools use: a 1080p desktop in a quarter of the time of level 7 with
// the search cut short, for a fifth more bytes (still less than theirs).
constexpr int kQuickLevel = 2;

int Level(const PngRows& rows)
{
    return rows.effort == PngEffort::Quick ? kQuickLevel : rows.Filtered() ? kLevel : kPackedLevel;
}

// A stream of the level `rows` are coded at, matches searched as that level wants.
bool InitDeflate(z_stream& z, const PngRows& rows)
{
    if (deflateInit2(&z, Level(rows), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateParams keeps this while the level stays the same.
    if (Level(rows) == kLevel && rows.Filtered() && deflateTune(&z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain) != Z_OK) {
        deflateEnd(&z);
        return false;
    }
    return true;
}

int StretchRows(const PngRows& rows)
{
    return int(std::max<std::size_t>(1, kStretchBytes / (rows.RowBytes() + 1)));
}

// Packs and filters row y into `out` (type byte first); `above` holds row y - 1, packed.
void FilterOne(const PngRows& rows, bool unfiltered, const std::uint8_t* row, const std::uint8_t* above,
               std::uint8_t* out)
{
    const std::size_t length = rows.RowBytes();
    if (rows.Filtered() && !unfiltered)
        FilterRowAdaptive(row, above, length, rows.BytesPerPixel(), out);
    else
        FilterRow(PngFilterType::None, row, above, length, 1, out);
}

// Chooses how each stretch is coded, from trials on its sample; the same
// stretch gets the same plan in every band (a band's dictionary must be
// what the band above wrote).
class StretchPlanner {
public:
    explicit StretchPlanner(const PngRows& rows)
        : m_rows(rows), m_stretchRows(StretchRows(rows)), m_ok(InitDeflate(m_z, rows))
    {
    }
    ~StretchPlanner()
    {
        if (m_ok)
            deflateEnd(&m_z);
    }
    StretchPlanner(const StretchPlanner&) = delete;
    StretchPlanner& operator=(const StretchPlanner&) = delete;

    bool Ok() const { return m_ok; }
    int Rows() const { return m_stretchRows; }
    StretchPlan Plan(int stretch)
    {
        if (stretch != m_planned) {
            m_plan = MakePlan(stretch);
            m_planned = stretch;
        }
        return m_plan;
    }

private:
    StretchPlan MakePlan(int stretch);
    std::size_t Trial(const std::vector<std::uint8_t>& sample, int strategy);

    const PngRows& m_rows;
    const int m_stretchRows;
    z_stream m_z{};
    bool m_ok;
    int m_planned = -1;
    StretchPlan m_plan;
    std::vector<std::uint8_t> m_filtered, m_plain, m_out;
};

std::size_t StretchPlanner::Trial(const std::vector<std::uint8_t>& sample, int strategy)
{
    deflateReset(&m_z);
    // Nothing is held after a reset, so nothing is coded under the old strategy.
    if (deflateParams(&m_z, Level(m_rows), strategy) != Z_OK)
        return std::size_t(-1);
    m_out.resize(deflateBound(&m_z, uLong(sample.size())));
    m_z.next_in = sample.data();
    m_z.avail_in = uInt(sample.size());
    m_z.next_out = m_out.data();
    m_z.avail_out = uInt(m_out.size());
    return deflate(&m_z, Z_FINISH) == Z_STREAM_END ? std::size_t(m_z.total_out) : std::size_t(-1);
}

StretchPlan StretchPlanner::MakePlan(int stretch)
{
    const int first = stretch * m_stretchRows;
    const int end = std::min(m_rows.image.Height(), first + m_stretchRows);
    const std::size_t length = m_rows.RowBytes(), stride = length + 1;
    std::vector<std::uint8_t> above(length, 0), row(length), out(stride);
    m_filtered.clear();
    m_plain.clear();
    for (int y = first + std::min(kSampleEvery / 2, end - first - 1); y < end; y += kSampleEvery) {
        std::fill(above.begin(), above.end(), std::uint8_t(0));
        if (y > 0)
            m_rows.Pack(y - 1, above.data());
        m_rows.Pack(y, row.data());
        FilterOne(m_rows, false, row.data(), above.data(), out.data());
        m_filtered.insert(m_filtered.end(), out.begin(), out.end());
        if (m_rows.Filtered()) {
            m_plain.push_back(0);
            m_plain.insert(m_plain.end(), row.begin(), row.end());
        }
    }
    // Run lengths first: where they leave nearly half the bytes (grain,
    // noise) matches gain nothing worth the search, and the trials with
    // matches, several times the cost, are not made.
    StretchPlan plan;
    const std::size_t runs = Trial(m_filtered, Z_RLE);
    if (runs >= m_filtered.size() * kGrainShare) {
        plan.strategy = Z_RLE;
        return plan;
    }
    const std::size_t matches = Trial(m_filtered, Z_DEFAULT_STRATEGY);
    // Taken only when clearly smaller: matches are the safer side.
    if (runs + runs / 32 < matches) {
        plan.strategy = Z_RLE;
        return plan;
    }
    const std::size_t plain = m_plain.empty() ? std::size_t(-1) : Trial(m_plain, Z_DEFAULT_STRATEGY);
    plan.unfiltered = plain < matches;
    return plan;
}

// Lets zlib write into the free room of a buffer, made larger first when
// there is less than wanted.
class Output {
public:
    explicit Output(PngBytes& bytes) : m_bytes(bytes) {}

    void Expose(z_stream& z, std::size_t wanted)
    {
        if (m_bytes.Room() < wanted)
            m_bytes.Reserve(std::max(m_bytes.size() * 2, m_bytes.size() + wanted));
        z.next_out = m_bytes.data() + m_bytes.size();
        z.avail_out = uInt(std::min<std::size_t>(m_bytes.Room(), kMaxPass));
    }
    void Took(const z_stream& z) { m_bytes.SetSize(std::size_t(z.next_out - m_bytes.data())); }
    std::size_t Free() const { return m_bytes.Room(); }

private:
    PngBytes& m_bytes;
};

struct DeflateEnd {
    void operator()(z_stream* z) const { deflateEnd(z); }
};

// Feeds `length` bytes (none to only flush) and runs until zlib has taken
// them all and, for a flush, written everything out.
bool Deflate(z_stream& z, const std::uint8_t* in, std::size_t length, int flush, Output& out)
{
    z.next_in = in;
    for (;;) {
        const std::size_t pass = std::min<std::size_t>(length, kMaxPass);
        z.avail_in = uInt(pass);
        const int mode = pass == length ? flush : Z_NO_FLUSH;
        for (;;) {
            out.Expose(z, z.avail_in + z.avail_in / 8 + 4096);
            const int status = deflate(&z, mode);
            out.Took(z);
            if (status == Z_STREAM_ERROR)
                return false;
            if (mode == Z_FINISH ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
                break;
        }
        length -= pass;
        if (length == 0)
            return true;
    }
}

bool SetStrategy(z_stream& z, int level, int strategy, Output& out)
{
    std::size_t room = 65536;
    for (;;) {  // zlib codes what it holds under the old strategy first, and may want more room
        out.Expose(z, room);
        const int status = deflateParams(&z, level, strategy);
        out.Took(z);
        if (status != Z_BUF_ERROR)
            return status == Z_OK;
        room = out.Free() * 2 + 65536;
    }
}

// Packs and filters rows [first, end) into `out`, each as its stretch's plan
// says; `previous` holds the row above `first`, packed, and is left holding
// row end - 1.
void FilterRows(const PngRows& rows, StretchPlanner& planner, int first, int end, std::vector<std::uint8_t>& previous,
                std::vector<std::uint8_t>& current, std::uint8_t* out)
{
    const std::size_t stride = rows.RowBytes() + 1;
    for (int y = first; y < end; ++y, out += stride) {
        rows.Pack(y, current.data());
        FilterOne(rows, planner.Plan(y / planner.Rows()).unfiltered, current.data(), previous.data(), out);
        previous.swap(current);
    }
}

// The filtered rows just before `firstRow`, as zlib's preset dictionary:
// refiltered here, the same as the band above filters them.
bool SetDictionary(const PngRows& rows, StretchPlanner& planner, int firstRow, z_stream& z,
                   std::vector<std::uint8_t>& previous, std::vector<std::uint8_t>& current)
{
    const std::size_t stride = rows.RowBytes() + 1;
    const int count = int(std::min<std::size_t>(std::size_t(firstRow), (kWindowBytes + stride - 1) / stride));
    const int first = firstRow - count;
    if (first > 0)
        rows.Pack(first - 1, previous.data());
    std::vector<std::uint8_t> filtered(std::size_t(count) * stride);
    FilterRows(rows, planner, first, firstRow, previous, current, filtered.data());
    const std::size_t used = std::min(filtered.size(), kWindowBytes);
    return deflateSetDictionary(&z, filtered.data() + filtered.size() - used, uInt(used)) == Z_OK;
}

bool CodeBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band)
{
    const std::size_t length = rows.RowBytes(), stride = length + 1;
    std::vector<std::uint8_t> previous(length, 0), current(length);
    StretchPlanner planner(rows);
    z_stream z{};
    if (!planner.Ok() || !InitDeflate(z, rows))
        return false;
    const std::unique_ptr<z_stream, DeflateEnd> end(&z);
    // A guess at the room needed that holds unless switching strategies costs much.
    band.data.Reserve(deflateBound(&z, uLong(std::size_t(endRow - firstRow) * stride)) + 4096);
    if (firstRow == 0) {  // zlib header: deflate, 32 KiB window, level above default
        band.data.data()[0] = 0x78;
        band.data.data()[1] = 0xda;
        band.data.SetSize(2);
    } else if (!SetDictionary(rows, planner, firstRow, z, previous, current)) {
        return false;
    }

    const int stretchRows = planner.Rows();
    std::vector<std::uint8_t> stretch(std::size_t(std::min(stretchRows, endRow - firstRow)) * stride);
    int strategy = Z_DEFAULT_STRATEGY;
    Output out(band.data);
    for (int y = firstRow; y < endRow;) {
        const int stop = std::min(endRow, (y / stretchRows + 1) * stretchRows);
        const std::size_t bytes = std::size_t(stop - y) * stride;
        FilterRows(rows, planner, y, stop, previous, current, stretch.data());
        band.adler = adler32_z(band.adler, stretch.data(), bytes);
        band.filteredBytes += bytes;
        const int wanted = planner.Plan(y / stretchRows).strategy;
        if (wanted != strategy && !SetStrategy(z, Level(rows), wanted, out))
            return false;
        strategy = wanted;
        if (!Deflate(z, stretch.data(), bytes, Z_NO_FLUSH, out))
            return false;
        y = stop;
    }
    return Deflate(z, nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH, out);
}

}  // namespace

void PngBytes::Reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    std::unique_ptr<std::uint8_t[]> larger(new std::uint8_t[capacity]);
    std::copy(m_bytes.get(), m_bytes.get() + m_size, larger.get());
    m_bytes = std::move(larger);
    m_capacity = capacity;
}

std::size_t PngRows::RowBytes() const
{
    const std::size_t channels = colorType == 2 ? 3 : colorType == 6 ? 4 : colorType == 4 ? 2 : 1;
    return (std::size_t(image.Width()) * channels * bitDepth + 7) / 8;
}

unsigned PngRows::BytesPerPixel() const
{
    return unsigned(std::max<std::size_t>(1, RowBytes() / std::size_t(image.Width())));
}

bool PngRows::Filtered() const { return colorType != 3 && bitDepth == 8; }

void PngRows::Pack(int y, std::uint8_t* out) const
{
    const std::uint8_t* line = image.ConstLine(y);
    const auto* pixels = reinterpret_cast<const Argb*>(line);
    const int width = image.Width();
    switch (packing) {
    case PngPacking::Bgrx:
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = std::uint8_t(ArgbRed(pixels[x]));
            out[1] = std::uint8_t(ArgbGreen(pixels[x]));
            out[2] = std::uint8_t(ArgbBlue(pixels[x]));
        }
        break;
    case PngPacking::Bgra:
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = std::uint8_t(ArgbRed(pixels[x]));
            out[1] = std::uint8_t(ArgbGreen(pixels[x]));
            out[2] = std::uint8_t(ArgbBlue(pixels[x]));
            out[3] = std::uint8_t(ArgbAlpha(pixels[x]));
        }
        break;
    case PngPacking::Copy:
        std::memcpy(out, line, RowBytes());
        break;
    default:
        PackSampleRow(y, out);
        break;
    }
}

void PngRows::PackSampleRow(int y, std::uint8_t* out) const
{
    const std::uint8_t* line = image.ConstLine(y);
    const auto* pixels = reinterpret_cast<const Argb*>(line);
    const int width = image.Width();
    const int step = GreyStep(bitDepth);
    // Threads pack rows at once, each into its own samples (reached once:
    // a thread-local object costs a call each time it is named).
    thread_local std::vector<std::uint8_t> buffer;
    buffer.resize(std::size_t(width));
    std::uint8_t* const samples = buffer.data();
    switch (packing) {
    case PngPacking::Indexes: {
        Argb last = pixels[0];
        std::uint8_t index = colors->IndexOf(last);
        for (int x = 0; x < width; ++x) {
            if (pixels[x] != last)  // runs of one colour need no lookup
                index = colors->IndexOf(last = pixels[x]);
            samples[x] = index;
        }
        break;
    }
    case PngPacking::Greys:
        for (int x = 0; x < width; ++x)
            samples[x] = std::uint8_t(ArgbBlue(pixels[x]) / step);
        break;
    case PngPacking::GreyBytes: {
        const std::vector<Argb>& table = image.ColorTable();
        for (int x = 0; x < width; ++x)  // past the table's end is black
            samples[x] = std::uint8_t(line[x] < table.size() ? ArgbBlue(table[line[x]]) / step : 0);
        break;
    }
    default:
        std::copy(line, line + width, samples);
        break;
    }
    PackSamples(samples, width, bitDepth, out);
}

int PngStretchRows(const PngRows& rows) { return StretchRows(rows); }

void CompressBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band)
{
    try {
        if (!CodeBand(rows, firstRow, endRow, last, band)) {
            band.error = "zlib failed (out of memory?)";
            return;
        }
        const uLong idat = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
        for (std::size_t begin = 0; begin < band.data.size(); begin += kPngIdatBytes)
            band.crcs.push_back(std::uint32_t(
                crc32_z(idat, band.data.data() + begin, std::min(kPngIdatBytes, band.data.size() - begin))));
    } catch (const std::bad_alloc&) {
        band.error = "out of memory";
    }
}
