#include "image/GifReduction.h"

#include "image/ColorQuantizer.h"
#include "image/LargeImage.h"
#include "image/PackedDib.h"
#include "image/PaletteDither.h"

#include <array>

Raster ReduceForGif(const Raster& picture)
{
    const Raster image = NormalizeForDib(picture);
    if (image.IsNull())
        return {};
    std::array<RgbQuad, 256> palette{};
    {  // the DIB copy is gone before the reduction needs its own memory
        CColorQuantizer quantizer(256, 7);
        const LargeBuffer dib(PackedDibSize(image));
        if (dib.empty())
            return {};
        WritePackedDib(image, dib.data());
        if (!quantizer.ProcessImage(dib.data(), dib.size()))
            return {};
        quantizer.SetColorTable(palette.data());
    }
    return ReduceToPalette(image, palette.data(), unsigned(palette.size()), true);
}
