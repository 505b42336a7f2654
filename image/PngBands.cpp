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
// A band with a sink passes its chunks on once this many bytes have gathered
// (fewer moves of the unfinished chunk to the front).
constexpr std::size_t kPassBytes = std::size_t(1) << 20;
// A run for zlib is filtered and given to it about this many bytes at a time.
constexpr std::size_t kPieceBytes = std::size_t(256) << 10;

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
// run-length coding's need none. A run for libdeflate is filtered whole
// into a buffer the band keeps for its runs; one for zlib a piece at a
// time into a small one, so that a picture coded for runs or stored passes
// through the same few pages of memory, not fresh ones for all its bytes.
class BandCoder {
public:
    BandCoder(const PngRows& rows, PngBand& band)
        : m_rows(rows), m_band(band), m_planner(rows), m_source(rows), m_output(band.data)
    {}
    BandCoder(const BandCoder&) = delete;
    BandCoder& operator=(const BandCoder&) = delete;

    bool Code(int firstRow, int endRow, bool last);

private:
    bool Start(int firstRow, int endRow);
    void FilterRows(int first, int end, std::uint8_t* out);
    void Take(const std::uint8_t* data, std::size_t length);
    bool CodeWhole(int first, int end, bool finish, std::size_t most);
    bool CodeInPieces(StretchCoder coder, int first, int end, bool finish);
    void Remember(const std::uint8_t* data, std::size_t length);
    bool PassChunks();

    const PngRows& m_rows;
    PngBand& m_band;
    StretchPlanner m_planner;
    PngRowSource m_source;
    Output m_output;
    const std::uint8_t* m_above = nullptr;  // the packed row above the next one filtered
    std::unique_ptr<LargeBuffer> m_whole;
    std::vector<std::uint8_t> m_piece, m_history;
};

// Filters rows [first, end) into `out`, each as its stretch's plan says,
// below m_above, which is left at row end - 1.
void BandCoder::FilterRows(int first, int end, std::uint8_t* out)
{
    const std::size_t stride = m_rows.RowBytes() + 1;
    for (int y = first; y < end; ++y, out += stride) {
        const std::uint8_t* row = m_source.Row(y);
        // Rows that are never filtered need no plan (nor its trials).
        const bool unfiltered =
            !m_rows.Filtered() || m_planner.Plan(y / m_planner.Rows()).unfiltered;
        FilterPngRow(m_rows, unfiltered, row, m_above, out);
        m_above = row;
    }
}

bool BandCoder::Start(int firstRow, int endRow)
{
    const std::size_t stride = m_rows.RowBytes() + 1;
    const bool zlibMatches = PngMatchesInZlib(m_rows);
    if (!m_planner.Ok())
        return false;
    const std::size_t bytes = std::size_t(endRow - firstRow) * stride;
    // Room for the bytes stored as they are; most pictures take far less.
    m_band.data.Reserve(bytes + bytes / 64 + 4096);
    m_above = m_source.Row(firstRow - 1);
    if (firstRow == 0) {  // zlib header: deflate, 32 KiB window, level above default
        m_band.data.data()[0] = 0x78;
        m_band.data.data()[1] = 0xda;
        m_band.data.SetSize(2);
        return true;
    }
    if (!zlibMatches)
        return true;
    const int count =
        int(std::min<std::size_t>(std::size_t(firstRow), (kWindowBytes + stride - 1) / stride));
    const int first = firstRow - count;
    m_above = m_source.Row(first - 1);
    std::vector<std::uint8_t> above(std::size_t(count) * stride);
    FilterRows(first, firstRow, above.data());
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

// Filtered bytes about to be coded: summed, and kept for zlib's next search.
void BandCoder::Take(const std::uint8_t* data, std::size_t length)
{
    // libdeflate's sums work many bytes at a time; the values are zlib's.
    m_band.adler = libdeflate_adler32(std::uint32_t(m_band.adler), data, length);
    m_band.filteredBytes += length;
    Remember(data, length);
}

bool BandCoder::CodeWhole(int first, int end, bool finish, std::size_t most)
{
    const std::size_t bytes = std::size_t(end - first) * (m_rows.RowBytes() + 1);
    if (!m_whole) {
        // Room for the longest run, made for the first that comes, in large
        // pages paged in at once (a fault each 4 KiB of fresh memory cost
        // more than the filtering).
        m_whole = std::make_unique<LargeBuffer>(most);
        if (m_whole->empty())
            return false;
    }
    FilterRows(first, end, m_whole->data());
    Take(m_whole->data(), bytes);
    return CodeWithLibdeflate(m_planner.Libdeflate(), m_whole->data(), bytes, finish,
                              m_band.data) &&
           PassChunks();
}

std::uint32_t IdatCrc(const std::uint8_t* data, std::size_t length)
{
    static const std::uint32_t idat = libdeflate_crc32(0, "IDAT", 4);
    return libdeflate_crc32(idat, data, length);
}

bool BandCoder::PassChunks()
{
    PngBytes& data = m_band.data;
    if (!m_band.sink || data.size() < kPassBytes)
        return true;
    const std::size_t whole = data.size() / kPngIdatBytes * kPngIdatBytes;
    for (std::size_t at = 0; at < whole; at += kPngIdatBytes)
        if (!m_band.sink(data.data() + at, kPngIdatBytes, IdatCrc(data.data() + at, kPngIdatBytes)))
            return false;
    std::memmove(data.data(), data.data() + whole, data.size() - whole);
    data.SetSize(data.size() - whole);
    return true;
}

bool BandCoder::CodeInPieces(StretchCoder coder, int first, int end, bool finish)
{
    z_stream* const z = m_planner.Zlib(coder);
    if (!z || deflateReset(z) != Z_OK)
        return false;
    if (coder == StretchCoder::Matches && !m_history.empty() &&
        deflateSetDictionary(z, m_history.data(), uInt(m_history.size())) != Z_OK)
        return false;
    const std::size_t stride = m_rows.RowBytes() + 1, unit = ZlibPieceUnit(coder);
    const std::size_t piece = std::max<std::size_t>(1, kPieceBytes / unit) * unit;
    if (m_piece.size() < piece + stride)
        m_piece.resize(piece + stride);
    std::size_t filled = 0;
    for (int y = first; y < end; ++y) {
        FilterRows(y, y + 1, m_piece.data() + filled);
        filled += stride;
        if (filled < piece)
            continue;
        const std::size_t ready = filled - filled % unit;
        Take(m_piece.data(), ready);
        if (!Deflate(*z, m_piece.data(), ready, Z_NO_FLUSH, m_output) || !PassChunks())
            return false;
        std::memmove(m_piece.data(), m_piece.data() + ready, filled - ready);
        filled -= ready;
    }
    Take(m_piece.data(), filled);
    return Deflate(*z, m_piece.data(), filled, finish ? Z_FINISH : Z_SYNC_FLUSH, m_output) &&
           PassChunks();
}

bool BandCoder::Code(int firstRow, int endRow, bool last)
{
    if (!Start(firstRow, endRow))
        return false;
    const std::size_t stride = m_rows.RowBytes() + 1;
    const int stretchRows = m_planner.Rows();
    // A run of stretches is at most kMostRunBytes (or one stretch).
    const std::size_t most = std::min(std::size_t(endRow - firstRow) * stride,
                                      std::max(kMostRunBytes, std::size_t(stretchRows) * stride));
    for (int y = firstRow; y < endRow;) {
        const StretchCoder coder = m_planner.Plan(y / stretchRows).coder;
        int stop = std::min(endRow, (y / stretchRows + 1) * stretchRows);
        while (stop < endRow && m_planner.Plan(stop / stretchRows).coder == coder &&
               std::size_t(std::min(endRow, stop + stretchRows) - y) * stride <= most)
            stop = std::min(endRow, stop + stretchRows);
        const bool finish = last && stop == endRow;
        if (!(coder == StretchCoder::Matches && m_planner.Libdeflate()
                  ? CodeWhole(y, stop, finish, most)
                  : CodeInPieces(coder, y, stop, finish)))
            return false;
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

void CompressBand(const PngRows& rows, int firstRow, int endRow, bool last, PngBand& band)
{
    try {
        if (!BandCoder(rows, band).Code(firstRow, endRow, last)) {
            band.error = "zlib failed (out of memory?)";
            return;
        }
        for (std::size_t begin = 0; begin < band.data.size(); begin += kPngIdatBytes)
            band.crcs.push_back(IdatCrc(band.data.data() + begin,
                                        std::min(kPngIdatBytes, band.data.size() - begin)));
    } catch (const std::bad_alloc&) {
        band.error = "out of memory";
    }
}
