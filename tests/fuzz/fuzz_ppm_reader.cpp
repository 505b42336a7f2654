// The raw PPM reader, its header as the first bytes and the pixels read on
// demand, with a small pixel limit so that claimed sizes cost nothing.
#include "image/PpmFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t head = std::min<std::size_t>(size, 256);
    std::size_t at = head;
    const ReadMore rest = [&](std::uint8_t* out, std::size_t want) {
        const std::size_t n = std::min(want, size - at);
        if (n > 0)
            std::memcpy(out, data + at, n);
        at += n;
        return std::ptrdiff_t(n);
    };
    std::string reason;
    const std::optional<Raster> image = ReadRawPpm(std::span(data, head), rest, &reason, 1 << 16);
    if (image && image->IsNull() && reason.empty())
        __builtin_trap();  // a refusal without a reason
    if (image && !image->IsNull() && std::int64_t(image->Width()) * image->Height() > (1 << 16))
        __builtin_trap();  // past the limit
    return 0;
}
