#pragma once
// GIF's LZW coding of 8-bit pixels into data sub-blocks, bit for bit as
// giflib codes them line by line (same table, same clear points, same code
// widths), without a call per pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

class GifLzwEncoder {
public:
    // `bitsPerPixel`: the colour table's bits (1 to 8), taken as at least 2;
    // codes start one bit wider.
    explicit GifLzwEncoder(int bitsPerPixel);
    // Codes the next pixels; values are masked to those bits.
    void Add(const std::uint8_t* pixels, std::size_t count);
    // Codes what is pending and the end-of-information code; the last block
    // may be short. Nothing may be added afterwards.
    void Finish();
    // Whole sub-blocks so far (a length byte, then up to 255 data bytes), and
    // after Finish() the short last one too; each call hands them over once.
    std::vector<std::uint8_t> TakeBlocks();

private:
    void Put(unsigned code)
    {
        m_bits |= std::uint64_t(code) << m_bitCount;
        m_bitCount += m_codeBits;
        while (m_bitCount >= 8) {
            m_bytes[m_used++] = static_cast<std::uint8_t>(m_bits);
            m_bits >>= 8;
            m_bitCount -= 8;
        }
        // The width grows once the next new code no longer fits, as giflib
        // decides it: after writing, before that code is made.
        if (m_nextCode >= m_codeLimit && code <= kMaxCode)
            m_codeLimit = 1u << ++m_codeBits;
    }
    void Reserve(std::size_t pixels);
    void ClearTable();

    static constexpr unsigned kMaxCode = 4095;
    // Four slots a code (64 KB): the table is at most a quarter full before
    // a clear, and probes stay short (half full, a fifth more time went on them).
    static constexpr unsigned kTableBits = 14;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    unsigned m_pixelBits;
    unsigned m_pixelMask;
    unsigned m_clearCode;
    unsigned m_nextCode;   // the code the next new string gets
    unsigned m_codeBits;   // the width codes are written at
    unsigned m_codeLimit;  // 1 << m_codeBits
    int m_current = -1;    // the string so far; -1 before the first pixel
    std::uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    // Open addressing on (string code << 8 | pixel); each slot holds that key
    // << 12 | the string's code, or kEmpty.
    std::vector<std::uint32_t> m_table;
    std::vector<std::uint8_t> m_bytes;  // coded bytes not yet handed over
    std::size_t m_used = 0;
    bool m_finished = false;
};
