// GIMP palettes as `huelet history import` reads them: any bytes either
// give colours (never more than lines) or name one damaged line inside the
// file and give none; the colours written back as a palette read back the same.
#include "color/core/GimpPaletteReader.h"
#include "color/core/PaletteExport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const GimpPaletteRead read = ReadGimpPalette(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (read.Ok()) {
        if (read.colors.size() > lines)
            std::abort();
        // The palette written back has four lines before its colours.
        if (read.colors.size() + 4 > static_cast<std::size_t>(kMaxPaletteLines))
            return 0;
        const GimpPaletteRead again =
            ReadGimpPalette(WritePalette(PaletteFormat::Gpl, read.colors));
        if (!again.Ok() || again.colors != read.colors)
            std::abort();
    } else if (read.badLine < 1 || static_cast<std::size_t>(read.badLine) > lines ||
               !read.colors.empty() || read.problem.empty()) {
        std::abort();
    }
    return 0;
}
