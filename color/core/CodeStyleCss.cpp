// The texts of the CSS Color 4 styles, built from the same channel texts as
// the template fields, so that {okL} and the oklch style never disagree.
#include "color/core/CodeChannels.h"
#include "color/core/CodeStyle.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

struct CssLayout {
    CodeStyle style;
    std::string_view prefix;
    CodeChannel channels[3];
    std::string_view units[3];  // after each channel: "%" for percentages
};

using C = CodeChannel;
constexpr CssLayout kCssLayouts[] = {
    {CodeStyleCss, "rgb(", {C::R, C::G, C::B}, {"", "", ""}},
    {CodeStyleHsl, "hsl(", {C::HslH, C::HslS, C::HslL}, {"", "%", "%"}},
    {CodeStyleHwb, "hwb(", {C::HwbH, C::HwbW, C::HwbB}, {"", "%", "%"}},
    {CodeStyleLab, "lab(", {C::LabL, C::LabA, C::LabB}, {"", "", ""}},
    {CodeStyleLch, "lch(", {C::LchL, C::LchC, C::LchH}, {"", "", ""}},
    {CodeStyleOklab, "oklab(", {C::OkL, C::OkA, C::OkB}, {"", "", ""}},
    {CodeStyleOklch, "oklch(", {C::OkL, C::OkC, C::OkH}, {"", "", ""}},
};

char* Put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The table is in the order of the styles' values, from CodeStyleCss on.
constexpr bool InValueOrder()
{
    for (std::size_t k = 0; k < std::size(kCssLayouts); ++k)
        if (kCssLayouts[k].style != CodeStyleCss + static_cast<int>(k))
            return false;
    return true;
}
static_assert(InValueOrder());

}  // namespace

const MoreCodeStyleInfo* FindMoreCodeStyleByCommand(unsigned commandId)
{
    for (const auto& info : kMoreCodeStyles)
        if (info.commandId == commandId)
            return &info;
    return nullptr;
}

std::optional<CodeStyle> FindAnyCodeStyleByName(std::string_view cliName)
{
    if (const CodeStyleInfo* info = FindCodeStyleByName(cliName))
        return info->style;
    for (const auto& info : kMoreCodeStyles)
        if (cliName == info.cliName)
            return info.style;
    return std::nullopt;
}

std::size_t FormatCssCodeText(Color color, CodeStyle style, char* out)
{
    CodeValues values(color);
    return FormatCssCodeText(values, style, out);
}

std::size_t FormatCssCodeText(CodeValues& values, CodeStyle style, char* out)
{
    const auto index = static_cast<std::size_t>(style - CodeStyleCss);
    if (style < CodeStyleCss || index >= std::size(kCssLayouts))
        return 0;
    const CssLayout& layout = kCssLayouts[index];
    char* p = Put(out, layout.prefix);
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            *p++ = ' ';
        p = PutCodeChannel(p, layout.channels[k], values);
        p = Put(p, layout.units[k]);
    }
    *p++ = ')';
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}
