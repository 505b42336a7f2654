/*
 * Routes a picture to the format writers, whose Write*Image functions fill the format table.
 * ImageFile holds a normalized copy plus JPEG settings, and can replace it with an 8-bit palette
 * version before Save calls the writer for a format code. ReduceForGif builds that palette by
 * quantizing a packed DIB of the picture and dithers onto it. SaveImage picks the writer by
 * extension instead.
 */
#include "capture/core/ImageFile.h"

#include "capture/core/BitmapFile.h"
#include "capture/core/ColorQuantizer.h"
#include "capture/core/GifFile.h"
#include "capture/core/JpegFile.h"
#include "capture/core/LargeImage.h"
#include "capture/core/OutputFile.h"
#include "capture/core/PaletteDither.h"
#include "capture/core/PngFile.h"


#include <array>

namespace {

bool IsGifReady(const QImage& image)
{
    // An 8-bit image with 1 to 256 table colours is written as it is, skipping quantization.
    return image.format() == QImage::Format_Indexed8 && image.colorCount() >= 1 && image.colorCount() <= 256;
}

}  // namespace

WriteResult WriteBmpImage(const QImage& image, const QString& path, const SaveOptions&)
{
    return WriteBitmapFile(image, path);
}

WriteResult WriteJpegImage(const QImage& image, const QString& path, const SaveOptions& options)
{
    // Straight from the picture's rows: widening 24-bit rows to 32 first would
    // code the same file.
    return WriteJpegFile(image, path, {options.jpegQuality, options.progressive});
}

WriteResult WriteGifImage(const QImage& image, const QString& path, const SaveOptions&)
{
    if (IsGifReady(image))
        return WriteGifFile(image, path);
    ImageFile file(image);
    if (!ReduceForGif(file))
        return WriteResult::Failure(QStringLiteral("cannot reduce the image to 256 colours"));
    return WriteGifFile(file.Image(), path);
}

// PNG from the picture as a screen bitmap holds it (no alpha).
WriteResult WritePngImage(const QImage& image, const QString& path, const SaveOptions&)
{
    return WritePngFile(NormalizeForDib(image), path);
}

ImageFile::ImageFile(const QImage& captured) : m_image(NormalizeForDib(captured)) {}

void ImageFile::SetCodecOption(unsigned option, int formatCode)
{
    // Only the JPEG code changes anything, taking the option's progressive bit; other codes, GIF's
    // included, are ignored.
    if (formatCode == kFormatCodeJpeg)
        m_progressive = (option & kJpegProgressive) != 0;
}

bool ImageFile::DecreaseBpp(unsigned bitsPerPixel, bool errorDiffusion, const RgbQuad* palette, unsigned colors)
{
    // Any depth but 8, an empty or too large palette, or a null picture leaves the picture
    // unchanged and returns false.
    if (bitsPerPixel != 8 || colors == 0 || colors > 256 || m_image.isNull())
        return false;
    QImage reduced = ReduceToPalette(m_image, palette, colors, errorDiffusion);
    if (reduced.isNull())
        return false;
    m_image = std::move(reduced);
    return true;
}

WriteResult ImageFile::Save(const QString& path, int formatCode)
{
    if (m_image.isNull())
        return WriteResult::Failure(QStringLiteral("there is no image to save"));
    const ImageFormatEntry* entry = FindImageFormatByCode(formatCode);
    if (!entry)
        return WriteResult::Failure(QLatin1String(kUnknownImageFormat));
    return entry->write(m_image, path, {m_jpegQuality, m_progressive});
}

bool ReduceForGif(ImageFile& image)
{
    image.SetCodecOption(kGifDefault, kFormatCodeGif);
    std::array<RgbQuad, 256> palette{};
    {  // the DIB copy is gone before the reduction needs its own memory
        CColorQuantizer quantizer(256, 7);
        const QImage& picture = image.Image();  // already through NormalizeForDib
        const LargeBuffer dib(PackedDibSize(picture));
        if (dib.empty())
            return false;
        WritePackedDib(picture, dib.data());
        // A failed allocation or quantization returns false before the picture is touched.
        if (!quantizer.ProcessImage(dib.data(), dib.size()))
            return false;
        quantizer.SetColorTable(palette.data());
    }
    return image.DecreaseBpp(8, true, palette.data(), 256);
}

WriteResult SaveImage(const QImage& image, const QString& path, const SaveOptions& options)
{
    if (image.isNull())
        return WriteResult::Failure(QStringLiteral("there is no image to save"));
    // The extension is matched ignoring ASCII case, so 'JPG' matches a 'jpg' entry; a name without
    // an extension finds no entry.
    const ImageFormatEntry* entry = FindImageFormat(FileExtension(path));
    if (!entry)
        return WriteResult::Failure(QLatin1String(kUnknownImageFormat));
    return entry->write(image, path, options);
}
