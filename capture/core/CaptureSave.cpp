/*
 * Rejects an empty image and sends BMP straight to its own writer. Every other format is wrapped
 * in an ImageFile, which sets JPEG coding and quality or reduces a GIF to a palette before saving
 * by the format's code.
 */
#include "capture/core/CaptureSave.h"

#include "capture/core/BitmapFile.h"
#include "capture/core/ImageFile.h"

#include <cstdint>

WriteResult SaveCapturedImage(const QImage& image, const ImageFormatEntry& format, const QString& path,
                              const JpegChoice& jpeg)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return WriteResult::Failure(QStringLiteral("there is no image to save"));
    if (format.format == ImageFormat::Bmp)
        return WriteBitmapFile(image, path);
    ImageFile file(image);
    switch (format.format) {
    case ImageFormat::Jpeg:
        file.SetCodecOption(jpeg.progressive ? kJpegProgressive : kJpegBaseline, kFormatCodeJpeg);
        // Quality is clamped into 0..100 before narrowing to a byte, so 150 saves as 100 and -5 as
        // 0.
        file.SetJpegQuality(static_cast<std::uint8_t>(jpeg.quality < 0 ? 0 : jpeg.quality > 100 ? 100 : jpeg.quality));
        break;
    case ImageFormat::Gif:
        if (!ReduceForGif(file))
            return WriteResult::Failure(QStringLiteral("cannot reduce the image to 256 colours"));
        break;
    default:
        break;
    }
    return file.Save(path, format.code);
}
