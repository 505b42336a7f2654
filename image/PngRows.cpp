// How the picture's rows become a PNG's, and the rows handed to the filters.
#include "image/PngBands.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::size_t PngRows::RowBytes() const
{
    // PNG colour types 2 and 6 are RGB and RGBA and 4 is grey with alpha; grey (0) and palette (3)
    // have one sample a pixel.
    const std::size_t channels = colorType == 2 ? 3 : colorType == 6 ? 4 : colorType == 4 ? 2 : 1;
    // Bits are rounded up to whole bytes: 10 pixels of one 2-bit sample are 20 bits, and (20 + 7)
    // / 8 = 3 bytes.
    return (std::size_t(image.Width()) * channels * bitDepth + 7) / 8;
}

unsigned PngRows::BytesPerPixel() const
{
    // Whole bytes a pixel for the filters, at least 1 when samples are under a byte: 8-bit RGB of
    // width 10 gives 30 / 10 = 3, while a 1-bit row gives 0, raised to 1.
    return unsigned(std::max<std::size_t>(1, RowBytes() / std::size_t(image.Width())));
}

// True only for 8-bit samples that are not palette indexes (colour type 3).
bool PngRows::Filtered() const { return colorType != 3 && bitDepth == 8; }

void PngRows::Pack(const std::uint8_t* line, std::uint8_t* out) const
{
    // For Bgrx and Bgra the source row is read as 32-bit Argb words; both write red, green, blue
    // (then alpha) in that order.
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
    // Every other packing goes through one byte a pixel first.
    default: PackSampleRow(line, out); break;
    }
}

void PngRows::PackSampleRow(const std::uint8_t* line, std::uint8_t* out) const
{
    const bool narrow = image.Format() == PixelFormat::Rgb24;
    const int width = image.Width();
    const int step = GreyStep(bitDepth);
    // Threads pack rows at once, each into its own samples (reached once:
    // a thread-local object costs a call each time it is named).
    thread_local std::vector<std::uint8_t> buffer;
    // One byte a pixel; PackSamples then squeezes the samples to bitDepth bits each.
    buffer.resize(std::size_t(width));
    std::uint8_t* const samples = buffer.data();
    switch (packing) {
    case PngPacking::Indexes: {
        // Seeding with pixel 0's index lets the loop's first comparison skip a second lookup.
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
        // The row's bytes are indexes into the picture's own table, whose blue byte gives the
        // level.
        const std::vector<Argb>& table = image.ColorTable();
        for (int x = 0; x < width; ++x)  // past the table's end is black
            samples[x] = std::uint8_t(line[x] < table.size() ? ArgbBlue(table[line[x]]) / step : 0);
        break;
    }
    // Other packings take the row's first width bytes unchanged.
    default: std::copy(line, line + width, samples); break;
    }
    PackSamples(samples, width, bitDepth, out);
}

PngRowSource::PngRowSource(const PngRows& rows, std::size_t readBytes)
    : m_rows(rows), m_zeros(rows.RowBytes(), 0)
{
    // The packed buffers are needed only when Row() packs, because Copy hands out the source line
    // itself.
    if (rows.packing != PngPacking::Copy)
        for (std::vector<std::uint8_t>& packed : m_packed)
            packed.resize(rows.RowBytes());
    if (rows.file) {
        // File rows are 3 bytes a pixel: with readBytes 1,000,000 and width 1000, a block holds
        // 333 rows.
        const std::size_t lineBytes = std::size_t(rows.image.Width()) * 3;
        // Two rows at least (a row and the one above), never past the picture.
        m_readRows = int(std::min(std::max<std::size_t>(readBytes / lineBytes, 2),
                                  std::size_t(rows.image.Height())));
        for (Block& block : m_blocks)
            block.lines.resize(std::size_t(m_readRows) * lineBytes);
    }
}

const std::uint8_t* PngRowSource::Line(int y)
{
    // Without a file, rows come straight from the picture in memory.
    if (!m_rows.file)
        return m_rows.image.ConstLine(y);
    const std::size_t lineBytes = std::size_t(m_rows.image.Width()) * 3;
    // A row already read is served from whichever block holds it.
    for (const Block& block : m_blocks)
        if (y >= block.first && y < block.first + block.count)
            return block.lines.data() + std::size_t(y - block.first) * lineBytes;
    // The next rows into the block read longer ago: the one before holds
    // the row above.
    Block& block = m_blocks[m_older];
    // Flipping makes the next refill take the other block, so the block just read stays.
    m_older = 1 - m_older;
    block.first = y;
    // The last block stops at the picture's bottom: with 10 rows a block, y = 95 of a 100-row
    // picture reads 5.
    block.count = std::min(m_readRows, m_rows.image.Height() - y);
    // On a failed read the file is marked failed and the block is zeroed, so rows still come back,
    // as zeros.
    if (!m_rows.file->read(y, block.count, block.lines.data())) {
        m_rows.file->failed = true;
        std::fill(block.lines.begin(), block.lines.end(), std::uint8_t(0));
    }
    return block.lines.data();
}

const std::uint8_t* PngRowSource::Row(int y)
{
    // Negative rows are the zero row, which stands in as the row above the first for the filters.
    if (y < 0)
        return m_zeros.data();
    const std::uint8_t* line = Line(y);
    if (m_rows.packing == PngPacking::Copy)
        return line;
    // Two buffers alternate, so the row packed for y - 1 stays valid while y is packed.
    std::vector<std::uint8_t>& packed = m_packed[m_second ? 1 : 0];
    m_second = !m_second;
    m_rows.Pack(line, packed.data());
    return packed.data();
}
