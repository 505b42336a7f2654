/*
 * Reads the Netpbm family, P1 to P6. ParseHeader reads the magic, the sizes and the maxval for
 * every path, and Scanner splits the plain text forms into numbers and bits. DecodePnm decodes a
 * whole file held in memory into a Mono, Grey8 or Rgb24 Raster through ReadBits or ReadSamples,
 * and Scaled maps each sample to 0 to 255. ReadRawPpm serves only binary PPM with maxval 255: it
 * takes the bytes left in `head`, then asks `rest` for more, and writes straight into the
 * picture's rows. Both entry points check the pixel count against maxPixels before the Raster is
 * made.
 */
#include "image/PpmFile.h"

#include "image/PictureReaders.h"

#include <algorithm>
#include <cstring>

namespace {

// Matches space and the bytes from tab to carriage return, as C's isspace does in the C locale.
bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The header's fields: "P1" to "P6", width, height and (but for bitmaps)
// maxval, each after white space or comments running to the end of the
// line, and one white space byte before the samples.
struct Header {
    char kind = 0;
    int width = 0;
    int height = 0;
    // Stays 1 for bitmaps, which have no maxval, so the range check passes.
    int maxval = 1;
    std::size_t size = 0;  // bytes up to the samples
};

// A cursor over the bytes that Number, Bit and OneSpace share and advance in turn.
class Scanner {
public:
    Scanner(std::span<const std::uint8_t> bytes, std::size_t at) : m_bytes(bytes), m_at(at) {}

    // A decimal field, or -1 when there is none or it is absurdly long.
    int Number()
    {
        SkipSpaceAndComments();
        int value = 0, digits = 0;
        while (m_at < m_bytes.size() && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            // Nine digits at most keeps the value under 1,000,000,000, inside an int.
            if (++digits > 9)
                return -1;
            value = value * 10 + (m_bytes[m_at++] - '0');
        }
        return digits > 0 ? value : -1;
    }
    // One plain bitmap sample: a '0' or '1' after any white space.
    int Bit()
    {
        SkipSpaceAndComments();
        if (m_at < m_bytes.size() && (m_bytes[m_at] == '0' || m_bytes[m_at] == '1'))
            return m_bytes[m_at++] - '0';
        return -1;
    }
    // Takes exactly one white space byte, so binary samples whose values are white space bytes are
    // not skipped; the position advances even when the byte is not white space.
    bool OneSpace() { return m_at < m_bytes.size() && IsSpace(m_bytes[m_at++]); }
    std::size_t Position() const { return m_at; }

private:
    void SkipSpaceAndComments()
    {
        while (m_at < m_bytes.size()) {
            // A comment stops before its line end, which the next pass of the loop skips as space.
            if (m_bytes[m_at] == '#') {
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r')
                    ++m_at;
            } else if (IsSpace(m_bytes[m_at])) {
                ++m_at;
            } else {
                return;
            }
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at;
};

std::optional<Header> ParseHeader(std::span<const std::uint8_t> bytes)
{
    // Needs the magic and at least one byte more; the magic is 'P' followed by a digit from 1 to
    // 6.
    if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
        return std::nullopt;
    Header header;
    header.kind = char(bytes[1]);
    // Fields start after the two magic bytes.
    Scanner scan(bytes, 2);
    header.width = scan.Number();
    header.height = scan.Number();
    if (header.kind != '1' && header.kind != '4')
        header.maxval = scan.Number();
    // Number's -1 for a missing field fails the <= 0 checks.
    if (header.width <= 0 || header.height <= 0 || header.maxval <= 0 || header.maxval > 65535 ||
        !scan.OneSpace())
        return std::nullopt;
    // The position counts the single space byte, so size is the offset of the first sample.
    header.size = scan.Position();
    return header;
}

// A sample of 0 to maxval as 0 to 255: pixmaps' samples rounded to the
// nearest, greymaps' rounded down (as the program has always read them).
std::uint8_t Scaled(int value, int maxval, bool nearest)
{
    if (maxval == 255)
        return std::uint8_t(value);
    // Values above maxval count as maxval.
    const std::int64_t v = std::min(value, maxval);
    // At maxval 65535 a sample of 32768 gives (32768 * 255 + 32767) / 65535 = 128 when rounded,
    // and 32768 * 255 / 65535 = 127 when rounded down.
    return std::uint8_t(nearest ? (v * 255 + maxval / 2) / maxval : v * 255 / maxval);
}

// Greymaps and pixmaps: `channels` samples a pixel into bytes.
bool ReadSamples(const Header& header, std::span<const std::uint8_t> bytes, int channels,
                 Raster& image)
{
    // P2 and P3 are text and P5 and P6 are binary; bitmaps are read by ReadBits instead.
    const bool plain = header.kind <= '3';
    // Above 255 a binary sample takes two bytes, the high byte first.
    const std::size_t sampleBytes = header.maxval > 255 ? 2 : 1;
    const std::size_t rowSamples = std::size_t(header.width) * std::size_t(channels);
    // Only one of the two cursors is used: the scanner for text, `at` for binary.
    Scanner scan(bytes, header.size);
    std::size_t at = header.size;
    for (int y = 0; y < header.height; ++y) {
        std::uint8_t* out = image.Line(y);
        for (std::size_t i = 0; i < rowSamples; ++i) {
            int value;
            if (plain) {
                value = scan.Number();
                if (value < 0)
                    return false;
            } else {
                // `at` never passes the size, so the subtraction cannot wrap; fewer bytes left
                // than a sample needs means the picture is cut short.
                if (bytes.size() - at < sampleBytes)
                    return false;
                value = sampleBytes == 2 ? bytes[at] << 8 | bytes[at + 1] : bytes[at];
                at += sampleBytes;
            }
            // Pixmaps round to the nearest and greymaps round down, chosen by the channel count.
            out[i] = Scaled(value, header.maxval, channels == 3);
        }
    }
    return true;
}

bool ReadBits(const Header& header, std::span<const std::uint8_t> bytes, Raster& image)
{
    // A row rounded up to whole bytes: width 10 needs 2.
    const std::size_t rowBytes = (std::size_t(header.width) + 7) / 8;
    if (header.kind == '4') {
        // Every row must be present in full: the bytes after the header, divided by the row size,
        // must reach the height.
        if ((bytes.size() - header.size) / rowBytes < std::size_t(header.height))
            return false;
        // Binary bitmap rows already have the Mono layout, leftmost pixel in the top bit, so each
        // row is copied as it stands and the raster's padding past rowBytes stays zero.
        for (int y = 0; y < header.height; ++y)
            std::memcpy(image.Line(y), bytes.data() + header.size + std::size_t(y) * rowBytes,
                        rowBytes);
        return true;
    }
    Scanner scan(bytes, header.size);
    for (int y = 0; y < header.height; ++y) {
        std::uint8_t* out = image.Line(y);
        for (int x = 0; x < header.width; ++x) {
            const int bit = scan.Bit();
            if (bit < 0)
                return false;
            // Text bits are ORed into rows the constructor zeroed: x = 10 sets bit 5 of byte 1.
            out[x >> 3] = std::uint8_t(out[x >> 3] | bit << (7 - (x & 7)));
        }
    }
    return true;
}

}  // namespace

// Width and height in decimal, as in "picture too large: 70000 x 70000".
std::string TooLargeText(std::int64_t width, std::int64_t height)
{
    return "picture too large: " + std::to_string(width) + " x " + std::to_string(height);
}

bool IsRawPpm(std::span<const std::uint8_t> head)
{
    // Parses all of `head`, with no 256-byte limit.
    const std::optional<Header> header = ParseHeader(head);
    return header && header->kind == '6' && header->maxval == 255;
}

std::optional<RawPpmLayout> RawPpmHeader(std::span<const std::uint8_t> head)
{
    // Only the first 256 bytes are parsed, so a header longer than that gives nullopt.
    const std::optional<Header> header =
        ParseHeader(head.first(std::min<std::size_t>(head.size(), 256)));
    if (!header || header->kind != '6' || header->maxval != 255)
        return std::nullopt;
    return RawPpmLayout{header->width, header->height, header->size};
}

std::optional<Raster> ReadRawPpm(std::span<const std::uint8_t> head, const ReadMore& rest,
                                 std::string* reason, std::int64_t maxPixels)
{
    const std::optional<Header> header =
        ParseHeader(head.first(std::min<std::size_t>(head.size(), 256)));
    if (!header || header->kind != '6' || header->maxval != 255)
        return std::nullopt;
    // Dividing instead of multiplying: with maxPixels 100,000,000 and height 20,000, width 5,000
    // passes and 5,001 fails.
    if (header->width > maxPixels / header->height) {
        *reason = TooLargeText(header->width, header->height);
        // A null Raster with a reason, unlike nullopt, means the file is this kind of PPM but
        // cannot be read.
        return Raster();
    }
    Raster image(header->width, header->height, PixelFormat::Rgb24);
    // The constructor can still fail, when the stride is too large or the memory cannot be had.
    if (image.IsNull()) {
        *reason = TooLargeText(header->width, header->height);
        return Raster();
    }
    // The bytes of `head` after the header first, then the rest of the input.
    std::size_t at = header->size;
    // Takes what `head` still holds first, advancing `at` so that later calls continue from there,
    // then calls `rest` until size bytes are in; a result of 0 or -1 from `rest` ends with false.
    const auto read = [&](std::uint8_t* out, std::size_t size) {
        const std::size_t buffered = std::min(size, head.size() - at);
        std::memcpy(out, head.data() + at, buffered);
        at += buffered;
        for (std::size_t done = buffered; done < size;) {
            const std::ptrdiff_t got = rest(out + done, size - done);
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    };
    const std::size_t rowBytes = std::size_t(header->width) * 3;
    bool complete = true;
    // Width 4 gives 12 bytes, already a multiple of 4; width 5 gives 15 bytes in a 16-byte stride,
    // so each row is read on its own.
    if (image.BytesPerLine() == rowBytes) {  // rows back to back: one read
        complete = read(image.Line(0), rowBytes * std::size_t(header->height));
    } else {
        for (int y = 0; complete && y < header->height; ++y)
            complete = read(image.Line(y), rowBytes);
    }
    if (!complete) {
        *reason = "the picture is cut short";
        return Raster();
    }
    return image;
}

Raster DecodePnm(PictureBytes bytes, std::int64_t maxPixels, std::string* reason)
{
    // The whole file is parsed, with comments of any length.
    const std::optional<Header> header = ParseHeader(bytes);
    if (!header) {
        *reason = "the PBM, PGM or PPM header is damaged";
        return {};
    }
    if (header->width > maxPixels / header->height) {
        *reason = TooLargeText(header->width, header->height);
        return {};
    }
    const bool bitmap = header->kind == '1' || header->kind == '4';
    const bool grey = header->kind == '2' || header->kind == '5';
    Raster image(header->width, header->height,
                 bitmap ? PixelFormat::Mono
                 : grey ? PixelFormat::Grey8
                        : PixelFormat::Rgb24);
    if (image.IsNull()) {
        *reason = TooLargeText(header->width, header->height);
        return {};
    }
    const bool complete =
        bitmap ? ReadBits(*header, bytes, image) : ReadSamples(*header, bytes, grey ? 1 : 3, image);
    if (!complete) {
        *reason = "the picture is cut short";
        return {};
    }
    // Index 0 is white and index 1 black, so each bit indexes the table as it stands.
    if (bitmap)  // a set bit is black
        image.SetColorTable({MakeArgb(255, 255, 255), MakeArgb(0, 0, 0)});
    return image;
}
