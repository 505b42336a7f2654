/*
 * Encodes GIF pixel indices with variable-width LZW, keeping the string being matched between Add
 * calls. The dictionary is a hash table of (prefix code, pixel) pairs, and codes accumulate in a
 * byte buffer that TakeBlocks drains in 255-byte sub-blocks. After Finish, Add does nothing.
 */
#include "capture/core/GifLzw.h"

#include <algorithm>

GifLzwEncoder::GifLzwEncoder(int bitsPerPixel)
    : m_table(std::size_t(1) << kTableBits, kEmpty)
{
    // With 8 bits the clear code is 256, the end code 257, the first new code 258, and codes start
    // 9 bits wide.
    m_pixelBits = unsigned(std::clamp(bitsPerPixel, 2, 8));
    m_pixelMask = (1u << m_pixelBits) - 1;
    m_clearCode = 1u << m_pixelBits;
    m_nextCode = m_clearCode + 2;
    m_codeBits = m_pixelBits + 1;
    m_codeLimit = 1u << m_codeBits;
    Reserve(0);
    Put(m_clearCode);
}

void GifLzwEncoder::ClearTable()
{
    std::fill(m_table.begin(), m_table.end(), kEmpty);
}

// Room for what `pixels` more pixels can code to: a code of at most 12
// bits each, and a clear code now and then.
void GifLzwEncoder::Reserve(std::size_t pixels)
{
    if (m_bytes.size() < m_used + 2 * pixels + 16)
        m_bytes.resize(m_used + 2 * pixels + 16);
}

void GifLzwEncoder::Add(const std::uint8_t* pixels, std::size_t count)
{
    if (count == 0 || m_finished)
        return;
    Reserve(count);
    std::size_t i = 0;
    if (m_current < 0)
        m_current = int(pixels[i++] & m_pixelMask);
    unsigned current = unsigned(m_current);
    constexpr unsigned kShift = 32 - kTableBits;
    std::uint32_t* const table = m_table.data();
    for (; i < count; ++i) {
        const unsigned pixel = pixels[i] & m_pixelMask;
        // The prefix code fits in 12 bits and the pixel in 8, so the key has 20 bits; an entry
        // stores it above the 12-bit code, so entry >> 12 recovers it, and collisions probe
        // linearly.
        const std::uint32_t key = current << 8 | pixel;
        std::uint32_t slot = (key * 2654435761u) >> kShift;
        std::uint32_t entry;
        while ((entry = table[slot]) != kEmpty && entry >> 12 != key)
            slot = (slot + 1) & ((1u << kTableBits) - 1);
        if (entry != kEmpty) {
            current = entry & 0xFFF;
            continue;
        }
        Put(current);
        current = pixel;
        // Once the code space is used up the new pair is not added: a clear code goes out and the
        // dictionary and code width restart.
        if (m_nextCode >= kMaxCode) {
            Put(m_clearCode);
            m_nextCode = m_clearCode + 2;
            m_codeBits = m_pixelBits + 1;
            m_codeLimit = 1u << m_codeBits;
            ClearTable();
        } else {
            table[slot] = key << 12 | m_nextCode++;
        }
    }
    m_current = int(current);
}

void GifLzwEncoder::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Reserve(0);
    if (m_current >= 0)
        Put(unsigned(m_current));
    Put(m_clearCode + 1);
    // Leftover bits are written low byte first, one byte for each remaining 8 bits or part of
    // them.
    while (m_bitCount > 0) {
        m_bytes[m_used++] = static_cast<std::uint8_t>(m_bits);
        m_bits >>= 8;
        m_bitCount = m_bitCount > 8 ? m_bitCount - 8 : 0;
    }
}

// giflib writes a block of 255 bytes once the next byte comes and the
// short last one at the end: the same blocks as cutting the bytes in 255s.
std::vector<std::uint8_t> GifLzwEncoder::TakeBlocks()
{
    // Unfinished, only whole blocks are taken: 600 bytes give two blocks of 255 and 90 bytes move
    // to the front; finished, they give 255, 255 and 90.
    const std::size_t take = m_finished ? m_used : m_used / 255 * 255;
    std::vector<std::uint8_t> out;
    out.reserve(take + take / 255 + 1);
    for (std::size_t at = 0; at < take; at += 255) {
        const std::size_t length = std::min<std::size_t>(255, take - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), m_bytes.begin() + std::ptrdiff_t(at), m_bytes.begin() + std::ptrdiff_t(at + length));
    }
    std::copy(m_bytes.begin() + std::ptrdiff_t(take), m_bytes.begin() + std::ptrdiff_t(m_used), m_bytes.begin());
    m_used -= take;
    return out;
}
