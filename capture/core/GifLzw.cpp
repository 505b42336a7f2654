#include "capture/core/GifLzw.h"

#include <algorithm>

GifLzwEncoder::GifLzwEncoder(int bitsPerPixel)
    : m_table(std::size_t(1) << kTableBits, kEmpty)
{
    m_pixelBits = unsigned(std::clamp(bitsPerPixel, 2, 8));
    m_pixelMask = (1u << m_pixelBits) - 1;
    m_clearCode = 1u << m_pixelBits;
    m_nextCode = m_clearCode + 2;
    m_codeBits = m_pixelBits + 1;
    m_codeLimit = 1u << m_codeBits;
    m_blocks.push_back(0);
    Put(m_clearCode);
}

void GifLzwEncoder::ClearTable()
{
    std::fill(m_table.begin(), m_table.end(), kEmpty);
}

void GifLzwEncoder::PutByte(std::uint8_t byte)
{
    if (m_blocks.size() - m_blockStart == 256) {  // 255 data bytes: a new block
        m_blockStart = m_blocks.size();
        m_blocks.push_back(0);
    }
    m_blocks.push_back(byte);
    ++m_blocks[m_blockStart];
}

// A code at the current width; the width grows once the next new code no
// longer fits, as giflib decides it: after writing, before the code is made.
void GifLzwEncoder::Put(unsigned code)
{
    m_bits |= std::uint64_t(code) << m_bitCount;
    m_bitCount += m_codeBits;
    while (m_bitCount >= 8) {
        PutByte(static_cast<std::uint8_t>(m_bits));
        m_bits >>= 8;
        m_bitCount -= 8;
    }
    if (m_nextCode >= m_codeLimit && code <= kMaxCode)
        m_codeLimit = 1u << ++m_codeBits;
}

void GifLzwEncoder::Add(const std::uint8_t* pixels, std::size_t count)
{
    if (count == 0 || m_finished)
        return;
    std::size_t i = 0;
    if (m_current < 0)
        m_current = int(pixels[i++] & m_pixelMask);
    unsigned current = unsigned(m_current);
    constexpr unsigned kShift = 32 - kTableBits;
    std::uint32_t* const table = m_table.data();
    for (; i < count; ++i) {
        const unsigned pixel = pixels[i] & m_pixelMask;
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
    if (m_current >= 0)
        Put(unsigned(m_current));
    Put(m_clearCode + 1);
    while (m_bitCount > 0) {
        PutByte(static_cast<std::uint8_t>(m_bits));
        m_bits >>= 8;
        m_bitCount = m_bitCount > 8 ? m_bitCount - 8 : 0;
    }
}

std::vector<std::uint8_t> GifLzwEncoder::TakeBlocks()
{
    std::vector<std::uint8_t> out;
    std::size_t end = m_blockStart;  // the block being filled stays
    if (m_finished && m_blocks.size() - m_blockStart > 1)
        end = m_blocks.size();
    if (end == 0)
        return out;
    out.assign(m_blocks.begin(), m_blocks.begin() + std::ptrdiff_t(end));
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + std::ptrdiff_t(end));
    m_blockStart -= std::min(m_blockStart, end);
    if (m_blocks.empty())
        m_blocks.push_back(0);
    return out;
}
