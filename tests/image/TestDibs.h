#pragma once
// Small packed DIBs built byte by byte, as another program would hand them over.
#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
};

struct TableColor {
    std::uint8_t r, g, b, reserved;
};

using Dib = std::vector<std::uint8_t>;

// 24 bits; `pixels` in memory order (bottom row first), rows of `width`.
Dib MakeTrueColorDib(int width, int height, const std::vector<Rgb>& pixels);

// 1, 4 or 8 bits; `table` is written whole, `colorsUsed` goes into the
// header as given (0 = the full 2^bits table follows). Indices row by row in
// memory order.
Dib MakeIndexedDib(int bits, int width, int height, const std::vector<TableColor>& table,
                   std::uint32_t colorsUsed, const std::vector<std::uint8_t>& indices);

// A header of any depth with zeroed pixels (for the refused depths).
Dib MakeBlankDib(int bits, int width, int height);
