#pragma once
#include "base/Color.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Style of the code-style label; one value for the whole program, RGB at start
// and never saved.
enum CodeStyle : std::int32_t {
    CodeStyleRgb = 0,
    CodeStyleHsi = 1,
    CodeStyleCmy = 2,
    CodeStyleC = 4,
    CodeStyleDelphi = 5,
};

struct CodeStyleInfo {
    CodeStyle style;
    const char* menuText;  // item of the code-style menu
    unsigned commandId;    // its command id
    const char* cliName;   // name on the command line
};

// In menu order (a separator follows "Delphi").
inline constexpr CodeStyleInfo kCodeStyles[] = {
    {CodeStyleRgb, "RGB", 32775, "rgb"},
    {CodeStyleC, "C/C++", 32776, "c"},
    {CodeStyleDelphi, "Delphi", 32777, "delphi"},
    {CodeStyleHsi, "HSI", 32803, "hsi"},
    {CodeStyleCmy, "CMY", 32804, "cmy"},
};

const CodeStyleInfo* FindCodeStyleByCommand(unsigned commandId);
const CodeStyleInfo* FindCodeStyleByName(std::string_view cliName);

CodeStyle GetCodeStyle();
void SetGlobalCodeStyle(CodeStyle style);

// Longest text any style or the hex code can produce, terminator included.
inline constexpr std::size_t kCodeTextMax = 32;

// Writes the text of `color` in `style` to `out` (at least kCodeTextMax
// bytes), returns its length.
std::size_t FormatCodeText(Color color, CodeStyle style, char* out);
std::string FormatCodeText(Color color, CodeStyle style);

// "#RRGGBB", as the hex label shows it.
std::size_t FormatHexText(Color color, char* out);
std::string FormatHexText(Color color);

// Reads "RRGGBB", "#RRGGBB" or "R,G,B" (each 0..255).
std::optional<Color> ParseColorText(std::string_view text);
