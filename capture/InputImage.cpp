/*
 * Loads an image through Qt's image reader, either from a file or from bytes in memory; on failure
 * each stores a reason naming the path and returns a null image.
 */
#include "capture/InputImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QImage ReadInputImage(const QString& path, QString* reason)
{
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image)) {
        *reason = QStringLiteral("cannot read '%1': %2").arg(path, reader.errorString());
        return {};
    }
    return image;
}

QImage DecodeInputImage(const QByteArray& bytes, const QString& path, QString* reason)
{
    // Here `path` appears only in the failure text; the reader takes its bytes from this read-only
    // buffer.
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
