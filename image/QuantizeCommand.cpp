// `huelet quantize`: the palette the GIF path would choose for a picture.
#include "image/QuantizeCommand.h"
#include "image/ColorQuantizer.h"
#include "image/InputImage.h"
#include "image/PackedDib.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// A BMP file's DIB as stored (after its file header); any other picture as
// the 24-bit DIB of its pixels. nullopt with a reason when unreadable.
std::optional<std::vector<std::uint8_t>> LoadPackedDib(const std::string& path, std::string* reason)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadInputBytes(path, MaxInputBytes(kDefaultMaxPixels), reason);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() >= 2 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M') {
        bytes->erase(bytes->begin(), bytes->begin() + std::ptrdiff_t(std::min<std::size_t>(kFileHeaderSize, bytes->size())));
        return bytes;
    }
    const Raster image = DecodeInputImage(*bytes, path, reason);
    if (image.IsNull())
        return std::nullopt;
    std::vector<std::uint8_t> dib = MakePackedDib(image.ConvertTo(PixelFormat::Rgb32));
    if (dib.empty()) {
        *reason = "'" + path + "' is too large";
        return std::nullopt;
    }
    return dib;
}

// Why the quantizer turns a readable DIB down.
std::string Refusal(const DibLayout& layout)
{
    if (layout.compression != 0)
        return "compressed pictures are not supported";
    return std::to_string(layout.bitCount) + "-bit pictures are not supported";
}

}  // namespace

int RunQuantizeCommand(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "Usage: huelet %s\n", kQuantizeCommandUsage);
        return 2;
    }
    const std::string path = argv[0];
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> dib = LoadPackedDib(path, &reason);
    if (!dib) {
        std::fprintf(stderr, "huelet quantize: %s\n", reason.c_str());
        return 1;
    }
    const std::uint8_t* data = dib->data();
    std::string why;
    const std::optional<DibLayout> layout = ReadDibLayout(data, std::size_t(dib->size()), &why);
    if (!layout) {
        std::fprintf(stderr, "huelet quantize: '%s': %s\n", argv[0], why.c_str());
        return 1;
    }
    ColorQuantizer quantizer(256, 7);
    if (!quantizer.ProcessImage(data, std::size_t(dib->size()))) {
        std::fprintf(stderr, "huelet quantize: '%s': %s\n", argv[0], Refusal(*layout).c_str());
        return 1;
    }
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());
    std::printf("leaves %u\n", quantizer.GetLeafCount());
    for (std::uint32_t i = 0; i < quantizer.GetLeafCount() && i < palette.size(); ++i)
        std::printf("%u %d %d %d %d\n", i, palette[i].red, palette[i].green, palette[i].blue, palette[i].reserved);
    return 0;
}
