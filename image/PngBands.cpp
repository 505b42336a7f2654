#include "image/PngBands.h"

#include "image/DeflateSeam.h"
#include "image/LargeImage.h"
#include "image/PngFilter.h"
#include "image/PngPlan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <libdeflate.h>
#include <zlib.h>  // with ZLIB_CONST, as PngPlan.h has it: next_in is read only

namespace {

constexpr std::size_t kWindowBytes = 32768;
// A run of stretches that go to one coder is coded at once up to this size
// (libdeflate takes a whole buffer; a seam costs a few bytes).
constexpr std::size_t kMostRunBytes = std::size_t(8) << 20;
constexpr uInt kMaxPass = uInt(1) << 30;  // zlib counts in 32 bits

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

// Packs and filters rows [first, end) into `out`, each as its stretch's plan
// says; `previous` holds the row above `first`, packed, and is left holding
// row end - 1.
void FilterRows(const PngRows& rows, StretchPlanner& planner, int first, int end,
                std::vector<std::uint8_t>& previous, std::vector<std::uint8_t>& current,
                std::uint8_t* out)
{
    const std::size_t stride = rows.RowBytes() + 1;
    for (int y = first; y < end; ++y, out += stride) {
        rows.Pack(y, current.data());
        // Rows that are never filtered need no plan (nor its trials).
        const bool unfiltered = !rows.Filtered() || planner.Plan(y / planner.Rows()).unfiltered;
        FilterPngRow(rows, unfiltered, current.data(), previous.data(), out);
        previous.swap(current);
    }
}

// Matches, through libdeflate, which codes a whole buffer into a finished
// stream: reopened unless it finishes the picture.
bool CodeWithLibdeflate(libdeflate_compressor* matcher, const std::uint8_t* data,
                        std::size_t length, bool finish, PngBytes& out)
{
    const std::size_t size = out.size();
    out.Reserve(size + libdeflate_deflate_compress_bound(matcher, length) + kDeflateSeamBytes);
    std::size_t coded =
        libdeflate_deflate_compress(matcher, data, length, out.data() + size, out.Room());
    if (coded != 0 && !finish)
        coded = ReopenDeflateStream(out.data() + size, coded);
    out.SetSize(size + coded);
    return coded != 0;
}

// One band, coded in runs of stretches that go to the same coder (so that
// libdeflate sees as much at once as it can), each a stream of its own that
// ends on a byte boundary unless it finishes the picture. zlib's match
// search starts from the 32 KiB of filtered rows before (the rows above
// the band refiltered as the band above filters them); libdeflate's and
// run-length coding's need none.
class BandCoder {
public:
    BandCoder(const PngRows& rows, PngBand& band)
        : m_rows(rows), m_band(band), m_planner(rows), m_output(band.data)
    {}
    BandCoder(const BandCoder&) = delete;
    BandCoder& operator=(const BandCoder&) = delete;

    bool Code(int firstRow, int endRow, bool last);

private:
    bool Start(int firstRow, int endRow);
    bool CodeRun(StretchCoder coder, const std::uint8_t* data, std::size_t length, bool finish);
    void Remember(const std::uint8_t* data, std::size_t length);

    const PngRows& m_rows;
    PngBand& m_band;
    StretchPlanner m_planner;
    Output m_output;
    std::vector<std::uint8_t> m_previous, m_current, m_history;
};

bool BandCoder::Start(int firstRow, int endRow)
{
    const std::size_t length = m_rows.RowBytes(), stride = length + 1;
    m_previous.assign(length, 0);
    m_current.assign(length, 0);
    const bool zlibMatches = PngMatchesInZlib(m_rows);
    if (!m_planner.Ok())
        return false;
    const std::size_t bytes = std::size_t(endRow - firstRow) * stride;
    // Room for the bytes stored as they are; most pictures take far less.
    m_band.data.Reserve(bytes + bytes / 64 + 4096);
    if (firstRow == 0) {  // zlib header: deflate, 32 KiB window, level above default
        m_band.data.data()[0] = 0x78;
        m_band.data.data()[1] = 0xda;
        m_band.data.SetSize(2);
        return true;
    }
    if (!zlibMatches) {
        m_rows.Pack(firstRow - 1, m_previous.data());
        return true;
    }
    const int count =
        int(std::min<std::size_t>(std::size_t(firstRow), (kWindowBytes + stride - 1) / stride));
    const int first = firstRow - count;
    if (first > 0)
        m_rows.Pack(first - 1, m_previous.data());
    std::vector<std::uint8_t> above(std::size_t(count) * stride);
    FilterRows(m_rows, m_planner, first, firstRow, m_previous, m_current, above.data());
    Remember(above.data(), above.size());
    return true;
}

void BandCoder::Remember(const std::uint8_t* data, std::size_t length)
{
    if (!PngMatchesInZlib(m_rows))
        return;
    const std::size_t kept = std::min(length, kWindowBytes);
    m_history.insert(m_history.end(), data + length - kept, data + length);
    if (m_history.size() > kWindowBytes)
        m_history.erase(m_history.begin(), m_history.end() - std::ptrdiff_t(kWindowBytes));
}

bool BandCoder::CodeRun(StretchCoder coder, const std::uint8_t* data, std::size_t length,
                        bool finish)
{
    if (coder == StretchCoder::Matches && m_planner.Libdeflate())
        return CodeWithLibdeflate(m_planner.Libdeflate(), data, length, finish, m_band.data);
    z_stream* const stream = m_planner.Zlib(coder);
    if (!stream)
        return false;
    z_stream& z = *stream;
    if (deflateReset(&z) != Z_OK)
        return false;
    if (coder == StretchCoder::Matches && !m_history.empty() &&
        deflateSetDictionary(&z, m_history.data(), uInt(m_history.size())) != Z_OK)
        return false;
    return Deflate(z, data, length, finish ? Z_FINISH : Z_SYNC_FLUSH, m_output);
}

bool BandCoder::Code(int firstRow, int endRow, bool last)
{
    if (!Start(firstRow, endRow))
        return false;
    const std::size_t stride = m_rows.RowBytes() + 1;
    const int stretchRows = m_planner.Rows();
    // One buffer for the filtered rows, in large pages (a fault each 4 KiB
    // of fresh memory cost more than the filtering), holding a run of
    // stretches of at most kMostRunBytes.
    const std::size_t stretchBytes = std::size_t(stretchRows) * stride;
    const LargeBuffer filtered(
        std::min(std::size_t(endRow - firstRow) * stride, std::max(kMostRunBytes, stretchBytes)));
    if (filtered.empty())
        return false;
    for (int y = firstRow; y < endRow;) {
        const StretchCoder coder = m_planner.Plan(y / stretchRows).coder;
        int stop = std::min(endRow, (y / stretchRows + 1) * stretchRows);
        while (stop < endRow && m_planner.Plan(stop / stretchRows).coder == coder &&
               std::size_t(std::min(endRow, stop + stretchRows) - y) * stride <= filtered.size())
            stop = std::min(endRow, stop + stretchRows);
        const std::size_t bytes = std::size_t(stop - y) * stride;
        FilterRows(m_rows, m_planner, y, stop, m_previous, m_current, filtered.data());
        // libdeflate's sums work many bytes at a time; the values are zlib's.
        m_band.adler = libdeflate_adler32(std::uint32_t(m_band.adler), filtered.data(), bytes);
        m_band.filteredBytes += bytes;
        if (!CodeRun(coder, filtered.data(), bytes, last && stop == endRow))
            return false;
        Remember(filtered.data(), bytes);
        y = stop;
    }
    return true;
}

}  // namespace

void PngBytes::Reserve(std::size_t capacity)
{
    if (m_bytes && capacity <= m_bytes->size())
        return;
    auto larger = std::make_unique<LargeBuffer>(capacity, true);
    if (larger->empty())
        throw std::bad_alloc();
    if (m_size > 0)
        std::copy(m_bytes->data(), m_bytes->data() + m_size, larger->data());
    m_bytes = std::move(larger);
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
    case PngPacking::Copy: std::memcpy(out, line, RowBytes()); break;
    default: PackSampleRow(y, out); break;
    }
}

void PngRows::PackSampleRow(int y, std::uint8_t* out) const
{
    const std::uint8_t* line = image.ConstLine(y);
    const bool narrow = image.Format() == PixelFormat::Rgb24;
    const int width = image.Width();
    const int step = GreyStep(bitDepth);
    // Threads pack rows at once, each into its own samples (reached once:
    // a thread-local object costs a call each time it is named).
    thread_local std::vector<std::uint8_t> buffer;
    buffer.resize(std::size_t(width));
    std::uint8_t* const samples = buffer.data();
    switch (packing) {
    case PngPacking::Indexes: {
        Argb last = PngPixel(line, 0, narrow);
        std::uint8_t index = colors->IndexOf(last);
        for (int x = 0; x < width; ++x) {
            const Argb pixel = PngPixel(line, x, narrow);
            if (pixel != last)  // runs of one colour need no lookup
                index = colors->IndexOf(last = pixel);
            samples[x] = index;
        }
        break;
    }
    case PngPacking::Greys:
        for (int x = 0; x < width; ++x)
            samples[x] = std::uint8_t(ArgbBlue(PngPixel(line, x, narrow)) / step);
        break;
    case PngPacking::GreyBytes: {
        const std::vector<Argb>& table = image.ColorTable();
        for (int x = 0; x < width; ++x)  // past the table's end is black
            samples[x] = std::uint8_t(line[x] < table.size() ? ArgbBlue(table[line[x]]) / step : 0);
        break;
    }
    default: std::copy(line, line + width, samples); break;
    }
    PackSamples(samples, width, bitDepth, out);
}

void CompressBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band)
{
    try {
        if (!BandCoder(rows, band).Code(firstRow, endRow, last)) {
            band.error = "zlib failed (out of memory?)";
            return;
        }
        const std::uint32_t idat = libdeflate_crc32(0, "IDAT", 4);
        for (std::size_t begin = 0; begin < band.data.size(); begin += kPngIdatBytes)
            band.crcs.push_back(libdeflate_crc32(
                idat, band.data.data() + begin, std::min(kPngIdatBytes, band.data.size() - begin)));
    } catch (const std::bad_alloc&) {
        band.error = "out of memory";
    }
}
