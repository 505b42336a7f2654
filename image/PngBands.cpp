#include "image/PngBands.h"

#include "image/PngFilter.h"
#include "image/PngPlan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include <zlib.h>  // with ZLIB_CONST, as PngPlan.h has it: next_in is read only

namespace {

constexpr std::size_t kWindowBytes = 32768;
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
void FilterRows(const PngRows& rows, StretchPlanner& planner, int first, int end,
                std::vector<std::uint8_t>& previous, std::vector<std::uint8_t>& current,
                std::uint8_t* out)
{
    const std::size_t stride = rows.RowBytes() + 1;
    for (int y = first; y < end; ++y, out += stride) {
        rows.Pack(y, current.data());
        FilterPngRow(rows, planner.Plan(y / planner.Rows()).unfiltered, current.data(),
                     previous.data(), out);
        previous.swap(current);
    }
}

// The filtered rows just before `firstRow`, as zlib's preset dictionary:
// refiltered here, the same as the band above filters them.
bool SetDictionary(const PngRows& rows, StretchPlanner& planner, int firstRow, z_stream& z,
                   std::vector<std::uint8_t>& previous, std::vector<std::uint8_t>& current)
{
    const std::size_t stride = rows.RowBytes() + 1;
    const int count =
        int(std::min<std::size_t>(std::size_t(firstRow), (kWindowBytes + stride - 1) / stride));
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
    if (!planner.Ok() || !InitPngDeflate(z, rows))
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
    std::vector<std::uint8_t> stretch(std::size_t(std::min(stretchRows, endRow - firstRow)) *
                                      stride);
    int strategy = Z_DEFAULT_STRATEGY;
    Output out(band.data);
    for (int y = firstRow; y < endRow;) {
        const int stop = std::min(endRow, (y / stretchRows + 1) * stretchRows);
        const std::size_t bytes = std::size_t(stop - y) * stride;
        FilterRows(rows, planner, y, stop, previous, current, stretch.data());
        band.adler = adler32_z(band.adler, stretch.data(), bytes);
        band.filteredBytes += bytes;
        const int wanted = planner.Plan(y / stretchRows).strategy;
        if (wanted != strategy && !SetStrategy(z, PngLevel(rows), wanted, out))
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
    case PngPacking::Copy: std::memcpy(out, line, RowBytes()); break;
    default: PackSampleRow(y, out); break;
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
    default: std::copy(line, line + width, samples); break;
    }
    PackSamples(samples, width, bitDepth, out);
}

void CompressBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band)
{
    try {
        if (!CodeBand(rows, firstRow, endRow, last, band)) {
            band.error = "zlib failed (out of memory?)";
            return;
        }
        const uLong idat = crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
        for (std::size_t begin = 0; begin < band.data.size(); begin += kPngIdatBytes)
            band.crcs.push_back(
                std::uint32_t(crc32_z(idat, band.data.data() + begin,
                                      std::min(kPngIdatBytes, band.data.size() - begin))));
    } catch (const std::bad_alloc&) {
        band.error = "out of memory";
    }
}
