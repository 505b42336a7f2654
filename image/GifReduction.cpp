#include "image/GifReduction.h"

#include "base/FreeCores.h"
#include "image/ColorQuantizer.h"
#include "image/GifFile.h"
#include "image/LargeImage.h"
#include "image/PackedDib.h"
#include "image/PaletteDither.h"
#include "image/RowGate.h"

#include <array>
#include <new>
#include <thread>

namespace {

using Palette = std::array<RgbQuad, 256>;

// The octree's palette of `image` (as NormalizeForDib made it); false when
// its DIB does not fit in memory.
bool OctreePalette(const Raster& image, Palette& palette)
{
    ColorQuantizer quantizer(256, 7);
    // True colour is read in place; other pictures through their DIB, gone
    // before the reduction needs its own memory.
    if (quantizer.ProcessRows(image)) {
        quantizer.SetColorTable(palette.data());
        return true;
    }
    const LargeBuffer dib(PackedDibSize(image));
    if (dib.empty())
        return false;
    WritePackedDib(image, dib.data());
    if (!quantizer.ProcessImage(dib.data(), dib.size()))
        return false;
    quantizer.SetColorTable(palette.data());
    return true;
}

}  // namespace

Raster ReduceForGif(const Raster& picture)
{
    const Raster image = NormalizeForDib(picture);
    Palette palette{};
    if (image.IsNull() || !OctreePalette(image, palette))
        return {};
    return ReduceToPalette(image, palette.data(), unsigned(palette.size()), true);
}

WriteResult WriteReducedGif(const Raster& picture, const std::string& path)
{
    // Three-byte pixels (a PPM's, a JPEG's) are read as they are; the rest
    // as their DIB would hold them.
    const Raster normal =
        picture.Format() == PixelFormat::Rgb24 ? picture : NormalizeForDib(picture);
    Palette palette{};
    if (normal.IsNull() || !OctreePalette(normal, palette))
        return WriteResult::Failure("cannot reduce the image to 256 colours");
    const PixelFormat format = normal.Format();
    const Raster image = format == PixelFormat::Rgb32 || format == PixelFormat::Argb32 ||
                                 format == PixelFormat::Rgb24
                             ? normal
                             : normal.ConvertTo(PixelFormat::Rgb32);
    Raster reduced(image.Width(), image.Height(), PixelFormat::Indexed8);
    if (image.IsNull() || reduced.IsNull())
        return WriteResult::Failure("cannot reduce the image to 256 colours");
    reduced.SetColorTable(PaletteTable(palette.data(), unsigned(palette.size())));
    RowGate rows(reduced.Height());
    const int threads = DiffusionThreads(image.Width(), image.Height());  // the coder not counted
    // The rows are coded on a thread of their own as they are made, unless
    // other work holds every processor: the two threads would then take
    // turns in the one share of them the save gets, each hand-over waiting
    // for the other's next turn, so the rows are coded once all are made.
    WriteResult written;
    std::thread coder;
    if (!ProcessorsTaken(OnlineProcessors()))
        coder = std::thread([&] { written = WriteGifFile(reduced, path, &rows); });
    try {
        MapToPalette(image, palette.data(), unsigned(palette.size()), true, reduced, &rows,
                     threads);
    } catch (const std::bad_alloc&) {
        rows.Abandon();  // the coder stops, and the file with it
        if (coder.joinable())
            coder.join();
        return WriteResult::Failure("out of memory");
    }
    if (!coder.joinable())
        return WriteGifFile(reduced, path, &rows);
    coder.join();
    return written;
}
