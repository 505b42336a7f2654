// The texts of the CSS Color 4 styles, built from the same channel texts as
// the template fields, so that {okL} and the oklch style never disagree.
#include "color/core/CodeChannels.h"
#include "color/core/CodeStyle.h"

#include <cstring>

namespace {

struct CssLayout {
    CodeStyle style;
    const char* prefix;
    CodeChannel channels[3];
    const char* units[3];  // after each channel: "%" for percentages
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

char* Put(char* out, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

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
    for (const CssLayout& layout : kCssLayouts) {
        if (layout.style != style)
            continue;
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
    return 0;
}
