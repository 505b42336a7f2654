#include "capture/core/ImageFile.h"

#include "capture/core/ColorQuantizer.h"
#include "capture/core/GifFile.h"
#include "capture/core/ImageFormat.h"
#include "capture/core/JpegFile.h"
#include "capture/core/LargeImage.h"
#include "capture/core/PaletteDither.h"
#include "capture/core/PngFile.h"

#include <QImageWriter>
#include <QSaveFile>

#include <array>

ImageFile::ImageFile(const QImage& captured) : m_image(NormalizeForDib(captured)) {}

void ImageFile::SetCodecOption(unsigned option, int formatCode)
{
    if (formatCode == kFormatCodeJpeg)
        m_progressive = (option & kJpegProgressive) != 0;
}

bool ImageFile::DecreaseBpp(unsigned bitsPerPixel, bool errorDiffusion, const RgbQuad* palette, unsigned colors)
{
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
    switch (formatCode) {
    case kFormatCodeJpeg:
        return WriteJpegFile(m_image, path, {m_jpegQuality, m_progressive});
    case kFormatCodePng:
        return WritePngFile(m_image, path);
    case kFormatCodeGif:
        if (m_image.format() != QImage::Format_Indexed8 && !ReduceForGif(*this))
            return WriteResult::Failure(QStringLiteral("cannot reduce the image to 256 colours"));
        return WriteGifFile(m_image, path);
    default:
        return WriteResult::Failure(QStringLiteral("Unknown Image Format."));
    }
}

WriteResult ImageFile::SaveWithQt(const QString& path, const char* format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteResult::Failure(QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    QImageWriter writer(&file, format);
    if (!writer.write(m_image))  // the uncommitted temporary file goes with `file`
        return WriteResult::Failure(QStringLiteral("cannot write '%1': %2").arg(path, writer.errorString()));
    if (!file.commit())
        return WriteResult::Failure(QStringLiteral("cannot write '%1': %2").arg(path, file.errorString()));
    return WriteResult::Success();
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
        if (!quantizer.ProcessImage(dib.data(), dib.size()))
            return false;
        quantizer.SetColorTable(palette.data());
    }
    return image.DecreaseBpp(8, true, palette.data(), 256);
}
