/*
 * Implements the writers that the codec table points at, and the lookups over that table and the
 * extension table. SaveImage turns a path's extension into a format through kImageFormats, then
 * calls the first codec in kImageCodecs that has a writer for that format. Each writer adjusts the
 * picture or options before handing them to its format's file writer. SaveFileFilters walks both
 * tables in their stored order, so reordering either table reorders the save dialog's list.
 */
#include "image/ImageFormat.h"

#include "image/BitmapFile.h"
#include "image/GifFile.h"
#include "image/GifReduction.h"
#include "image/JpegFile.h"
#include "image/PackedDib.h"
#include "image/PngFile.h"

#include <cstring>

std::string UnknownImageFormatMessage(const std::string& path)
{
    return "unknown image format '" + path + "' (BMP, JPEG, GIF or PNG)";
}

WriteResult WriteBmpImage(const Raster& image, const std::string& path, const SaveOptions&)
{
    return WriteBitmapFile(image, path);
}

WriteResult WriteJpegImage(const Raster& image, const std::string& path, const SaveOptions& options)
{
    // Straight from the picture's rows: widening 24-bit rows to 32 first would
    // code the same file.
    SaveOptions jpeg = options;
    // The quality is clamped on a copy, so the caller's options stay as given: -5 codes at 0, 150
    // at 100.
    jpeg.jpegQuality = std::clamp(options.jpegQuality, 0, 100);
    return WriteJpegFile(image, path, jpeg);
}

WriteResult WriteGifImage(const Raster& image, const std::string& path, const SaveOptions&)
{
    // Only an Indexed8 picture with 1 to 256 table entries is written as it is; an Indexed8 with
    // an empty or larger table, like any other format, goes through the reduction.
    if (image.Format() == PixelFormat::Indexed8 && image.ColorCount() >= 1 &&
        image.ColorCount() <= 256)
        return WriteGifFile(image, path);
    return WriteReducedGif(image, path);
}

namespace {

// A PNG holds what the DIB would; three-byte pixels (a PPM's) are that
// already, in a PNG's own byte order, and are not widened first.
Raster PngPixels(const Raster& image)
{
    return image.Format() == PixelFormat::Rgb24 ? image : NormalizeForDib(image);
}

}  // namespace

WriteResult WritePngImage(const Raster& image, const std::string& path, const SaveOptions& options)
{
    return WritePngFile(PngPixels(image), path, options.pngEffort);
}

WriteResult WritePngToStandardOutput(const Raster& image, const SaveOptions& options)
{
    return WritePngToDescriptor(PngPixels(image), 1, "standard output", options.pngEffort);
}

const ImageCodec* FindImageCodec(const char* headerKind)
{
    // A null kind matches nothing, because it is tested before strcmp; otherwise the first entry
    // with an equal kind wins.
    for (const ImageCodec& codec : kImageCodecs)
        if (headerKind && std::strcmp(codec.headerKind, headerKind) == 0)
            return &codec;
    return nullptr;
}

std::string SaveFileFilters()
{
    std::string filters;
    for (const ImageCodec& codec : kImageCodecs) {
        // Read-only codecs such as the PPM one are left out of the dialog.
        if (!codec.write)
            continue;
        std::string listed, patterns;
        for (const ImageFormatEntry& entry : kImageFormats) {
            if (entry.format != codec.format)
                continue;
            // `listed` joins with ';' for the name's parentheses and `patterns` with spaces, so
            // BMP gives "Bmp File(*.bmp;*.dib) (*.bmp *.dib)".
            listed += (listed.empty() ? "*." : ";*.") + std::string(entry.extension);
            patterns += (patterns.empty() ? "*." : " *.") + std::string(entry.extension);
        }
        // ";;" goes only between filters, never before the first one.
        filters += (filters.empty() ? "" : ";;") + std::string(codec.fileKind) + "(" + listed +
                   ") (" + patterns + ")";
    }
    return filters;
}

WriteResult SaveImage(const Raster& image, const std::string& path, const SaveOptions& options)
{
    if (image.IsNull())
        return WriteResult::Failure("there is no image to save");
    // An empty extension matches no entry, since every listed extension has at least one letter.
    const ImageFormatEntry* entry = FindImageFormat(FileExtension(path));
    if (!entry)
        return WriteResult::Failure(kUnknownImageFormat);
    // The PPM codec shares ImageFormat::Bmp but has no writer, so it is skipped. This second
    // failure is reached only if the extension table names a format with no writing codec.
    for (const ImageCodec& codec : kImageCodecs)
        if (codec.write && codec.format == entry->format)
            return codec.write(image, path, options);
    return WriteResult::Failure(kUnknownImageFormat);
}
