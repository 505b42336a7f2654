/*
 * Converts between QImage and Raster without copying pixels where the format allows; each side
 * keeps the other's storage alive. RasterOfImage first converts formats a Raster lacks.
 * ImageOfRaster hands Qt a heap-allocated Raster, which Qt's cleanup callback deletes when the
 * image data is released. Colour table, resolution and ICC profile travel both ways. SaveQImage
 * adapts SaveImage's byte-string path and reason to Qt strings.
 */
#include "capture/core/ImageRaster.h"

#include <QColorSpace>
#include <QFile>

#include <memory>

namespace {

PixelFormat RasterFormatOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono: return PixelFormat::Mono;
    case QImage::Format_Indexed8: return PixelFormat::Indexed8;
    case QImage::Format_Grayscale8: return PixelFormat::Grey8;
    case QImage::Format_RGB888: return PixelFormat::Rgb24;
    case QImage::Format_RGB32: return PixelFormat::Rgb32;
    case QImage::Format_ARGB32: return PixelFormat::Argb32;
    default: return PixelFormat::Invalid;
    }
}

QImage::Format QtFormatOf(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Mono: return QImage::Format_Mono;
    case PixelFormat::Indexed8: return QImage::Format_Indexed8;
    case PixelFormat::Grey8: return QImage::Format_Grayscale8;
    case PixelFormat::Rgb24: return QImage::Format_RGB888;
    case PixelFormat::Rgb32: return QImage::Format_RGB32;
    case PixelFormat::Argb32: return QImage::Format_ARGB32;
    case PixelFormat::Invalid: break;
    }
    return QImage::Format_Invalid;
}

// Qt's cleanup callback for ImageOfRaster: it gets back the Raster made there and deletes it,
// releasing the pixels it held.
void ReleaseRaster(void* info) { delete static_cast<Raster*>(info); }

}  // namespace

Raster RasterOfImage(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage image = source;
    // MonoLSB maps to no PixelFormat; turning it into Mono keeps one bit per pixel instead of
    // widening it to 32 bits.
    if (image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Mono);
    else if (RasterFormatOf(image.format()) == PixelFormat::Invalid)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    // The shared QImage is given to the view as its owner, so the bits from constBits stay valid
    // for as long as the raster needs them.
    auto owner = std::make_shared<const QImage>(image);
    Raster raster =
        Raster::View(owner->constBits(), owner->width(), owner->height(),
                     std::size_t(owner->bytesPerLine()), RasterFormatOf(owner->format()), owner);
    std::vector<Argb> table;
    for (const QRgb c : owner->colorTable())
        table.push_back(c);
    raster.SetColorTable(std::move(table));
    raster.SetDotsPerMeter(owner->dotsPerMeterX(), owner->dotsPerMeterY());
    if (owner->colorSpace().isValid()) {
        const QByteArray icc = owner->colorSpace().iccProfile();
        raster.SetIccProfile(std::vector<std::uint8_t>(icc.begin(), icc.end()));
    }
    return raster;
}

QImage ImageOfRaster(const Raster& raster)
{
    if (raster.IsNull())
        return {};
    // A Raster on the heap outlives this call; the QImage holds it as cleanup info, which keeps
    // the pixels alive for every copy of the image.
    auto* keep = new Raster(raster);
    QImage image(keep->ConstLine(0), keep->Width(), keep->Height(), qsizetype(keep->BytesPerLine()),
                 QtFormatOf(keep->Format()), ReleaseRaster, keep);
    if (image.isNull()) {  // refused: Qt does not call the cleanup then
        delete keep;
        return {};
    }
    QList<QRgb> table;
    for (const Argb c : raster.ColorTable())
        table.push_back(c);
    image.setColorTable(table);
    image.setDotsPerMeterX(raster.DotsPerMeterX());
    image.setDotsPerMeterY(raster.DotsPerMeterY());
    // An empty profile means none was set, and the QImage keeps its default colour space.
    if (!raster.IccProfile().empty()) {
        const auto& icc = raster.IccProfile();
        image.setColorSpace(QColorSpace::fromIccProfile(
            QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size()))));
    }
    return image;
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

ImageSaveResult SaveQImage(const QImage& image, const QString& path, const SaveOptions& options)
{
    // The path goes out in the local 8-bit encoding, and the reason comes back through the same
    // encoding.
    const WriteResult result = SaveImage(RasterOfImage(image), LocalPath(path), options);
    return {result.ok, QString::fromLocal8Bit(result.reason.c_str())};
}
