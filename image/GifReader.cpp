// GIF files through giflib: the first image, drawn on its logical screen.
#include "image/PictureReaders.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Source {
    PictureBytes bytes;
    std::size_t at = 0;
};

int ReadFromBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t n =
        std::min(std::size_t(std::max(length, 0)), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

std::string GifReason(int error)
{
    const char* text = GifErrorString(error);
    return std::string("damaged GIF (") + (text ? text : "unknown error") + ")";
}

// The transparent index a graphic control extension gives, or -1.
int TransparentIndex(const GifByteType* block)
{
    return block && block[0] >= 4 && (block[1] & 1) ? block[4] : -1;
}

// An LZW code of at most 12 bits stands for at most a table's length of pixels.
constexpr std::int64_t kLzwTableSize = 4096;
constexpr std::int64_t kMostPixelsPerLzwByte = kLzwTableSize * 8 / 12 + 1;

// The bytes of LZW data in the sub-blocks from `at` up to the empty one
// (or the end of the file).
std::int64_t LzwDataBytes(PictureBytes bytes, std::size_t at)
{
    std::int64_t total = 0;
    while (at < bytes.size() && bytes[at] != 0) {
        total += std::min<std::int64_t>(bytes[at], std::int64_t(bytes.size() - at - 1));
        at += std::size_t(bytes[at]) + 1;
    }
    return total;
}

// The rows of an interlaced image in the order they are stored.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

// Reads the first image's descriptor, after any extensions; false with the reason.
bool FindImage(GifFileType* gif, int& transparent, std::string* reason)
{
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK) {
            *reason = GifReason(gif->Error);
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) {
                *reason = GifReason(gif->Error);
                return false;
            }
            return true;
        }
        if (record != EXTENSION_RECORD_TYPE) {
            *reason = "the GIF holds no image";
            return false;
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) {
            *reason = GifReason(gif->Error);
            return false;
        }
        if (code == GRAPHICS_EXT_FUNC_CODE)
            transparent = TransparentIndex(block);
        while (block) {
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
                *reason = GifReason(gif->Error);
                return false;
            }
        }
    }
}

}  // namespace

Raster DecodeGif(PictureBytes bytes, std::int64_t maxPixels, std::string* reason)
{
    Source source{bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> owner(DGifOpen(&source, ReadFromBytes, &error));
    GifFileType* gif = owner.get();
    if (!gif) {
        *reason = GifReason(error);
        return {};
    }
    int transparent = -1;
    if (!FindImage(gif, transparent, reason))
        return {};
    const GifImageDesc& frame = gif->Image;
    std::int64_t width = gif->SWidth, height = gif->SHeight;
    if (width <= 0 || height <= 0) {  // no screen: the image's own size
        width = std::int64_t(frame.Left) + frame.Width;
        height = std::int64_t(frame.Top) + frame.Height;
    }
    if (width <= 0 || height <= 0) {
        *reason = "the GIF has a bad width or height";
        return {};
    }
    // The image is decoded whole even where it lies off the screen: its size counts too.
    const std::int64_t frameWidth =
        std::max<std::int64_t>(width, std::int64_t(frame.Left) + frame.Width);
    const std::int64_t frameHeight =
        std::max<std::int64_t>(height, std::int64_t(frame.Top) + frame.Height);
    if (frameWidth > maxPixels / frameHeight) {
        *reason = TooLargeText(frameWidth, frameHeight);
        return {};
    }
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map) {
        *reason = "the GIF has no colour table";
        return {};
    }
    // giflib has read up to the image's data: what it holds bounds the
    // pixels it can code, so a claimed size is checked before it is decoded.
    const std::int64_t framePixels = std::int64_t(frame.Width) * frame.Height;
    if (framePixels > LzwDataBytes(bytes, source.at) * kMostPixelsPerLzwByte + kLzwTableSize) {
        *reason = "the picture is cut short";
        return {};
    }
    // The image first, the screen round it only once its data has come through.
    std::vector<GifByteType> indexes(std::size_t(std::max<std::int64_t>(framePixels, 1)));
    for (const int row : RowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, indexes.data() + std::size_t(row) * std::size_t(frame.Width),
                        frame.Width) != GIF_OK) {
            *reason = GifReason(gif->Error);
            return {};
        }
    }
    Raster image(int(width), int(height),
                 transparent >= 0 ? PixelFormat::Argb32 : PixelFormat::Rgb32);
    if (image.IsNull()) {
        *reason = TooLargeText(width, height);
        return {};
    }
    std::vector<Argb> colors(256, MakeArgb(0, 0, 0));
    for (int i = 0; i < map->ColorCount && i < 256; ++i)
        colors[std::size_t(i)] =
            MakeArgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    // Around the image: the background colour, or nothing when the image has a transparent one.
    const Argb background = transparent >= 0 ? 0
                            : gif->SColorMap ? colors[std::size_t(gif->SBackGroundColor & 0xFF)]
                                             : MakeArgb(0, 0, 0);
    if (transparent >= 0)
        colors[std::size_t(transparent & 0xFF)] = 0;
    for (int y = 0; y < image.Height(); ++y)
        std::fill_n(reinterpret_cast<Argb*>(image.Line(y)), image.Width(), background);
    for (std::int64_t row = 0; row < frame.Height && frame.Top + row < height; ++row) {
        const GifByteType* line = indexes.data() + std::size_t(row) * std::size_t(frame.Width);
        auto* out = reinterpret_cast<Argb*>(image.Line(int(frame.Top + row)));
        for (std::int64_t x = frame.Left, i = 0; i < frame.Width && x < width; ++i, ++x)
            out[x] = colors[line[std::size_t(i)]];
    }
    return image;
}
