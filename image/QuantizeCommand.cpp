// `huelet quantize`: the palette the GIF path would choose for a picture.
#include "image/QuantizeCommand.h"
#include "base/TerminalText.h"
#include "image/ColorQuantizer.h"
#include "image/InputImage.h"
#include "image/PackedDib.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The picture, read as `save` reads it, as the packed DIB the GIF path hands
// the quantizer: 1 and 8 bits with their table, deeper pictures as 24 bits.
// nullopt with a reason when unreadable.
std::optional<std::vector<std::uint8_t>> LoadPackedDib(const std::string& path, std::string* reason)
{
    const Raster image = ReadInputImage(path, reason);
    if (image.IsNull())
        return std::nullopt;
    std::vector<std::uint8_t> dib = MakePackedDib(image);
    if (dib.empty()) {
        *reason = "'" + path + "' is too large";
        return std::nullopt;
    }
    return dib;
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
        std::fprintf(stderr, "huelet quantize: %s\n", EscapeControlCharacters(reason).c_str());
        return 1;
    }
    ColorQuantizer quantizer(256, 7);
    if (!quantizer.ProcessImage(dib->data(), dib->size())) {
        std::fprintf(stderr, "huelet quantize: '%s': cannot reduce the image to 256 colours\n",
                     EscapeControlCharacters(path).c_str());
        return 1;
    }
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());
    std::printf("leaves %u\n", quantizer.GetLeafCount());
    for (std::uint32_t i = 0; i < quantizer.GetLeafCount() && i < palette.size(); ++i)
        std::printf("%u %d %d %d %d\n", i, palette[i].red, palette[i].green, palette[i].blue,
                    palette[i].reserved);
    return 0;
}
