#include "image/GifLzw.h"

#include <algorithm>

GifLzwEncoder::GifLzwEncoder(int bitsPerPixel) : m_table(std::size_t(1) << kTableBits, kEmpty)
{
    m_pixelBits = unsigned(std::clamp(bitsPerPixel, 2, 8));
    m_pixelMask = (1u << m_pixelBits) - 1;
    m_clearCode = 1u << m_pixelBits;
    m_nextCode = m_clearCode + 2;
    m_codeBits = m_pixelBits + 1;
    m_codeLimit = 1u << m_codeBits;
    Reserve(0);
    Put(m_clearCode);
}

void GifLzwEncoder::ClearTable() { std::fill(m_table.begin(), m_table.end(), kEmpty); }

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
    // The state in locals: stores of bytes and table slots could otherwise
    // change members as far as the compiler knows, and it reloads them.
    unsigned current = unsigned(m_current), nextCode = m_nextCode, codeBits = m_codeBits,
             codeLimit = m_codeLimit;
    const unsigned mask = m_pixelMask, clearCode = m_clearCode;
    std::uint64_t bits = m_bits;
    unsigned bitCount = m_bitCount;
    std::uint8_t* const out = m_bytes.data();
    std::size_t used = m_used;
    auto put = [&](unsigned code) {  // as Put()
        bits |= std::uint64_t(code) << bitCount;
        bitCount += codeBits;
        while (bitCount >= 8) {
            out[used++] = static_cast<std::uint8_t>(bits);
            bits >>= 8;
            bitCount -= 8;
        }
        if (nextCode >= codeLimit && code <= kMaxCode)
            codeLimit = 1u << ++codeBits;
    };
    constexpr unsigned kShift = 32 - kTableBits;
    std::uint32_t* const table = m_table.data();
    for (; i < count; ++i) {
        const unsigned pixel = pixels[i] & mask;
        const std::uint32_t key = current << 8 | pixel;
        std::uint32_t slot = (key * 2654435761u) >> kShift;
        std::uint32_t entry;
        while ((entry = table[slot]) != kEmpty && entry >> 12 != key)
            slot = (slot + 1) & ((1u << kTableBits) - 1);
        if (entry != kEmpty) {
            current = entry & 0xFFF;
            continue;
        }
        put(current);
        current = pixel;
        if (nextCode >= kMaxCode) {
            put(clearCode);
            nextCode = clearCode + 2;
            codeBits = m_pixelBits + 1;
            codeLimit = 1u << codeBits;
            ClearTable();
        } else {
            table[slot] = key << 12 | nextCode++;
        }
    }
    m_current = int(current);
    m_nextCode = nextCode;
    m_codeBits = codeBits;
    m_codeLimit = codeLimit;
    m_bits = bits;
    m_bitCount = bitCount;
    m_used = used;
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
    const std::size_t take = m_finished ? m_used : m_used / 255 * 255;
    std::vector<std::uint8_t> out;
    out.reserve(take + take / 255 + 1);
    for (std::size_t at = 0; at < take; at += 255) {
        const std::size_t length = std::min<std::size_t>(255, take - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), m_bytes.begin() + std::ptrdiff_t(at),
                   m_bytes.begin() + std::ptrdiff_t(at + length));
    }
    std::copy(m_bytes.begin() + std::ptrdiff_t(take), m_bytes.begin() + std::ptrdiff_t(m_used),
              m_bytes.begin());
    m_used -= take;
    return out;
}
