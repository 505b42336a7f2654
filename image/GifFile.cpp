/*
 * Writes an Indexed8 raster as a GIF. WriteGifFile checks the format and size, opens an OutputFile
 * and hands it to giflib through WriteToSaveFile. PutImage writes the screen and image descriptors
 * with the palette padded to a power of two. It then codes each row with GifLzwEncoder and passes
 * the length-prefixed blocks to giflib, waiting on the RowGate before each row when one is given.
 * The first giflib error code becomes a WriteResult through GifFailure, and the file is committed
 * only when writing and closing both succeeded.
 */
#include "image/GifFile.h"

#include "image/GifLzw.h"
#include "image/OutputFile.h"

#include <gif_lib.h>

#include <vector>

namespace {

int WriteToSaveFile(GifFileType* gif, const GifByteType* data, int length)
{
    auto* file = static_cast<OutputFile*>(gif->UserData);
    // Returning 0 instead of length reports the file's failure to giflib as a short write.
    return file->Write(data, std::size_t(length)) ? length : 0;
}

// GIF colour tables hold 2^n entries; the tail past the palette stays black.
int TableSizeFor(int colors)
{
    // Starts at 2, the smallest table: 1 colour gives 2, 5 give 8, and 256 stay 256.
    int size = 2;
    while (size < colors)
        size *= 2;
    return size;
}

// A failed write says what the system said; giflib's own text otherwise.
WriteResult GifFailure(const std::string& path, int error, const OutputFile& file)
{
    if (file.Failed())
        return WriteResult::CannotWrite(path, file.ErrorString());
    const char* text = GifErrorString(error);
    return WriteResult::CannotWrite(path, std::string(text ? text : "GIF error"));
}

// Screen, image and rows; the giflib error code of the first failure, or 0.
int PutImage(GifFileType* gif, const Raster& image, const RowGate* rows)
{
    const std::vector<Argb> table = image.ColorTable();
    std::vector<GifColorType> colors(static_cast<std::size_t>(TableSizeFor(int(table.size()))));
    for (std::size_t i = 0; i < table.size(); ++i)
        colors[i] = {static_cast<GifByteType>(ArgbRed(table[i])),
                     static_cast<GifByteType>(ArgbGreen(table[i])),
                     static_cast<GifByteType>(ArgbBlue(table[i]))};
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    if (!map)
        return E_GIF_ERR_NOT_ENOUGH_MEM;
    const int bitsPerPixel = map->BitsPerPixel;
    const bool ok =
        EGifPutScreenDesc(gif, image.Width(), image.Height(), 8, 0, map) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, image.Width(), image.Height(), false, nullptr) == GIF_OK;
    GifFreeMapObject(map);  // giflib keeps its own copy
    if (!ok)
        return gif->Error;
    // The rows go through our own LZW coder (giflib's codes a call per
    // pixel); giflib frames the blocks. Its own setup wrote the code size.
    GifLzwEncoder lzw(bitsPerPixel);
    bool first = true;
    auto put = [&](const std::vector<std::uint8_t>& blocks) {
        // Each block begins with its length byte, so adding that length plus one lands on the next
        // block's length byte.
        for (std::size_t at = 0; at < blocks.size(); at += std::size_t(blocks[at]) + 1) {
            const GifByteType* block = blocks.data() + at;
            // Only the very first block goes through EGifPutCode, which opens giflib's code
            // output; every later block, across all rows, goes through EGifPutCodeNext.
            const int result = first ? EGifPutCode(gif, 0, block) : EGifPutCodeNext(gif, block);
            first = false;
            if (result != GIF_OK)
                return false;
        }
        return true;
    };
    for (int y = 0; y < image.Height(); ++y) {
        // Row y is coded only once the gate reports y + 1 rows ready; a false wait ends the image
        // with an error.
        if (rows && !rows->WaitFor(y + 1))
            return E_GIF_ERR_DATA_TOO_BIG;
        lzw.Add(image.ConstLine(y), std::size_t(image.Width()));
        if (!put(lzw.TakeBlocks()))
            return gif->Error;
    }
    // Finish adds the last code and the end code and lets TakeBlocks hand over the short final
    // block; EGifPutCodeNext with null then closes the image data.
    lzw.Finish();
    if (!put(lzw.TakeBlocks()) || EGifPutCodeNext(gif, nullptr) != GIF_OK)
        return gif->Error;
    return 0;
}

}  // namespace

WriteResult WriteGifFile(const Raster& image, const std::string& path, const RowGate* rows)
{
    if (image.Format() != PixelFormat::Indexed8 || image.ColorCount() < 1 ||
        image.ColorCount() > 256)
        return WriteResult::Failure("a GIF needs an image of at most 256 colours");
    if (image.Width() > 0xFFFF || image.Height() > 0xFFFF)
        return WriteResult::Failure("the image is too large for a GIF file");
    OutputFile file(path);
    if (!file.Open())
        return WriteResult::CannotWrite(path, file.ErrorString());
    int error = 0;
    GifFileType* gif = EGifOpen(&file, WriteToSaveFile, &error);
    if (!gif)
        return GifFailure(path, error, file);
    error = PutImage(gif, image, rows);
    int closeError = 0;
    // The gif is closed even after a failure so giflib releases it; a close error is kept only
    // when nothing failed before.
    if (EGifCloseFile(gif, &closeError) != GIF_OK && error == 0)
        error = closeError;
    if (error != 0)
        return GifFailure(path, error, file);
    // Committed only after giflib has closed, so every block it held has reached the file.
    if (!file.Commit())
        return WriteResult::CannotWrite(path, file.ErrorString());
    return WriteResult::Success();
}
