/*
 * ReadPictureHeader picks a reader by the first bytes, and each reader walks its format's blocks:
 * BMP fields at fixed offsets, PNG chunks, JPEG marker segments, GIF blocks, or PNM text numbers.
 * It records the size the file asks for, and sets complete only when an end marker or all the
 * promised pixel bytes lie inside the buffer. ByteReader keeps a sticky short state, so callers
 * read on freely and check Short or a false Skip afterwards. Whole marks structural damage as
 * complete, so that incomplete means only that the bytes were cut short.
 */
#include "image/PictureHeader.h"

#include "image/PackedDib.h"

#include <cstring>

namespace {

// Bounds-checked reading over the file's bytes: a read past the end makes
// the reader "short" and yields zeros from then on.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : m_data(bytes.data()), m_size(bytes.size())
    {}
    // m_at never passes m_size, so comparing n with the bytes left cannot wrap, as m_at + n could.
    bool Has(std::size_t n) const { return !m_short && n <= m_size - m_at; }
    bool Skip(std::uint64_t n)
    {
        // A 64-bit count lets callers pass a 32-bit chunk length plus 4 without wrapping; a failed
        // skip leaves m_at where it was.
        if (m_short || n > m_size - m_at) {
            m_short = true;
            return false;
        }
        m_at += std::size_t(n);
        return true;
    }
    std::uint8_t U8() { return Has(1) ? m_data[m_at++] : Fail(); }
    std::uint32_t Be16()
    {
        const std::uint32_t hi = U8();
        // The high byte is read in its own statement because the two operands of | are
        // unsequenced.
        return hi << 8 | U8();
    }
    std::uint32_t Be32()
    {
        const std::uint32_t hi = Be16();
        return hi << 16 | Be16();
    }
    std::uint32_t Le16()
    {
        const std::uint32_t lo = U8();
        return lo | std::uint32_t(U8()) << 8;
    }
    bool Short() const { return m_short; }
    bool AtEnd() const { return m_at == m_size; }
    std::size_t At() const { return m_at; }
    std::size_t Size() const { return m_size; }
    const std::uint8_t* Data() const { return m_data; }

private:
    std::uint8_t Fail()
    {
        m_short = true;
        return 0;
    }
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_short = false;
};

// Not cut short as far as can be seen here: whatever else is wrong, the
// decoder finds and refuses.
PictureHeader Whole(PictureHeader h)
{
    h.complete = true;
    return h;
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic)
{
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

PictureHeader Bmp(std::span<const std::uint8_t> bytes)
{
    PictureHeader h{"bmp"};
    const std::uint8_t* p = bytes.data();
    const std::size_t size = bytes.size();
    // The file header plus the 4-byte size field that tells which info header follows.
    if (size < kFileHeaderSize + 4)
        return h;
    const std::uint32_t pixelOffset = ReadLe32(p + 10);
    const std::uint32_t infoSize = ReadLe32(p + kFileHeaderSize);
    if (infoSize == 12) {  // the old core header: 16-bit sizes, never compressed
        if (size < kFileHeaderSize + 12)
            return h;
        h.width = ReadLe16(p + 18);
        h.height = ReadLe16(p + 20);
        const std::uint64_t stride =
            DibStride(ReadLe16(p + 24), std::uint64_t(h.width));  // below 2^33
        h.complete = std::uint64_t(pixelOffset) + stride * std::uint64_t(h.height) <= size;
        return h;
    }
    if (size < kFileHeaderSize + 20)
        return h;
    const std::int32_t width = std::int32_t(ReadLe32(p + 18));
    const std::int32_t height = std::int32_t(ReadLe32(p + 22));
    const std::uint16_t bitCount = ReadLe16(p + 28);
    const std::uint32_t compression = ReadLe32(p + 30);
    // Negating in 64 bits keeps the most negative height from overflowing.
    h.width = width < 0 ? -std::int64_t(width) : width;
    h.height = height < 0 ? -std::int64_t(height) : height;
    h.compressed = compression == 1 || compression == 2;
    if (h.compressed)  // the runs say where the picture ends; the decoder checks them
        return Whole(h);
    // A stride within the file times a height below 2^31 cannot wrap.
    const std::uint64_t stride = DibStride(bitCount, std::uint64_t(h.width));
    // Example: width 100 at 24 bits gives (2400 + 31) / 32 * 4 = 300 bytes a row, so 10 rows from
    // offset 54 need at least 3054 bytes.
    h.complete =
        h.height == 0 ||
        (stride <= size && std::uint64_t(pixelOffset) + stride * std::uint64_t(h.height) <= size);
    return h;
}

PictureHeader Png(std::span<const std::uint8_t> bytes)
{
    PictureHeader h{"png"};
    ByteReader r(bytes);
    // Past the 8-byte signature; a file shorter than that is left short, so the loop never runs
    // and the header stays incomplete.
    r.Skip(8);
    // Each chunk opens with a 4-byte length and a 4-byte type, and its data is followed by a
    // 4-byte CRC.
    for (bool first = true; r.Has(8); first = false) {
        const std::uint32_t length = r.Be32();
        char type[4];
        for (char& c : type)
            c = char(r.U8());
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8)
                return Whole(h);
            h.width = r.Be32();
            h.height = r.Be32();
            // Length is at least 8 here, so this cannot wrap; a failed skip ends the loop as
            // short.
            r.Skip(length - 8 + 4);
            continue;
        }
        // The 64-bit sum keeps a length near 2^32 from wrapping past the CRC.
        if (!r.Skip(std::uint64_t(length) + 4))
            return h;
        if (std::memcmp(type, "IEND", 4) == 0)
            return Whole(h);  // the end: complete
    }
    return h;
}

bool IsFrameMarker(std::uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Skips entropy-coded data up to the next marker: an 0xFF followed by
// neither a stuffed 0x00 nor a restart marker. False when the bytes end first.
bool SkipScan(ByteReader& r)
{
    const std::uint8_t* data = r.Data();
    // The scan reads the buffer directly; i + 1 < size keeps the byte after each 0xFF inside it.
    for (std::size_t i = r.At(); i + 1 < r.Size(); ++i) {
        if (data[i] != 0xFF)
            continue;
        const std::uint8_t next = data[i + 1];
        if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7))
            continue;
        // The reader is left on the 0xFF, so the main loop reads it as the next marker's prefix.
        r.Skip(i - r.At());
        return true;
    }
    return false;
}

PictureHeader Jpeg(std::span<const std::uint8_t> bytes)
{
    PictureHeader h{"jpeg"};
    ByteReader r(bytes);
    r.Skip(2);
    while (r.Has(2)) {
        if (r.U8() != 0xFF)
            return Whole(h);
        std::uint8_t marker = r.U8();
        // Extra 0xFF fill bytes may come before a marker code.
        while (marker == 0xFF && r.Has(1))
            marker = r.U8();
        if (marker == 0xD9)
            return Whole(h);
        // These markers carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        const std::uint32_t length = r.Be16();
        if (r.Short())
            return h;
        // The length counts its own two bytes, so anything below 2 is damaged.
        if (length < 2)
            return Whole(h);
        // Length, precision, height and width make the 7 bytes read here; the skip takes the rest.
        // The largest frame wins.
        if (IsFrameMarker(marker) && length >= 7) {
            r.U8();  // sample precision
            const std::uint32_t height = r.Be16();
            const std::uint32_t width = r.Be16();
            h.height = std::max<std::int64_t>(h.height, height);
            h.width = std::max<std::int64_t>(h.width, width);
            r.Skip(length - 7);
        } else if (!r.Skip(length - 2)) {
            return h;
        }
        // After the scan header, entropy-coded data runs until the next marker; running out of
        // bytes first means cut short.
        if (marker == 0xDA && !SkipScan(r))
            return h;
    }
    return h;
}

// Data sub-blocks up to the empty one that ends them.
bool SkipSubBlocks(ByteReader& r)
{
    for (;;) {
        const std::uint8_t n = r.U8();
        if (r.Short())
            return false;
        if (n == 0)
            return true;
        if (!r.Skip(n))
            return false;
    }
}

PictureHeader Gif(std::span<const std::uint8_t> bytes)
{
    PictureHeader h{"gif"};
    ByteReader r(bytes);
    // Signature, then the screen's width and height, its flags, and two more bytes skipped.
    r.Skip(6);
    h.width = r.Le16();
    h.height = r.Le16();
    const std::uint8_t flags = r.U8();
    r.Skip(2);
    // A colour table of 3 x 2^(n + 1) bytes: flags & 7 = 7 gives 3 << 8 = 768 bytes.
    if (flags & 0x80)
        r.Skip(3u << ((flags & 7) + 1));
    while (!r.Short()) {
        const std::uint8_t block = r.U8();
        if (r.Short())
            return h;
        if (block == 0x3B)
            return Whole(h);  // the trailer: complete
        if (block == 0x21) {
            r.U8();  // label
            if (!SkipSubBlocks(r))
                return h;
        } else if (block == 0x2C) {
            const std::uint32_t left = r.Le16(), top = r.Le16(), width = r.Le16(),
                                height = r.Le16();
            const std::uint8_t imageFlags = r.U8();
            // An image placed beyond the screen widens the canvas: left 90 with width 20 on a
            // 100-wide screen gives 110.
            h.width = std::max<std::int64_t>(h.width, std::int64_t(left) + width);
            h.height = std::max<std::int64_t>(h.height, std::int64_t(top) + height);
            if (imageFlags & 0x80)
                r.Skip(3u << ((imageFlags & 7) + 1));
            r.U8();  // LZW minimum code size
            if (!SkipSubBlocks(r))
                return h;
        } else {
            // Any other block byte is damage.
            return Whole(h);
        }
    }
    return h;
}

// "P1" to "P6": width, height and (but for bitmaps) the largest sample,
// each after white space and comments, then one white space byte.
PictureHeader Pnm(std::span<const std::uint8_t> bytes)
{
    PictureHeader h{"ppm"};
    // ReadPictureHeader has already checked at least 3 bytes, so bytes[1] is there.
    const char kind = char(bytes[1]);
    std::size_t at = 2;
    auto number = [&]() -> std::int64_t {
        while (at < bytes.size()) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r')
                    ++at;
            } else if (bytes[at] == ' ' || (bytes[at] >= '\t' && bytes[at] <= '\r')) {
                ++at;
            } else {
                break;
            }
        }
        std::int64_t value = 0;
        int digits = 0;
        // At most 12 digits keep each value below 10^12, so the row-size products below fit in 64
        // bits.
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 12) {
            value = value * 10 + (bytes[at++] - '0');
            ++digits;
        }
        // -1 when no digit follows, such as at the end of the bytes or at another character.
        return digits > 0 ? value : -1;
    };
    h.width = number();
    h.height = number();
    const std::int64_t maxval = (kind == '1' || kind == '4') ? 1 : number();
    // A missing or zero field is damage; the size is zeroed so nothing is sized from it.
    if (h.width < 0 || h.height < 0 || maxval <= 0) {
        h.width = h.height = 0;
        return Whole(h);
    }
    if (at >= bytes.size())
        return h;
    ++at;             // the one white space byte before the samples
    if (kind <= '3')  // plain text samples: the decoder counts them
        return Whole(h);
    const std::int64_t sampleBytes = maxval > 255 ? 2 : 1;
    const std::int64_t rowBytes =
        kind == '4' ? (h.width + 7) / 8 : h.width * sampleBytes * (kind == '6' ? 3 : 1);
    // Dividing the bytes left by the height tests rowBytes x height <= left exactly for integers,
    // without forming the product.
    h.complete = h.height == 0 || rowBytes <= std::int64_t(bytes.size() - at) / h.height;
    return h;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, "BM"))
        return Bmp(bytes);
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return Png(bytes);
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return Jpeg(bytes);
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a"))
        return Gif(bytes);
    // Pnm reads the kind from the second byte; any other second byte falls through to nullopt.
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6')
        return Pnm(bytes);
    return std::nullopt;
}
