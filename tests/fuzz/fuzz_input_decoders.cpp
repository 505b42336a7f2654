// Every decoder behind `huelet save` (BMP, PNG, JPEG, GIF, PBM/PGM/PPM) as
// the command reaches them: header check, size limit, then the kind's own
// reader. Every pixel of what comes out is read once (as the writers will).
#include "image/InputImage.h"
#include "image/PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string reason;
    const Raster image = DecodeInputImage(std::span(data, size), "fuzz", &reason, kMaxPixels);
    if (image.IsNull() && reason.empty())
        __builtin_trap();  // a refusal without a reason
    if (image.IsNull())
        return 0;
    if (std::int64_t(image.Width()) * image.Height() > kMaxPixels)
        __builtin_trap();  // past the limit
    if (image.ConvertTo(PixelFormat::Rgb32).IsNull())
        __builtin_trap();
    return 0;
}
