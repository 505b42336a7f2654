// The `code` command's colour parser and line formatter: any text either is
// refused or gives a colour whose hex code parses back to it.
#include "color/core/CodeLine.h"
#include "color/core/CodeStyle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto color = ParseColorText(text);
    if (!color)
        return 0;
    char line[kCodeLineMax + 1];
    const std::size_t n = FormatCodeLine(*color, CodeLineFormat{}, line);
    if (n > kCodeLineMax)
        __builtin_trap();
    CodeLineFormat hex;
    ParseCodeLineFormat("hex", hex);
    const std::size_t h = FormatCodeLine(*color, hex, line);
    const auto again = ParseColorText(std::string_view(line, h));
    if (!again || *again != *color)
        __builtin_trap();
    return 0;
}
