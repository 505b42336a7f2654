#include "image/GifFile.h"

#include "image/GifLzw.h"
#include "image/OutputFile.h"

#include <gif_lib.h>

#include <vector>

namespace {

int WriteToSaveFile(GifFileType* gif, const GifByteType* data, int length)
{
    auto* file = static_cast<OutputFile*>(gif->UserData);
    return file->write(reinterpret_cast<const char*>(data), length) == length ? length : 0;
}

// GIF colour tables hold 2^n entries; the tail past the palette stays black.
int TableSizeFor(int colors)
{
    int size = 2;
    while (size < colors)
        size *= 2;
    return size;
}

// A failed write says what the system said; giflib's own text otherwise.
WriteResult GifFailure(const QString& path, int error, const OutputFile& file)
{
    if (file.failed())
        return WriteResult::CannotWrite(path, file.errorString());
    const char* text = GifErrorString(error);
    return WriteResult::CannotWrite(path, QString::fromUtf8(text ? text : "GIF error"));
}

// Screen, image and rows; the giflib error code of the first failure, or 0.
int PutImage(GifFileType* gif, const QImage& image)
{
    const QList<QRgb> table = image.colorTable();
    std::vector<GifColorType> colors(static_cast<std::size_t>(TableSizeFor(int(table.size()))));
    for (qsizetype i = 0; i < table.size(); ++i)
        colors[std::size_t(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                  static_cast<GifByteType>(qGreen(table[i])),
                                  static_cast<GifByteType>(qBlue(table[i]))};
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    if (!map)
        return E_GIF_ERR_NOT_ENOUGH_MEM;
    const int bitsPerPixel = map->BitsPerPixel;
    const bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
                    EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    GifFreeMapObject(map);  // giflib keeps its own copy
    if (!ok)
        return gif->Error;
    // The rows go through our own LZW coder (giflib's codes a call per
    // pixel); giflib frames the blocks. Its own setup wrote the code size.
    GifLzwEncoder lzw(bitsPerPixel);
    bool first = true;
    auto put = [&](const std::vector<std::uint8_t>& blocks) {
        for (std::size_t at = 0; at < blocks.size(); at += std::size_t(blocks[at]) + 1) {
            const GifByteType* block = blocks.data() + at;
            const int result = first ? EGifPutCode(gif, 0, block) : EGifPutCodeNext(gif, block);
            first = false;
            if (result != GIF_OK)
                return false;
        }
        return true;
    };
    for (int y = 0; y < image.height(); ++y) {
        lzw.Add(image.constScanLine(y), std::size_t(image.width()));
        if (!put(lzw.TakeBlocks()))
            return gif->Error;
    }
    lzw.Finish();
    if (!put(lzw.TakeBlocks()) || EGifPutCodeNext(gif, nullptr) != GIF_OK)
        return gif->Error;
    return 0;
}

}  // namespace

WriteResult WriteGifFile(const QImage& image, const QString& path)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() < 1 || image.colorCount() > 256)
        return WriteResult::Failure(QStringLiteral("a GIF needs an image of at most 256 colours"));
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        return WriteResult::Failure(QStringLiteral("the image is too large for a GIF file"));
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::CannotWrite(path, file.errorString());
    int error = 0;
    GifFileType* gif = EGifOpen(&file, WriteToSaveFile, &error);
    if (!gif)
        return GifFailure(path, error, file);
    error = PutImage(gif, image);
    int closeError = 0;
    if (EGifCloseFile(gif, &closeError) != GIF_OK && error == 0)
        error = closeError;
    if (error != 0)
        return GifFailure(path, error, file);
    if (!file.commit())
        return WriteResult::CannotWrite(path, file.errorString());
    return WriteResult::Success();
}
