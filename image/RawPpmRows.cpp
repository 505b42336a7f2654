/*
 * Reads a raw PPM from a seekable file by position, so the picture is never held whole. Open reads
 * only the head, checks the pixel limit and that the file holds every row, and keeps the layout.
 * Read then copies any band of rows straight from its offset. A short read sets a flag that the
 * caller checks once coding ends.
 */
#include "image/RawPpmRows.h"

#include <vector>

bool RawPpmRows::Open(const std::string& path, std::int64_t maxPixels)
{
    std::string ignored;
    // Not a pipe either: the bytes read to tell would be gone for the whole read.
    if (path == "-" || !m_input.Open(path, &ignored) || m_input.Size() < 0)
        return false;
    std::vector<std::uint8_t> head;
    // Only the head is read here; the rows stay in the file until Read asks for them.
    if (!ReadUpTo(m_input, head, kInputHeadBytes))
        return false;
    const std::optional<RawPpmLayout> ppm = RawPpmHeader(head);
    // Dividing instead of multiplying keeps width times height from overflowing: with maxPixels
    // 100 and height 10, width 11 is refused and width 10 passes.
    if (!ppm || ppm->width > maxPixels / ppm->height)
        return false;
    m_layout = *ppm;
    // Cut short already: the whole read says so, before the output is touched.
    return std::uint64_t(m_input.Size()) >=
           ppm->headerBytes + RowBytes() * std::size_t(ppm->height);
}

bool RawPpmRows::Read(std::uint8_t* into, std::size_t stride, int first, int count)
{
    const std::uint64_t at = m_layout.headerBytes + RowBytes() * std::size_t(first);
    bool complete = true;
    // Packed rows lie in the file exactly as the caller wants them, so one read covers the whole
    // band.
    if (stride == RowBytes())
        complete = ReadAt(into, RowBytes() * std::size_t(count), at);
    else
        for (int y = 0; complete && y < count; ++y)
            complete = ReadAt(into + stride * std::size_t(y), RowBytes(),
                              at + RowBytes() * std::size_t(y));
    if (!complete)
        m_cutShort = true;
    return complete;
}

bool RawPpmRows::ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t at) const
{
    // A positioned read may return fewer bytes than asked, so this loops until it has them all;
    // zero means the file ended first.
    for (std::size_t done = 0; done < size;) {
        const std::ptrdiff_t got = m_input.ReadAt(out + done, size - done, at + done);
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}
