// The texts of the CSS Color 4 styles, built from the same channel texts as
// the template fields, so that {okL} and the oklch style never disagree.
#include "color/core/CodeChannels.h"
#include "color/core/CodeStyle.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// The styles' names before the parentheses, in the order of their values
// from CodeStyleCss on.
constexpr std::string_view kCssPrefixes[] = {"rgb(", "hsl(", "hwb(", "lab(", "lch(", "oklab(", "oklch("};
static_assert(std::size(kCssPrefixes) == CodeStyleOklch - CodeStyleCss + 1);

char* Put(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

std::size_t FormatCssCodeText(Color color, CodeStyle style, char* out)
{
    CodeValues values(color);
    return FormatCssCodeText(values, style, out);
}

std::size_t FormatCssCodeText(CodeValues& values, CodeStyle style, char* out)
{
    const auto index = static_cast<std::size_t>(style - CodeStyleCss);
    if (style < CodeStyleCss || index >= std::size(kCssPrefixes))
        return 0;
    char* p = PutCssNumbers(Put(out, kCssPrefixes[index]), style, values);
    *p++ = ')';
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}
