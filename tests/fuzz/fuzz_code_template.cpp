// The --format template and --style list parsers: any text either is refused
// with a message, or gives a line format whose lines never outgrow the length
// it promises (the buffer below is exactly that long, so the sanitizer sees
// any byte past it).
#include "color/core/CodeLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool list = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CodeLineFormat format;
    std::string error;
    const bool ok =
        list ? ParseCodeLineFormat(text, format) : ParseCodeTemplate(text, format, error);
    if (!ok) {
        if (!list && error.empty())
            __builtin_trap();
        return 0;
    }
    const Color colors[] = {MakeColor(0, 0, 0),   MakeColor(255, 255, 255),    MakeColor(0, 0, 255),
                            MakeColor(255, 0, 1), MakeColor(0x12, 0x34, 0x56), MakeColor(1, 0, 0)};
    std::vector<char> line(format.maxLength + 1);
    for (const Color color : colors) {
        const std::size_t n = FormatCodeLine(color, format, line.data());
        if (n > format.maxLength)
            __builtin_trap();
    }
    return 0;
}
