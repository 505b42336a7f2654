#pragma once
#include <cstdint>

// A colour as the rest of the program passes it around: 0x00BBGGRR, red in
// the low byte. The top byte is zero for a real colour; kNoColor marks an
// empty slot or a missing settings key.
using Color = std::uint32_t;

inline constexpr Color kNoColor = 0xFF000000u;

constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFFu); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFFu); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFFu); }
constexpr Color MakeColor(int r, int g, int b)
{
    return (static_cast<Color>(r) & 0xFFu) | ((static_cast<Color>(g) & 0xFFu) << 8) |
           ((static_cast<Color>(b) & 0xFFu) << 16);
}
