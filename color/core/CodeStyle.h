#pragma once
#include "base/Color.h"
#include "color/core/CodeChannel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Which group a style is in: the first five (in "all" and at the top of
// the Convert menu) or the codes of CSS Color 4 (its "More Styles").
enum class CodeStyleGroup : std::uint8_t { Classic, Css };

// Everything about one style: its item in the Convert menu, its name after
// --style, and its text: the prefix, its three channels (each written as its
// template field), the separator between them, the suffix.
struct CodeStyleInfo {
    CodeStyle style;
    CodeStyleGroup group;
    const char* menuText;  // item of the Convert menu
    const char* cliName;   // name on the command line
    std::string_view prefix;
    CodeChannel channels[3];
    char separator;  // between the numbers; 0 for none
    bool percent;    // the second and third numbers end in '%'
    std::string_view suffix;
    bool lineBelow = false;  // the Convert menu draws a separator under the item
};

// In menu order: the five, then the CSS styles. The first is the fallback
// for a value outside the enum.
// clang-format off
inline constexpr CodeStyleInfo kCodeStyles[] = {
    {CodeStyleRgb, CodeStyleGroup::Classic, "RGB", "rgb", "RGB (",
     {CodeChannel::R, CodeChannel::G, CodeChannel::B}, ',', false, ")"},
    {CodeStyleC, CodeStyleGroup::Classic, "C/C++", "c", " 0x",
     {CodeChannel::Rx, CodeChannel::Gx, CodeChannel::Bx}, 0, false, ""},
    {CodeStyleDelphi, CodeStyleGroup::Classic, "Delphi", "delphi", " $",
     {CodeChannel::Rx, CodeChannel::Gx, CodeChannel::Bx}, 0, false, "", true},
    {CodeStyleHsi, CodeStyleGroup::Classic, "HSI", "hsi", "HSI (",
     {CodeChannel::HsiH, CodeChannel::HsiS, CodeChannel::HsiI}, ',', false, ")"},
    {CodeStyleCmy, CodeStyleGroup::Classic, "CMY", "cmy", "CMY (",
     {CodeChannel::CmyC, CodeChannel::CmyM, CodeChannel::CmyY}, ',', false, ")"},
    {CodeStyleCss, CodeStyleGroup::Css, "CSS RGB", "css", "rgb(",
     {CodeChannel::R, CodeChannel::G, CodeChannel::B}, ' ', false, ")"},
    {CodeStyleHsl, CodeStyleGroup::Css, "HSL", "hsl", "hsl(",
     {CodeChannel::HslH, CodeChannel::HslS, CodeChannel::HslL}, ' ', true, ")"},
    {CodeStyleHwb, CodeStyleGroup::Css, "HWB", "hwb", "hwb(",
     {CodeChannel::HwbH, CodeChannel::HwbW, CodeChannel::HwbB}, ' ', true, ")"},
    {CodeStyleLab, CodeStyleGroup::Css, "Lab", "lab", "lab(",
     {CodeChannel::LabL, CodeChannel::LabA, CodeChannel::LabB}, ' ', false, ")"},
    {CodeStyleLch, CodeStyleGroup::Css, "LCH", "lch", "lch(",
     {CodeChannel::LchL, CodeChannel::LchC, CodeChannel::LchH}, ' ', false, ")"},
    {CodeStyleOklab, CodeStyleGroup::Css, "OKLab", "oklab", "oklab(",
     {CodeChannel::OkL, CodeChannel::OkA, CodeChannel::OkB}, ' ', false, ")"},
    {CodeStyleOklch, CodeStyleGroup::Css, "OKLCH", "oklch", "oklch(",
     {CodeChannel::OkL, CodeChannel::OkC, CodeChannel::OkH}, ' ', false, ")"},
};
// clang-format on

// The place of `style`'s row in the table (the first row's for a value
// outside the enum), and the row.
inline constexpr auto kCodeStyleIndex = [] {
    std::array<std::uint8_t, CodeStyleOklch + 1> index{};
    for (std::size_t k = 0; k < std::size(kCodeStyles); ++k)
        index[static_cast<std::size_t>(kCodeStyles[k].style)] = static_cast<std::uint8_t>(k);
    return index;
}();
inline std::size_t CodeStyleIndex(CodeStyle style)
{
    const auto value = static_cast<std::uint32_t>(style);
    return value < kCodeStyleIndex.size() ? kCodeStyleIndex[value] : 0;
}
inline const CodeStyleInfo& CodeStyleInfoOf(CodeStyle style)
{
    return kCodeStyles[CodeStyleIndex(style)];
}
// Any style by its command-line name.
const CodeStyleInfo* FindCodeStyleByName(std::string_view cliName);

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
