#include "image/ImageFormat.h"

#include "image/BitmapFile.h"
#include "image/GifFile.h"
#include "image/GifReduction.h"
#include "image/JpegFile.h"
#include "image/PackedDib.h"
#include "image/PngFile.h"

#include <algorithm>
#include <cstring>

QString FileExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1);
}

const ImageFormatEntry* FindImageFormat(const QString& extension)
{
    for (const auto& entry : kImageFormats) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(entry.extension));
        if (extension.size() != n)
            continue;
        bool same = true;
        for (qsizetype i = 0; i < n && same; ++i) {
            const char16_t c = extension[i].unicode();
            const char16_t lower = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
            same = lower == char16_t(entry.extension[i]);
        }
        if (same)
            return &entry;
    }
    return nullptr;
}

WriteResult WriteBmpImage(const QImage& image, const QString& path, const SaveOptions&)
{
    return WriteBitmapFile(image, path);
}

WriteResult WriteJpegImage(const QImage& image, const QString& path, const SaveOptions& options)
{
    // Straight from the picture's rows: widening 24-bit rows to 32 first would
    // code the same file.
    SaveOptions jpeg = options;
    jpeg.jpegQuality = std::clamp(options.jpegQuality, 0, 100);
    return WriteJpegFile(image, path, jpeg);
}

WriteResult WriteGifImage(const QImage& image, const QString& path, const SaveOptions&)
{
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() >= 1 && image.colorCount() <= 256)
        return WriteGifFile(image, path);
    const QImage reduced = ReduceForGif(image);
    if (reduced.isNull())
        return WriteResult::Failure(QStringLiteral("cannot reduce the image to 256 colours"));
    return WriteGifFile(reduced, path);
}

WriteResult WritePngImage(const QImage& image, const QString& path, const SaveOptions&)
{
    return WritePngFile(NormalizeForDib(image), path);
}

WriteResult SaveImage(const QImage& image, const QString& path, const SaveOptions& options)
{
    if (image.isNull())
        return WriteResult::Failure(QStringLiteral("there is no image to save"));
    const ImageFormatEntry* entry = FindImageFormat(FileExtension(path));
    if (!entry)
        return WriteResult::Failure(QLatin1String(kUnknownImageFormat));
    return entry->write(image, path, options);
}
