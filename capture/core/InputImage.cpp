#include "capture/core/InputImage.h"

#include "capture/core/LargeImage.h"
#include "capture/core/PpmFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

// Readers that fill every pixel of an image handed to them at the right size
// and format, so it can come from NewLargeImage. (The GIF reader is left out:
// it draws frames over what the image already holds.)
bool FillsGivenImage(const QByteArray& format)
{
    return format == "png" || format == "jpeg" || format == "jpg" || format == "bmp" || format == "ppm" ||
           format == "pgm" || format == "pbm";
}

}  // namespace

QImage ReadInputImage(const QString& path, QString* reason)
{
    {  // Qt's PPM reader widens every pixel to 32 bits; a raw 8-bit one needs no conversion at all
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            if (std::optional<QImage> ppm = ReadRawPpm(file, reason)) {
                if (ppm->isNull())
                    *reason = QStringLiteral("cannot read '%1': %2").arg(path, *reason);
                return *ppm;
            }
        }
    }
    QImageReader reader(path);
    QImage image;
    if (FillsGivenImage(reader.format())) {
        const QSize size = reader.size();
        image = NewLargeImage(size.width(), size.height(), reader.imageFormat());
    }
    if (!reader.read(&image)) {
        *reason = QStringLiteral("cannot read '%1': %2").arg(path, reader.errorString());
        return {};
    }
    return image;
}

QImage DecodeInputImage(const QByteArray& bytes, const QString& path, QString* reason)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image;
    if (!reader.read(&image)) {
        *reason = QStringLiteral("cannot read '%1': %2").arg(path, reader.errorString());
        return {};
    }
    return image;
}
