// The packed DIB layout check and the octree quantizer on any bytes: what
// `huelet quantize` does with a BMP after its file header.
#include "image/ColorQuantizer.h"
#include "image/PackedDib.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    const auto layout = ReadDibLayout(data, size, &why);
    if (!layout && why.empty())
        __builtin_trap();  // every refusal has a reason
    if (!layout)
        return 0;  // ProcessImage starts with the same check; its tables cost more than the rest
    // The depth of the tree from the input, so every depth gets its turn.
    const unsigned colourBits = size > 0 ? 1 + data[size - 1] % 8 : 7;
    ColorQuantizer quantizer(256, colourBits);
    if (!quantizer.ProcessImage(data, size))
        return 0;
    std::array<RgbQuad, 256> palette{};
    quantizer.SetColorTable(palette.data());
    if (quantizer.GetLeafCount() > 256)
        __builtin_trap();
    return 0;
}
