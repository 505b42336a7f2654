#pragma once
#include "base/Color.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Style of the code-style label; the colour-code line holds it, RGB at start
// and never saved.
enum CodeStyle : std::int32_t {
    CodeStyleRgb = 0,
    CodeStyleHsi = 1,
    CodeStyleCmy = 2,
    CodeStyleC = 4,
    CodeStyleDelphi = 5,
    // The codes of CSS Color 4, beyond the five above.
    CodeStyleCss = 16,
    CodeStyleHsl = 17,
    CodeStyleHwb = 18,
    CodeStyleLab = 19,
    CodeStyleLch = 20,
    CodeStyleOklab = 21,
    CodeStyleOklch = 22,
};

// The three numbers of a decimal style, from red, green and blue.
struct CodeTriple {
    int a, b, c;
};
CodeTriple RgbTriple(int red, int green, int blue);
CodeTriple HsiTriple(int red, int green, int blue);
CodeTriple CmyTriple(int red, int green, int blue);

// Everything about one style: what the formatter writes, its item in the
// Convert menu, and its name after --style.
struct CodeStyleInfo {
    CodeStyle style;
    const char* menuText;  // item of the Convert menu
    unsigned commandId;    // its command id
    const char* cliName;   // name on the command line
    const char* prefix;    // text before the numbers
    // "(a,b,c)" in decimal; null: red, green and blue as six hex digits.
    CodeTriple (*decimal)(int red, int green, int blue);
    bool lineBelow;  // the Convert menu draws a separator under the item
};

// Command ids of the Convert menu's items; the menu is built from the two
// tables below, so its ids are named here.
enum CodeStyleCommand : unsigned {
    ID_STYLE_RGB = 32775,
    ID_STYLE_C = 32776,
    ID_STYLE_DELPHI = 32777,
    ID_STYLE_HSI = 32803,
    ID_STYLE_CMY = 32804,
    ID_STYLE_CSS = 32830,
    ID_STYLE_HSL = 32831,
    ID_STYLE_HWB = 32832,
    ID_STYLE_LAB = 32833,
    ID_STYLE_LCH = 32834,
    ID_STYLE_OKLAB = 32835,
    ID_STYLE_OKLCH = 32836,
};

// In menu order; the first is the fallback for a value outside the enum.
inline constexpr CodeStyleInfo kCodeStyles[] = {
    {CodeStyleRgb, "RGB", ID_STYLE_RGB, "rgb", "RGB ", RgbTriple, false},
    {CodeStyleC, "C/C++", ID_STYLE_C, "c", " 0x", nullptr, false},
    {CodeStyleDelphi, "Delphi", ID_STYLE_DELPHI, "delphi", " $", nullptr, true},
    {CodeStyleHsi, "HSI", ID_STYLE_HSI, "hsi", "HSI ", HsiTriple, false},
    {CodeStyleCmy, "CMY", ID_STYLE_CMY, "cmy", "CMY ", CmyTriple, false},
};

// The CSS styles: items of the "More Styles" submenu, names after --style.
struct MoreCodeStyleInfo {
    CodeStyle style;
    const char* menuText;
    unsigned commandId;
    const char* cliName;
};

inline constexpr MoreCodeStyleInfo kMoreCodeStyles[] = {
    {CodeStyleCss, "CSS RGB", ID_STYLE_CSS, "css"},   {CodeStyleHsl, "HSL", ID_STYLE_HSL, "hsl"},
    {CodeStyleHwb, "HWB", ID_STYLE_HWB, "hwb"},       {CodeStyleLab, "Lab", ID_STYLE_LAB, "lab"},
    {CodeStyleLch, "LCH", ID_STYLE_LCH, "lch"},       {CodeStyleOklab, "OKLab", ID_STYLE_OKLAB, "oklab"},
    {CodeStyleOklch, "OKLCH", ID_STYLE_OKLCH, "oklch"},
};

const MoreCodeStyleInfo* FindMoreCodeStyleByCommand(unsigned commandId);
// Any style by its command-line name, the five and the CSS ones.
std::optional<CodeStyle> FindAnyCodeStyleByName(std::string_view cliName);
// Writes a CSS style's text ("oklch(0.3192 0.0725 251.17)"), returns its
// length; 0 for a style of the five.
std::size_t FormatCssCodeText(Color color, CodeStyle style, char* out);
class CodeValues;
// The same from numbers already worked out (or worked out on the way).
std::size_t FormatCssCodeText(CodeValues& values, CodeStyle style, char* out);

const CodeStyleInfo* FindCodeStyleByCommand(unsigned commandId);
const CodeStyleInfo* FindCodeStyleByName(std::string_view cliName);
const CodeStyleInfo& CodeStyleInfoOf(CodeStyle style);

// Longest text any style or the hex code can produce, terminator included.
inline constexpr std::size_t kCodeTextMax = 32;

// Writes the text of `color` in `style` to `out` (at least kCodeTextMax
// bytes), returns its length.
std::size_t FormatCodeText(Color color, CodeStyle style, char* out);
std::string FormatCodeText(Color color, CodeStyle style);

// "#RRGGBB", as the hex label shows it.
std::size_t FormatHexText(Color color, char* out);
std::string FormatHexText(Color color);

// Reads "RRGGBB", "#RRGGBB" or "R,G,B" (each 0..255), with blanks (spaces,
// tabs) allowed round the colour and after each comma.
std::optional<Color> ParseColorText(std::string_view text);
