#pragma once
#include "base/Color.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// GIMP palettes (.gpl) as GIMP reads them: the "GIMP Palette" line, then
// "Name:" and "Columns:" lines, comments ('#') and blank lines, which say
// nothing about colours, and one colour a line: red, green and blue (0 to
// 255) separated by blanks, then the colour's name, which is passed over.
// Outside input: bounded in bytes and lines, and a line that is none of the
// above damages the whole file.

inline constexpr std::size_t kMaxPaletteBytes = 1 << 20;
inline constexpr int kMaxPaletteLines = 20000;

struct GimpPaletteRead {
    std::vector<Color> colors;  // in the file's order
    int badLine = 0;            // 1-based; 0 when the file was read whole
    std::string problem;        // what is wrong there, for the user
    bool Ok() const { return badLine == 0; }
};

GimpPaletteRead ReadGimpPalette(std::string_view text);
