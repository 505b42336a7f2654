#pragma once
// The palette entry nearest to a colour (squared RGB distance; the lowest
// index wins a tie), found exactly but without trying all 256 entries: each
// cell of the colour cube keeps, in index order, the entries that can be
// nearest to some colour inside it. Coarse 16-wide cells test every entry;
// fine 4-wide cells only their coarse cell's, both worked out on first use.
#include "image/PackedDib.h"

#include <cstdint>
#include <vector>

class NearestPaletteIndex {
public:
    NearestPaletteIndex(const RgbQuad* palette, unsigned count);
    std::uint8_t Find(int r, int g, int b)
    {
        return FindColor(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
    }
    // The same for 0x00RRGGBB.
    std::uint8_t FindColor(std::uint32_t color) { return FindColor(color, m_recent); }
    // Flat areas repeat a colour exactly: each walk along a row remembers
    // its last answer (walks side by side each their own, so that neither
    // waits on the other's).
    struct Recent {
        std::uint32_t color = 0xFFFFFFFFu;  // never a 24-bit colour
        std::uint8_t index = 0;
    };
    std::uint8_t FindColor(std::uint32_t color, Recent& recent)
    {
        if (color != recent.color) {
            recent.color = color;
            recent.index = Search(int(color >> 16), int(color >> 8 & 0xFF), int(color & 0xFF));
        }
        return recent.index;
    }

private:
    struct Candidate {
        std::uint8_t r, g, b, index;
    };
    struct Cells {
        explicit Cells(int dropped);
        int shift;                        // colour bits dropped per channel
        std::vector<std::int32_t> start;  // into candidates; -1 until filled
        std::vector<std::uint16_t> count;
        std::vector<Candidate> candidates;
    };
    std::uint8_t Search(int r, int g, int b);
    void FillCell(Cells& cells, int cell, const Candidate* from, std::size_t count);

    std::vector<Candidate> m_entries;
    Cells m_coarse, m_fine;
    std::vector<int> m_nearest;  // FillCell's scratch
    Recent m_recent;
};
